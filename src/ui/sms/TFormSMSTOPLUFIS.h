#pragma once

#include <QSet>
#include <QWidget>

struct AppContext;
class FileOpener;
class QLineEdit;
class QPushButton;
class QTableView;
class SmsSendList;
class SmsSourceModel;

// "SMS TOPLU FİŞ ": the "ready" message to a chosen list of receipts, one
// request per receipt, and the list as a spreadsheet. The list lives in the
// window and goes with it.
class TFormSMSTOPLUFIS : public QWidget {
    Q_OBJECT
public:
    explicit TFormSMSTOPLUFIS(AppContext& ctx, QWidget* parent = nullptr);

    // Opens the window from another window, which stays disabled until it
    // closes.
    static TFormSMSTOPLUFIS* openFrom(AppContext& ctx, QWidget* opener);

    SmsSendList* sendList() const { return m_list; }
    SmsSourceModel* receipts() const { return m_receipts; }
    // The spreadsheet program (the desktop's by default; tests set their own).
    void setFileOpener(FileOpener* opener) { m_opener = opener; }
    QString lastExport() const { return m_lastExport; }

    void addReceiptAt(int row);
    void removeListedAt(int viewRow);
    void SmsGonderClick();
    // "TEKRAR GÖNDER": only the receipts the last send could not send.
    void TekrarGonderClick();
    void ExceleAktarClick();

private:
    AppContext& m_ctx;
    SmsSourceModel* m_receipts = nullptr;
    SmsSendList* m_list = nullptr;
    QLineEdit* m_receiptSearch = nullptr;
    QLineEdit* m_listSearch = nullptr;
    QTableView* m_receiptGrid = nullptr;
    QTableView* m_listGrid = nullptr;
    FileOpener* m_opener = nullptr;
    QString m_lastExport;
    QSet<QString> m_notSent;
    QPushButton* m_resend = nullptr;
};
