/*
 * Posts returns of recorded retail sales, either one sold line or a whole sale. askLine and
 * askSale read the rows outside any transaction and build the confirmation question. returnLine
 * and returnSale read the same rows again inside post, which opens a transaction, takes the
 * posting lock, runs the step and writes the operation-log entry; a StaleRecord or PostingRefused
 * thrown on the way comes back as a refusal. Each line goes through LineTaker::take, which lowers
 * the header's total and cost in memory, takes the refund off the payment breakdown, credits the
 * credit part to the sale's customer, restocks the product and moves the line into the returns
 * table. The caller then writes the breakdown and updates or removes the sale header.
 */
#include "SaleReturn.h"
#include "accounts/Customers.h"
#include "accounts/AccountValues.h"
#include "admin/OperatorSession.h"
#include "admin/IslemGunlugu.h"
#include "admin/Rights.h"

#include "ReturnTexts.h"
#include "common/Clock.h"
#include "data/Database.h"
#include "data/DrawerStamp.h"
#include "cash/DayCloseTexts.h"
#include "common/Clock.h"
#include "data/DbError.h"
#include "data/TableNames.h"

#include <QSqlQuery>

namespace {

const QString& Sales = TableNames::Sales;
const QString& SoldLines = TableNames::SoldLines;
const QString& ProductsTable = TableNames::Products;
const QString& Payments = TableNames::SalePayments;
const QString& Returned = TableNames::Returns;

// The line or sale changed since the list was read.
struct StaleRecord {};

// The outcome carries only the refusal: `returned` stays false and no figures are set, so the
// window shows that nothing was written.
ReturnOutcome refusedOutcome(const QString& why)
{
    ReturnOutcome refused;
    refused.outcome = Outcome<>::refused(why);
    return refused;
}

ReturnOutcome staleOutcome() { return refusedOutcome(ReturnTexts::Stale); }

ReturnOutcome question(const QString& text, const QString& title)
{
    ReturnOutcome asked;
    asked.outcome = Outcome<>::question(text, title);
    return asked;
}

// Quotes a table name for use inside SQL text.
QString t(const QString& table) { return Database::q(table); }

// One row of the sales table. key is SatisNom, the row's own key, and saleNo is SatisNo, the
// number lines and payments refer to. discount is read from Kazanc. total and cost are lowered in
// memory while lines are taken and are written back by the caller.
struct SaleHeader {
    qint64 key = 0;
    qint64 saleNo = 0;
    Money total;
    Money cost;
    Money discount;
    qint64 customerNo = 0;
    QVariant soldOn;
};

struct SoldLine {
    qint64 key = 0;
    qint64 saleNo = 0;
    qint64 productNo = 0;
    QString barcode;
    QString name;
    Money quantity;
    Money amount;
    std::optional<Money> unitCost;
    QVariant soldOn;
};

// The sale's payment breakdown, taken off in the order the refund uses.
struct Breakdown {
    // key is the lowest payment row number of the sale, which is the sale's own row. The four
    // money fields are sums over all of the sale's payment rows.
    qint64 key = 0;
    Money nakit, borc, kart, internet;
    // The counter whose drawer took the sale ("" for a sale recorded
    // before drawers were kept per counter).
    QString counter;
};

// The column order must match the indices readHeader uses: Kazanc at index 4 becomes the discount.
const QString HeaderSelect = QStringLiteral(
    "SELECT \"SatisNom\", \"SatisNo\", \"ToplamTutar\", \"AlisFiyati\", \"Kazanc\", \"MusteriNo\", \"SatisTarihi\" "
    "FROM %1 ").arg(Database::q(Sales));

// Only the first row is read. With no row there is no header, and every caller treats that as a
// stale sale.
std::optional<SaleHeader> readHeader(Rows& q)
{
    if (!q.next())
        return std::nullopt;
    return SaleHeader{q.value(0).toLongLong(), q.value(1).toLongLong(), Money::fromDb(q.value(2)),
                      Money::fromDb(q.value(3)),  Money::fromDb(q.value(4)), q.value(5).toLongLong(),
                      q.value(6)};
}

std::optional<SaleHeader> headerByKey(Database& db, qint64 key)
{
    static const QString sql = HeaderSelect + QStringLiteral("WHERE \"SatisNom\"=?");
    return db.readPrepared(sql, {key}, readHeader);
}

std::optional<SaleHeader> headerByNo(Database& db, qint64 saleNo)
{
    // Several headers can carry the same SatisNo, so the one with the highest SatisNom is taken.
    static const QString sql = HeaderSelect + QStringLiteral("WHERE \"SatisNo\"=? ORDER BY \"SatisNom\" DESC LIMIT 1");
    return db.readPrepared(sql, {saleNo}, readHeader);
}

// The column order must match the indices readLines uses.
const QString LineSelect = QStringLiteral(
    "SELECT \"UrunSatisNo\", \"SatisNo\", \"UrunNo\", \"barkod\", \"UrunAdi\", \"BirimAdedi\", \"UrunSatisTutari\", "
    "\"BirimAlisFiyati\", \"SatisTarihi\" FROM %1 ").arg(Database::q(SoldLines));

QList<SoldLine> readLines(Rows& q)
{
    QList<SoldLine> out;
    while (q.next()) {
        SoldLine l;
        l.key = q.value(0).toLongLong();
        l.saleNo = q.value(1).toLongLong();
        l.productNo = q.value(2).toLongLong();
        l.barcode = q.value(3).toString();
        l.name = q.value(4).toString();
        l.quantity = Money::fromDb(q.value(5));
        l.amount = Money::fromDb(q.value(6));
        // A NULL purchase price leaves unitCost empty instead of turning it into 0.
        if (!q.value(7).isNull())
            l.unitCost = Money::fromDb(q.value(7));
        l.soldOn = q.value(8);
        out << l;
    }
    return out;
}

std::optional<SoldLine> lineByKey(Database& db, qint64 key)
{
    static const QString sql = LineSelect + QStringLiteral("WHERE \"UrunSatisNo\"=?");
    const QList<SoldLine> l = db.readPrepared(sql, {key}, readLines);
    // Only the first matching row is used. With no row there is no line, and the callers treat
    // that as stale.
    return l.isEmpty() ? std::nullopt : std::optional<SoldLine>(l.first());
}

// Counts the lines still recorded under the sale. A count of 1 means the line being returned is
// the last one, so it gives back everything that is left of the total.
int lineCount(Database& db, qint64 saleNo)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE \"SatisNo\"=?").arg(t(SoldLines)), {saleNo}).toInt();
}

// What is left of the sale's payment: its own row (the first), with the
// rows that returns of later days took off it.
std::optional<Breakdown> breakdownOf(Database& db, qint64 saleNo)
{
    // The counter is the first row's (the sale's own); "" for a sale
    // recorded before drawers were kept per counter.
    const auto part = [](const char* field) {
        // Each part is summed over the sale's own row and the negative rows that earlier-day
        // returns wrote. The sum is therefore what remains: an own row with cash 100 and a later
        // row with cash -30 give 70.
        return QStringLiteral("CAST(sum(\"%1\") AS BIGINT)").arg(QLatin1String(field));
    };
    // The sub-select takes the counter from the lowest-numbered row, and gives '' when that row
    // has no drawer moment.
    static const QString sql =
        QStringLiteral("SELECT min(\"no\"), %1, %2, %3, %4, "
                       "(SELECT CASE WHEN %6 IS NULL THEN '' ELSE %7 END FROM %5 "
                       "WHERE \"satisNo\"=? ORDER BY \"no\" LIMIT 1) FROM %5 WHERE \"satisNo\"=?")
            .arg(part("nakit"), part("borc"), part("kart"), part("internet"), t(Payments),
                 Database::q(TableNames::DrawerMomentColumn), Database::q(TableNames::WorkstationColumn));
    // saleNo is bound twice, once for the sub-select and once for the outer query, both times as
    // text.
    return db.readPrepared(sql, {QString::number(saleNo), QString::number(saleNo)}, [](Rows& q) {
        // An aggregate over no rows still returns one row, but with a NULL min. That case means
        // the sale has no payment row and yields no breakdown.
        if (!q.next() || q.value(0).isNull())
            return std::optional<Breakdown>();
        return std::optional<Breakdown>(Breakdown{q.whole(0), Money::fromDb(q.value(1)), Money::fromDb(q.value(2)),
                                                  Money::fromDb(q.value(3)), Money::fromDb(q.value(4)), q.text(5)});
    });
}

// A sale of an earlier day: its payment row is that day's drawer and stays.
bool soldBeforeToday(const SaleHeader& h)
{
    // Only the calendar dates are compared, so a sale made earlier on the same day counts as
    // today's.
    return Database::dateTimeFrom(h.soldOn).date() < Clock::now().date();
}

// What a line gives back: its amount, at most what is left of the sale's
// total; the last line gives back all that is left. Never below 0.
Money refundFor(const SaleHeader& h, Money lineAmount, bool lastLine)
{
    // A total already at or below 0 leaves nothing to give back. Suppose 90 is left: a non-last
    // line of 100 gives 90, a line of 40 gives 40, and the last line gives 90 whatever its own
    // amount. Lines of 50 and 50 on a sale discounted to 90 therefore give 50 and then 40.
    const Money left = std::max(h.total, Money());
    if (lastLine)
        return left;
    return std::clamp(lineAmount, Money(), left);
}

// Takes `amount` off the parts in the order cash, credit, card, internet,
// none below 0. Returns what came off each part.
Breakdown takeOff(Breakdown& b, Money amount)
{
    Breakdown off;
    // Member pointers walk the four parts in a fixed order, so cash is always used up first.
    for (auto part : {&Breakdown::nakit, &Breakdown::borc, &Breakdown::kart, &Breakdown::internet}) {
        // A part is skipped once nothing remains to take or when the part holds nothing. Taking 50
        // from cash 30 and card 100 gives off cash 30 and card 20, and leaves cash 0 and card 80.
        // Any amount beyond all parts stays unaccounted for in the result.
        if (amount <= Money() || b.*part <= Money())
            continue;
        off.*part = std::min(b.*part, amount);
        b.*part -= off.*part;
        amount -= off.*part;
    }
    return off;
}

} // namespace

// At most 30 customers are searched. A name shared by several customers is listed once, in the
// order of its first match.
QStringList SaleReturn::customerNamesLike(const QString& typed) const
{
    QStringList names;
    for (const Customer& c : Customers::searchByName(m_db, typed, 30))
        if (!names.contains(c.name))
            names << c.name;
    return names;
}

std::optional<Customer> SaleReturn::chooseCustomerNamed(const QString& name)
{
    // An empty name skips the lookup. No match resets the chosen customer to 0 with an empty name.
    // When several customers share the name, the first one found is chosen.
    const QList<Customer> found = name.isEmpty() ? QList<Customer>() : Customers::byExactName(m_db, name);
    if (found.isEmpty()) {
        setChosenCustomer(0, QString());
        return std::nullopt;
    }
    setChosenCustomer(found.first().no, found.first().name);
    return found.first();
}

SaleReturn::SaleReturn(Database& db) : m_db(db)
{
    // The returns record the operator logged in at the counter.
    const Operator who = OperatorSession::current(db);
    // The operator's role text and name become the user type and name that every row of these
    // returns records.
    setUser(OperatorSession::roleText(who), who.name);
}

// Runs one return step inside a transaction, with the posting lock taken before the step reads
// anything. After the step, the operation log records the sale number, the total before the
// return, the total left after it, and whether the whole sale went.
template <class F>
ReturnOutcome SaleReturn::post(F&& fn)
{
    ReturnOutcome out;
    try {
        m_db.transaction([&] {
            m_db.lockForPosting();
            fn(out);
            IslemGunlugu::write(m_db, {Rights::text(Rights::Action::Return), QStringLiteral("Satış No: %1").arg(out.saleNo),
                                       out.saleTotal, out.saleTotal - out.refund,
                                       out.saleRemoved ? QStringLiteral("Satışın tamamı") : QStringLiteral("Satır iadesi"),
                                       {}});
        });
        out.returned = true;
        // handedBack is the part of the refund that was not credited to an account. For example, a
        // refund of 150 with 40 credited gives 110.
        out.handedBack = out.refund - out.toAccount;
        return out;
    } catch (const StaleRecord&) {
        return staleOutcome();
    } catch (const PostingRefused& e) {
        return refusedOutcome(e.text());
    }
    // A database failure rolled everything back and goes on to the
    // window's action guard.
}

namespace {

// The rows of one returned line, inside the posting's transaction. The
// header and the breakdown are changed in memory and written by the caller.
class LineTaker {
public:
    // Takes one sold line back within the posting. It carries the user and the chosen customer
    // into the rows it writes. It also keeps the last customer account it found, so the lines of
    // one sale share a single account lookup and a running balance.
    LineTaker(Database& db, const QString& userType, const QString& userName, qint64 chosenNo,
              const QString& chosenName)
        : m_db(db), m_userType(userType), m_userName(userName), m_chosenNo(chosenNo), m_chosenName(chosenName)
    {
    }

    ReturnedLine take(SaleHeader& h, std::optional<Breakdown>& b, const SoldLine& l, bool lastLine,
                      ReturnOutcome& out)
    {
        // The refund is taken off the header's total before the next line is taken. That order is
        // what lets the last line give back exactly what remains.
        const Money refund = refundFor(h, l.amount, lastLine);
        h.total -= refund;
        // The cost comes down by the unit cost times the quantity, and only when a unit cost was
        // recorded.
        if (l.unitCost)
            h.cost -= *l.unitCost * l.quantity;

        // What no part of the breakdown held is handed back like cash.
        Breakdown off;
        if (b)
            off = takeOff(*b, refund);
        else
            off.nakit = refund;
        // Only the credit part reaches an account. If the sale has no customer of its own, or that
        // customer is gone, this throws and the whole return is refused.
        if (off.borc > Money())
            creditAccount(h, l, off.borc);

        out.refund += refund;
        out.toAccount += off.borc;
        // Cash counts everything that did not come off credit, card or internet, including any
        // refund that no part covered. A refund of 50 with card 20 off gives cash 30.
        out.credit.nakit += refund - off.borc - off.kart - off.internet;
        out.credit.kart += off.kart;
        out.credit.internet += off.internet;
        if (l.key == 0) // a header without lines: only its money goes back
            return ReturnedLine{l.name, l.quantity, l.amount, refund};

        // The goods go back to stock; a product that is gone is left alone.
        QVariant groupNo, groupName, price;
        bool product = false;
        // A product number of 0 or below skips the stock. COALESCE treats missing stock as 0
        // before the quantity is added back.
        if (l.productNo > 0) {
            static const QString restock =
                QStringLiteral("UPDATE %1 SET \"StoktakiBirimMiktari\" = COALESCE(\"StoktakiBirimMiktari\", 0) + ? "
                               "WHERE \"UrunNo\"=?")
                    .arg(t(ProductsTable));
            static const QString group =
                QStringLiteral("SELECT \"KategoriNo\", \"GrupAdi\", \"BirimSatisFiyati\" FROM %1 WHERE \"UrunNo\"=?")
                    .arg(t(ProductsTable));
            m_db.write(restock, {l.quantity.toDb(), l.productNo});
            // The product row is read after the restock. product becomes true only if the row
            // still exists, and only then are its group and price used.
            m_db.readPrepared(group, {l.productNo}, [&](Rows& p) {
                if (!p.next())
                    return;
                product = true;
                groupNo = p.value(0);
                groupName = p.value(1);
                price = p.value(2);
            });
        }
        // The product's own group is used only when the product exists and has a group number;
        // otherwise the row goes to the free group.
        const bool grouped = product && !groupNo.isNull();
        // The row is dated with the line's sale date. fiyat is a typed NULL when the product is
        // gone.
        Row returned{{QStringLiteral("UrunAdi"), l.name},
                     {QStringLiteral("SeriNumarasi"), l.barcode},
                     {QStringLiteral("AlisAdedi"), l.quantity.toDb()},
                     {QStringLiteral("KategoriNo"), grouped ? groupNo.toLongLong() : ReturnTexts::FreeGroupNo.toLongLong()},
                     {QStringLiteral("KategoriAdi"), grouped ? groupName.toString() : ReturnTexts::FreeGroupName},
                     {QStringLiteral("Tutar"), refund.toDb()},
                     {QStringLiteral("fiyat"), product ? Money::fromDb(price).toDb() : QVariant(QMetaType::fromType<qlonglong>())},
                     {QStringLiteral("UrunNo"), QString::number(l.productNo)},
                     {QStringLiteral("Tarih"), l.soldOn},
                     {QStringLiteral("DetayliTarih"), l.soldOn},
                     {QStringLiteral("deger"), 1},
                     // The drawer: what this line handed back over the counter,
                     // and what of it came off the sale's own cash part (that
                     // part the sale's counter no longer sums).
                     {DayCloseTexts::ReturnHandedBack, (refund - off.borc).toDb()},
                     {DayCloseTexts::ReturnCashPart, (b ? off.nakit : Money()).toDb()},
                     {DayCloseTexts::ReturnSaleCounter, b ? b->counter : QString()}};
        DrawerStamp::add(returned, m_db, Clock::now());
        // The customer the return concerns: the sale's own, else the chosen one.
        if (h.customerNo > 0 && customerName(h.customerNo)) {
            returned.append({QStringLiteral("MusteriNo"), QString::number(h.customerNo)});
            returned.append({QStringLiteral("MusteriAdi"), *customerName(h.customerNo)});
        } else if (m_chosenNo > 0) {
            returned.append({QStringLiteral("MusteriNo"), QString::number(m_chosenNo)});
            returned.append({QStringLiteral("MusteriAdi"), m_chosenName});
        }
        if (!m_userName.isEmpty()) {
            returned.append({QStringLiteral("KullaniciTuru"), m_userType});
            returned.append({QStringLiteral("KullaniciAdi"), m_userName});
        }
        m_db.insert(Returned, returned);

        // The delete must hit exactly one row. Zero rows means someone else already took the line
        // back, and the thrown StaleRecord ends the posting.
        if (m_db.remove(SoldLines, QStringLiteral("\"UrunSatisNo\"=?"), {l.key}) != 1)
            throw StaleRecord{};
        return ReturnedLine{l.name, l.quantity, l.amount, refund};
    }

private:
    struct Account {
        QString name;
        Money balance;
    };

    // Gives the name of the account that account() finds, or nothing when no account is found.
    std::optional<QString> customerName(qint64 no)
    {
        if (auto a = account(no))
            return a->name;
        return std::nullopt;
    }

    // Only a found account is served from the cache. A missing customer leaves m_account empty, so
    // it is looked up again the next time.
    std::optional<Account> account(qint64 no)
    {
        if (m_account && m_accountNo == no)
            return m_account;
        static const QString sql = QStringLiteral("SELECT \"AdiSoyadi\", \"ToplamBorc\" FROM %1 WHERE \"MusteriNo\"=?")
                                       .arg(t(TableNames::Customers));
        m_accountNo = no;
        m_account = m_db.readPrepared(sql, {no}, [](Rows& q) {
            return q.next() ? std::optional<Account>(Account{q.text(0), Money::fromDb(q.value(1))}) : std::nullopt;
        });
        return m_account;
    }

    // Credits what came off the credit part to the sale's own customer.
    void creditAccount(const SaleHeader& h, const SoldLine& l, Money credit)
    {
        // An account is looked up only for a sale that has its own customer. The chosen customer
        // is never credited.
        std::optional<Account> a = h.customerNo > 0 ? account(h.customerNo) : std::nullopt;
        if (!a)
            throw PostingRefused(ReturnTexts::SaleCustomerGone);
        // The movement is dated with the line's sale date and credits the amount under Alacak.
        // Bakiye holds the balance as it stood before this credit.
        m_db.insert(TableNames::Movements, {{QStringLiteral("Tarih"), l.soldOn},
                                            {QStringLiteral("DetayliTarih"), l.soldOn},
                                            {QStringLiteral("SatisNo"), QString::number(h.saleNo)},
                                            {QStringLiteral("Borc"), Money().toDb()},
                                            {QStringLiteral("Alacak"), credit.toDb()},
                                            {QStringLiteral("islemTipi"), ReturnTexts::CreditKind},
                                            {QStringLiteral("HareketTipi"), AccountValues::KindReturn},
                                            {QStringLiteral("Bakiye"), a->balance.toDb()},
                                            {QStringLiteral("MusteriAdi"), a->name},
                                            {QStringLiteral("MusteriNo"), QString::number(h.customerNo)},
                                            {QStringLiteral("KullaniciTuru"), m_userType},
                                            {QStringLiteral("KullaniciAdi"), m_userName}});
        // The stored debt comes down by the credit. The cached balance is lowered to match, so the
        // next line's movement shows the running balance. m_account is set here because account()
        // just returned it.
        Customers::moveBalance(m_db, h.customerNo, -credit);
        m_account->balance -= credit;
    }

    Database& m_db;
    QString m_userType;
    QString m_userName;
    qint64 m_chosenNo;
    QString m_chosenName;
    qint64 m_accountNo = 0;
    std::optional<Account> m_account;
};

// The breakdown after the return. The sale's own row takes it on the day
// of the sale; a later day writes what came off as a row of that day.
void writeBreakdown(Database& db, const SaleHeader& h, const Breakdown& before, const Breakdown& after,
                    const QString& userType, const QString& userName)
{
    // For a same-day sale, the sale's own row (after.key, the lowest row number) is overwritten
    // with what is left.
    if (!soldBeforeToday(h)) {
        db.update(Payments,
                  {{QStringLiteral("nakit"), after.nakit.toDb()},
                   {QStringLiteral("borc"), after.borc.toDb()},
                   {QStringLiteral("kart"), after.kart.toDb()},
                   {QStringLiteral("internet"), after.internet.toDb()}},
                  QStringLiteral("\"no\"=?"), {after.key});
        return;
    }
    // For a sale of an earlier day, the new row holds after minus before for each part, which is
    // zero or negative. Cash going from 100 to 70 writes -30, so summing the sale's rows gives 70
    // again.
    const QDateTime now = Clock::now();
    Row row{{QStringLiteral("tarih"), Database::toDb(now.date())},
            {QStringLiteral("DetayliTarih"), Database::toDb(now)},
            {QStringLiteral("deger"), 1},
            {QStringLiteral("satisNo"), QString::number(h.saleNo)},
            {QStringLiteral("indirim"), Money().toDb()},
            {QStringLiteral("alinanPara"), Money().toDb()},
            {QStringLiteral("paraUstu"), Money().toDb()},
            {QStringLiteral("nakit"), (after.nakit - before.nakit).toDb()},
            {QStringLiteral("borc"), (after.borc - before.borc).toDb()},
            {QStringLiteral("kart"), (after.kart - before.kart).toDb()},
            {QStringLiteral("internet"), (after.internet - before.internet).toDb()}};
    if (!userName.isEmpty()) {
        row.append({QStringLiteral("KullaniciTuru"), userType});
        row.append({QStringLiteral("KullaniciAdi"), userName});
    }
    // It belongs to the sale's drawer, as the sale's own row would have
    // changed: the return's drawer counts what it handed back.
    row.append({TableNames::WorkstationColumn, before.counter});
    row.append({TableNames::DrawerMomentColumn, Database::toDb(now)});
    db.insert(Payments, row);
}

} // namespace

// A key of 0 or below returns the default outcome, which means nothing is selected. The amount
// shown is worked out the same way returnLine will work it out, and it is named only when a
// customer is chosen.
ReturnOutcome SaleReturn::askLine(qint64 lineKey) const
{
    if (lineKey <= 0)
        return {};
    const auto seen = lineByKey(m_db, lineKey);
    // The header is found by the line's SatisNo, taking the newest header with that number, as
    // returnLine does.
    const auto seenHeader = seen ? headerByNo(m_db, seen->saleNo) : std::nullopt;
    if (!seenHeader)
        return staleOutcome();
    const Money amount = refundFor(*seenHeader, seen->amount, lineCount(m_db, seen->saleNo) == 1);
    return question(m_chosenNo > 0 ? ReturnTexts::payBack(ReturnTexts::LineQuestion, amount.toText())
                                   : ReturnTexts::LineQuestion,
                    ReturnTexts::CancelTitle);
}

// Both the line and its header are read again under the lock, and a missing one of either throws
// StaleRecord. The total stored in out is the total before the return.
ReturnOutcome SaleReturn::returnLine(qint64 lineKey)
{
    if (lineKey <= 0)
        return {};
    return post([&](ReturnOutcome& out) {
        const auto l = lineByKey(m_db, lineKey);
        if (!l)
            throw StaleRecord{};
        auto h = headerByNo(m_db, l->saleNo);
        if (!h)
            throw StaleRecord{};
        out.saleNo = h->saleNo;
        out.saleTotal = h->total;
        out.saleDiscount = h->discount;
        std::optional<Breakdown> b = breakdownOf(m_db, h->saleNo);
        // The untouched copy is kept so that writeBreakdown can work out what came off each part.
        const std::optional<Breakdown> before = b;
        const bool last = lineCount(m_db, h->saleNo) == 1;
        LineTaker taker(m_db, m_userType, m_userName, m_chosenNo, m_chosenName);
        out.lines << taker.take(*h, b, *l, last, out);
        // A sale without a payment row leaves the payments table untouched.
        if (b)
            writeBreakdown(m_db, *h, *before, *b, m_userType, m_userName);
        // The header goes with its last line; its breakdown row stays.
        if (last) {
            // Removing the last line takes the header with it. Otherwise the header keeps the
            // lowered total and cost.
            m_db.remove(Sales, QStringLiteral("\"SatisNom\"=?"), {h->key});
            out.saleRemoved = true;
        } else {
            m_db.update(Sales, {{QStringLiteral("ToplamTutar"), h->total.toDb()}, {QStringLiteral("AlisFiyati"), h->cost.toDb()}},
                        QStringLiteral("\"SatisNom\"=?"), {h->key});
        }
    });
}

// The sale is stale when it is gone or its total is no longer the one the list showed. The amount
// named is the total clamped at 0, which is what taking every line back adds up to.
ReturnOutcome SaleReturn::askSale(qint64 saleKey, Money seenTotal, Question which, const QString& preface) const
{
    if (saleKey <= 0)
        return {};
    const auto seen = headerByKey(m_db, saleKey);
    if (!seen || seen->total != seenTotal)
        return staleOutcome();
    const QString& ask = which == Question::Cancel ? ReturnTexts::SaleCancelQuestion : ReturnTexts::SaleReturnQuestion;
    return question(preface + (m_chosenNo > 0 ? ReturnTexts::payBack(ask, std::max(seenTotal, Money()).toText()) : ask),
                    which == Question::Cancel ? ReturnTexts::CancelTitle : ReturnTexts::ReturnTitle);
}

// Lines are taken in key order, and the last index marks the last line. With a total of 90 and
// lines of 50 and 50, the refunds are 50 and 40, and the whole refund is 90.
ReturnOutcome SaleReturn::returnSale(qint64 saleKey, Money seenTotal)
{
    if (saleKey <= 0)
        return {};
    return post([&](ReturnOutcome& out) {
        auto h = headerByKey(m_db, saleKey);
        if (!h || h->total != seenTotal)
            throw StaleRecord{};
        out.saleNo = h->saleNo;
        out.saleTotal = h->total;
        out.saleDiscount = h->discount;
        std::optional<Breakdown> b = breakdownOf(m_db, h->saleNo);
        const std::optional<Breakdown> before = b;
        const QList<SoldLine> lines =
            m_db.readPrepared(LineSelect + QStringLiteral("WHERE \"SatisNo\"=? ORDER BY \"UrunSatisNo\""), {h->saleNo},
                              readLines);
        LineTaker taker(m_db, m_userType, m_userName, m_chosenNo, m_chosenName);
        for (int i = 0; i < lines.size(); ++i)
            out.lines << taker.take(*h, b, lines.at(i), i == lines.size() - 1, out);
        if (lines.isEmpty()) {
            // A header without lines: what it took goes back whole.
            SoldLine none;
            none.saleNo = h->saleNo;
            none.soldOn = h->soldOn;
            taker.take(*h, b, none, true, out);
        }
        // An earlier-day sale keeps its own row and gets the negative row. A same-day sale's own
        // row is removed, since the header goes as well.
        if (b && soldBeforeToday(*h))
            writeBreakdown(m_db, *h, *before, *b, m_userType, m_userName);
        else if (b)
            m_db.remove(Payments, QStringLiteral("\"no\"=?"), {b->key});
        m_db.remove(Sales, QStringLiteral("\"SatisNom\"=?"), {h->key});
        out.saleRemoved = true;
    });
}
