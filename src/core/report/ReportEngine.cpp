#include "ReportEngine.h"

#include "Barcode.h"
#include "Chart.h"
#include "PrintSink.h"
#include "ReportPages.h"
#include "ReportTexts.h"
#include "common/Clock.h"
#include "common/DataFolder.h"
#include "common/Money.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSet>
#include <QTextBlock>
#include <QTextTable>
#include <QRegularExpression>
#include <QTextFrame>
#include <QUrl>

#include <kainjow/mustache.hpp>

#include <algorithm>
#include <optional>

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

// The rows of a long list one chunk of a paged layout shows, each with its
// number in the whole list ({{SIRA}}), in order.
struct Slice {
    QString list;
    QList<QPair<int, ReportData::Record>> rows;
};

class Renderer {
public:
    Renderer(const ReportDesign& design, const ReportData& data)
        : m_design(design), m_data(data), m_now(Clock::now())
    {
    }

    // The design laid out whole.
    std::unique_ptr<QTextDocument> run() { return run(m_design.text(), nullptr); }
    // `templateText` (the design's or a part of it) with only the rows of
    // `slice` in its list; totals and counts still cover every row.
    std::unique_ptr<QTextDocument> run(const QString& templateText, const Slice* slice);

private:
    km::data buildData(const Slice* slice);
    km::data row(const ReportData::Record& record, int number);
    QString addImage(const QImage& image, QSizeF mm);
    QString barcode(Barcode::Kind kind, bool withText, const QString& inner);
    QString chart(bool pie, const QString& inner);
    QString logo(const QString& inner);
    QString picture(const QString& inner);

    const ReportDesign& m_design;
    const ReportData& m_data;
    const QDateTime m_now;
    QList<QPair<QUrl, QImage>> m_images;
    // Σ of each list's Money fields, by list.
    QMap<QString, QMap<QString, Money>> m_sums;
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

km::data Renderer::row(const ReportData::Record& record, int number)
{
    km::data obj{km::data::type::object};
    for (auto f = record.cbegin(); f != record.cend(); ++f) {
        if (f.value().userType() == QMetaType::QVariantList)
            obj.set(s(f.key()), nestedList(f.value().toList()));
        else
            obj.set(s(f.key()), s(ReportEngine::displayText(f.value())));
    }
    obj.set("SIRA", std::to_string(number));
    return obj;
}

km::data Renderer::buildData(const Slice* slice)
{
    km::data root{km::data::type::object};
    root.set("TARIH", s(m_now.toString(QStringLiteral("dd.MM.yyyy"))));
    root.set("SAAT", s(m_now.toString(QStringLiteral("HH:mm"))));
    root.set("TARIHSAAT", s(m_now.toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
    root.set("LOGO_VAR", QFile::exists(DataFolder::logoFile()) ? km::data::type::bool_true
                                                                 : km::data::type::bool_false);
    for (auto it = m_data.values().cbegin(); it != m_data.values().cend(); ++it)
        root.set(s(it.key()), s(ReportEngine::displayText(it.value())));

    km::data totals{km::data::type::object};
    km::data counts{km::data::type::object};
    auto addList = [&](const QString& name, const QList<ReportData::Record>& rows, qsizetype count) {
        km::data list{km::data::type::list};
        if (slice && slice->list == name) {
            for (const auto& [number, record] : slice->rows)
                list.push_back(row(record, number));
        } else {
            for (int i = 0; i < rows.size(); ++i)
                list.push_back(row(rows[i], i + 1));
        }
        const auto& sums = m_sums[name];
        km::data sumObj{km::data::type::object};
        for (auto sIt = sums.cbegin(); sIt != sums.cend(); ++sIt)
            sumObj.set(s(sIt.key()), s(sIt.value().toText()));
        totals.set(s(name), sumObj);
        counts.set(s(name), std::to_string(count));
        root.set(s(name), list);
    };
    for (auto it = m_data.lists().cbegin(); it != m_data.lists().cend(); ++it) {
        const QList<ReportData::Record>& rows = it.value();
        if (!m_sums.contains(it.key())) {
            QMap<QString, Money> sums;
            for (const QString& f : m_data.moneyFields(it.key()))
                sums[f] = Money();
            for (const auto& r : rows)
                for (auto f = r.cbegin(); f != r.cend(); ++f)
                    if (f.value().userType() == qMetaTypeId<Money>())
                        sums[f.key()] += f.value().value<Money>();
            m_sums.insert(it.key(), sums);
        }
        addList(it.key(), rows, rows.size());
    }
    for (auto it = m_data.streamedLists().cbegin(); it != m_data.streamedLists().cend(); ++it) {
        const ReportData::StreamedList& streamed = it.value();
        if (!m_sums.contains(it.key())) {
            QMap<QString, Money> sums = streamed.sums;
            for (const QString& f : m_data.moneyFields(it.key()))
                sums[f] += Money();
            m_sums.insert(it.key(), sums);
        }
        // Laid out whole, the list is read whole.
        addList(it.key(), slice && slice->list == it.key() ? QList<ReportData::Record>() : streamed.rows(0, streamed.count),
                streamed.count);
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

std::unique_ptr<QTextDocument> Renderer::run(const QString& templateText, const Slice* slice)
{
    m_images.clear();
    km::mustache tmpl(s(templateText));
    if (!tmpl.is_valid())
        throw ReportError(QStringLiteral("Rapor şablonu hatalı: %1").arg(q(tmpl.error_message())));
    const km::data data = buildData(slice);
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

// Where a long list sits in a design: its one section inside a table at
// the top of the page (not inside another table), the table's leading rows
// all column header rows.
struct ListPlace {
    QString list;
    QString continuation; // the design from the list's table on, its head kept
    int tableIndex = 0;   // among the tables at the top of the page
    int leadingRows = 0;  // rows before the list's rows
};

std::optional<ListPlace> findListPlace(const QString& text, const QString& list)
{
    const QString name = QRegularExpression::escape(list);
    const QRegularExpression open(QStringLiteral(R"(\{\{\s*#\s*%1\s*\}\})").arg(name));
    const QRegularExpression close(QStringLiteral(R"(\{\{\s*/\s*%1\s*\}\})").arg(name));
    const auto o = open.match(text);
    if (!o.hasMatch() || open.match(text, o.capturedEnd()).hasMatch())
        return std::nullopt;
    const auto c = close.match(text, o.capturedEnd());
    if (!c.hasMatch())
        return std::nullopt;
    static const QRegularExpression tableTag(QStringLiteral(R"(<(/?)table\b)"), QRegularExpression::CaseInsensitiveOption);
    QList<qsizetype> openTables;
    int topLevelTables = 0, tableIndex = -1;
    for (auto it = tableTag.globalMatch(text.left(o.capturedStart())); it.hasNext();) {
        const auto t = it.next();
        if (t.captured(1).isEmpty()) {
            if (openTables.isEmpty())
                ++topLevelTables;
            openTables << t.capturedStart();
        } else if (!openTables.isEmpty()) {
            openTables.removeLast();
        }
    }
    if (openTables.size() != 1)
        return std::nullopt;
    tableIndex = topLevelTables - 1;
    const qsizetype tableStart = openTables.first();
    static const QRegularExpression rowTag(QStringLiteral(R"(<tr\b)"), QRegularExpression::CaseInsensitiveOption);
    const QString lead = text.mid(tableStart, o.capturedStart() - tableStart);
    ListPlace place;
    place.list = list;
    place.tableIndex = tableIndex;
    for (auto it = rowTag.globalMatch(lead); it.hasNext(); it.next())
        ++place.leadingRows;
    static const QRegularExpression body(QStringLiteral(R"(<body[^>]*>)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression headEnd(QStringLiteral(R"(</head\s*>)"), QRegularExpression::CaseInsensitiveOption);
    qsizetype keep = 0;
    if (const auto b = body.match(text.left(tableStart)); b.hasMatch())
        keep = b.capturedEnd();
    else if (const auto h = headEnd.match(text.left(tableStart)); h.hasMatch())
        keep = h.capturedEnd();
    place.continuation = text.left(keep) + text.mid(tableStart);
    if (!km::mustache(s(place.continuation)).is_valid())
        return std::nullopt;
    return place;
}

QTextTable* topLevelTable(QTextDocument& doc, int index)
{
    int n = 0;
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f); t && n++ == index)
            return t;
    return nullptr;
}

double blockTop(const QTextDocument& doc, const QTextBlock& block)
{
    return doc.documentLayout()->blockBoundingRect(block).top();
}

double rowTop(const QTextDocument& doc, const QTextTable& table, int row)
{
    return blockTop(doc, table.cellAt(row, 0).firstCursorPosition().block());
}

// The bottom of a table row's text (past a page break when its lines go on
// on the next page).
double rowBottom(const QTextDocument& doc, const QTextTable& table, int row)
{
    double bottom = 0;
    for (int c = 0; c < table.columns(); ++c) {
        const QTextTableCell cell = table.cellAt(row, c);
        if (cell.isValid())
            bottom = std::max(bottom, doc.documentLayout()->blockBoundingRect(cell.lastCursorPosition().block()).bottom());
    }
    return bottom;
}

// The left edges of the columns' text in the first row whose cells span one
// column each; empty when there is none.
QList<double> columnLefts(const QTextDocument& doc, const QTextTable& table)
{
    for (int r = 0; r < table.rows(); ++r) {
        QList<double> lefts;
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (cell.column() != c || cell.columnSpan() != 1 || cell.rowSpan() != 1)
                break;
            lefts << doc.documentLayout()->blockBoundingRect(cell.firstCursorPosition().block()).left();
        }
        if (lefts.size() == table.columns())
            return lefts;
    }
    return {};
}

// A long list laid out a chunk of rows at a time. Every chunk is the design
// with only its rows in the list: the first with everything before the list,
// the others from the list's table on (its column header on top), the last
// with everything after it. A chunk keeps the pages that end before its last
// row's page; the next chunk starts with that page's first row, placed where
// the whole layout puts it, the columns as wide as in the first chunk. So
// the pages are those of the whole layout while only one chunk is kept.
class ChunkedPages : public ReportPages {
public:
    struct NotChunkable {};

    // Lays out the first chunks; throws NotChunkable when the design's list
    // cannot be laid out this way.
    ChunkedPages(const ReportDesign& design, const ReportData& data, ListPlace place, int chunkRows)
        : m_design(design), m_data(data), m_renderer(m_design, m_data), m_place(std::move(place)),
          m_chunkRows(qMax(1, chunkRows)), m_size(firstChunkRows())
    {
        if (const auto streamed = m_data.streamedLists().constFind(m_place.list);
            streamed != m_data.streamedLists().cend()) {
            m_streamed = &*streamed;
            m_widest = streamed->widest;
        } else {
            ReportEngine::RowWidths widths;
            const auto& all = *m_data.lists().constFind(m_place.list);
            for (int i = 0; i < all.size(); ++i)
                widths.add(i, all[i]);
            m_widest = widths.rows();
        }
        while (!m_done && m_chunks.size() < 2)
            if (!step())
                throw NotChunkable();
    }

    int pageCount() const override
    {
        while (!m_done)
            countMore();
        return m_pageCount;
    }
    bool pageCountKnown() const override { return m_done; }
    int pagesReady() const override { return m_pageCount; }
    void countMore() const override
    {
        if (!m_done && !step())
            throw ReportError(QStringLiteral("Rapor sayfalara bölünemedi: %1").arg(m_design.title()));
    }
    QSizeF pageSize() const override { return m_pageSize; }
    QString title() const override { return m_design.title(); }

    void paintPage(QPainter& painter, int page) const override
    {
        const auto [doc, local] = chunkPage(page);
        QString footer;
        if (doc->property(ReportEngine::PageNumbersProperty).toBool()) {
            const QString own = doc->property(ReportEngine::FooterTextProperty).toString();
            footer = ReportEngine::footerText(own, page, m_done ? m_pageCount : -1);
        }
        DocumentPages::paintDocumentPage(*doc, painter, local, footer);
    }

    QString pageText(int page) const override
    {
        const auto [doc, local] = chunkPage(page);
        return DocumentPages::documentPageText(*doc, local);
    }

private:
    struct Chunk {
        int firstRow = 0, endRow = 0; // the list rows laid out
        bool widest = false;          // and after them the rows that make the columns widest
        int firstPage = 0, pages = 0; // the pages kept
        double shift = 0;             // added above the table of a continuing chunk
    };

    // The first two chunks are laid out before the first page shows: a
    // quarter of the others (still pages of rows), so it shows soon.
    int firstChunkRows() const { return qMax(1, m_chunkRows / 4); }

    int rowCount() const
    {
        return m_streamed ? m_streamed->count : int(m_data.lists().constFind(m_place.list)->size());
    }

    // Rows [first, end) of the list.
    QList<ReportData::Record> rowsAt(int first, int end) const
    {
        if (!m_streamed)
            return m_data.lists().constFind(m_place.list)->mid(first, end - first);
        QList<ReportData::Record> rows = m_streamed->rows(first, end - first);
        if (rows.size() != end - first)
            throw ReportError(ReportTexts::rowsChanged(m_design.title()));
        return rows;
    }

    // Lays out one chunk. A continuing chunk gets the first chunk's column
    // widths and its shift above its table.
    std::shared_ptr<QTextDocument> layOut(const Chunk& chunk) const
    {
        Slice slice{m_place.list, {}};
        const QList<ReportData::Record> rows = rowsAt(chunk.firstRow, chunk.endRow);
        for (int i = 0; i < rows.size(); ++i)
            slice.rows.append({chunk.firstRow + i + 1, rows[i]});
        if (chunk.widest)
            for (const auto& [index, record] : m_widest)
                slice.rows.append({index + 1, record});
        const bool first = chunk.firstRow == 0;
        std::shared_ptr<QTextDocument> doc = m_renderer.run(first ? m_design.text() : m_place.continuation, &slice);
        if (!first) {
            if (QTextTable* table = topLevelTable(*doc, 0)) {
                QTextTableFormat f = table->format();
                if (!m_widths.isEmpty() && m_widths.size() == table->columns())
                    f.setColumnWidthConstraints(m_widths);
                f.setTopMargin(f.topMargin() + chunk.shift);
                table->setFormat(f);
            }
        }
        doc->documentLayout()->documentSize(); // lays it out
        return doc;
    }

    QTextTable* listTable(QTextDocument& doc, const Chunk& chunk) const
    {
        return topLevelTable(doc, chunk.firstRow == 0 ? m_place.tableIndex : 0);
    }

    // Lays out the next chunk and keeps its finished pages; false when the
    // list cannot be laid out in chunks.
    bool step() const
    {
        const int n = rowCount();
        Chunk& chunk = m_next;
        chunk.endRow = qMin(n, chunk.firstRow + m_size);
        const bool last = chunk.endRow == n;
        const bool first = chunk.firstRow == 0;
        chunk.widest = first && !last;
        if (!first)
            chunk.shift = m_widthsChecked ? m_carriedTop - m_continuingTop : 0;
        auto doc = layOut(chunk);
        if (first) {
            m_pageSize = doc->pageSize();
            if (m_pageSize.height() <= 0)
                return false;
        }
        QTextTable* table = listTable(*doc, chunk);
        const int laid = chunk.endRow - chunk.firstRow + (chunk.widest ? int(m_widest.size()) : 0);
        if (!table || table->format().headerRowCount() != m_place.leadingRows
            || table->rows() < m_place.leadingRows + laid || laid <= 0)
            return false;
        // Each row of the list is one table row.
        const int trailing = table->rows() - m_place.leadingRows - laid;
        if (first)
            m_trailingRows = trailing;
        else if (trailing != m_trailingRows)
            return false;
        if (first && !last) {
            m_lefts = columnLefts(*doc, *table);
            m_widths.clear();
            for (int c = 0; c + 1 < m_lefts.size(); ++c)
                m_widths << QTextLength(QTextLength::FixedLength, m_lefts[c + 1] - m_lefts[c]);
            if (!m_widths.isEmpty())
                m_widths << QTextLength(QTextLength::VariableLength, 0);
        } else if (!first && !m_widthsChecked) {
            // The fixed widths are set right against the first chunk's
            // columns once, and where the first continuing row stands.
            const QList<double> own = columnLefts(*doc, *table);
            if (!m_widths.isEmpty() && own.size() == m_lefts.size())
                for (int c = 0; c + 1 < own.size(); ++c) {
                    const double want = m_lefts[c + 1] - m_lefts[c], got = own[c + 1] - own[c];
                    m_widths[c] = QTextLength(QTextLength::FixedLength, m_widths[c].rawValue() + want - got);
                }
            m_widthsChecked = true;
            doc = layOut(chunk);
            table = listTable(*doc, chunk);
            m_continuingTop = rowTop(*doc, *table, m_place.leadingRows);
            chunk.shift = m_carriedTop - m_continuingTop;
            doc = layOut(chunk);
            table = listTable(*doc, chunk);
        }
        if (!first) {
            // The carried row stands where the whole layout has it on its page
            // (a table's place is kept to whole pixels, rows' not always).
            const double off = m_carriedTop - rowTop(*doc, *table, m_place.leadingRows);
            if (std::abs(off) >= 0.5) {
                chunk.shift += off;
                doc = layOut(chunk);
                table = listTable(*doc, chunk);
                if (std::abs(m_carriedTop - rowTop(*doc, *table, m_place.leadingRows)) >= 0.5)
                    return false;
            }
        }
        if (last) {
            chunk.pages = doc->pageCount();
            finish(chunk, doc);
            m_done = true;
            return true;
        }
        // The page of the chunk's last row is not complete yet: the next
        // chunk starts with the first row of that page.
        const double h = m_pageSize.height();
        auto pageOfRow = [&](int i) {
            return int(std::floor(rowTop(*doc, *table, m_place.leadingRows + i - chunk.firstRow) / h + 1e-6));
        };
        const int tablePage = int(std::floor(rowTop(*doc, *table, 0) / h + 1e-6));
        int open = pageOfRow(chunk.endRow - 1);
        int carried = chunk.endRow - 1;
        for (;;) {
            while (carried > chunk.firstRow && pageOfRow(carried - 1) >= open)
                --carried;
            // A row whose lines go on over the page break cannot be cut
            // there: the page before is carried instead.
            if (carried == chunk.firstRow || open <= tablePage
                || rowBottom(*doc, *table, m_place.leadingRows + carried - 1 - chunk.firstRow) <= open * h + 1e-6)
                break;
            --open;
        }
        if (open <= tablePage || carried == chunk.firstRow) {
            // Not even one page done: a bigger chunk.
            m_size *= 2;
            return true;
        }
        m_carriedTop = rowTop(*doc, *table, m_place.leadingRows + carried - chunk.firstRow) - open * h;
        chunk.pages = open;
        finish(chunk, doc);
        Chunk next;
        next.firstRow = carried;
        next.firstPage = chunk.firstPage + open;
        m_next = next;
        m_size = m_chunks.size() < 2 ? firstChunkRows() : m_chunkRows;
        return true;
    }

    void finish(const Chunk& chunk, std::shared_ptr<QTextDocument> doc) const
    {
        m_chunks << chunk;
        m_pageCount = chunk.firstPage + chunk.pages;
        keep(int(m_chunks.size()) - 1, std::move(doc));
    }

    // Two laid-out chunks are kept: the preview shows pages on both sides of
    // a chunk's end.
    void keep(int chunk, std::shared_ptr<QTextDocument> doc) const
    {
        m_kept.prepend({chunk, std::move(doc)});
        while (m_kept.size() > 2)
            m_kept.removeLast();
    }

    // The chunk that holds `page`, laid out, and the page's index in it.
    std::pair<std::shared_ptr<QTextDocument>, int> chunkPage(int page) const
    {
        while (!m_done && page >= m_pageCount)
            countMore();
        int c = int(m_chunks.size()) - 1;
        while (c > 0 && m_chunks[c].firstPage > page)
            --c;
        for (const auto& [kept, doc] : m_kept)
            if (kept == c)
                return {doc, page - m_chunks[c].firstPage};
        auto doc = layOut(m_chunks[c]);
        keep(c, doc);
        return {doc, page - m_chunks[c].firstPage};
    }

    const ReportDesign m_design;
    const ReportData m_data;
    mutable Renderer m_renderer;
    const ListPlace m_place;
    const int m_chunkRows;
    const ReportData::StreamedList* m_streamed = nullptr; // in m_data
    QList<QPair<int, ReportData::Record>> m_widest;
    // The counting so far (it goes on as pages are asked for).
    mutable QList<Chunk> m_chunks;
    mutable Chunk m_next;
    mutable int m_size;
    mutable bool m_done = false;
    mutable int m_pageCount = 0;
    mutable int m_trailingRows = 0;
    mutable QList<double> m_lefts;
    mutable QList<QTextLength> m_widths;
    mutable bool m_widthsChecked = false;
    mutable double m_carriedTop = 0, m_continuingTop = 0;
    mutable QSizeF m_pageSize;
    mutable QList<QPair<int, std::shared_ptr<QTextDocument>>> m_kept;
};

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

void ReportEngine::RowWidths::add(int index, const ReportData::Record& row)
{
    QList<QPair<QString, QString>> texts;
    for (auto f = row.cbegin(); f != row.cend(); ++f)
        if (f.value().userType() != QMetaType::QVariantList)
            texts.append({f.key(), displayText(f.value())});
    add(index, texts, [row] { return row; });
}

void ReportEngine::RowWidths::add(int index, const QList<QPair<QString, QString>>& texts,
                                  const std::function<ReportData::Record()>& row)
{
    m_last = {0, index, row};
    for (const auto& [field, t] : texts) {
        Pick& l = m_longest[field];
        if (t.size() > l.length || l.length == 0)
            l = {t.size(), index, row};
        qsizetype word = 0, run = 0;
        for (QChar ch : t) {
            run = ch.isSpace() ? 0 : run + 1;
            word = qMax(word, run);
        }
        Pick& w = m_longestWord[field];
        if (word > w.length || w.length == 0)
            w = {word, index, row};
    }
}

QList<QPair<int, ReportData::Record>> ReportEngine::RowWidths::rows() const
{
    QMap<int, std::function<ReportData::Record()>> chosen;
    if (m_last.index >= 0)
        chosen.insert(m_last.index, m_last.row);
    for (const Pick& l : m_longest)
        chosen.insert(l.index, l.row);
    for (const Pick& w : m_longestWord)
        chosen.insert(w.index, w.row);
    QList<QPair<int, ReportData::Record>> out;
    for (auto it = chosen.cbegin(); it != chosen.cend(); ++it)
        out.append({it.key(), it.value()()});
    return out;
}

QString ReportEngine::footerText(const QString& own, int page, int pageCount)
{
    // A page count still being counted shows as "…".
    const QString count = pageCount < 0 ? QStringLiteral("…") : QString::number(pageCount);
    if (own.isEmpty())
        return QStringLiteral("Sayfa %1 / %2").arg(page + 1).arg(count);
    QString t = own;
    t.replace(QLatin1String("[SAYFALAR]"), count);
    t.replace(QLatin1String("[SAYFA]"), QString::number(page + 1));
    return t;
}

QString ReportEngine::footerText(const QTextDocument& document, int page)
{
    return footerText(document.property(FooterTextProperty).toString(), page, document.pageCount());
}

std::unique_ptr<QTextDocument> ReportEngine::copyOf(const QTextDocument& document)
{
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->setProperty(PageNumbersProperty, document.property(PageNumbersProperty));
    copy->setProperty(FooterTextProperty, document.property(FooterTextProperty));
    return copy;
}

std::unique_ptr<QTextDocument> ReportEngine::render(const ReportDesign& design, const ReportData& data)
{
    return Renderer(design, data).run();
}

std::unique_ptr<ReportPages> ReportEngine::renderPages(const ReportDesign& design, const ReportData& data,
                                                       int chunkRows)
{
    if (!design.isRoll()) {
        QString longest;
        qsizetype most = 0;
        for (auto it = data.lists().cbegin(); it != data.lists().cend(); ++it)
            if (it.value().size() > most) {
                most = it.value().size();
                longest = it.key();
            }
        for (auto it = data.streamedLists().cbegin(); it != data.streamedLists().cend(); ++it)
            if (it.value().count > most) {
                most = it.value().count;
                longest = it.key();
            }
        if (most > chunkRows)
            if (auto place = findListPlace(design.text(), longest)) {
                try {
                    return std::make_unique<ChunkedPages>(design, data, std::move(*place), chunkRows);
                } catch (const ChunkedPages::NotChunkable&) {
                    // A table this way cannot be cut: laid out whole.
                }
            }
    }
    return std::make_unique<DocumentPages>(render(design, data));
}
