#pragma once

#include "admin/RightsGate.h"
#include "settings/GeneralSettings.h"

#include <QWidget>

struct AppContext;
class AmountEdit;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTimeEdit;

// "Genel Ayarlar": the business record, receipt printers and designs, print
// modes per receipt kind, the automatic copy count, the appointment range,
// the capacity and the intake switches; each group saves on its own.
class TFormIsYeriAyari : public QWidget {
    Q_OBJECT
public:
    // printers: the system's printers (QtPrintSink::printers()).
    TFormIsYeriAyari(AppContext& ctx, const QStringList& printers, QWidget* parent = nullptr);

Q_SIGNALS:
    // The business name was saved: the main window's banner follows.
    void businessNameChanged(const QString& name);
    // The window closed: the order-note row follows SiparisNotu.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct ModeGroup {
        QString key;
        QString savedText;
        QButtonGroup* buttons = nullptr;
    };

    QWidget* buildBusinessPage();
    QWidget* buildPrinterPage(const QStringList& printers);
    QWidget* buildModePage();
    QWidget* buildAppointmentPage();
    QComboBox* printerList(const char* name, const QStringList& printers, const QString& key,
                           bool noneUntilChosen = false);
    QComboBox* designList(const char* name, const QString& key);
    void showCapacity();

    AppContext& m_ctx;
    GeneralSettings m_settings;
    RightsGate::KeptApproval m_approval; // the saves name the manager who let the window open
    QList<QLineEdit*> m_business;
    QList<ModeGroup> m_modes;
    QLineEdit* m_copies = nullptr;
    QTimeEdit* m_opening = nullptr;
    QTimeEdit* m_closing = nullptr;
    AmountEdit* m_current = nullptr;
    AmountEdit* m_increase = nullptr;
    AmountEdit* m_decrease = nullptr;
    AmountEdit* m_minutes = nullptr;
    QLabel* m_lastAppointment = nullptr;
    QLabel* m_rangeText = nullptr;
    QCheckBox* m_birGunSonra = nullptr;
    QCheckBox* m_pazar = nullptr;
    QCheckBox* m_siparisNotu = nullptr;
    QCheckBox* m_kapasiteYenile = nullptr;
};

// "TASARIM DIZAYN": opens the report designer on one of the built-in
// receipt and label designs.
class TFormTASARIMDIZAYN : public QWidget {
    Q_OBJECT
public:
    explicit TFormTASARIMDIZAYN(AppContext& ctx, QWidget* parent = nullptr);

    // The built-in design each button opens, by button objectName.
    static QString designOf(const QString& buttonName);
    // The window's shape: (7, 7) to (width − 2, height − 2), corners rounded
    // by a 27 × 27 ellipse.
    static QRegion roundedRegion(const QSize& size);
    // Gives the shown window its rounded shape.
    void applyRoundedCorners();

private:
    void openDesigner(const QString& design);

    AppContext& m_ctx;
    RightsGate::KeptApproval m_approval; // the saved designs name the manager who let the window open
};
