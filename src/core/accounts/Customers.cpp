/*
 * Reads, searches and changes rows of the customers table. Every read uses the column list in
 * Select and turns rows into Customer values through read, so the two must list columns in the
 * same order. Name search orders names by Turkish collation and, when the trigram index can serve
 * the text, first walks the names within a step bound, then falls back to the index's candidates.
 * Changes check the phone first and report refusals by throwing PostingRefused; remove checks the
 * balance and deletes in one locked transaction, then writes to the activity log.
 */
#include "Customers.h"
#include "admin/IslemGunlugu.h"
#include "admin/Rights.h"

#include "AccountTexts.h"
#include "common/Phone.h"
#include "data/Database.h"
#include "data/TableNames.h"
#include "data/TrigramIndex.h"
#include "data/TurkishCollation.h"

#include <QSqlQuery>

#include <algorithm>

namespace {

// Column positions here are the indexes read uses: 0 the number through 6 the blacklist flag.
const QString Select = QStringLiteral(
    "SELECT \"MusteriNo\", \"AdiSoyadi\", \"TelefonNumarasi\", \"FaturaAdresi\", \"Aciklama\", "
    "\"ToplamBorc\", \"BabaAdi\" FROM %1").arg(Database::q(TableNames::Customers));

QList<Customer> read(Rows& q)
{
    QList<Customer> out;
    while (q.next()) {
        Customer c;
        c.no = q.whole(0);
        c.name = q.text(1);
        c.phone = q.text(2);
        c.address = q.text(3);
        c.note = q.text(4);
        c.balance = Money::fromUnits(q.whole(5));
        // Only the stored text "1" means blacklisted; "0", an empty value or any other text means
        // not.
        c.blacklisted = q.text(6) == QLatin1String("1");
        out.append(c);
    }
    return out;
}

// A page's bounds and their values; nothing for every row (limit 0 or less).
QString limitClause(int limit, int offset, QVariantList& binds)
{
    // all(db, false, 0, 0) therefore returns every customer in name order.
    return limit <= 0 ? QString() : Database::page(limit, offset, binds);
}

QList<Customer> readKept(Database& db, const QString& sql, const QVariantList& binds)
{
    return db.readPrepared(sql, binds, [](Rows& q) { return read(q); });
}

// Names in Turkish alphabetical order; the number keeps equal names stable.
QString byName(const Database& db)
{
    return TurkishCollation::orderBy(db, QStringLiteral("\"AdiSoyadi\""));
}

// The names as stored, in a trigram index (which tells no letter case apart
// itself): it holds every name the picker's search finds, and more.
const TrigramIndex::Layout& nameIndex()
{
    static const TrigramIndex::Layout layout{QStringLiteral("musteri_arama"), TableNames::Customers,
                                         QStringLiteral("MusteriNo"), QStringLiteral("AdiSoyadi"),
                                         [](const Database&, const QString& column) { return column; }};
    return layout;
}

} // namespace

QList<Customer> Customers::searchByName(Database& db, const QString& text, int limit, int offset)
{
    // ESCAPE '\\' makes a backslash in the bound pattern mark the next % or _ as a literal
    // character.
    const QString like = QStringLiteral("\"AdiSoyadi\" %1 ? ESCAPE '\\'").arg(db.likeOperator());
    const QString order = QStringLiteral(" ORDER BY %1, \"MusteriNo\"").arg(byName(db));
    const QVariantList pattern{Database::containsPattern(text)};
    // Binds start with the pattern, and limitClause appends the page values, matching the
    // placeholders' order in the SQL.
    QVariantList binds = pattern;
    const QString walk = Select + QStringLiteral(" WHERE ") + like + order + limitClause(limit, offset, binds);
    // Walking the names in order finds a page of a text many names contain
    // at once. A text few names contain would have the walk read them all:
    // the walk is given a bound, and past it the text's customers come
    // from the trigram index and are sorted.
    constexpr int Many = 1000;
    // When the index cannot serve this text, the plain walk is the only path and runs without a
    // step bound.
    if (!TrigramIndex::serves(db, nameIndex(), text))
        return readKept(db, walk, binds);
    // A result here means the walk finished within NameWalkSteps; no result sends the search on to
    // the index.
    if (const auto page = db.readWithin(NameWalkSteps, walk, binds, [](Rows& q) { return read(q); }))
        return *page;
    const auto few = TrigramIndex::fewMatchesServed(db, nameIndex(), text, Many);
    // With no candidate set from the index (for example more than 1,000 matches), the walk runs
    // again, this time without a bound.
    if (!few)
        return readKept(db, walk, binds);
    // Index binds come first, then the pattern, then the page, following the order of few->sql,
    // the LIKE and the page bounds. The LIKE stays because the index returns more names than
    // actually contain the text.
    binds = few->binds + pattern;
    return readKept(db, Select + QStringLiteral(" WHERE ") + few->sql + QStringLiteral(" AND ") + like + order
                            + limitClause(limit, offset, binds),
                    binds);
}

void Customers::createNameIndex(Database& db)
{
    TrigramIndex::create(db, nameIndex());
}

QList<Customer> Customers::searchByPhoneContaining(Database& db, const QString& text, int limit, int offset,
                                                   bool orderByPhone)
{
    QVariantList binds{Database::containsPattern(text)};
    // Uses plain LIKE, not the database's chosen operator, for phone numbers.
    const QString sql = Select + QStringLiteral(" WHERE \"TelefonNumarasi\" LIKE ? ESCAPE '\\' ORDER BY ")
                        + (orderByPhone ? QStringLiteral("\"TelefonNumarasi\"") : byName(db))
                        + QStringLiteral(", \"MusteriNo\"") + limitClause(limit, offset, binds);
    return readKept(db, sql, binds);
}

QList<Customer> Customers::searchByPhoneExact(Database& db, const QString& phone)
{
    // A phone can belong to several customers, so this returns all of them.
    return readKept(db, Select + QStringLiteral(" WHERE \"TelefonNumarasi\"=? ORDER BY ") + byName(db) + QStringLiteral(", \"MusteriNo\""),
                    {phone});
}

QList<Customer> Customers::all(Database& db, bool newestFirst, int limit, int offset)
{
    QVariantList binds;
    const QString sql = Select
                        + (newestFirst ? QStringLiteral(" ORDER BY \"MusteriNo\" DESC")
                                       : QStringLiteral(" ORDER BY ") + byName(db) + QStringLiteral(" ASC, \"MusteriNo\""))
                        + limitClause(limit, offset, binds);
    return readKept(db, sql, binds);
}

std::optional<Customer> Customers::byNumber(Database& db, qint64 no)
{
    const auto list = readKept(db, Select + QStringLiteral(" WHERE \"MusteriNo\"=?"), {no});
    // No row with that number gives nullopt.
    if (list.isEmpty())
        return std::nullopt;
    return list.first();
}

void Customers::moveBalance(Database& db, qint64 no, Money by)
{
    // COALESCE counts a NULL balance as 0, so a NULL balance moved by 50 becomes 50; a negative
    // amount lowers the balance, and an unknown number changes no row.
    static const QString sql = QStringLiteral("UPDATE %1 SET \"ToplamBorc\"=COALESCE(\"ToplamBorc\",0)+? WHERE \"MusteriNo\"=?")
                                   .arg(Database::q(TableNames::Customers));
    db.write(sql, {by.toDb(), no});
}

CustomerTotals Customers::totals(Database& db, qint64 no)
{
    // Counts the customer's rows in the movements table and sums their FindikMiktari.
    static const QString sql = QStringLiteral("SELECT count(*), sum(\"FindikMiktari\") FROM %1 WHERE \"MusteriNo\"=?")
                                   .arg(Database::q(TableNames::Movements));
    return db.readPrepared(sql, {QString::number(no)}, [](Rows& q) {
        CustomerTotals t;
        if (q.next()) {
            t.receipts = q.value(0).toInt();
            t.hazelnut = Money::fromDb(q.value(1));
        }
        return t;
    });
}

QList<Customer> Customers::byExactName(Database& db, const QString& name)
{
    // Matches the stored name exactly.
    return readKept(db, Select + QStringLiteral(" WHERE \"AdiSoyadi\"=? ORDER BY \"MusteriNo\""), {name});
}

std::optional<QString> Customers::phoneRefusal(const QString& phone)
{
    // A value equal to Phone::EmptyField counts as empty, just like an empty string.
    if (phone == Phone::EmptyField || phone.isEmpty())
        return AccountTexts::PhoneEmpty;
    // "0532123456" (10 characters) stops here with PhoneLength.
    if (phone.size() != 11)
        return AccountTexts::PhoneLength;
    if (!phone.startsWith(Phone::EmptyField))
        return AccountTexts::PhonePrefix;
    return std::nullopt;
}

namespace {

void refusePhone(const QString& phone)
{
    if (const auto r = Customers::phoneRefusal(phone))
        throw PostingRefused(*r);
}

} // namespace

// A new customer starts with a zero balance and a blacklist flag of "0".
qint64 Customers::add(Database& db, const CustomerForm& form)
{
    refusePhone(form.phone);
    return db.insert(TableNames::Customers, {{QStringLiteral("AdiSoyadi"), form.name},
                                             {QStringLiteral("TelefonNumarasi"), form.phone},
                                             {QStringLiteral("FaturaAdresi"), form.address},
                                             {QStringLiteral("Aciklama"), form.note},
                                             {QStringLiteral("ToplamBorc"), Money().toDb()},
                                             {QStringLiteral("BabaAdi"), QStringLiteral("0")}});
}

void Customers::update(Database& db, qint64 no, const CustomerForm& form)
{
    // Checked before the transaction opens, so a refused phone writes nothing.
    refusePhone(form.phone);
    db.transaction([&] {
        const int n = db.update(TableNames::Customers,
                                {{QStringLiteral("AdiSoyadi"), form.name},
                                 {QStringLiteral("TelefonNumarasi"), form.phone},
                                 {QStringLiteral("FaturaAdresi"), form.address},
                                 {QStringLiteral("Aciklama"), form.note}},
                                QStringLiteral("\"MusteriNo\"=?"), {no});
        // Any count other than one throws inside the transaction, so the orders below are not
        // touched for a number no customer holds.
        if (n != 1)
            throw PostingRefused(AccountTexts::CustomerGone);
        // Copies the new name and phone into the customer's open and cancelled orders. Balance and
        // blacklist flag are left as they are.
        for (const QString& orders : {TableNames::Orders, TableNames::CancelledOrders})
            db.update(orders,
                      {{QStringLiteral("MusteriAdi"), form.name}, {QStringLiteral("MusteriTelefon"), form.phone}},
                      QStringLiteral("\"MusteriNo\"=?"), {no});
    });
}

void Customers::setBlacklisted(Database& db, qint64 no, bool on)
{
    // Writes the same "1" or "0" that read interprets.
    db.update(TableNames::Customers, {{QStringLiteral("BabaAdi"), on ? QStringLiteral("1") : QStringLiteral("0")}},
              QStringLiteral("\"MusteriNo\"=?"), {no});
}

bool Customers::hasBalance(Database& db, qint64 no)
{
    return !Money::fromDb(db.scalar(QStringLiteral("SELECT \"ToplamBorc\" FROM %1 WHERE \"MusteriNo\"=?")
                                        .arg(Database::q(TableNames::Customers)),
                                    {no}))
                .isZero();
}

void Customers::remove(Database& db, qint64 no)
{
    db.transaction([&] {
        // Taken before the balance is read, so the check and the delete below run while it is
        // held.
        db.lockForPosting();
        const QVariant balance = db.scalar(QStringLiteral("SELECT \"ToplamBorc\" FROM %1 WHERE \"MusteriNo\"=?")
                                               .arg(Database::q(TableNames::Customers)),
                                           {no});
        // An invalid value means the query found no row for this number.
        if (!balance.isValid())
            throw PostingRefused(AccountTexts::CustomerGone);
        // A balance below zero refuses the delete just as one above zero does.
        if (!Money::fromDb(balance).isZero())
            throw PostingRefused(AccountTexts::DeleteRefused);
        db.remove(TableNames::Customers, QStringLiteral("\"MusteriNo\"=?"), {no});
        IslemGunlugu::write(db, {Rights::text(Rights::Action::DeleteCustomer), QStringLiteral("Müşteri No: %1").arg(no),
                                 {}, {}, {}, {}});
    });
}

Outcome<> Customers::pickable(const Customer& c)
{
    // Blacklisted customers cannot be picked; the refusal carries Customer::BlacklistMessage.
    return c.blacklisted ? Outcome<>::refused(Customer::BlacklistMessage) : Outcome<>::done();
}
