/*
 * Validates and writes edits to the operation catalogue, and shows the catalogue as an editable
 * grid. Each write first checks the typed text outside any transaction. Inside db.transaction it
 * then re-reads the stored record, skips the write when nothing would change, and logs the change
 * through SettingsRecord, so the change and its log entry are posted together. add and setName
 * take the posting lock before the name check, so the check and the write both happen while the
 * lock is held. The model keeps its own copy of the list: change() sends a typed cell to the
 * matching setter and then refreshes only that row from the database.
 */
#include "OperationCatalogue.h"

#include "admin/OperatorSession.h"
#include "admin/SettingsRecord.h"
#include "common/AmountLimits.h"
#include "common/AmountText.h"
#include "common/TurkishText.h"
#include "data/Database.h"
#include "data/TableNames.h"

#include <QSqlQuery>

namespace {

const QString NameColumn = QStringLiteral("YapilacakIslemAdi");

// Every stored name and every name comparison goes through this form, trimmed and then upper-cased
// by TurkishText::upper. Two entries that differ only in case or in surrounding spaces therefore
// collide.
QString normalName(const QString& typed)
{
    return TurkishText::upper(typed.trimmed());
}

// Whether another record (not `except`) carries the name.
bool nameTaken(Database& db, const QString& name, qint64 except = 0)
{
    // With the default except of 0, every record whose no is not 0 is checked. setName passes the
    // record's own no, so keeping a record's current name is not refused. An empty result is an
    // invalid QVariant, which means the name is free.
    return db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE \"YapilacakIslemAdi\"=? AND \"no\"<>? LIMIT 1")
                         .arg(Database::q(TableNames::Operations)),
                     {name, except})
        .isValid();
}

// The record as stored now, read inside the change's transaction.
std::optional<Operation> stored(Database& db, qint64 no)
{
    // Callers run this inside their transaction, so the before-values written to the log are the
    // values actually overwritten.
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"YapilacakIslemAdi\", \"Sira\", \"Fiyat\" FROM %1 WHERE \"no\"=?")
                              .arg(Database::q(TableNames::Operations)),
                          {no});
    // A record deleted in the meantime gives nullopt, and every caller then writes and logs
    // nothing.
    if (!q.next())
        return std::nullopt;
    Operation op;
    op.no = no;
    op.name = q.value(0).toString();
    op.order = q.value(1).toInt();
    op.price = Money::fromDb(q.value(2));
    return op;
}

// A change of the catalogue on the record of actions, in its transaction.
void record(Database& db, const QString& text, std::optional<Money> before = std::nullopt,
            std::optional<Money> after = std::nullopt)
{
    // Only price changes pass before and after amounts; order and name changes log the text alone.
    SettingsRecord::write(db, {SettingsRecord::Operations, text, before, after});
}

OperationCatalogue::Outcome refuse(const QString& text, OperationCatalogue::Field field)
{
    return OperationCatalogue::Outcome::refused(text, field);
}

// A price as typed: an amount, within the amount limit.
OperationCatalogue::Outcome priceFrom(const AmountInput& typed, Money& price)
{
    using namespace OperationCatalogue;
    // An empty field gets its own message, separate from text that does not parse.
    if (typed.isEmpty())
        return refuse(PriceEmpty, Field::Price);
    const std::optional<Money> m = typed.value();
    // A negative amount is refused with the same text as one that does not parse. Zero is
    // accepted.
    if (!m || *m < Money())
        return refuse(AmountText::NotANumber, Field::Price);
    // The limit is inclusive: an amount exactly equal to AmountLimits::MaxAmount passes.
    if (*m > AmountLimits::MaxAmount)
        return refuse(AmountLimits::amountTooLargeText(), Field::Price);
    // price is written only on success, so on a refusal the caller's variable is left as it was.
    price = *m;
    return {};
}

OperationCatalogue::Outcome orderFrom(const QString& typed, int& order)
{
    bool ok = false;
    // Surrounding spaces are ignored. "abc" sets ok to false and "-3" fails the sign test; both
    // are refused with OrderNotNumber. "0" is accepted.
    order = typed.trimmed().toInt(&ok);
    if (!ok || order < 0)
        return refuse(OperationCatalogue::OrderNotNumber, OperationCatalogue::Field::Order);
    return {};
}

} // namespace

OperationCatalogue::Outcome OperationCatalogue::add(Database& db, const NewOperation& op)
{
    const QString name = normalName(op.name);
    if (name.isEmpty())
        return refuse(NameEmpty, Field::Name);
    Money price;
    if (Outcome o = priceFrom(op.price, price); o.isRefused())
        return o;
    int order = 0;
    // A blank order places the new record after the last one. With Sira values 1 and 4 it gets 5,
    // and in an empty catalogue it gets 1. Duplicate order values are not refused.
    if (op.order.trimmed().isEmpty())
        order = db.scalar(QStringLiteral("SELECT COALESCE(MAX(\"Sira\"), 0) + 1 FROM %1")
                              .arg(Database::q(TableNames::Operations)))
                    .toInt();
    else if (Outcome o = orderFrom(op.order, order); o.isRefused())
        return o;
    // db.transaction returns the lambda's Outcome. A refusal returned from inside it comes before
    // the insert, so nothing is written.
    return db.transaction([&] {
        db.lockForPosting();
        if (nameTaken(db, name))
            return refuse(NameTaken, Field::Name);
        db.insert(TableNames::Operations,
                  {{NameColumn, name},
                   {QStringLiteral("Sira"), order},
                   {QStringLiteral("Fiyat"), price.toDb()},
                   {QStringLiteral("IslemicinFindikMiktari"), Money::fromInt(op.keepsRemaining ? 0 : 1).toDb()}});
        // A new record is logged with its price as the after-amount and no before-amount.
        record(db, QStringLiteral("%1 eklendi").arg(name), std::nullopt, price);
        return Outcome{};
    });
}

void OperationCatalogue::remove(Database& db, qint64 no)
{
    // An unknown no does nothing and logs nothing. Otherwise the log carries the old price as the
    // before-amount.
    db.transaction([&] {
        const std::optional<Operation> was = stored(db, no);
        if (!was)
            return;
        db.remove(TableNames::Operations, QStringLiteral("\"no\"=?"), {no});
        record(db, QStringLiteral("%1 silindi").arg(was->name), was->price);
    });
}

OperationCatalogue::Outcome OperationCatalogue::setOrder(Database& db, qint64 no, const QString& typed)
{
    int order = 0;
    // The order is validated before the transaction. The function returns success even when the
    // record is gone or its order is unchanged, since neither case is a refusal.
    if (Outcome o = orderFrom(typed, order); o.isRefused())
        return o;
    db.transaction([&] {
        const std::optional<Operation> was = stored(db, no);
        if (!was || was->order == order)
            return;
        db.update(TableNames::Operations, {{QStringLiteral("Sira"), order}}, QStringLiteral("\"no\"=?"), {no});
        // Example log text: "ÇAY: sıra 3 → 5".
        record(db, QStringLiteral("%1: sıra %2 → %3").arg(was->name).arg(was->order).arg(order));
    });
    return {};
}

OperationCatalogue::Outcome OperationCatalogue::setName(Database& db, qint64 no, const QString& typed)
{
    const QString name = normalName(typed);
    if (name.isEmpty())
        return refuse(NameEmpty, Field::Name);
    return db.transaction([&] {
        db.lockForPosting();
        // The name check comes before the record is read, so a taken name is refused even when the
        // record itself no longer exists.
        if (nameTaken(db, name, no))
            return refuse(NameTaken, Field::Name);
        const std::optional<Operation> was = stored(db, no);
        // Renaming a record to its current stored name succeeds without a write or a log entry.
        if (!was || was->name == name)
            return Outcome{};
        db.update(TableNames::Operations, {{NameColumn, name}}, QStringLiteral("\"no\"=?"), {no});
        record(db, QStringLiteral("%1 → %2").arg(was->name, name));
        return Outcome{};
    });
}

OperationCatalogue::Outcome OperationCatalogue::setPrice(Database& db, qint64 no, const AmountInput& typed)
{
    Money price;
    if (Outcome o = priceFrom(typed, price); o.isRefused())
        return o;
    db.transaction([&] {
        const std::optional<Operation> was = stored(db, no);
        // The price is compared as Money, so retyping the same amount in another format writes
        // nothing.
        if (!was || was->price == price)
            return;
        db.update(TableNames::Operations, {{QStringLiteral("Fiyat"), price.toDb()}}, QStringLiteral("\"no\"=?"), {no});
        // The log entry carries both the old price and the new one.
        record(db, QStringLiteral("%1 fiyatı").arg(was->name), was->price, price);
    });
    return {};
}

// ---------------------------------------------------------------- model

OperationCatalogueModel::OperationCatalogueModel(Database& db, QObject* parent)
    : QAbstractTableModel(parent), m_db(db), m_approver(db.approver())
{
    // The grid is filled at construction and after that only by reload() or by change() for a
    // single row.
    reload();
}

void OperationCatalogueModel::reload()
{
    // A full reset tells attached views to drop all their rows and indexes before the list is
    // replaced.
    beginResetModel();
    m_ops = WorkingList::catalogue(m_db);
    endResetModel();
}

std::optional<Operation> OperationCatalogueModel::operation(int row) const
{
    if (row < 0 || row >= m_ops.size())
        return std::nullopt;
    return m_ops.at(row);
}

int OperationCatalogueModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_ops.size());
}

int OperationCatalogueModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant OperationCatalogueModel::data(const QModelIndex& index, int role) const
{
    // The row is checked against the cached list, which can be shorter than a stale index expects.
    if (!index.isValid() || index.row() >= m_ops.size())
        return {};
    const Operation& op = m_ops.at(index.row());
    // The display role shows the formatted price, while the edit role gives the plain text form,
    // so the cell editor starts from text that parses back.
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case Order: return op.order;
        case Name: return op.name;
        case Price: return op.price.toText();
        }
    } else if (role == Qt::EditRole) {
        switch (index.column()) {
        case Order: return QString::number(op.order);
        case Name: return op.name;
        case Price: return op.price.toPlainText();
        }
    } else if (role == Qt::TextAlignmentRole && index.column() != Name) {
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

bool OperationCatalogueModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // A view only learns whether the value was written; the refusal text is available through
    // change().
    return role == Qt::EditRole && change(index, value.toString()).wentAhead();
}

OperationCatalogue::Outcome OperationCatalogueModel::change(const QModelIndex& index, const QString& typed)
{
    // An invalid index gets a refusal with empty text, with no message and no field.
    if (!index.isValid() || index.row() >= m_ops.size())
        return OperationCatalogue::Outcome::refused(QString());
    Operation& op = m_ops[index.row()];
    OperationCatalogue::Outcome o;
    // The Approved scope object is built from the approver captured at construction. It stays
    // alive while the setter runs.
    const OperatorSession::Approved approved(m_db, m_approver);
    switch (index.column()) {
    case Order: o = OperationCatalogue::setOrder(m_db, op.no, typed); break;
    case Name: o = OperationCatalogue::setName(m_db, op.no, typed); break;
    case Price: o = OperationCatalogue::setPrice(m_db, op.no, AmountInput::fromText(typed)); break;
    default: return OperationCatalogue::Outcome::refused(QString());
    }
    // On a refusal the cached row keeps its old values, so the cell shows what is stored.
    if (o.isRefused())
        return o;
    // The record as written.
    for (const Operation& fresh : WorkingList::catalogue(m_db))
        if (fresh.no == op.no)
            op = fresh;
    // The whole row is announced as changed, from column 0 to the last column.
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    return o;
}

Qt::ItemFlags OperationCatalogueModel::flags(const QModelIndex& index) const
{
    // Every cell is editable. Edits then pass through change(), which may refuse them.
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

QVariant OperationCatalogueModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and non-display roles get no data.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Order: return QStringLiteral("Sıra");
    case Name: return QStringLiteral("Yapılacak Işlem Adı");
    case Price: return QStringLiteral("Fiyat");
    }
    return {};
}
