/*
 * Builds the three-button spreadsheet chooser and routes its clicks. Export fills a workbook from
 * the database, saves it and hands it to a file opener. Import opens the import dialog and
 * forwards its imported signal to the caller's callback. The opener is either the one passed in or
 * a desktop opener owned by the dialog, and the constructor settles m_opener before any click can
 * reach an export.
 */
#include "TFormExcelSec.h"

#include "TFormExceldenAktar.h"
#include "accounts/CustomerImport.h"
#include "common/Messages.h"
#include "AppContext.h"
#include "sheet/FileOpener.h"
#include "sheet/SheetExport.h"
#include "sheet/SheetWriter.h"
#include "widgets/ActionGuard.h"
#include "widgets/OutcomeView.h"
#include "widgets/TouchButton.h"
#include "widgets/TouchStyle.h"

#include <QHBoxLayout>

TFormExcelSec::TFormExcelSec(AppContext& ctx, std::function<void()> onImported, FileOpener* opener, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_onImported(std::move(onImported)), m_opener(opener)
{
    setObjectName(QStringLiteral("TFormExcelSec"));
    setWindowTitle(QStringLiteral("EXCEL"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    // With no opener given, the dialog creates and owns a desktop one in m_desktop; m_opener then
    // points into it, so it lives exactly as long as the dialog.
    if (!m_opener) {
        m_desktop = std::make_unique<DesktopFileOpener>();
        m_opener = m_desktop.get();
    }
    // The base font is 13 scaled by the parent's screen, or by this dialog's own when there is no
    // parent; e.g. a scale of 1.5 gives 19.5, which qRound makes 20.
    setStyleSheet(TouchStyle::windowSheet(qRound(13 * TouchStyle::screenScale(parent ? parent : this))));

    auto* h = new QHBoxLayout(this);
    auto* out = new TouchButton(QStringLiteral("CARİ/MÜŞTERİLERİ\r\nEXCEL OLARAK\r\nDIŞARI AKTAR"), this,
                                ButtonRole::Confirm);
    out->setObjectName(QStringLiteral("btnDisariAktar"));
    auto* in = new TouchButton(QStringLiteral("CARİ/MÜŞTERİLERİ\r\nEXCEL OLARAK\r\nİÇERİ AKTAR"), this,
                               ButtonRole::Confirm);
    in->setObjectName(QStringLiteral("btnIceriAktar"));
    auto* close = new TouchButton(QStringLiteral("KAPAT"), this, ButtonRole::Destructive);
    close->setObjectName(QStringLiteral("btnKapat"));
    // The casts give the initializer list a single element type, QPushButton*, so one loop can
    // size and place all three buttons.
    for (QPushButton* b : {static_cast<QPushButton*>(out), static_cast<QPushButton*>(in), static_cast<QPushButton*>(close)}) {
        b->setMinimumSize(220, 140);
        h->addWidget(b);
    }
    ActionGuard::on(out, &QPushButton::clicked, this, ctx.messages, [this] { exportCustomers(); });
    ActionGuard::on(in, &QPushButton::clicked, this, ctx.messages, [this] { openImport(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

TFormExcelSec::~TFormExcelSec() = default;

QString TFormExcelSec::exportCustomers()
{
    SheetWriter sheet(QStringLiteral("Müşteriler"));
    // A failed fill is reported and nothing is saved, and the empty string tells the caller that
    // no file was written.
    if (!showOutcome(m_ctx.messages, CustomerImport::fillExport(m_ctx.db, sheet)))
        return QString();
    // The save outcome is shown whether it succeeded or not; the returned path is taken from the
    // save result as it stands.
    const SheetExport::Saved saved = SheetExport::saveAndOpen(sheet, *m_opener);
    showOutcome(m_ctx.messages, saved.outcome);
    return saved.path;
}

TFormExceldenAktar* TFormExcelSec::openImport()
{
    auto* w = new TFormExceldenAktar(m_ctx, this);
    // The callback is tested on each signal because calling an empty std::function throws.
    connect(w, &TFormExceldenAktar::imported, this, [this] {
        if (m_onImported)
            m_onImported();
    });
    w->show();
    return w;
}

TFormExcelSec* openCustomerSpreadsheets(AppContext& ctx, QWidget* parent, std::function<void()> onImported)
{
    // A null opener here means the chooser always exports through its own desktop opener.
    auto* w = new TFormExcelSec(ctx, std::move(onImported), nullptr, parent);
    w->show();
    return w;
}
