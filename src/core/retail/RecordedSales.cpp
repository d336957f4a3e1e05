/*
 * Reads recorded sale headers and their sold lines, and shows them in two table models. list turns
 * a SalesFilter into WHERE parts, each with its binds in placeholder order, and pages the result
 * with LIMIT and OFFSET. SalesListModel hands that call to LazyTableModel as its reader, so each
 * page is read with whatever filter the model holds at that time. SaleLinesModel reads every line
 * of one sale at once and resets itself around that read. Both models choose their display text
 * and right-align their amount columns by column index.
 */
#include "RecordedSales.h"

#include "data/Database.h"
#include "data/TableNames.h"

#include <QSqlQuery>

namespace {

// The column order here is the order of the indexes readSales reads.
const QString SaleSelect = QStringLiteral(
    "SELECT \"SatisNom\", \"SatisNo\", \"SatisTarihi\", \"SatisSaati\", \"ToplamTutar\", \"Kazanc\", \"MusteriNo\", "
    "\"MusteriAdi\", \"SatisTipi\", \"KullaniciAdi\" FROM %1").arg(Database::q(TableNames::Sales));

QList<RecordedSale> readSales(Rows& q)
{
    QList<RecordedSale> out;
    while (q.next()) {
        RecordedSale s;
        s.key = q.value(0).toLongLong();
        s.saleNo = q.value(1).toLongLong();
        // Only the date part is kept; the time of day comes from its own text column.
        s.date = Database::dateTimeFrom(q.value(2)).date();
        s.time = q.value(3).toString();
        s.total = Money::fromDb(q.value(4));
        s.discount = Money::fromDb(q.value(5));
        s.customerNo = q.value(6).toLongLong();
        s.note = q.value(7).toString();
        s.mode = q.value(8).toString();
        s.userName = q.value(9).toString();
        out << s;
    }
    return out;
}

// The total as "145,50": two decimals, a comma, no grouping; the amount is
// kept in ten-thousandths.
QString amountText(const QString& column)
{
    // Ten-thousandths are rounded to hundredths with integer division on the magnitude, and the
    // sign is put in front separately. For example, 1455000 becomes (1455000 + 50) / 100 = 14550
    // and prints "145,50", while -1450500 becomes 14505 and prints "-145,05", with the CASE adding
    // the zero for cents under 10.
    const QString cents = QStringLiteral("((abs(%1) + 50) / 100)").arg(column);
    // The doubled percent signs pass through arg() untouched and are collapsed afterwards into
    // SQL's modulo operator.
    return QStringLiteral("(CASE WHEN %1 < 0 THEN '-' ELSE '' END || CAST(%2 / 100 AS TEXT) || ',' || "
                          "CASE WHEN %2 %% 100 < 10 THEN '0' ELSE '' END || CAST(%2 %% 100 AS TEXT))")
        .arg(column, cents)
        .replace(QStringLiteral("%%"), QStringLiteral("%"));
}

// Headers format their amounts with Money::toText.
QString money(const Money& m) { return m.toText(); }

} // namespace

QList<RecordedSale> RecordedSales::list(Database& db, const SalesFilter& filter, int limit, int offset)
{
    QStringList where;
    QVariantList binds;
    // Each part appends its binds as it adds its placeholder, so the AND-joined clauses and the
    // bind list stay in the same order.
    if (filter.customerNo) {
        where << QStringLiteral("\"MusteriNo\"=?");
        binds << *filter.customerNo;
    }
    if (filter.from) {
        where << QStringLiteral("\"SatisTarihi\">=?");
        // The bounds come from Database::dayStart and dayEnd and are compared inclusively.
        binds << Database::dayStart(*filter.from);
    }
    if (filter.to) {
        where << QStringLiteral("\"SatisTarihi\"<=?");
        binds << Database::dayEnd(*filter.to);
    }
    if (!filter.saleNoText.isEmpty()) {
        where << QStringLiteral("CAST(\"SatisNo\" AS TEXT) LIKE ? ESCAPE '\\'");
        binds << Database::containsPattern(filter.saleNoText);
    }
    if (!filter.amountText.isEmpty()) {
        QString typed = filter.amountText;
        // Dots are dropped so that a total typed with grouping, "1.450,00", still matches the
        // ungrouped "1450,00".
        typed.remove(QLatin1Char('.'));
        where << amountText(QStringLiteral("\"ToplamTutar\"")) + QStringLiteral(" LIKE ? ESCAPE '\\'");
        binds << Database::containsPattern(typed);
    }
    // A typed number or amount lists in ascending order, and otherwise the newest sale comes
    // first; SatisNom breaks ties between equal sale numbers.
    const QString order = filter.ascending() ? QStringLiteral(" ORDER BY \"SatisNo\", \"SatisNom\"")
                                             : QStringLiteral(" ORDER BY \"SatisNo\" DESC, \"SatisNom\" DESC");
    QString sql = SaleSelect;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // Limit and offset are written into the SQL as numbers rather than bound.
    sql += order + QStringLiteral(" LIMIT %1 OFFSET %2").arg(limit).arg(offset);
    QSqlQuery q = db.exec(sql, binds);
    Rows rows(q);
    return readSales(rows);
}

std::optional<RecordedSale> RecordedSales::byNo(Database& db, qint64 saleNo)
{
    // When several headers share a number, the one with the highest key is taken; the statement is
    // built once and stays prepared.
    static const QString sql = SaleSelect + QStringLiteral(" WHERE \"SatisNo\"=? ORDER BY \"SatisNom\" DESC LIMIT 1");
    const QList<RecordedSale> l = db.readPrepared(sql, {saleNo}, readSales);
    return l.isEmpty() ? std::nullopt : std::optional<RecordedSale>(l.first());
}

QList<RecordedLine> RecordedSales::lines(Database& db, qint64 saleNo)
{
    // Lines come back in key order, which is the order they are shown and printed.
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"UrunSatisNo\", \"SatisNo\", \"UrunNo\", \"UrunAdi\", \"BirimAdedi\", "
                                         "\"BirimSatisFiyati\", \"UrunSatisTutari\", \"MusteriAdi\" FROM %1 "
                                         "WHERE \"SatisNo\"=? ORDER BY \"UrunSatisNo\"")
                              .arg(Database::q(TableNames::SoldLines)),
                          {saleNo});
    QList<RecordedLine> out;
    while (q.next()) {
        RecordedLine l;
        l.key = q.value(0).toLongLong();
        l.saleNo = q.value(1).toLongLong();
        l.productNo = q.value(2).toLongLong();
        l.name = q.value(3).toString();
        l.quantity = Money::fromDb(q.value(4));
        // A NULL price leaves price empty, so a print shows a blank rather than zero.
        if (!q.value(5).isNull())
            l.price = Money::fromDb(q.value(5));
        l.amount = Money::fromDb(q.value(6));
        l.customerName = q.value(7).toString();
        out << l;
    }
    return out;
}

qint64 RecordedSales::lastSaleNo(Database& db)
{
    // max over no rows gives NULL, which toLongLong turns into 0.
    return db.scalar(QStringLiteral("SELECT max(\"SatisNo\") FROM %1")
                         .arg(Database::q(TableNames::Sales))).toLongLong();
}

SalesListModel::SalesListModel(Database& db, Columns columns, QObject* parent)
    : LazyTableModel(PageSize, parent), m_db(db), m_columns(columns)
{
}

void SalesListModel::setFilter(const SalesFilter& filter)
{
    m_filter = filter;
    // The reader captures this and reads m_filter each time a page is fetched, so the pages always
    // follow the stored copy of the filter.
    setReader([this](int limit, int offset) { return RecordedSales::list(m_db, m_filter, limit, offset); });
}

int SalesListModel::columnCount(const QModelIndex& parent) const
{
    // Returns has 6 columns and Receipts 8; child indexes have none.
    return parent.isValid() ? 0 : (m_columns == Columns::Returns ? 6 : 8);
}

QVariant SalesListModel::data(const QModelIndex& index, int role) const
{
    // Rows past rowCount answer nothing, so rowAt is reached only for loaded rows.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const RecordedSale& s = rowAt(index.row());
    const QString date = s.date.toString(QStringLiteral("dd.MM.yyyy"));
    if (role == Qt::DisplayRole) {
        if (m_columns == Columns::Returns) {
            switch (index.column()) {
            case 0: return QString::number(s.saleNo);
            case 1: return QString::number(s.customerNo);
            case 2: return date;
            // Only the hours and minutes of the stored time are shown.
            case 3: return s.time.left(5);
            case 4: return money(s.total);
            case 5: return money(s.discount);
            }
        } else {
            switch (index.column()) {
            case 0: return QString::number(s.saleNo);
            case 1: return date;
            case 2: return s.time.left(5);
            case 3: return money(s.discount);
            case 4: return money(s.total);
            case 5: return s.mode;
            case 6: return QString::number(s.customerNo);
            case 7: return s.note;
            }
        }
    }
    if (role == Qt::TextAlignmentRole) {
        // Returns right-aligns its total and discount in columns 4 and 5, and Receipts
        // right-aligns its discount and total in columns 3 and 4.
        const bool amount = m_columns == Columns::Returns ? index.column() >= 4 : (index.column() == 3 || index.column() == 4);
        if (amount)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant SalesListModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList returns{QStringLiteral("Fiş No"), QStringLiteral("Cari No"),      QStringLiteral("Tarih"),
                                     QStringLiteral("Saat"),   QStringLiteral("Toplam Tutar"), QStringLiteral("İndirim")};
    static const QStringList receipts{QStringLiteral("FİŞ NO"), QStringLiteral("TARİH"), QStringLiteral("SAAT"),
                                      QStringLiteral("İNDİRİM"), QStringLiteral("TUTAR"), QStringLiteral("İŞLEM"),
                                      QStringLiteral("CARİ NO"), QStringLiteral("NOT")};
    // A section past the list gives an empty string through value().
    return (m_columns == Columns::Returns ? returns : receipts).value(section);
}

SaleLinesModel::SaleLinesModel(Database& db, QObject* parent) : QAbstractTableModel(parent), m_db(db) {}

void SaleLinesModel::showSale(qint64 saleNo)
{
    beginResetModel();
    m_saleNo = saleNo;
    // A number of 0 or less empties the list without a query.
    m_rows = saleNo > 0 ? RecordedSales::lines(m_db, saleNo) : QList<RecordedLine>();
    endResetModel();
}

int SaleLinesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SaleLinesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant SaleLinesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const RecordedLine& l = m_rows.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0: return QString::number(l.productNo);
        case 1: return l.name;
        // The quantity uses the plain format, while the amount uses the amount format.
        case 2: return l.quantity.toPlainText();
        case 3: return l.amount.toText();
        }
    }
    if (role == Qt::TextAlignmentRole && index.column() >= 2)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant SaleLinesModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList titles{QStringLiteral("Stok No"), QStringLiteral("Stok Adı"), QStringLiteral("Adet"),
                                    QStringLiteral("Tutar")};
    return titles.value(section);
}
