/*
 * Loads, checks, edits and saves report designs: HTML pages with mustache tags and optional meta
 * tags for paper ("kagit") and margin ("kenar"). parse() is the one gate; it requires an <html>
 * tag, reads the meta values into paper, label size and margin, and refuses text whose template
 * does not compile. builtIn and fromFile both end in parse and turn its reason into a ReportError,
 * and load chooses between them by whether a file name was given. The setters rewrite the meta
 * tags in m_text, so the text that save() writes carries every setting.
 */
#include "ReportDesign.h"

#include "PrintSink.h"
#include "common/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

#include <kainjow/mustache.hpp>

namespace {

// A built-in design's id names its resource file (:/reports/<id>.html); the title is what the
// operator sees.
struct BuiltIn {
    const char* id;
    const char* title;
};

const BuiltIn builtIns[] = {
    {"siparis_formu", "SİPARİŞ FORMU"},
    {"siparisler_raporu", "Siparişler Raporu"},
    {"stok_envanter_raporu", "Stok Envanter Raporu"},
    {"musteriler_raporu", "Müşteriler Raporu"},
    {"satis_fisi", "SATIŞ FİŞİ"},
    {"siparis_arama", "Sipariş Arama Listesi"},
    {"iade_fisi", "İADE FİŞİ"},
    {"fis_tekrar", "FİŞ TEKRAR"},
    {"degisim_fisi", "HEDİYE/DEĞİŞİM FİŞİ"},
    {"gecmis_fis", "GEÇMİŞ FİŞ"},
    {"tahsilat_dekontu", "TAHSİLAT / ÖDEME DEKONTU"},
    {"cari_hesap_ekstresi", "CARİ/MÜŞTERİ HESAP EKSTRESİ"},
    {"cari_satis_raporu", "CARİ/MÜŞTERİ SATIŞ RAPORU"},
    {"cari_tahsilat_odeme_raporu", "CARİ/MÜŞTERİ TAHSİLAT-ÖDEME RAPORU"},
    {"gun_sonu", "GÜN SONU RAPORU"},
};

// Matches only a meta tag whose name comes before content, both double-quoted, in any letter case;
// group 1 is the content.
QRegularExpression metaPattern(const QString& name)
{
    return QRegularExpression(
        QStringLiteral(R"re(<meta\s+name\s*=\s*"%1"\s+content\s*=\s*"([^"]*)"\s*/?>)re").arg(name),
        QRegularExpression::CaseInsensitiveOption);
}

// The first matching tag's content, trimmed; a missing tag and an empty content both give an empty
// string, which callers take as "not set".
QString metaValue(const QString& text, const QString& name)
{
    const auto m = metaPattern(name).match(text);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// The name is lowercased first, so "A4" finds a4. Label is not in papers(), so "etiket" alone
// never matches and a label needs its size.
std::optional<ReportDesign::Paper> paperFromName(const QString& name)
{
    for (auto p : ReportDesign::papers())
        if (ReportDesign::paperName(p) == name.toLower())
            return p;
    return std::nullopt;
}

// "50x30" → a label of 50 × 30 mm (10 to 500 mm each way).
std::optional<QSizeF> labelFromName(const QString& name)
{
    // Two or three digits on each side of an x of either case, spaces allowed: "5x30" fails the
    // pattern, "600x30" passes it but fails the range check below.
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d{2,3})\s*[xX]\s*(\d{2,3})\s*$)"));
    const auto m = re.match(name);
    if (!m.hasMatch())
        return std::nullopt;
    const QSizeF size(m.captured(1).toInt(), m.captured(2).toInt());
    if (size.width() < 10 || size.height() < 10 || size.width() > 500 || size.height() > 500)
        return std::nullopt;
    return size;
}

QString brokenFile(const QString& path, const QString& reason)
{
    return QStringLiteral("Tasarım dosyası yüklenemedi: %1\n%2").arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

QList<ReportDesign::Paper> ReportDesign::papers()
{
    // Label is left out; it exists only together with a size.
    return {Paper::Roll72, Paper::Roll78, Paper::Roll80, Paper::A4Portrait, Paper::A4Landscape};
}

QString ReportDesign::paperName(Paper paper)
{
    switch (paper) {
    case Paper::Roll72: return QStringLiteral("rulo72");
    case Paper::Roll78: return QStringLiteral("rulo78");
    case Paper::Roll80: return QStringLiteral("rulo80");
    case Paper::A4Portrait: return QStringLiteral("a4");
    case Paper::A4Landscape: return QStringLiteral("a4yatay");
    case Paper::Label: return QStringLiteral("etiket");
    }
    return {};
}

QString ReportDesign::paperTitle(Paper paper)
{
    switch (paper) {
    case Paper::Roll72: return QStringLiteral("72 mm rulo");
    case Paper::Roll78: return QStringLiteral("78 mm rulo");
    case Paper::Roll80: return QStringLiteral("80 mm rulo");
    case Paper::A4Portrait: return QStringLiteral("A4 dikey");
    case Paper::A4Landscape: return QStringLiteral("A4 yatay");
    case Paper::Label: return QStringLiteral("Etiket");
    }
    return {};
}

QString ReportDesign::paperName() const
{
    // A label is written as "WxH" in mm, e.g. "50x30", the very form labelFromName reads back, so
    // the kagit meta survives a save and a load.
    if (m_paper == Paper::Label)
        return QStringLiteral("%1x%2").arg(m_labelMm.width()).arg(m_labelMm.height());
    return paperName(m_paper);
}

QString ReportDesign::paperTitle() const
{
    if (m_paper == Paper::Label)
        return QStringLiteral("Etiket %1 x %2 mm").arg(m_labelMm.width()).arg(m_labelMm.height());
    return paperTitle(m_paper);
}

bool ReportDesign::setPaperName(const QString& name)
{
    // A named paper is tried before a label size; on false nothing about the design changes.
    if (const auto p = paperFromName(name)) {
        setPaper(*p);
        return true;
    }
    if (const auto size = labelFromName(name)) {
        m_paper = Paper::Label;
        m_labelMm = *size;
        setMeta(QStringLiteral("kagit"), paperName());
        return true;
    }
    return false;
}

bool ReportDesign::isRoll() const
{
    return m_paper == Paper::Roll72 || m_paper == Paper::Roll78 || m_paper == Paper::Roll80;
}

QSizeF ReportDesign::paperSizeMm() const
{
    switch (m_paper) {
    // Rolls report height 0: a roll has no fixed page length.
    case Paper::Roll72: return {72, 0};
    case Paper::Roll78: return {78, 0};
    case Paper::Roll80: return {80, 0};
    case Paper::A4Portrait: return {210, 297};
    case Paper::A4Landscape: return {297, 210};
    case Paper::Label: return m_labelMm;
    }
    return {};
}

bool ReportDesign::parse(const QString& text, ReportDesign& out, QString* reason)
{
    // reason is optional; `out` is assigned only once every check has passed.
    auto fail = [&](const QString& r) {
        if (reason)
            *reason = r;
        return false;
    };
    // Only looks for "<html" anywhere in the text, in any case.
    if (!text.contains(QLatin1String("<html"), Qt::CaseInsensitive))
        return fail(QStringLiteral("Dosya bir rapor tasarımı değil (HTML sayfası bekleniyordu)."));
    ReportDesign d;
    d.m_text = text;
    const QString paper = metaValue(text, QStringLiteral("kagit"));
    // With no kagit meta, the paper stays at the freshly made design's default.
    if (!paper.isEmpty()) {
        if (const auto p = paperFromName(paper)) {
            d.m_paper = *p;
        } else if (const auto label = labelFromName(paper)) {
            d.m_paper = Paper::Label;
            d.m_labelMm = *label;
        } else {
            return fail(QStringLiteral("Bilinmeyen kağıt: \"%1\" (rulo72, rulo78, rulo80, a4, a4yatay ya da "
                                       "etiket ölçüsü, ör. 50x30, olmalı).")
                            .arg(paper));
        }
    }
    const QString margin = metaValue(text, QStringLiteral("kenar"));
    if (!margin.isEmpty()) {
        bool ok = false;
        // A decimal comma is accepted: "2,5" gives 2.5 mm; anything outside 0–50 is refused.
        const double mm = QString(margin).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok || mm < 0 || mm > 50)
            return fail(QStringLiteral("Geçersiz kenar boşluğu: \"%1\" (0 ile 50 mm arası olmalı).").arg(margin));
        d.m_marginMm = mm;
    }
    // The template is compiled only to check it; it is not kept.
    kainjow::mustache::mustache tmpl(text.toStdString());
    if (!tmpl.is_valid())
        return fail(QStringLiteral("Şablonda hatalı ya da kapatılmamış bir etiket var (%1).")
                        .arg(QString::fromStdString(tmpl.error_message())));
    out = d;
    return true;
}

QStringList ReportDesign::builtInIds()
{
    QStringList ids;
    for (const auto& b : builtIns)
        ids << QString::fromUtf8(b.id);
    return ids;
}

QString ReportDesign::builtInTitle(const QString& id)
{
    for (const auto& b : builtIns)
        if (id == QLatin1String(b.id))
            return QString::fromUtf8(b.title);
    // An unknown id serves as its own title.
    return id;
}

ReportDesign ReportDesign::builtIn(const QString& id)
{
    // Registers the reports resource so that :/reports/ paths resolve when this code is linked
    // from a static library.
    Q_INIT_RESOURCE(reports);
    QFile f(QStringLiteral(":/reports/%1.html").arg(id));
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Yerleşik tasarım bulunamadı: %1").arg(id));
    ReportDesign d;
    QString reason;
    if (!parse(QString::fromUtf8(f.readAll()), d, &reason))
        throw ReportError(QStringLiteral("Yerleşik tasarım bozuk: %1\n%2").arg(id, reason));
    return d;
}

ReportDesign ReportDesign::fromFile(const QString& fileName)
{
    // A relative name is taken inside the designs folder.
    const QString path = QFileInfo(fileName).isAbsolute()
                             ? fileName
                             : QDir(DataFolder::designsDir()).filePath(fileName);
    QFile f(path);
    if (!f.exists())
        throw ReportError(brokenFile(path, QStringLiteral("Dosya bulunamadı.")));
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(brokenFile(path, QStringLiteral("Dosya okunamadı: %1").arg(f.errorString())));
    const QByteArray bytes = f.readAll();
    // Any byte sequence that is not valid UTF-8 sets hasError, and the file is refused rather than
    // loaded with replacement characters.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        throw ReportError(brokenFile(path, QStringLiteral("Dosya UTF-8 metin değil.")));
    ReportDesign d;
    QString reason;
    if (!parse(text, d, &reason))
        throw ReportError(brokenFile(path, reason));
    return d;
}

ReportDesign ReportDesign::load(const QString& builtInId, const QString& fileName)
{
    // A blank or all-space file name means the built-in design.
    return fileName.trimmed().isEmpty() ? builtIn(builtInId) : fromFile(fileName.trimmed());
}

QStringList ReportDesign::savedFiles()
{
    // File names only, not paths, sorted without regard to case.
    return QDir(DataFolder::designsDir())
        .entryList({QLatin1Char('*') + fileSuffix()}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QString ReportDesign::save(const QString& fileName) const
{
    // Only the last path part is kept, so a name with folders is still saved in the designs
    // folder; a name that is only the suffix is refused.
    QString name = QFileInfo(fileName.trimmed()).fileName();
    if (name.isEmpty() || name == fileSuffix())
        throw ReportError(QStringLiteral("Tasarım dosyası için bir ad yazınız."));
    // The suffix check ignores case, so a name already carrying the suffix in other letters gets
    // none added.
    if (!name.endsWith(fileSuffix(), Qt::CaseInsensitive))
        name += fileSuffix();
    const QString path = QDir(DataFolder::designsDir()).filePath(name);
    // QSaveFile writes a temporary file and replaces the target only on commit, so a failed save
    // leaves the earlier file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(m_text.toUtf8()) < 0 || !f.commit())
        throw ReportError(QStringLiteral("Tasarım dosyası kaydedilemedi: %1\n%2")
                              .arg(QDir::toNativeSeparators(path), f.errorString()));
    return path;
}

void ReportDesign::setText(const QString& text)
{
    // The text is kept even when it does not parse; paper, label size and margin then keep their
    // previous values.
    m_text = text;
    ReportDesign parsed;
    if (parse(text, parsed, nullptr)) {
        m_paper = parsed.m_paper;
        m_labelMm = parsed.m_labelMm;
        m_marginMm = parsed.m_marginMm;
    }
}

QString ReportDesign::title() const
{
    // Non-greedy and spanning lines: the first title element's content, trimmed.
    static const QRegularExpression re(QStringLiteral("<title>(.*?)</title>"),
                                       QRegularExpression::CaseInsensitiveOption
                                           | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(m_text);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

void ReportDesign::setPaper(Paper paper)
{
    m_paper = paper;
    setMeta(QStringLiteral("kagit"), paperName());
}

void ReportDesign::setMarginMm(double mm)
{
    m_marginMm = mm;
    // QString::number writes a dot decimal, which parse reads back.
    setMeta(QStringLiteral("kenar"), QString::number(mm));
}

void ReportDesign::setMeta(const QString& name, const QString& value)
{
    // When the pattern matches, every matching tag is replaced; otherwise the tag goes right after
    // the <head> tag, or at the very start when the text has no head.
    const QString tag = QStringLiteral("<meta name=\"%1\" content=\"%2\">").arg(name, value);
    const auto re = metaPattern(name);
    if (re.match(m_text).hasMatch()) {
        m_text.replace(re, tag);
        return;
    }
    static const QRegularExpression head(QStringLiteral("<head[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    const auto m = head.match(m_text);
    if (m.hasMatch())
        m_text.insert(m.capturedEnd(), QLatin1Char('\n') + tag);
    else
        m_text.prepend(tag + QLatin1Char('\n'));
}
