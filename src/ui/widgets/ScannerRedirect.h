#pragma once

#include <QObject>
#include <QPointer>

class QLineEdit;
class QWidget;

// A keyboard-wedge scanner types a code's digits, then Enter, wherever the
// focus happens to be. ScannerRedirect sends them to the field the code
// belongs in, as if they had been typed there.
class ScannerRedirect : public QObject {
    Q_OBJECT
public:
    struct Options {
        // A scan starts the field over (a new receipt number) instead of
        // adding to what it holds.
        bool startOver = false;
        // Enter follows the digits into the field while it holds text (the
        // end of a scan: the field's own Enter action runs).
        bool enter = true;
    };

    // from: a window (keys typed anywhere in it outside a text field) or a
    // widget (keys typed while it has the focus, e.g. a grid after a tap on
    // a row). The redirect lives as long as `from`.
    static ScannerRedirect* install(QWidget* from, QLineEdit* field, Options options);
    static ScannerRedirect* install(QWidget* from, QLineEdit* field) { return install(from, field, Options{}); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ScannerRedirect(QWidget* from, QLineEdit* field, Options options);
    bool watches(QObject* watched) const;

    QWidget* m_from;
    QPointer<QLineEdit> m_field;
    Options m_options;
    bool m_sending = false;
};
