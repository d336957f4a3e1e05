#pragma once

#include "common/Money.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class Database;

// What a report shows: named lists of rows (the data sources a design walks
// with {{#NAME}}…{{/NAME}}) and single named values. A value that is Money
// prints as an amount ("1.234,50") and is summed under TOPLAM.<list>.<field>;
// a QDateTime prints as "dd.MM.yyyy HH:mm"; anything else as its text. A
// value that is a QVariantList of records is the row's own list, walked
// inside the row with {{#field}}…{{/field}} (not summed).
class ReportData {
public:
    using Record = QVariantMap;

    // The data-source names that designs refer to.
    static inline const QString Tablo3 = QStringLiteral("TABLO3");
    static inline const QString GeciciUretimHizmet = QStringLiteral("GECICIURETIMHIZMET");
    static inline const QString GeciciSatilanUrunler = QStringLiteral("frxDBDatasetGeciciSatilanUrunler");
    static inline const QString Ureticiler = QStringLiteral("frxDBDatasetureticiler");
    // Rows of twenty fields (Alan1 .. Alan20): a receipt, the orders report.
    static inline const QString Yedek1 = QStringLiteral("YEDEK_1");

    // moneyFields: the list's amount fields, summed even when it has no rows.
    void setList(const QString& name, const QList<Record>& rows, const QStringList& moneyFields = {});

    // A list too long to hold, read a range of rows at a time as its pages
    // are laid out. What the layout needs of all its rows is counted in one
    // pass beforehand: how many there are, the Σ of each money field, and
    // the rows that make its columns widest (ReportEngine::RowWidths).
    struct StreamedList {
        int count = 0;
        QMap<QString, Money> sums;
        // (index in the list, row): see RowWidths::rows().
        QList<QPair<int, Record>> widest;
        // Rows [first, first + n) in the list's order; throws ReportError
        // when they can no longer be read as counted.
        std::function<QList<Record>(int first, int n)> rows;
    };
    void setStreamedList(const QString& name, StreamedList list) { m_streamed[name] = std::move(list); }
    const QMap<QString, StreamedList>& streamedLists() const { return m_streamed; }
    void setValue(const QString& name, const QVariant& value) { m_values[name] = value; }
    // A picture a design places with {{#resim}}NAME;180x80{{/resim}}: painted
    // when the report renders, at the printout's resolution (`px`).
    using Picture = std::function<QImage(QSize px)>;
    void setPicture(const QString& name, Picture paint) { m_pictures[name] = std::move(paint); }
    const QMap<QString, Picture>& pictures() const { return m_pictures; }

    // Reads a list with a bound query over `table`; money and date-time
    // fields of the table come typed (Money, QDateTime).
    void setListFromQuery(Database& db, const QString& name, const QString& table,
                          const QString& sql, const QVariantList& binds = {});

    // The four receipt sources from the database: this counter's Tablo3 row,
    // working list (by ID) and retail cart (by its key), and the business
    // profile row 1.
    void addReceiptSources(Database& db);
    // The business profile row (UreticiAdi, KisiAdi, ...): every report
    // prints the shop's name from it.
    void addBusinessProfile(Database& db);

    const QMap<QString, QList<Record>>& lists() const { return m_lists; }
    const QVariantMap& values() const { return m_values; }
    QStringList moneyFields(const QString& list) const { return m_moneyFields.value(list); }

    // Shop-like sample rows for every receipt source (and YEDEK_1 for the
    // charts): the designer previews designs on them.
    static ReportData sample();

private:
    QMap<QString, QList<Record>> m_lists;
    QVariantMap m_values;
    QMap<QString, Picture> m_pictures;
    QMap<QString, QStringList> m_moneyFields;
    QMap<QString, StreamedList> m_streamed;
};

