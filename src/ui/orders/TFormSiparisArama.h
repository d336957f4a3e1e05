#pragma once

#include "orders/OrderModels.h"
#include "orders/OrderLifecycle.h"
#include "orders/ServiceOrder.h"

#include <QDialog>
#include <functional>
#include <memory>

struct AppContext;
class AmountEdit;
class FileOpener;
class OrderSmsSender;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;

// "SİPARİŞ ARAMA": every order in any state (not the cancelled ones), by
// receipt number. Searches on Enter replace the list; "Miktar Ara",
// "Tutar Ara" and the two date searches filter the current list (each
// replacing the one before); the selected order's customer can be told it
// is ready by SMS; the list goes to a spreadsheet or a list report. Nothing
// here changes an order.
class TFormSiparisArama : public QDialog {
    Q_OBJECT
public:
    // opener: how the saved spreadsheet is shown (the desktop's program when null).
    TFormSiparisArama(AppContext& ctx, OrderSmsSender* sms, FileOpener* opener = nullptr, QWidget* parent = nullptr);
    ~TFormSiparisArama() override;

    // "FİŞ NO'YA GÖRE" / "TOPLU SMS GÖNDER" opens the per-receipt bulk SMS
    // window through this (the button stays disabled without one).
    void setBulkSmsOpener(std::function<void(QWidget* caller)> open);

    const OrderSelection& selection() const { return m_selection; }
    const ServiceOrder* currentOrder() const;
    QList<int> listedNumbers() const;

private:
    void build();
    void fitToScreen();
    void setSelection(const OrderSelection& s);
    void search(QLineEdit* field, OrderSelection::Search kind);
    void clearFilter();
    void filterBy(bool tutar);
    void sendSelected();
    void exportSheet();
    void showReport();

    AppContext& m_ctx;
    std::unique_ptr<FileOpener> m_ownOpener;
    FileOpener* m_opener;
    OrderLifecycle m_life;
    OrderSelection m_selection{OrderStage::All};
    std::function<void(QWidget*)> m_bulkSms;
    double m_scale = 1.0;

    QLineEdit* m_fisNo = nullptr;
    QLineEdit* m_musteriAdi = nullptr;
    QLineEdit* m_telefon = nullptr;
    AmountEdit* m_baslangic = nullptr;
    AmountEdit* m_bitis = nullptr;
    QDateEdit* m_tarihBas = nullptr;
    QDateEdit* m_tarihBit = nullptr;
    QTableView* m_grid = nullptr;
    OrderTableModel* m_model = nullptr;
    QPushButton* m_btnTopluSms = nullptr;
};
