/*
 * Opens, edits and saves report designs. The constructor builds a design list, paper and margin
 * controls, a template editor with an error label, and a page preview on sample data. m_loading is
 * set whenever the code itself writes the editor or the paper and margin controls, so those writes
 * do not schedule a refresh or rewrite the text again. Operator edits restart a 400 ms single-shot
 * timer that ends in refreshPreview(). Paper and margin changes are written back into the template
 * text. save() checks the name and the template, asks before overwriting, and calls the change
 * callback only when the file's bytes differ from before.
 */
#include "ReportDesigner.h"

#include "ReportPageView.h"
#include "ReportTouch.h"
#include "common/DataFolder.h"
#include "common/Messages.h"
#include "report/PrintSink.h"
#include "report/ReportData.h"
#include "report/ReportEngine.h"
#include "widgets/ActionGuard.h"
#include "widgets/TouchStyle.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

namespace {
// Shown before each built-in design's title in the list; the item's data stays the bare id.
const QString BuiltInPrefix = QStringLiteral("Yerleşik: ");
}

ReportDesigner::ReportDesigner(Messages& messages, const QString& start, QWidget* parent)
    : QWidget(parent, Qt::Window), m_messages(messages), m_designs(new QComboBox), m_paper(new QComboBox),
      m_margin(new QDoubleSpinBox), m_editor(new QPlainTextEdit), m_fileName(new QLineEdit), m_error(new QLabel),
      m_preview(new ReportPageView), m_refresh(new QTimer(this))
{
    setObjectName(QStringLiteral("ReportDesigner"));
    setWindowTitle(QStringLiteral("Rapor Tasarımı"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_designs->setObjectName(QStringLiteral("comboTasarim"));
    m_paper->setObjectName(QStringLiteral("comboKagit"));
    m_margin->setObjectName(QStringLiteral("spinKenar"));
    m_editor->setObjectName(QStringLiteral("editSablon"));
    m_fileName->setObjectName(QStringLiteral("editDosyaAdi"));
    m_error->setObjectName(QStringLiteral("labelHata"));
    m_preview->setObjectName(QStringLiteral("onizleme"));
    for (QWidget* w : {static_cast<QWidget*>(m_designs), static_cast<QWidget*>(m_paper),
                       static_cast<QWidget*>(m_margin), static_cast<QWidget*>(m_fileName)})
        ReportTouch::apply(w);
    // Each paper shows its title and stores its name as item data; the paper handler reads that
    // name back with currentData.
    for (auto p : ReportDesign::papers())
        m_paper->addItem(ReportDesign::paperTitle(p), ReportDesign::paperName(p));
    // Margins are limited to 0–50 mm with one decimal place.
    m_margin->setRange(0, 50);
    m_margin->setDecimals(1);
    m_margin->setSuffix(QStringLiteral(" mm"));
    m_margin->setMinimumWidth(130);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSize(12);
    m_editor->setFont(mono);
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_fileName->setPlaceholderText(QStringLiteral("Dosya adı (ör. siparis_fisim)"));
    m_error->setWordWrap(true);
    TouchStyle::markLabel(m_error, "error");
    m_error->hide();

    auto* top = new QHBoxLayout;
    auto* tasarimLabel = new QLabel(QStringLiteral("Tasarım:"));
    auto* kagitLabel = new QLabel(QStringLiteral("Kağıt:"));
    auto* kenarLabel = new QLabel(QStringLiteral("Kenar:"));
    for (QLabel* l : {tasarimLabel, kagitLabel, kenarLabel})
        ReportTouch::apply(l, 0);
    top->addWidget(tasarimLabel);
    top->addWidget(m_designs, 2);
    top->addWidget(kagitLabel);
    top->addWidget(m_paper, 1);
    top->addWidget(kenarLabel);
    top->addWidget(m_margin);

    auto* editorSide = new QWidget;
    auto* editorLayout = new QVBoxLayout(editorSide);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    editorLayout->addWidget(m_editor, 1);
    editorLayout->addWidget(m_error);
    auto* help = new QLabel(QStringLiteral(
        "Veri: {{#TABLO3}}…{{/TABLO3}}, {{#GECICIURETIMHIZMET}}…{{/GECICIURETIMHIZMET}}, "
        "{{#frxDBDatasetGeciciSatilanUrunler}}…{{/frxDBDatasetGeciciSatilanUrunler}}, "
        "{{#frxDBDatasetureticiler}}…{{/frxDBDatasetureticiler}}  ·  {{TOPLAM.LİSTE.alan}}  ·  "
        "{{#para}}…{{/para}}  ·  {{#logo}}40x20{{/logo}}  ·  {{#barkod128}}…{{/barkod128}}  ·  "
        "{{#ean13}}…{{/ean13}}  ·  {{TARIH}} {{SAAT}}"));
    help->setObjectName(QStringLiteral("labelYardim"));
    help->setWordWrap(true);
    help->setTextInteractionFlags(Qt::TextSelectableByMouse);
    editorLayout->addWidget(help);

    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(editorSide);
    split->addWidget(m_preview);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    // Both sides stretch equally; the preview starts at 440 of 1000 px and scales its page to the
    // width it gets.
    split->setSizes({560, 440});
    m_editor->setMinimumWidth(300);
    m_preview->setMinimumWidth(300);
    m_preview->fitWidth(true);

    auto* bottom = new QHBoxLayout;
    auto* nameLabel = new QLabel(QStringLiteral("Dosya adı:"));
    ReportTouch::apply(nameLabel, 0);
    bottom->addWidget(nameLabel);
    bottom->addWidget(m_fileName, 1);
    auto* zoomOut = ReportTouch::button(QStringLiteral("−"), QStringLiteral("btnUzaklas"));
    auto* zoomIn = ReportTouch::button(QStringLiteral("+"), QStringLiteral("btnYakinlas"));
    auto* saveButton = ReportTouch::button(QStringLiteral("KAYDET"), QStringLiteral("btnKaydet"));
    auto* closeButton = ReportTouch::button(QStringLiteral("KAPAT"), QStringLiteral("btnKapat"));
    for (auto* b : {zoomOut, zoomIn, saveButton, closeButton})
        bottom->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(split, 1);
    layout->addLayout(bottom);

    // Single-shot, so a burst of typing renders once, 400 ms after the last key press.
    m_refresh->setSingleShot(true);
    m_refresh->setInterval(400);
    ActionGuard::on(m_refresh, &QTimer::timeout, this, m_messages, [this] { refreshPreview(); });
    ActionGuard::on(m_editor, &QPlainTextEdit::textChanged, this, m_messages, [this] { editChanged(); });
    // The paper and margin controls rewrite the design's own tags.
    auto rewrite = [this](auto change) {
        // Skipped while a design is loading or being previewed, because showPaper then sets these
        // controls from the text itself.
        if (m_loading)
            return;
        ReportDesign d = current();
        change(d);
        m_loading = true;
        m_editor->setPlainText(d.text());
        m_loading = false;
        refreshPreview();
    };
    ActionGuard::on(m_paper, &QComboBox::currentIndexChanged, this, m_messages, [this, rewrite] {
        rewrite([this](ReportDesign& d) { d.setPaperName(m_paper->currentData().toString()); });
    });
    connect(m_margin, &QDoubleSpinBox::valueChanged, this,
            [rewrite](double mm) { rewrite([mm](ReportDesign& d) { d.setMarginMm(mm); }); });
    ActionGuard::on(m_designs, &QComboBox::activated, this, m_messages,
                    [this] { openDesign(m_designs->currentData().toString()); });
    connect(zoomIn, &QPushButton::clicked, m_preview, &ReportPageView::zoomIn);
    connect(zoomOut, &QPushButton::clicked, m_preview, &ReportPageView::zoomOut);
    ActionGuard::on(saveButton, &QPushButton::clicked, this, m_messages, [this] { save(); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    // The list is filled first so that openDesign can select start. If start cannot be loaded, the
    // operator is told and the editor stays empty.
    fillDesignList(start);
    openDesign(start);
    resize(1000, 700);
}

void ReportDesigner::fillDesignList(const QString& select)
{
    // Built-in designs come first, keyed by id, then saved files keyed by file name; the selection
    // is kept only if select is found.
    m_designs->clear();
    for (const QString& id : ReportDesign::builtInIds())
        m_designs->addItem(BuiltInPrefix + ReportDesign::builtInTitle(id), id);
    for (const QString& file : ReportDesign::savedFiles())
        m_designs->addItem(file, file);
    const int at = m_designs->findData(select);
    if (at >= 0)
        m_designs->setCurrentIndex(at);
}

bool ReportDesigner::openDesign(const QString& idOrFile)
{
    ReportDesign design;
    try {
        // A name that is one of the built-in ids loads that design; anything else is read as a
        // saved file. A load error is reported and the editor keeps its old text.
        design = ReportDesign::builtInIds().contains(idOrFile) ? ReportDesign::builtIn(idOrFile)
                                                                : ReportDesign::fromFile(idOrFile);
    } catch (const ReportError& e) {
        m_messages.info(e.text(), QString(), Messages::Icon::Error);
        return false;
    }
    // The text and the paper controls are set under m_loading; the preview is rendered once,
    // explicitly, at the end.
    m_loading = true;
    m_editor->setPlainText(design.text());
    showPaper(design);
    m_loading = false;
    // A built-in design is saved under a name of its own; a saved one keeps its name.
    m_fileName->setText(ReportDesign::builtInIds().contains(idOrFile) ? idOrFile
                                                                      : QFileInfo(idOrFile).completeBaseName());
    const int at = m_designs->findData(idOrFile);
    if (at >= 0)
        m_designs->setCurrentIndex(at);
    refreshPreview();
    return true;
}

void ReportDesigner::showPaper(const ReportDesign& design)
{
    // A label size is listed while a design uses it.
    int at = m_paper->findData(design.paperName());
    if (at < 0) {
        m_paper->addItem(design.paperTitle(), design.paperName());
        at = m_paper->count() - 1;
    }
    m_paper->setCurrentIndex(at);
    m_margin->setValue(design.marginMm());
}

// A design holding only the editor's current text, not parsed; the rewrite lambda changes its
// paper or margin through its setters.
ReportDesign ReportDesigner::current() const
{
    ReportDesign d;
    d.setText(m_editor->toPlainText());
    return d;
}

void ReportDesigner::editChanged()
{
    // Text set by the code is ignored; operator edits restart the timer rather than rendering on
    // every key.
    if (m_loading)
        return;
    m_refresh->start();
}

QString ReportDesigner::errorText() const
{
    // Empty when the last render succeeded, since refreshPreview then clears the label's text.
    return m_error->isVisible() || !m_error->text().isEmpty() ? m_error->text() : QString();
}

void ReportDesigner::refreshPreview()
{
    // A pending timed refresh is cancelled so an immediate call does not render a second time.
    m_refresh->stop();
    ReportDesign design;
    QString reason;
    QString problem;
    // A template that fails to parse shows its reason and leaves the last good page in the
    // preview.
    if (!ReportDesign::parse(m_editor->toPlainText(), design, &reason)) {
        problem = reason;
    } else {
        // The paper and margin controls follow tags typed into the text, under m_loading so they
        // do not rewrite it back.
        m_loading = true;
        showPaper(design);
        m_loading = false;
        try {
            // The page is rendered with ReportData::sample(); a render error is shown in the
            // label, not as a dialog.
            const auto doc = ReportEngine::render(design, ReportData::sample());
            m_preview->show(*doc);
        } catch (const ReportError& e) {
            problem = e.text();
        }
    }
    m_error->setText(problem);
    // An empty problem hides the label, so a good render clears an earlier error.
    m_error->setVisible(!problem.isEmpty());
}

QString ReportDesigner::save()
{
    const QString name = m_fileName->text().trimmed();
    // A blank name is reported and focus moves to the name field; the empty return means nothing
    // was saved.
    if (name.isEmpty()) {
        m_messages.info(QStringLiteral("Lütfen tasarım için bir dosya adı yazınız."));
        m_fileName->setFocus();
        return {};
    }
    ReportDesign design;
    QString reason;
    // A template that fails to parse is not saved and the parse reason is shown.
    if (!ReportDesign::parse(m_editor->toPlainText(), design, &reason)) {
        m_messages.info(QStringLiteral("Tasarım kaydedilmedi: şablon hatalı.\n%1").arg(reason), QString(),
                        Messages::Icon::Warning);
        return {};
    }
    // fileName() drops any folder the operator typed ("a/b" becomes "b"); the design suffix is
    // added unless it is already there, in any letter case.
    QString file = QFileInfo(name).fileName();
    if (!file.endsWith(ReportDesign::fileSuffix(), Qt::CaseInsensitive))
        file += ReportDesign::fileSuffix();
    // Only an existing file with the same name in the designs folder asks for confirmation;
    // answering no saves nothing.
    if (QFile::exists(QDir(DataFolder::designsDir()).filePath(file))
        && !m_messages.ask(QStringLiteral("\"%1\" adında bir tasarım zaten var. Üzerine yazılsın mı?").arg(file),
                           QStringLiteral("Rapor Tasarımı")))
        return {};
    // nullopt when the file cannot be opened, as for a name that does not exist yet.
    const auto contentOf = [](const QString& path) -> std::optional<QByteArray> {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        return f.readAll();
    };
    const std::optional<QByteArray> before = contentOf(QDir(DataFolder::designsDir()).filePath(file));
    QString path;
    try {
        path = design.save(file);
    } catch (const ReportError& e) {
        m_messages.info(e.text(), QString(), Messages::Icon::Error);
        return {};
    }
    // The list is refilled so a new file appears, and the saved file is selected.
    fillDesignList(file);
    // The callback runs for a new file or changed bytes; saving an unchanged design again does not
    // call it.
    if (m_changed && contentOf(path) != before)
        m_changed(file);
    m_messages.info(QStringLiteral("Tasarım kaydedildi: %1").arg(QDir::toNativeSeparators(path)));
    return path;
}
