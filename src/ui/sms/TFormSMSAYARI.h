#pragma once

#include "admin/RightsGate.h"

#include <QWidget>

struct AppContext;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class SmsSendList;
class SmsSourceModel;

// "SMS": the SMS account and message settings (tab "GENEL SMS AYARLARI ")
// and one typed text to a chosen list of customers (tab "TOPLU SMS
// GÖNDER"). The send list lives in the window and goes with it.
class TFormSMSAYARI : public QWidget {
    Q_OBJECT
public:
    explicit TFormSMSAYARI(AppContext& ctx, QWidget* parent = nullptr);

    SmsSendList* sendList() const { return m_list; }
    SmsSourceModel* customers() const { return m_customers; }

    // The actions, as the buttons run them.
    void KaydetClick();
    void TumunuEkleClick();
    void KaraListeHaricEkleClick();
    void KaraListeCikarClick();
    void TumunuCikarClick();
    void GonderClick();
    void addCustomerAt(int row);
    void removeListedAt(int viewRow);

Q_SIGNALS:
    // The settings were saved: SMS memos elsewhere follow AKTIFLIK.
    void settingsSaved();

private:
    QWidget* buildSettingsTab();
    QWidget* buildBulkTab();
    void load();

    AppContext& m_ctx;
    RightsGate::KeptApproval m_approval; // the saves name the manager who let the window open
    QTabWidget* m_tabs = nullptr;
    QLineEdit* m_kulNo = nullptr;
    QLineEdit* m_kulAdi = nullptr;
    QLineEdit* m_sifre = nullptr;
    QLineEdit* m_orginator = nullptr;
    QPlainTextEdit* m_kabul = nullptr;
    QPlainTextEdit* m_bitti = nullptr;
    QCheckBox* m_kabulIsim = nullptr;
    QCheckBox* m_kabulKg = nullptr;
    QCheckBox* m_kabulTarih = nullptr;
    QCheckBox* m_bittIsim = nullptr;
    QPushButton* m_aktiflik = nullptr;
    QCheckBox* m_hataKodu = nullptr;
    QCheckBox* m_ok = nullptr;
    QCheckBox* m_ok2 = nullptr;

    SmsSourceModel* m_customers = nullptr;
    SmsSendList* m_list = nullptr;
    QLineEdit* m_customerSearch = nullptr;
    QLineEdit* m_listSearch = nullptr;
    QTableView* m_customerGrid = nullptr;
    QTableView* m_listGrid = nullptr;
    QPlainTextEdit* m_text = nullptr;
};
