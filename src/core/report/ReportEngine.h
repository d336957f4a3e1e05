#pragma once

#include "ReportData.h"
#include "ReportDesign.h"
#include "ReportPages.h"

#include <QTextDocument>
#include <functional>
#include <memory>

// Renders a design with its data into a paginated QTextDocument: the page
// size (in 1/96 inch units) and the page margins are set, a roll's height
// follows its content, A4 pages carry a page number in their footer.
//
// What a design can use besides its data sources (ReportData):
//   {{TARIH}} {{SAAT}} {{TARIHSAAT}}       print date "dd.MM.yyyy", time "hh:mm"
//   {{TOPLAM.LIST.field}}                 sum of a Money field over a list
//   {{ADET.LIST}}                         number of rows of a list; each row has {{SIRA}}
//   {{#para}}…{{/para}}                   the text as an amount: "1.234,50"
//   {{#logo}}40x20{{/logo}}               the business logo within 40×20 mm (nothing when absent)
//   {{#barkod128}}…{{/barkod128}}         Code 128 without text; barkod128_yazili with text
//   {{#ean13}}…{{/ean13}}                 EAN-13 with text; ean13_yazisiz without
//                                         (a barcode may start with a size "50x12:")
//   {{#pasta_grafik}}LIST;label;value;180x90{{/pasta_grafik}}   pie chart
//   {{#cubuk_grafik}}LIST;label;value;180x90{{/cubuk_grafik}}   bar chart
//   {{#resim}}NAME;180x80{{/resim}}      a picture of the data (ReportData::setPicture)
namespace ReportEngine {

// Dynamic property of rendered documents: draw "Sayfa n / N" in the footer.
inline constexpr const char* PageNumbersProperty = "kalveroSayfaNumarasi";
// Dynamic property: an A4 design's own footer text, from its meta tag
//   <meta name="altbilgi" content="{{TARIH}} {{SAAT}}  * [SAYFA]">
// ([SAYFA] the page number, [SAYFALAR] the page count), drawn instead of
// "Sayfa n / N".
inline constexpr const char* FooterTextProperty = "kalveroAltBilgi";
// The footer line of a page (0-based) of a rendered document.
QString footerText(const QTextDocument& document, int page);
// The footer line of page `page` of `pageCount` under the design's own
// footer text (empty: "Sayfa n / N"); a count below 0, not known yet,
// shows as "…".
QString footerText(const QString& ownFooter, int page, int pageCount);
// Document units per millimetre (the layout works at 96 dpi).
inline constexpr double UnitsPerMm = 96.0 / 25.4;

// A copy of a rendered document, its page number and footer properties kept.
std::unique_ptr<QTextDocument> copyOf(const QTextDocument& document);

// Throws ReportError (a broken template, a barcode that cannot be drawn).
std::unique_ptr<QTextDocument> render(const ReportDesign& design, const ReportData& data);

// The pages of the design with its data: a list longer than `chunkRows`
// in a table is laid out `chunkRows` rows at a time as its pages are asked
// for, with the same pages as render() gives; anything else is laid out
// whole. Throws ReportError like render().
inline constexpr int ChunkRows = 400;
std::unique_ptr<ReportPages> renderPages(const ReportDesign& design, const ReportData& data,
                                         int chunkRows = ChunkRows);

// The display text of a value: Money "1.234,50", QDateTime "dd.MM.yyyy HH:mm".
QString displayText(const QVariant& value);

// The rows of a list that make each of its columns widest when laid out in
// a table, picked while the rows go by once: for every field the row with
// the longest text and the one with the longest word, and the last row
// (its number is the widest {{SIRA}}).
class RowWidths {
public:
    void add(int index, const ReportData::Record& row);
    // The same for a row costly to build: `texts` are its fields' display
    // texts (as displayText() shows them); `row` builds it, only when it is
    // picked.
    void add(int index, const QList<QPair<QString, QString>>& texts, const std::function<ReportData::Record()>& row);
    // The chosen rows by index, in order.
    QList<QPair<int, ReportData::Record>> rows() const;

private:
    struct Pick {
        qsizetype length = 0;
        int index = -1;
        std::function<ReportData::Record()> row;
    };
    QMap<QString, Pick> m_longest, m_longestWord;
    Pick m_last;
};

} // namespace ReportEngine
