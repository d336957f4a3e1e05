/*
 * Builds the bulk receipt SMS window. The left grid shows receipts from the database through
 * m_receipts, and the right grid shows m_list, the receipts chosen for sending; both models are Qt
 * children of the window. Double-clicks move receipts into or out of m_list. The send buttons hand
 * m_list to BulkSms inside SmsWindowParts::sendWith, and the export writes m_list to a spreadsheet
 * and opens it. m_notSent is shared by the send and resend actions and decides whether TEKRAR
 * GÖNDER is enabled.
 */
#include "TFormSMSTOPLUFIS.h"

#include "SmsWindowParts.h"
#include "AppContext.h"
#include "sheet/FileOpener.h"
#include "sheet/SheetExport.h"
#include "sheet/SheetWriter.h"
#include "sms/BulkSms.h"
#include "sms/SmsClient.h"
#include "sms/SmsSendList.h"
#include "sms/SmsSources.h"
#include "widgets/ActionGuard.h"
#include "widgets/OutcomeView.h"
#include "widgets/ButtonRole.h"
#include "widgets/OutcomeView.h"
#include "widgets/TouchButton.h"
#include "widgets/TouchStyle.h"
#include "widgets/WindowStacking.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using SmsWindowParts::named;

TFormSMSTOPLUFIS::TFormSMSTOPLUFIS(AppContext& ctx, QWidget* parent) : QWidget(parent, Qt::Window), m_ctx(ctx)
{
    SmsWindowParts::setupWindow(this, QStringLiteral("TFormSMSTOPLUFIS"), QStringLiteral("SMS TOPLU FİŞ "));

    auto* v = new QVBoxLayout(this);
    auto* h = new QHBoxLayout;
    v->addLayout(h, 1);

    // Builds one column (title, Fiş No search row with its clear button, grid, hint) into h. It
    // returns the search field, clear button and grid so the caller can keep and wire them; both
    // columns get stretch 1 and share the width equally.
    auto column = [&](const QString& title, const char* editName, const char* buttonName, const char* gridName,
                      const QString& hintText) {
        auto* col = new QVBoxLayout;
        col->addWidget(SmsWindowParts::title(title));
        const auto [e, clear] = SmsWindowParts::addSearchRow(col, QStringLiteral("Fiş No : "), editName, buttonName);
        auto* grid = named(new QTableView, gridName);
        col->addWidget(grid, 1);
        col->addWidget(SmsWindowParts::hint(hintText));
        h->addLayout(col, 1);
        return std::make_tuple(e, clear, grid);
    };
    auto [receiptSearch, receiptClear, receiptGrid] =
        column(QStringLiteral("FİŞLER"), "EditFisNo", "btnFisTemizle", "GridFisler",
               QStringLiteral("NOT: Çift Tıklayarak Fiş Ekleyiniz."));
    auto [listSearch, listClear, listGrid] =
        column(QStringLiteral("SMS GÖNDERİLECEKLER"), "EditGonderilecekFisNo", "btnGonderilecekTemizle",
               "GridGonderilecekler", QStringLiteral("NOT: Çift Tıklayarak Fiş çıkarınız."));
    m_receiptSearch = receiptSearch;
    m_listSearch = listSearch;
    m_receiptGrid = receiptGrid;
    m_listGrid = listGrid;

    // m_receipts reads through the database handle, while m_list is built without one. Each grid
    // shows its model directly, so a grid row is a model row.
    m_receipts = new SmsSourceModel(m_ctx.db, SmsSendList::Kind::Receipts, this);
    m_receiptGrid->setModel(m_receipts);
    TouchStyle::setupGrid(m_receiptGrid);
    m_list = new SmsSendList(SmsSendList::Kind::Receipts, this);
    m_listGrid->setModel(m_list);
    TouchStyle::setupGrid(m_listGrid);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* exportButton = named(new TouchButton(QStringLiteral("SMS GÖNDERİLECEKLERİ EXCELE AKTAR")), "btnExceleAktar");
    auto* send = named(new TouchButton(QStringLiteral("SMS GÖNDER"), nullptr, ButtonRole::Confirm),
                       "btnSmsGonder");
    send->setMinimumWidth(180);
    m_resend = named(new TouchButton(QStringLiteral("TEKRAR GÖNDER")), "btnTekrarGonder");
    // Stays off until a send leaves receipts in m_notSent.
    m_resend->setEnabled(false);
    buttons->addWidget(exportButton);
    buttons->addWidget(m_resend);
    buttons->addWidget(send);
    v->addLayout(buttons);

    // Both searches run on Enter; the buttons bring every row back.
    ActionGuard::on(m_receiptSearch, &QLineEdit::returnPressed, this, m_ctx.messages,
                    [this] { m_receipts->setSearch(m_receiptSearch->text().trimmed()); });
    ActionGuard::on(receiptClear, &QPushButton::clicked, this, m_ctx.messages, [this] {
        m_receiptSearch->clear();
        m_receipts->setSearch(QString());
    });
    // The list search filters m_list and is connected directly, unlike the receipt search, which
    // runs under ActionGuard with the window's messages.
    connect(m_listSearch, &QLineEdit::returnPressed, this,
            [this] { m_list->setSearch(m_listSearch->text().trimmed()); });
    connect(listClear, &QPushButton::clicked, this, [this] {
        m_listSearch->clear();
        m_list->setSearch(QString());
    });
    ActionGuard::on(m_receiptGrid, &QTableView::doubleClicked, this, m_ctx.messages,
                    [this](const QModelIndex& i) { addReceiptAt(i.row()); });
    ActionGuard::on(m_listGrid, &QTableView::doubleClicked, this, m_ctx.messages,
                    [this](const QModelIndex& i) { removeListedAt(i.row()); });
    ActionGuard::on(send, &QPushButton::clicked, this, m_ctx.messages, [this] { SmsGonderClick(); });
    ActionGuard::on(m_resend, &QPushButton::clicked, this, m_ctx.messages, [this] { TekrarGonderClick(); });
    ActionGuard::on(exportButton, &QPushButton::clicked, this, m_ctx.messages, [this] { ExceleAktarClick(); });

    // Fills the receipt grid at opening with an empty search, the same call the clear button
    // makes.
    ActionGuard::run(m_ctx.messages, [this] { m_receipts->setSearch(QString()); });
}

TFormSMSTOPLUFIS* TFormSMSTOPLUFIS::openFrom(AppContext& ctx, QWidget* opener)
{
    auto* w = new TFormSMSTOPLUFIS(ctx);
    // Closing destroys the window, which emits destroyed and so re-enables the opener.
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (opener) {
        WindowStacking::keepAbove(w, opener);
        opener->setEnabled(false);
        // The QPointer goes null if the opener is deleted first, so the lambda never touches a
        // dead widget; using opener as the connection context also drops the connection with it.
        QPointer<QWidget> guard(opener);
        QObject::connect(w, &QObject::destroyed, opener, [guard] {
            if (guard)
                guard->setEnabled(true);
        });
    }
    // raise and activateWindow bring the new window to the front over the now disabled opener.
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

void TFormSMSTOPLUFIS::addReceiptAt(int row)
{
    // Ignores rows outside the model, such as -1 from an invalid index.
    if (row < 0 || row >= m_receipts->rowCount())
        return;
    m_list->add(m_receipts->at(row));
}

void TFormSMSTOPLUFIS::removeListedAt(int viewRow)
{
    // The row is passed as displayed in the list grid; matching it to m_list's current search is
    // left to removeShown.
    m_list->removeShown(viewRow);
}

void TFormSMSTOPLUFIS::SmsGonderClick()
{
    // The resend button follows m_notSent as it stands when sendWith returns: it is enabled only
    // while m_notSent holds at least one receipt.
    SmsWindowParts::sendWith(m_ctx, this, [this](SmsClient& client) {
        showOutcome(m_ctx.messages, BulkSms::sendToReceipts(client, *m_list, m_notSent));
    });
    m_resend->setEnabled(!m_notSent.isEmpty());
}

void TFormSMSTOPLUFIS::TekrarGonderClick()
{
    SmsWindowParts::sendWith(m_ctx, this, [this](SmsClient& client) {
        // The same call as SmsGonderClick with a trailing true; the button is re-evaluated the
        // same way, so it turns off once m_notSent comes back empty.
        showOutcome(m_ctx.messages, BulkSms::sendToReceipts(client, *m_list, m_notSent, true));
    });
    m_resend->setEnabled(!m_notSent.isEmpty());
}

void TFormSMSTOPLUFIS::ExceleAktarClick()
{
    SheetWriter sheet(QStringLiteral("SMS Gönderilecekler"));
    // If showOutcome returns false for the fill result, nothing is saved or opened and
    // m_lastExport keeps its old path.
    if (!showOutcome(m_ctx.messages, BulkSms::fillReceiptSheet(sheet, *m_list)))
        return;
    DesktopFileOpener desktop;
    // An opener set through setFileOpener is used when present; otherwise the local
    // DesktopFileOpener is used, which only needs to live for this call.
    const SheetExport::Saved saved = SheetExport::saveAndOpen(sheet, m_opener ? *m_opener : desktop);
    // The path is kept before the outcome is shown, so lastExport() reports it whatever that
    // outcome says.
    m_lastExport = saved.path;
    showOutcome(m_ctx.messages, saved.outcome);
}
