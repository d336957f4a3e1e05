#include "ReportEngine.h"

#include "Barcode.h"
#include "Chart.h"
#include "PrintSink.h"
#include "common/Clock.h"
#include "common/DataFolder.h"
#include "common/Money.h"

#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QTextFrame>
#include <QUrl>

#include <kainjow/mustache.hpp>

namespace km = kainjow::mustache;

namespace {

// Pixels per millimetre of the images the engine draws (300 dpi).
constexpr double ImagePxPerMm = 300.0 / 25.4;

std::string s(const QString& text) { return text.toStdString(); }
QString q(const std::string& text) { return QString::fromStdString(text); }

// Undoes the escaping the template applied to a value inside a section.
QString unescape(QString t)
{
    t.replace(QLatin1String("&quot;"), QLatin1String("\""));
    t.replace(QLatin1String("&#39;"), QLatin1String("'"));
    t.replace(QLatin1String("&lt;"), QLatin1String("<"));
    t.replace(QLatin1String("&gt;"), QLatin1String(">"));
    t.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return t;
}

QString escape(const QString& t) { return t.toHtmlEscaped(); }

// "50x12" → millimetres; false when the text is not a size.
bool parseSize(const QString& text, QSizeF& out)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d+(?:[.,]\d+)?)\s*[xX×]\s*(\d+(?:[.,]\d+)?)\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    out = QSizeF(m.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(),
                 m.captured(2).replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
    return out.width() > 0 && out.height() > 0;
}

// A row's own list (a QVariantList of records, e.g. a receipt's lines in a
// report grouped by receipt): walked with {{#field}}…{{/field}} inside the
// row, each of its rows with its values as text and its own {{SIRA}}.
km::data nestedList(const QVariantList& rows)
{
    km::data list{km::data::type::list};
    int n = 0;
    for (const QVariant& r : rows) {
        km::data obj{km::data::type::object};
        const QVariantMap rec = r.toMap();
        for (auto f = rec.cbegin(); f != rec.cend(); ++f)
            obj.set(s(f.key()), s(ReportEngine::displayText(f.value())));
        obj.set("SIRA", std::to_string(++n));
        list.push_back(obj);
    }
    return list;
}

class Renderer {
public:
    Renderer(const ReportDesign& design, const ReportData& data) : m_design(design), m_data(data) {}

    std::unique_ptr<QTextDocument> run();

private:
    km::data buildData();
    QString addImage(const QImage& image, QSizeF mm);
    QString barcode(Barcode::Kind kind, bool withText, const QString& inner);
    QString chart(bool pie, const QString& inner);
    QString logo(const QString& inner);
    QString picture(const QString& inner);

    const ReportDesign& m_design;
    const ReportData& m_data;
    QList<QPair<QUrl, QImage>> m_images;
};

QString Renderer::addImage(const QImage& image, QSizeF mm)
{
    const QUrl url(QStringLiteral("kalvero-resim:%1").arg(m_images.size() + 1));
    m_images.append({url, image});
    return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">")
        .arg(url.toString())
        .arg(qRound(mm.width() * ReportEngine::UnitsPerMm))
        .arg(qRound(mm.height() * ReportEngine::UnitsPerMm));
}

QString Renderer::barcode(Barcode::Kind kind, bool withText, const QString& inner)
{
    QString text = unescape(inner).trimmed();
    QSizeF size;
    const int colon = text.indexOf(QLatin1Char(':'));
    if (colon > 0 && parseSize(text.left(colon), size))
        text = text.mid(colon + 1).trimmed();
    else
        size = QSizeF();
    const int module = 6;
    const QImage img = Barcode::image(kind, text, withText, module);
    if (!size.isValid()) {
        // 0,3 mm per module, the height following the symbol's own proportions.
        const double w = img.width() / double(module) * 0.3;
        size = QSizeF(w, w * img.height() / img.width());
    }
    return addImage(img, size);
}

QString Renderer::chart(bool pie, const QString& inner)
{
    const QStringList parts = unescape(inner).split(QLatin1Char(';'));
    QSizeF size(180, 90);
    if (parts.size() < 3 || (parts.size() > 3 && !parseSize(parts[3], size)))
        throw ReportError(QStringLiteral("Grafik tanımı hatalı: \"%1\"\nBiçim: LİSTE;etiket alanı;değer alanı;180x90")
                              .arg(inner.trimmed()));
    const QString list = parts[0].trimmed(), labelField = parts[1].trimmed(), valueField = parts[2].trimmed();
    QList<Chart::Item> items;
    for (const auto& row : m_data.lists().value(list)) {
        const QVariant v = row.value(valueField);
        // Amount fields come as Money; text fields are read as amount text.
        const Money m = v.userType() == qMetaTypeId<Money>()
                            ? v.value<Money>()
                            : Money::parseOrZero(ReportEngine::displayText(v)).value_or(Money());
        items.append({ReportEngine::displayText(row.value(labelField)), m});
    }
    const QSize px(qRound(size.width() * ImagePxPerMm), qRound(size.height() * ImagePxPerMm));
    return addImage(pie ? Chart::pie(items, px) : Chart::bars(items, px), size);
}

QString Renderer::logo(const QString& inner)
{
    const QString path = DataFolder::logoFile();
    if (!QFile::exists(path))
        return {};
    QImageReader reader(path);
    const QImage img = reader.read();
    if (img.isNull())
        return {};
    QSizeF box(40, 20);
    parseSize(unescape(inner), box);
    QSizeF size = QSizeF(img.size()).scaled(box, Qt::KeepAspectRatio);
    return addImage(img, size);
}

QString Renderer::picture(const QString& inner)
{
    const QStringList parts = unescape(inner).split(QLatin1Char(';'));
    QSizeF size(180, 80);
    const auto paint = m_data.pictures().value(parts.value(0).trimmed());
    if (parts.size() > 2 || (parts.size() == 2 && !parseSize(parts[1], size)))
        throw ReportError(QStringLiteral("Resim tanımı hatalı: \"%1\"\nBiçim: RESİM;180x80").arg(inner.trimmed()));
    if (!paint)
        return {};
    return addImage(paint(QSize(qRound(size.width() * ImagePxPerMm), qRound(size.height() * ImagePxPerMm))), size);
}

km::data Renderer::buildData()
{
    km::data root{km::data::type::object};
    const QDateTime now = Clock::now();
    root.set("TARIH", s(now.toString(QStringLiteral("dd.MM.yyyy"))));
    root.set("SAAT", s(now.toString(QStringLiteral("HH:mm"))));
    root.set("TARIHSAAT", s(now.toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
    root.set("LOGO_VAR", QFile::exists(DataFolder::logoFile()) ? km::data::type::bool_true
                                                                 : km::data::type::bool_false);
    for (auto it = m_data.values().cbegin(); it != m_data.values().cend(); ++it)
        root.set(s(it.key()), s(ReportEngine::displayText(it.value())));

    km::data totals{km::data::type::object};
    km::data counts{km::data::type::object};
    for (auto it = m_data.lists().cbegin(); it != m_data.lists().cend(); ++it) {
        km::data list{km::data::type::list};
        QMap<QString, Money> sums;
        for (const QString& f : m_data.moneyFields(it.key()))
            sums[f] = Money();
        int n = 0;
        for (const auto& row : it.value()) {
            km::data obj{km::data::type::object};
            for (auto f = row.cbegin(); f != row.cend(); ++f) {
                if (f.value().userType() == QMetaType::QVariantList) {
                    obj.set(s(f.key()), nestedList(f.value().toList()));
                    continue;
                }
                obj.set(s(f.key()), s(ReportEngine::displayText(f.value())));
                if (f.value().userType() == qMetaTypeId<Money>())
                    sums[f.key()] += f.value().value<Money>();
            }
            obj.set("SIRA", std::to_string(++n));
            list.push_back(obj);
        }
        km::data sumObj{km::data::type::object};
        for (auto sIt = sums.cbegin(); sIt != sums.cend(); ++sIt)
            sumObj.set(s(sIt.key()), s(sIt.value().toText()));
        totals.set(s(it.key()), sumObj);
        counts.set(s(it.key()), std::to_string(n));
        root.set(s(it.key()), list);
    }
    root.set("TOPLAM", totals);
    root.set("ADET", counts);

    using Lambda = km::lambda2;
    root.set("para", Lambda([](const std::string& text, const km::renderer& render) {
                 const QString t = unescape(q(render(text))).trimmed();
                 const auto m = Money::parse(t);
                 return s(escape(m ? m->toText() : t));
             }));
    auto barcodeLambda = [this](Barcode::Kind kind, bool withText) {
        return Lambda([this, kind, withText](const std::string& text, const km::renderer& render) {
            return s(barcode(kind, withText, q(render(text))));
        });
    };
    root.set("barkod128", barcodeLambda(Barcode::Kind::Code128, false));
    root.set("barkod128_yazili", barcodeLambda(Barcode::Kind::Code128, true));
    root.set("ean13", barcodeLambda(Barcode::Kind::Ean13, true));
    root.set("ean13_yazisiz", barcodeLambda(Barcode::Kind::Ean13, false));
    root.set("pasta_grafik", Lambda([this](const std::string& text, const km::renderer& render) {
                 return s(chart(true, q(render(text))));
             }));
    root.set("cubuk_grafik", Lambda([this](const std::string& text, const km::renderer& render) {
                 return s(chart(false, q(render(text))));
             }));
    root.set("resim", Lambda([this](const std::string& text, const km::renderer& render) {
                 return s(picture(q(render(text))));
             }));
    root.set("logo", Lambda([this](const std::string& text, const km::renderer& render) {
                 return s(logo(q(render(text))));
             }));
    return root;
}

std::unique_ptr<QTextDocument> Renderer::run()
{
    km::mustache tmpl(s(m_design.text()));
    if (!tmpl.is_valid())
        throw ReportError(QStringLiteral("Rapor şablonu hatalı: %1").arg(q(tmpl.error_message())));
    const km::data data = buildData();
    const std::string html = tmpl.render(data);
    if (!tmpl.is_valid())
        throw ReportError(QStringLiteral("Rapor şablonu hatalı: %1").arg(q(tmpl.error_message())));

    auto doc = std::make_unique<QTextDocument>();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9);
    doc->setDefaultFont(font);
    for (const auto& [url, image] : m_images)
        doc->addResource(QTextDocument::ImageResource, url, image);
    doc->setHtml(q(html));

    const double u = ReportEngine::UnitsPerMm;
    const double margin = m_design.marginMm() * u;
    const QSizeF paper = m_design.paperSizeMm() * u;
    const bool pageNumbers = m_design.paper() == ReportDesign::Paper::A4Portrait
                             || m_design.paper() == ReportDesign::Paper::A4Landscape;
    QTextFrameFormat root = doc->rootFrame()->frameFormat();
    root.setLeftMargin(margin);
    root.setRightMargin(margin);
    root.setTopMargin(margin);
    // Room for "Sayfa n / N" below the text of every A4 page.
    root.setBottomMargin(pageNumbers ? margin + 8 * u : margin);
    doc->rootFrame()->setFrameFormat(root);

    if (m_design.isRoll()) {
        doc->setTextWidth(paper.width());
        const double height = std::ceil(doc->size().height()) + 2 * u;
        doc->setPageSize(QSizeF(paper.width(), height));
    } else {
        doc->setPageSize(paper);
    }
    doc->setProperty(ReportEngine::PageNumbersProperty, pageNumbers);
    if (pageNumbers) {
        static const QRegularExpression footer(
            QStringLiteral(R"re(<meta\s+name\s*=\s*"altbilgi"\s+content\s*=\s*"([^"]*)"\s*/?>)re"),
            QRegularExpression::CaseInsensitiveOption);
        const auto m = footer.match(q(html));
        if (m.hasMatch())
            doc->setProperty(ReportEngine::FooterTextProperty, unescape(m.captured(1)).trimmed());
    }
    doc->setMetaInformation(QTextDocument::DocumentTitle, m_design.title());
    return doc;
}

} // namespace

QString ReportEngine::displayText(const QVariant& value)
{
    if (value.userType() == qMetaTypeId<Money>())
        return value.value<Money>().toText();
    if (value.userType() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        return dt.isValid() ? dt.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QString();
    }
    if (value.userType() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return value.toString();
}

QString ReportEngine::footerText(const QTextDocument& document, int page)
{
    const QString own = document.property(FooterTextProperty).toString();
    if (own.isEmpty())
        return QStringLiteral("Sayfa %1 / %2").arg(page + 1).arg(document.pageCount());
    QString t = own;
    t.replace(QLatin1String("[SAYFALAR]"), QString::number(document.pageCount()));
    t.replace(QLatin1String("[SAYFA]"), QString::number(page + 1));
    return t;
}

std::unique_ptr<QTextDocument> ReportEngine::render(const ReportDesign& design, const ReportData& data)
{
    return Renderer(design, data).run();
}
