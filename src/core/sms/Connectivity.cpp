/*
 * Answers whether the machine has a network through Qt's QNetworkInformation. One shared
 * SystemConnectivity is created on the first call to system().
 */
#include "Connectivity.h"

#include <QNetworkInformation>

Connectivity& Connectivity::system()
{
    static SystemConnectivity instance;
    return instance;
}

Connectivity::State SystemConnectivity::state()
{
    QNetworkInformation* info = QNetworkInformation::instance();
    // Loads a backend that reports reachability if none is loaded yet; if loading fails the state
    // is Unknown.
    if (!info && QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        info = QNetworkInformation::instance();
    if (!info)
        return State::Unknown;
    switch (info->reachability()) {
    case QNetworkInformation::Reachability::Disconnected:
        return State::Disconnected;
    case QNetworkInformation::Reachability::Local:
    // Local and site-level reachability count as connected, the same as full internet access.
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online:
        return State::Connected;
    case QNetworkInformation::Reachability::Unknown:
        break;
    }
    return State::Unknown;
}
