/*
 * Serves the order search beyond its on-screen list. range() checks the two typed bounds of an
 * amount search, writeSheet() streams the selected orders into a spreadsheet, and reportData() and
 * report() turn the same selection into a printed list report. Both exports walk the selection
 * once with forEach, in list order, and add up hazelnut amounts and amounts due as they go, so the
 * sums cover exactly the listed rows.
 */
#include "OrderSearch.h"

#include "OrderTexts.h"
#include "common/AmountText.h"
#include "data/BusinessProfileField.h"
#include "report/ReportDesign.h"
#include "report/ReportEngine.h"
#include "sheet/SheetWriter.h"

std::variant<OrderSearch::Range, QString> OrderSearch::range(std::optional<Money> from, std::optional<Money> to)
{
    // A missing value on either side is reported before the order check: an empty Başlangıç with a
    // Bitiş still gives NotANumber.
    if (!from || !to)
        return AmountText::NotANumber;
    // Equal bounds are accepted and give a one-value range.
    if (*from > *to)
        return OrderTexts::RangeReversed;
    return Range{*from, *to};
}

void OrderSearch::writeSheet(Database& db, const OrderSelection& selection, SheetWriter& sheet)
{
    constexpr int FirstRow = 3;
    // The orders, then the two sum rows.
    const qint64 rows = qint64(selection.totals(db).count) + FirstRow + 1;
    if (rows > SheetWriter::MaxRows)
        throw SheetError(SheetWriter::tooManyRowsText(rows));

    sheet.setText(1, 1, BusinessProfile::field(db, QStringLiteral("UreticiAdi")).toString());
    const QStringList headers{QStringLiteral("FİŞ NO"),           QStringLiteral("MÜŞTERİ ADI SOYADI"),
                              QStringLiteral("TELEFON NUMARASI"), QStringLiteral("FINDIK MİKTARI"),
                              QStringLiteral("TESLİMAT TARİHİ"),  QStringLiteral("VERİLİŞ TARİHİ"),
                              QStringLiteral("TUTAR"),            QStringLiteral("SİPARİŞ NOTU")};
    // Headers go into columns 1 to 8, the same columns the order rows fill below.
    for (int c = 0; c < headers.size(); ++c)
        sheet.setText(2, c + 1, headers[c]);
    int row = FirstRow;
    Money tutar, findik;
    // row advances once per order, so after the loop it points at the first free row for the sums.
    selection.forEach(db, [&](const ServiceOrder& o) {
        sheet.setNumber(row, 1, qint64(o.hizmetNo));
        sheet.setText(row, 2, o.musteriAdi);
        sheet.setText(row, 3, o.musteriTelefon);
        sheet.setNumber(row, 4, o.findikMiktari);
        sheet.setDateTime(row, 5, o.teslimatTarihi);
        sheet.setDateTime(row, 6, o.verilisTarihi);
        sheet.setNumber(row, 7, o.tutar);
        sheet.setText(row, 8, o.siparisNotu);
        tutar += o.tutar;
        findik += o.findikMiktari;
        ++row;
    });
    sheet.setText(row, 7, QStringLiteral("TOPLAM TUTAR:"));
    sheet.setNumber(row, 8, tutar);
    sheet.setText(row + 1, 7, QStringLiteral("TOPLAM FINDIK MİKTARI:"));
    sheet.setNumber(row + 1, 8, findik);
}

ReportData OrderSearch::reportData(Database& db, const OrderSelection& selection)
{
    QList<ReportData::Record> rows;
    Money tutar, findik;
    selection.forEach(db, [&](const ServiceOrder& o) {
        // rows.size() is read before this record is appended: the first record gets index 0 and
        // white, the second index 1 and grey.
        rows.append({{QStringLiteral("HizmetNo"), o.hizmetNo},
                     {QStringLiteral("MusteriAdi"), o.musteriAdi},
                     {QStringLiteral("MusteriTelefon"), o.musteriTelefon},
                     {QStringLiteral("FindikMiktari"), QVariant::fromValue(o.findikMiktari)},
                     {QStringLiteral("TeslimatTarihi"), o.teslimatTarihi.toDateTime()},
                     {QStringLiteral("VerilisTarihi"), o.verilisTarihi.toDateTime()},
                     {QStringLiteral("Tutar"), QVariant::fromValue(o.tutar)},
                     {QStringLiteral("SiparisNotu"), o.siparisNotu},
                     // Every second line light grey (228, 228, 228).
                     {QStringLiteral("ZEMIN"), rows.size() % 2 ? QStringLiteral("#e4e4e4") : QStringLiteral("#ffffff")}});
        tutar += o.tutar;
        findik += o.findikMiktari;
    });
    ReportData data;
    data.setList(ReportList, rows, {QStringLiteral("FindikMiktari"), QStringLiteral("Tutar")});
    // The count is the number of records built, so it matches the list.
    data.setValue(QStringLiteral("FIS_SAYISI"), rows.size());
    data.setValue(QStringLiteral("TOPLAM_FINDIK"), QVariant::fromValue(findik));
    data.setValue(QStringLiteral("TOPLAM_TUTAR"), QVariant::fromValue(tutar));
    return data;
}

std::unique_ptr<QTextDocument> OrderSearch::report(Database& db, const OrderSelection& selection)
{
    return ReportEngine::render(ReportDesign::builtIn(QString::fromLatin1(ReportDesignId)),
                                reportData(db, selection));
}
