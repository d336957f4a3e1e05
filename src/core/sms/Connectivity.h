#pragma once

// Whether the machine is connected to a network, asked before every SMS.
// No server is contacted.
class Connectivity {
public:
    enum class State {
        Connected,    // the system reports a network connection
        Disconnected, // the system reports none: nothing is sent
        Unknown,      // the system cannot tell: the send is tried
    };
    virtual ~Connectivity() = default;
    virtual State state() = 0;

    // The operating system's view (QNetworkInformation), shared by the program.
    static Connectivity& system();
};

// The operating system's reachability through QNetworkInformation. A
// machine on a local network counts as connected. Without a backend that
// reports reachability the state is Unknown.
class SystemConnectivity : public Connectivity {
public:
    State state() override;
};

// A fixed answer, for tests of the code around the check.
class FixedConnectivity : public Connectivity {
public:
    explicit FixedConnectivity(State s = State::Connected) : m_state(s) {}
    void set(State s) { m_state = s; }
    State state() override { return m_state; }

private:
    State m_state;
};
