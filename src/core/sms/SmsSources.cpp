/*
 * Reads the rows of the bulk SMS windows' left grid from the database and hands them to the view
 * as SmsRecipient values. The two free functions each build one SELECT with an optional contains
 * filter, a fixed order and optional paging. SmsSourceModel picks one of them by its Kind and
 * gives LazyTableModel a page reader. A new search text replaces that reader. everyRow runs the
 * same query without a limit, so the grid and a whole-list copy see the same rows in the same
 * order.
 */
#include "SmsSources.h"

#include "data/Database.h"
#include "data/TableNames.h"
#include "data/TurkishCollation.h"

#include <QBrush>
#include <QColor>

namespace SmsSources {

QList<SmsRecipient> customers(Database& db, const QString& nameText, int limit, int offset)
{
    // Only what the list needs, in the order of the name index.
    QString sql = QStringLiteral("SELECT \"AdiSoyadi\", \"TelefonNumarasi\", \"BabaAdi\" FROM %1")
                      .arg(Database::q(TableNames::Customers));
    QVariantList binds;
    if (!nameText.isEmpty()) {
        // containsPattern escapes the text with backslashes, which is why the clause names ESCAPE.
        // The operator is whichever LIKE variant the database reports.
        sql += QStringLiteral(" WHERE \"AdiSoyadi\" %1 ? ESCAPE '\\'").arg(db.likeOperator());
        binds << Database::containsPattern(nameText);
    }
    // MusteriNo breaks ties between equal names, so page boundaries stay stable across
    // LIMIT/OFFSET reads.
    sql += QStringLiteral(" ORDER BY %1, \"MusteriNo\"").arg(TurkishCollation::orderBy(db, QStringLiteral("\"AdiSoyadi\"")));
    // A negative limit reads every matching row, as everyRow does with -1.
    if (limit >= 0)
        sql += QStringLiteral(" LIMIT %1 OFFSET %2").arg(limit).arg(offset);
    QSqlQuery q = db.exec(sql, binds);
    QList<SmsRecipient> out;
    // BabaAdi holds the blacklist flag. Only exactly "1" becomes mark "1"; any other value, null
    // included, leaves mark empty, so blacklisted() is false.
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(),
                    q.value(2).toString() == QLatin1String("1") ? QStringLiteral("1") : QString()});
    return out;
}

QList<SmsRecipient> receipts(Database& db, const QString& receiptText, int limit, int offset)
{
    QString sql = QStringLiteral("SELECT \"HizmetNo\", \"MusteriAdi\", \"MusteriTelefon\" FROM %1")
                      .arg(Database::q(TableNames::Orders));
    QVariantList binds;
    if (!receiptText.isEmpty()) {
        // The receipt number is cast to text so that a contains search works on it; for example
        // "12" finds 12, 120 and 512.
        sql += QStringLiteral(" WHERE CAST(\"HizmetNo\" AS TEXT) LIKE ? ESCAPE '\\'");
        binds << Database::containsPattern(receiptText);
    }
    sql += QStringLiteral(" ORDER BY \"HizmetNo\", \"islemID\"");
    if (limit >= 0)
        sql += QStringLiteral(" LIMIT %1 OFFSET %2").arg(limit).arg(offset);
    QSqlQuery q = db.exec(sql, binds);
    QList<SmsRecipient> out;
    while (q.next())
        out.append({q.value(1).toString(), q.value(2).toString(), q.value(0).toString()});
    return out;
}

} // namespace SmsSources

SmsSourceModel::SmsSourceModel(Database& db, SmsSendList::Kind kind, QObject* parent)
    : LazyTableModel(PageSize, parent), m_db(db), m_kind(kind)
{
}

QList<SmsRecipient> SmsSourceModel::read(const QString& text, int limit, int offset) const
{
    return m_kind == SmsSendList::Kind::Customers ? SmsSources::customers(m_db, text, limit, offset)
                                                  : SmsSources::receipts(m_db, text, limit, offset);
}

void SmsSourceModel::setSearch(const QString& text)
{
    m_search = text;
    // The lambda captures this and reads m_search each time a page is fetched.
    setReader([this](int limit, int offset) { return read(m_search, limit, offset); });
}

QList<SmsRecipient> SmsSourceModel::everyRow() const
{
    return read(m_search, -1, 0);
}

int SmsSourceModel::columnCount(const QModelIndex& parent) const
{
    // Customers show one column (the name); receipts show two (receipt number, then name).
    return parent.isValid() ? 0 : (m_kind == SmsSendList::Kind::Customers ? 1 : 2);
}

QVariant SmsSourceModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const SmsRecipient& r = rowAt(index.row());
    if (role == Qt::DisplayRole) {
        if (m_kind == SmsSendList::Kind::Customers)
            return r.name;
        return index.column() == 0 ? r.mark : r.name;
    }
    // Only customer rows get a background; receipt rows keep the default even though their mark is
    // non-empty.
    if (role == Qt::BackgroundRole && m_kind == SmsSendList::Kind::Customers && r.blacklisted())
        return QBrush(QColor(158, 158, 158));
    return {};
}

QVariant SmsSourceModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (m_kind == SmsSendList::Kind::Customers)
        return QStringLiteral("Adı Soyadı");
    return section == 0 ? QStringLiteral("Fiş No") : QStringLiteral("Adı Soyadı");
}
