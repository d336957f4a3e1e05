/*
 * Builds the modal preview window around a shared set of report pages. The three constructors all
 * end in the private one. A document is copied into owned pages. A reference is wrapped without a
 * deleter, so the caller keeps ownership. A touch bar drives zoom, the copy count, printing, PDF
 * export and closing. Each button runs through ActionGuard with the window's Messages. The page
 * view receives the same shared pages that print and exportPdf use.
 */
#include "ReportPreview.h"

#include <algorithm>

#include "ReportPageView.h"
#include "common/Clock.h"
#include "common/DataFolder.h"
#include "common/Messages.h"
#include "report/PrintSink.h"
#include "report/ReportEngine.h"
#include "report/ReportPages.h"
#include "report/ReportPainter.h"
#include "ReportTouch.h"
#include "widgets/ActionGuard.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

ReportPreview::ReportPreview(const QTextDocument& doc, const QString& printer, PrintSink& printTo,
                             Messages& messages, QWidget* parent)
    : ReportPreview(std::make_shared<DocumentPages>(ReportEngine::copyOf(doc)), printer, printTo, messages, parent)
{
}

ReportPreview::ReportPreview(const ReportPages& pages, const QString& printer, PrintSink& printTo,
                             Messages& messages, QWidget* parent)
    : ReportPreview(std::shared_ptr<const ReportPages>(&pages, [](const ReportPages*) {}), printer, printTo,
                    messages, parent)
{
}

ReportPreview::ReportPreview(std::shared_ptr<const ReportPages> pages, const QString& printer, PrintSink& printTo,
                             Messages& messages, QWidget* parent)
    : QDialog(parent), m_pages(std::move(pages)), m_printer(printer), m_printTo(printTo), m_messages(messages),
      m_view(new ReportPageView), m_copies(new QSpinBox)
{
    setObjectName(QStringLiteral("ReportPreview"));
    const QString title = m_pages->title();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Baskı Önizleme") : title + QStringLiteral(" - Baskı Önizleme"));
    setModal(true);

    auto* bar = new QHBoxLayout;
    // Each button is touch-sized, named for lookup, added to the bar in call order, and has its
    // slot guarded so errors reach the operator.
    auto button = [&](const char* name, const QString& caption, auto slot) {
        auto* b = ReportTouch::button(caption, QString::fromLatin1(name));
        ActionGuard::on(b, &QPushButton::clicked, this, m_messages, slot);
        bar->addWidget(b);
        return b;
    };
    button("btnUzaklas", QStringLiteral("−"), [this] { m_view->zoomOut(); });
    button("btnYakinlas", QStringLiteral("+"), [this] { m_view->zoomIn(); });
    button("btnSigdir", QStringLiteral("SAYFAYA\nSIĞDIR"), [this] { m_view->fitWidth(); });
    bar->addStretch(1);
    auto* copiesLabel = new QLabel(QStringLiteral("Kopya:"));
    ReportTouch::apply(copiesLabel, 0);
    bar->addWidget(copiesLabel);
    // The count is typed or stepped with finger-sized buttons, not the
    // spin box's small arrows.
    button("btnKopyaAzalt", QStringLiteral("−"), [this] { m_copies->stepDown(); });
    m_copies->setObjectName(QStringLiteral("spinKopya"));
    // Copy counts run from 1 to 99. setCopies clamps to this same range.
    m_copies->setRange(1, 99);
    m_copies->setMinimumWidth(100);
    // The spin box's own arrows are hidden, because the − and + buttons step the value instead.
    m_copies->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_copies->setAlignment(Qt::AlignCenter);
    ReportTouch::apply(m_copies);
    bar->addWidget(m_copies);
    button("btnKopyaArttir", QStringLiteral("+"), [this] { m_copies->stepUp(); });
    auto* printButton = button("btnYazdir", QStringLiteral("YAZDIR"), [this] { print(); });
    printButton->setDefault(true);
    button("btnPdf", QStringLiteral("PDF\nKAYDET"), [this] { askAndExportPdf(); });
    button("btnKapat", QStringLiteral("KAPAT"), [this] { reject(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);
    // The printer line is shown only when a printer name was given.
    if (!m_printer.isEmpty()) {
        auto* where = new QLabel(QStringLiteral("Yazıcı: %1").arg(m_printer));
        where->setObjectName(QStringLiteral("labelYazici"));
        layout->addWidget(where);
    }

    m_view->show(m_pages);
    resize(900, 700);
    // A roll receipt starts at real size; an A4 page starts fitted to the width.
    QTimer::singleShot(0, this, [this] {
        if (m_pages->pageSize().width() > 100 * ReportEngine::UnitsPerMm)
            m_view->fitWidth();
    });
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::print()
{
    // The printer name and copy count are read at tap time. Any error is reported by the
    // ActionGuard around the button.
    m_printTo.printPages(*m_pages, m_printer, m_copies->value());
}

QString ReportPreview::suggestedPdfPath() const
{
    QString name = m_pages->title();
    if (name.isEmpty())
        name = QStringLiteral("Rapor");
    // A slash in the title would otherwise act as a folder separator in the path.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    // The time uses dots instead of colons, which some file systems refuse in names. A title
    // "Z/Gün" gives "Z_Gün <date> <time>.pdf" in the exports folder.
    return QDir(DataFolder::exportsDir())
        .filePath(QStringLiteral("%1 %2.pdf").arg(name, Clock::now().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"))));
}

bool ReportPreview::exportPdf(const QString& path)
{
    try {
        ReportPainter::writePdf(*m_pages, path);
        return true;
    } catch (const ReportError& e) {
        m_messages.info(e.text(), QString(), Messages::Icon::Error);
        return false;
    }
}

void ReportPreview::askAndExportPdf()
{
    QFileDialog dialog(this, QStringLiteral("PDF olarak kaydet"), suggestedPdfPath(),
                       QStringLiteral("PDF dosyası (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // The dialog is Qt's own rather than the platform's, so it looks and behaves the same on every
    // system.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.selectFile(suggestedPdfPath());
    // Cancelling, or accepting with no file, does nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    // A failure has already been reported by exportPdf, so only success is announced here.
    if (exportPdf(path))
        m_messages.info(QStringLiteral("PDF dosyası kaydedildi: %1").arg(QDir::toNativeSeparators(path)));
}

void ReportPreview::setCopies(int copies)
{
    // For example, 0 becomes 1 and 150 becomes 99.
    m_copies->setValue(std::clamp(copies, m_copies->minimum(), m_copies->maximum()));
}
