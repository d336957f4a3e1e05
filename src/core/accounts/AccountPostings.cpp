/*
 * Posts, edits, removes and cancels a customer's collections and payments, each inside one
 * database transaction that first takes the posting lock. Every write path reads the customer, and
 * for existing movements the movement and its finance record, only after that lock, so balances
 * and increments rest on what the transaction sees. postNew inserts the finance row, moves the
 * balance, then inserts the movement with the new FinansNo in its SatisNo. The edit, remove and
 * cancel paths use that SatisNo to find the finance record again, falling back to matching values.
 * Refusals inside a transaction are thrown as PostingRefused.
 */
#include "AccountPostings.h"
#include "AccountValues.h"
#include "admin/OperatorSession.h"
#include "admin/IslemGunlugu.h"
#include "admin/Rights.h"

#include "AccountTexts.h"
#include "Customers.h"
#include "common/AmountLimits.h"
#include "common/AmountText.h"
#include "intake/IntakeTexts.h"
#include "common/Clock.h"
#include "data/Database.h"
#include "data/DrawerStamp.h"
#include "data/TableNames.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace {

// Alias for the finance table's name, used by every finance read and write below.
const QString& Finans = TableNames::Finance;

// The customer's name and balance as read under the lock: the name is copied into the rows
// written, and the balance becomes balanceBefore.
struct CustomerNow {
    QString name;
    Money balance;
};

// The customer as it stands inside the posting.
CustomerNow customerNow(Database& db, qint64 no)
{
    // Built on the first call only; the table name is quoted through Database::q and the customer
    // number is bound rather than spliced in.
    static const QString sql = QStringLiteral("SELECT \"AdiSoyadi\", \"ToplamBorc\" FROM %1 WHERE \"MusteriNo\"=?")
                                   .arg(Database::q(TableNames::Customers));
    return db.readPrepared(sql, {no}, [](Rows& q) {
        // The customer was deleted after the window opened; every caller reaches this before its
        // first write, so nothing is written for a missing customer.
        if (!q.next())
            throw PostingRefused(AccountTexts::CustomerGone);
        return CustomerNow{q.text(0), Money::fromDb(q.value(1))};
    });
}

// The parts of a finance row the later paths need: its key, the recorded discount (to rebuild the
// typed amount) and the stored note (prefixed on cancel).
struct FinanceRecord {
    qint64 no = 0;
    Money discount;
    QString note;
};

// The movement's finance record: by its document number, else by its
// values (exactly one must match).
std::optional<FinanceRecord> financeOf(Database& db, const AccountMovement& m, AccountPostings::Kind kind)
{
    const QString select = QStringLiteral("SELECT \"FinansNo\", \"indirim\", \"Aciklama\" FROM %1 WHERE ")
                               .arg(Database::q(Finans));
    QString sql;
    QVariantList binds;
    // A SatisNo that is not a number gives no record; it does not fall back to matching by values.
    const QString doc = m.satisNo.trimmed();
    if (!doc.isEmpty()) {
        bool number = false;
        const qint64 no = doc.toLongLong(&number);
        if (!number)
            return std::nullopt;
        sql = select + QStringLiteral("\"FinansNo\"=?");
        binds = {no};
    } else {
        // Without a document number, the row must match customer, type, note and the amount column
        // of its kind (alacak against TahsilatMiktari, borc against OdemeMiktari); LIMIT 2 is
        // enough to tell one match from several.
        const bool collection = kind == AccountPostings::Kind::Collection;
        sql = select
              + QStringLiteral("\"MusteriNo\"=? AND \"islemTipi\"=? AND %1=? AND \"Aciklama\"=? LIMIT 2")
                    .arg(collection ? QStringLiteral("\"TahsilatMiktari\"") : QStringLiteral("\"OdemeMiktari\""));
        binds = {m.customerNo, m.islemTipi, (collection ? m.alacak : m.borc).toDb(), m.aciklama};
    }
    return db.readPrepared(sql, binds, [](Rows& q) {
        std::optional<FinanceRecord> found;
        while (q.next()) {
            // A second row makes the match ambiguous: no record is returned, and callers treat
            // that like none.
            if (found)
                return std::optional<FinanceRecord>(); // not unique
            found = FinanceRecord{q.whole(0), Money::fromDb(q.value(1)), q.text(2)};
        }
        return found;
    });
}

// The movement as it stands inside the posting, of a collection or payment.
std::pair<AccountMovement, AccountPostings::Kind> movementNow(Database& db, qint64 movementNo,
                                                              const QString& wrongKindText)
{
    // The movement is read inside the caller's transaction, after the lock.
    const auto m = AccountMovement::byNo(db, movementNo);
    if (!m)
        throw PostingRefused(AccountTexts::MovementGone);
    // Any HareketTipi other than collection or payment is refused with the caller's own text, so
    // edit and cancel can each show their message.
    const auto kind = AccountPostings::kindOf(m->kind);
    if (!kind)
        throw PostingRefused(wrongKindText);
    return {*m, *kind};
}

// Applies the window's check to the form and turns a refusal into PostingRefused, so a posting
// cannot write a form the check rejects; returns the form's amount field.
Money checkedAmount(AccountPostings::Kind kind, const AccountPostings::Form& form)
{
    if (const auto r = AccountPostings::check(kind, form); r.isRefused())
        throw PostingRefused(r.text);
    return form.amount.amount;
}

// The form's user, else the operator logged in at the counter; nobody: the
// fields are not written.
void addUser(Database& db, Row& row, const AccountPostings::Form& form)
{
    // A name given in the form wins and brings its userType along, even when that is empty.
    // Otherwise the current operator's name and role are used. Either both columns are appended or
    // neither is.
    const Operator who = OperatorSession::current(db);
    const QString name = form.userName.isEmpty() ? who.name : form.userName;
    if (name.isEmpty())
        return;
    row.append({QStringLiteral("KullaniciTuru"), form.userName.isEmpty() ? OperatorSession::roleText(who) : form.userType});
    row.append({QStringLiteral("KullaniciAdi"), name});
}

} // namespace

QString AccountPostings::movementKind(Kind kind)
{
    return kind == Kind::Collection ? AccountValues::KindCollection : AccountValues::KindPayment;
}

// Exact string comparison; anything else gives no value.
std::optional<AccountPostings::Kind> AccountPostings::kindOf(const QString& hareketTipi)
{
    if (hareketTipi == AccountValues::KindCollection)
        return Kind::Collection;
    if (hareketTipi == AccountValues::KindPayment)
        return Kind::Payment;
    return std::nullopt;
}

const QStringList& AccountPostings::types()
{
    // Built once; check accepts a type only if it equals one of these exactly.
    static const QStringList all{AccountValues::TypeCash, AccountValues::TypeCard, AccountValues::TypeCheque};
    return all;
}

Outcome<AccountPostings::Field> AccountPostings::check(Kind kind, const Form& form)
{
    using O = Outcome<Field>;
    const bool collection = kind == Kind::Collection;
    // The order of the checks decides which message is shown and which field gets the caret: the
    // first failing check wins.
    if (form.amount.isEmpty())
        return O::refused(collection ? AccountTexts::CollectionAmountEmpty : AccountTexts::PaymentAmountEmpty,
                          Field::Amount);
    if (form.type.trimmed().isEmpty())
        return O::refused(collection ? AccountTexts::CollectionTypeEmpty : AccountTexts::PaymentTypeEmpty, Field::Type);
    // Exact match, so a type with surrounding spaces passes the emptiness check but is refused
    // here.
    if (!types().contains(form.type))
        return O::refused(AccountTexts::TypeUnknown, Field::Type);
    const auto amount = form.amount.value();
    // An amount that is not a number is refused with the same zero-amount text.
    if (!amount || *amount <= Money())
        return O::refused(collection ? AccountTexts::CollectionAmountZero : AccountTexts::PaymentAmountZero,
                          Field::Amount);
    if (*amount > AmountLimits::MaxAmount)
        return O::refused(AmountLimits::amountTooLargeText(), Field::Amount);
    // The discount is checked only for collections; on a payment form it is ignored. Example:
    // amount 100 with discount 120 is refused, while discount 100 passes.
    if (collection && !form.discount.isEmpty()) {
        const auto d = form.discount.value();
        if (!d || *d < Money())
            return O::refused(AmountText::NotANumber, Field::Discount);
        if (*d > AmountLimits::MaxAmount)
            return O::refused(AmountLimits::amountTooLargeText(), Field::Discount);
        if (*d > *amount)
            return O::refused(IntakeTexts::DiscountTooLarge, Field::Discount);
    }
    return O::done();
}

QString AccountPostings::noteWithDiscount(Money discount, const QString& note)
{
    // A zero discount leaves the note unchanged, so typedNote has no prefix to strip.
    if (discount.isZero())
        return note;
    return AccountTexts::DiscountPrefix + discount.toText() + QStringLiteral("TL ") + note;
}

QString AccountPostings::typedNote(const QString& stored)
{
    // Anchored at the start. The optional minus and the optional space also let it strip a
    // negative-discount prefix, or a prefix written before an empty note.
    static const QRegularExpression prefix(QStringLiteral("^İndirim:-?[0-9.,]+TL ?"));
    // The copy is needed because QString::remove changes the string in place.
    QString s = stored;
    return s.remove(prefix);
}

AccountPostings::Posted AccountPostings::postNew(Database& db, Kind kind, qint64 customerNo, const Form& form)
{
    // Checked before the transaction starts, so a refused form never takes the lock.
    const Money amount = checkedAmount(kind, form);
    const bool collection = kind == Kind::Collection;
    // An empty discount becomes zero; a payment never carries one.
    const Money discount = collection ? form.discount.value().value_or(Money()) : Money();
    return db.transaction([&] {
        db.lockForPosting();
        const CustomerNow c = customerNow(db, customerNo);
        const QDateTime now = Clock::now();
        // Both balance fields start at the balance read; balanceAfter is set just below.
        Posted p{kind, 0, 0, customerNo, c.name, amount, discount, form.type, form.note, c.balance, c.balance};
        // Example: balance 500, collection 100 with discount 20 → effect −120, balanceAfter 380;
        // payment 100 → effect +100, balanceAfter 600.
        const Money effect = collection ? -(amount + discount) : amount;
        p.balanceAfter = c.balance + effect;
        const QString note = collection ? noteWithDiscount(discount, form.note) : form.note;

        // The finance row's bakiye is the balance before this posting.
        Row finance{{QStringLiteral("MusteriNo"), customerNo},
                    {QStringLiteral("MusteriAdi"), c.name},
                    {QStringLiteral("Tarih"), Database::toDb(now.date())},
                    {QStringLiteral("saat"), Database::toDb(now)},
                    {QStringLiteral("deger"), 1},
                    {QStringLiteral("islemTipi"), form.type},
                    {collection ? QStringLiteral("TahsilatMiktari") : QStringLiteral("OdemeMiktari"), amount.toDb()},
                    {QStringLiteral("Aciklama"), note},
                    {QStringLiteral("bakiye"), c.balance.toDb()}};
        if (collection)
            finance.append({QStringLiteral("indirim"), discount.toDb()});
        addUser(db, finance, form);
        DrawerStamp::add(finance, db, now);
        // The new FinansNo is kept so the movement's SatisNo can point back to this finance row.
        p.finansNo = db.insert(Finans, finance);

        // The balance moves by an increment, so a balance written by another counter is not
        // overwritten.
        Customers::moveBalance(db, customerNo, effect);

        // The movement's Bakiye is the balance before for a collection and the balance after for a
        // payment. A collection's Alacak includes the discount, so Borc − Alacak equals the effect
        // applied.
        Row movement{{QStringLiteral("Tarih"), Database::toDb(now.date())},
                     {QStringLiteral("DetayliTarih"), Database::toDb(now)},
                     {QStringLiteral("islemTipi"), form.type},
                     {QStringLiteral("MusteriAdi"), c.name},
                     {QStringLiteral("MusteriNo"), QString::number(customerNo)},
                     {QStringLiteral("Bakiye"), (collection ? c.balance : p.balanceAfter).toDb()},
                     {QStringLiteral("Alacak"), (collection ? amount + discount : Money()).toDb()},
                     {QStringLiteral("Borc"), (collection ? Money() : amount).toDb()},
                     {QStringLiteral("Aciklama"), note},
                     {QStringLiteral("SatisNo"), QString::number(p.finansNo)},
                     {QStringLiteral("HareketTipi"), movementKind(kind)}};
        addUser(db, movement, form);
        p.movementNo = db.insert(TableNames::Movements, movement);
        return p;
    });
}

AccountPostings::EditForm AccountPostings::editForm(Database& db, qint64 movementNo)
{
    // Read without a transaction or the lock; postEdit reads all of it again, so the window's
    // values only prefill the form.
    const auto [m, kind] = movementNow(db, movementNo, AccountTexts::EditOnlyCollectionPayment);
    EditForm e;
    e.kind = kind;
    e.movement = m;
    e.type = m.islemTipi;
    const auto finance = financeOf(db, m, kind);
    e.finansNo = finance ? finance->no : 0;
    if (kind == Kind::Collection) {
        const Money discount = finance ? finance->discount : Money();
        // Example: alacak 120 with a recorded discount of 20 → amount 100, discount 20. With no
        // finance record found, the whole alacak shows as the amount.
        e.amount = discount > Money() ? m.alacak - discount : m.alacak;
        e.discount = discount > Money() ? discount : Money();
        e.note = typedNote(m.aciklama);
    } else {
        e.amount = m.borc;
        e.note = m.aciklama;
    }
    return e;
}

AccountPostings::Posted AccountPostings::postEdit(Database& db, qint64 movementNo, const Form& form)
{
    return db.transaction([&] {
        db.lockForPosting();
        const auto [m, kind] = movementNow(db, movementNo, AccountTexts::EditOnlyCollectionPayment);
        // Checked after the movement is read, because the kind comes from the stored movement, not
        // from the form.
        const Money amount = checkedAmount(kind, form);
        const auto finance = financeOf(db, m, kind);
        if (!finance)
            throw PostingRefused(AccountTexts::FinanceMissing);
        const CustomerNow c = customerNow(db, m.customerNo);
        const bool collection = kind == Kind::Collection;
        // The discount recorded in the finance row is kept, and the form's discount is ignored.
        const Money discount = collection ? finance->discount : Money();
        const Money alacak = collection ? amount + discount : Money();
        const Money borc = collection ? Money() : amount;
        // Example: if the old effect() is −120 and the edit makes a collection of 80 with discount
        // 20 (Alacak 100), the change is −100 − (−120) = +20.
        const Money change = (borc - alacak) - m.effect();
        const QString note = collection ? noteWithDiscount(discount, form.note) : form.note;
        const QDateTime now = Clock::now();

        // Moved before the rows are rewritten; the transaction keeps the three writes together.
        Customers::moveBalance(db, m.customerNo, change);
        Row finRow{{QStringLiteral("Tarih"), Database::toDb(now.date())},
                   {QStringLiteral("saat"), Database::toDb(now)},
                   {QStringLiteral("islemTipi"), form.type},
                   {QStringLiteral("Aciklama"), note}};
        if (collection) {
            finRow.append({QStringLiteral("TahsilatMiktari"), amount.toDb()});
        } else {
            finRow.append({QStringLiteral("OdemeMiktari"), amount.toDb()});
            // A payment's finance row also gets TahsilatMiktari set to zero.
            finRow.append({QStringLiteral("TahsilatMiktari"), Money().toDb()});
        }
        // The changed record is taken at this counter, now: the span it left
        // shows the change as a late one.
        DrawerStamp::add(finRow, db, now);
        db.update(Finans, finRow, QStringLiteral("\"FinansNo\"=?"), {finance->no});
        // Only these movement columns change; Tarih, Bakiye and SatisNo keep their posted values.
        db.update(TableNames::Movements,
                  {{QStringLiteral("DetayliTarih"), Database::toDb(now)},
                   {QStringLiteral("Alacak"), alacak.toDb()},
                   {QStringLiteral("Borc"), borc.toDb()},
                   {QStringLiteral("islemTipi"), form.type},
                   {QStringLiteral("Aciklama"), note}},
                  QStringLiteral("\"no\"=?"), {m.no});
        // The note returned is the one typed, without the discount prefix.
        return Posted{kind, finance->no, m.no, m.customerNo, c.name, amount, discount, form.type, form.note,
                      c.balance, c.balance + change};
    });
}

AccountPostings::Posted AccountPostings::remove(Database& db, qint64 movementNo)
{
    return db.transaction([&] {
        db.lockForPosting();
        const auto [m, kind] = movementNow(db, movementNo, AccountTexts::CancelOnlyCollectionPayment);
        const CustomerNow c = customerNow(db, m.customerNo);
        const auto finance = financeOf(db, m, kind);
        // A finance record that is missing or ambiguous is skipped; the movement is still deleted
        // and the balance reversed.
        if (finance)
            db.remove(Finans, QStringLiteral("\"FinansNo\"=?"), {finance->no});
        db.remove(TableNames::Movements, QStringLiteral("\"no\"=?"), {m.no});
        Customers::moveBalance(db, m.customerNo, -m.effect());
        // The log records the balance read before the reversal and the balance it leads to.
        IslemGunlugu::write(db, {Rights::text(Rights::Action::CancelMovement), QStringLiteral("Hareket No: %1").arg(m.no),
                                 c.balance, c.balance - m.effect(), c.name + QStringLiteral(" - silindi"), {}});
        // A collection reports its alacak as the amount, discount included, with the discount
        // field at zero.
        return Posted{kind, finance ? finance->no : 0, m.no, m.customerNo, c.name,
                      kind == Kind::Collection ? m.alacak : m.borc, Money(), m.islemTipi, m.aciklama,
                      c.balance, c.balance - m.effect()};
    });
}

void AccountPostings::cancel(Database& db, qint64 movementNo)
{
    db.transaction([&] {
        db.lockForPosting();
        const auto [m, kind] = movementNow(db, movementNo, AccountTexts::CancelOnlyCollectionPayment);
        const CustomerNow c = customerNow(db, m.customerNo);
        // Cancel keeps the finance row and rewrites it, while remove deletes it; with no unique
        // match, only the movement and the balance change.
        if (const auto finance = financeOf(db, m, kind)) {
            const QString mark = Clock::now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + AccountTexts::CancelNote
                                 + finance->note;
            db.update(Finans,
                      {{QStringLiteral("Aciklama"), mark},
                       {QStringLiteral("bakiye"), c.balance.toDb()},
                       {QStringLiteral("deger"), 0}},
                      QStringLiteral("\"FinansNo\"=?"), {finance->no});
        }
        // Unlike remove, the log is written before the balance moves; both use the balance read at
        // the start.
        IslemGunlugu::write(db, {Rights::text(Rights::Action::CancelMovement), QStringLiteral("Hareket No: %1").arg(m.no),
                                 c.balance, c.balance - m.effect(), c.name + QStringLiteral(" - iptal"), {}});
        Customers::moveBalance(db, m.customerNo, -m.effect());
        db.remove(TableNames::Movements, QStringLiteral("\"no\"=?"), {m.no});
    });
}
