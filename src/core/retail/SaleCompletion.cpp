/*
 * Posts a retail sale to the database and supplies the helpers the counter uses around it: the
 * payment mode's stored text and print setting, the credit part of a sale, the next sale number,
 * the account movement text and the check of the typed cash. post checks every amount against the
 * largest amount and sums the purchase cost before it opens the transaction. Inside the
 * transaction it takes the posting lock, issues the sale number and reads the credit customer. It
 * then writes, in order, the header, each sold line with its stock update and stock movement, the
 * customer's balance, the payment row, the account movement and the discount's log entry.
 */
#include "SaleCompletion.h"
#include "accounts/AccountValues.h"
#include "admin/IslemGunlugu.h"
#include "admin/OperatorSession.h"
#include "admin/Rights.h"

#include "RetailTexts.h"
#include "common/AmountLimits.h"
#include "common/AmountText.h"
#include "common/Clock.h"
#include "data/Database.h"
#include "data/DrawerStamp.h"
#include "data/DbError.h"
#include "data/NumberCounters.h"
#include "data/TableNames.h"
#include "accounts/Customers.h"
#include "settings/SettingsStore.h"

#include <QSqlQuery>

namespace {

// Short local names bound by reference to the shared table names that post writes to.
const QString& Sales = TableNames::Sales;
const QString& SoldLines = TableNames::SoldLines;
const QString& ProductsTable = TableNames::Products;
const QString& StockMoves = TableNames::ProductMovements;
const QString& Payments = TableNames::SalePayments;

// A time of day alone, stored on the day the database counts from.
QVariant timeOfDay(const QTime& t)
{
    // Only hours, minutes and whole seconds are kept, so 14:05:33.250 is stored as 14:05:33.
    return Database::toDb(QDateTime(QDate(1899, 12, 30), QTime(t.hour(), t.minute(), t.second())));
}

QVariant optMoney(const std::optional<Money>& m)
{
    // An absent amount becomes a null value typed as qlonglong, so the column gets NULL rather
    // than zero.
    return m ? m->toDb() : QVariant(QMetaType::fromType<qlonglong>());
}

void refuseOutOfRange(Money m)
{
    // Both bounds are inclusive: exactly MaxAmount or -MaxAmount passes. post calls this before
    // its transaction, so a refusal writes nothing.
    if (m > AmountLimits::MaxAmount || m < -AmountLimits::MaxAmount)
        throw PostingRefused(AmountLimits::amountTooLargeText());
}

// Purchase price × quantity, refused past the largest amount.
Money lineCost(const CartLine& l)
{
    // A line without a purchase price counts as zero cost. timesWithin gives nothing when price ×
    // quantity would pass MaxAmount, and that is refused with the same text as refuseOutOfRange.
    const std::optional<Money> cost = l.cost.value_or(Money()).timesWithin(l.quantity, AmountLimits::MaxAmount);
    if (!cost)
        throw PostingRefused(AmountLimits::amountTooLargeText());
    return *cost;
}

// What post needs of a credit customer: the number for the lines and the account movement, the
// name for the movement, and the balance stored as the movement's Bakiye and returned as
// balanceBefore.
struct SaleCustomer {
    qint64 no = 0;
    QString name;
    Money balance;
};

// The customer a credit sale is put on, read under the posting lock.
SaleCustomer creditCustomer(Database& db, qint64 no)
{
    // A number of 0 or below is refused before any query is run.
    if (no <= 0)
        throw PostingRefused(RetailTexts::NoCustomer);
    // The statement text is built once (a function-local static); only the customer number is
    // bound on each call.
    static const QString sql =
        QStringLiteral("SELECT \"AdiSoyadi\", \"ToplamBorc\", \"BabaAdi\" FROM %1 WHERE \"MusteriNo\"=?")
            .arg(Database::q(TableNames::Customers));
    // No row means the customer is no longer recorded. A BabaAdi column reading "1" refuses with
    // the blacklist message. Any other row gives the name and the stored ToplamBorc.
    return db.readPrepared(sql, {no}, [no](Rows& q) {
        if (!q.next())
            throw PostingRefused(RetailTexts::CustomerGone);
        if (q.text(2) == QLatin1String("1"))
            throw PostingRefused(Customer::BlacklistMessage);
        return SaleCustomer{no, q.text(0), Money::fromDb(q.value(1))};
    });
}

} // namespace

// The final empty return is reached only by a value outside the enumeration.
QString SaleCompletion::modeText(SaleMode mode)
{
    switch (mode) {
    case SaleMode::Nakit: return QStringLiteral("NAKIT");
    case SaleMode::Kart: return QStringLiteral("KART");
    case SaleMode::Veresiye: return QStringLiteral("VERESIYE");
    case SaleMode::Coklu: return QStringLiteral("COKLUODEME");
    case SaleMode::Internet: return QStringLiteral("INTERNET");
    }
    return QString();
}

// SaleReceipt::mode reads the setting named here to decide how the receipt of each mode is
// handled.
QString SaleCompletion::printModeSetting(SaleMode mode)
{
    switch (mode) {
    case SaleMode::Nakit: return Setting::NakitSatisFisi;
    case SaleMode::Kart: return Setting::KrediKartSatisFisi;
    case SaleMode::Veresiye: return Setting::VeresiyeSatisFisi;
    case SaleMode::Coklu: return Setting::CokluOdemeSatisFisi;
    case SaleMode::Internet: return Setting::INTERNETSatisFisi;
    }
    return QString();
}

bool SaleCompletion::isCredit(const SaleRequest& sale)
{
    // A split payment is credit whenever its borc part is present, even when that part is zero.
    return sale.mode == SaleMode::Veresiye || (sale.mode == SaleMode::Coklu && sale.split.borc.has_value());
}

// For example, a split of 30 cash and 70 borc on a total of 100 puts 70 on the account. A Veresiye
// sale puts its whole total there.
Money SaleCompletion::creditAmount(const SaleRequest& sale)
{
    if (sale.mode == SaleMode::Veresiye)
        return sale.total;
    if (sale.mode == SaleMode::Coklu)
        return sale.split.borc.value_or(Money());
    return Money();
}

qint64 SaleCompletion::proposedSaleNo(Database& db, const SettingsStore& settings)
{
    // Reading does not write, so the number a sale actually gets is the one NumberCounters::issue
    // returns inside post.
    return NumberCounters::peek(db, NumberCounters::Kind::Sale,
                                NumberCounters::recordOf(settings.read(Setting::SonSatisNo)));
}

QString SaleCompletion::movementText(const SaleRequest& sale, qint64 saleNo)
{
    // Example: sale 42 with note "x" gives "42 nolu fişe ait ürünler. NOT: x".
    if (sale.mode != SaleMode::Coklu) {
        QString s = QStringLiteral("%1 nolu fişe ait ürünler.").arg(saleNo);
        if (!sale.note.isEmpty())
            s += QStringLiteral(" NOT: ") + sale.note;
        return s;
    }
    QString s = QStringLiteral("%1 nolu fişe ait ürünler, Bölünmüş Ödeme").arg(saleNo);
    // The amounts are added only when cash or card is present, so a split with borc alone gets
    // none. An absent part shows as zero.
    if (sale.split.nakit || sale.split.kart)
        s += QStringLiteral(", NAKİT:") + sale.split.nakit.value_or(Money()).toText() + QStringLiteral(", KART:")
             + sale.split.kart.value_or(Money()).toText() + QStringLiteral(", BORÇ:")
             + sale.split.borc.value_or(Money()).toText();
    if (!sale.note.isEmpty())
        s += QStringLiteral(", Not: ") + sale.note;
    return s;
}

SaleCompletion::Tendered SaleCompletion::readTendered(Money total, const AmountInput& typed)
{
    Tendered out;
    // Empty input gives neither an amount nor a refusal: the exact amount.
    if (typed.isEmpty())
        return out;
    const std::optional<Money> amount = typed.value();
    // A negative or unreadable amount is refused as not a number. With a total of 100, typing 80
    // is refused with the shortfall of 20. Equal to the total or more is accepted.
    if (!amount || *amount < Money())
        out.refusal = AmountText::NotANumber;
    else if (*amount < total)
        out.refusal = RetailTexts::tenderedShort((total - *amount).toText());
    else
        out.amount = amount;
    return out;
}

CompletedSale SaleCompletion::post(Database& db, const SettingsStore& settings, const SaleRequest& sale)
{
    // Every check runs before the transaction, so a refused sale never takes the posting lock.
    refuseOutOfRange(sale.total);
    // An exchange's goods at their own value: what the counter asks (the
    // difference) plus the credit the returned sale brought.
    const Money goods = sale.total + sale.exchangeCredit.total();
    // Checked separately because adding the exchange credit can pass the limit even when the
    // counter's total does not.
    refuseOutOfRange(goods);
    if (sale.discount)
        refuseOutOfRange(*sale.discount);
    for (const auto& part : {sale.split.nakit, sale.split.kart, sale.split.borc})
        if (part)
            refuseOutOfRange(*part);
    // post repeats the shortfall check of readTendered for whatever value it is given.
    if (sale.tendered) {
        refuseOutOfRange(*sale.tendered);
        if (*sale.tendered < sale.total)
            throw PostingRefused(RetailTexts::tenderedShort((sale.total - *sale.tendered).toText()));
    }
    const bool credit = isCredit(sale);
    // Refused early here as well; creditCustomer checks again under the lock.
    if (credit && sale.customerNo <= 0)
        throw PostingRefused(RetailTexts::NoCustomer);

    // One clock reading serves every row, so the header, stock movements, payment and account
    // movement carry the same day and time.
    const QDateTime now = Clock::now();
    const QDate today = now.date();
    const QVariant day = Database::toDb(today);
    const QVariant time = timeOfDay(now.time());
    const bool loggedIn = !sale.userName.isEmpty();
    // Only the stored SonSatisNo is read to find its record; the settings are not written here.
    const qint64 record = NumberCounters::recordOf(settings.read(Setting::SonSatisNo));

    Money cost;
    // The cost is summed before the transaction so that an overflowing line is refused before
    // anything is locked.
    for (const CartLine& l : sale.lines)
        cost += lineCost(l);

    return db.transaction([&] {
        // The lock comes first, so the number is issued, and the customer's balance is read and
        // then moved, all under the same lock.
        db.lockForPosting();
        CompletedSale done;
        done.saleNo = NumberCounters::issue(db, NumberCounters::Kind::Sale, record);

        SaleCustomer customer;
        // A non-credit sale keeps the default customer (number 0, zero balance), so the header's
        // MusteriNo is 0.
        if (credit) {
            customer = creditCustomer(db, sale.customerNo);
            done.customerNo = customer.no;
            done.balanceBefore = customer.balance;
        }

        // ToplamTutar is the goods' value (total plus exchange credit), not what the counter
        // asked. Kazanc holds the discount, MusteriAdi holds the sale's note, and SatisSaati keeps
        // only HH:mm.
        Row header{{QStringLiteral("SatisNo"), done.saleNo},
                   {QStringLiteral("SatisTarihi"), day},
                   {QStringLiteral("SatisSaati"), now.time().toString(QStringLiteral("HH:mm"))},
                   {QStringLiteral("ToplamTutar"), goods.toDb()},
                   {QStringLiteral("AlisFiyati"), cost.toDb()},
                   {QStringLiteral("Kazanc"), sale.discount.value_or(Money()).toDb()},
                   {QStringLiteral("MusteriNo"), customer.no},
                   {QStringLiteral("MusteriAdi"), sale.note},
                   {QStringLiteral("SatisTipi"), modeText(sale.mode)}};
        // The user columns are written only when a user name is set.
        if (loggedIn) {
            header.append({QStringLiteral("KullaniciTipi"), sale.userType});
            header.append({QStringLiteral("KullaniciAdi"), sale.userName});
        }
        // The drawer stamp's columns are added before the header is inserted.
        DrawerStamp::add(header, db, now);
        db.insert(Sales, header);

        // The stock after the sale comes back from the update itself.
        static const QString stockUpdate = QStringLiteral(
                                        "UPDATE %1 SET \"StoktakiBirimMiktari\" = COALESCE(\"StoktakiBirimMiktari\", 0) - ? "
                                        "WHERE \"UrunNo\"=? RETURNING \"StoktakiBirimMiktari\"")
                                        .arg(Database::q(ProductsTable));
        // Each sold line names the customer only on a credit sale; otherwise it gets 0 and the
        // retail customer's text.
        for (const CartLine& l : sale.lines) {
            db.insert(SoldLines, {{QStringLiteral("SatisNo"), done.saleNo},
                                  {QStringLiteral("UrunNo"), l.productNo},
                                  {QStringLiteral("barkod"), l.barcode},
                                  {QStringLiteral("UrunAdi"), l.name},
                                  {QStringLiteral("BirimAdedi"), l.quantity.toDb()},
                                  {QStringLiteral("UrunSatisTutari"), l.amount.toDb()},
                                  {QStringLiteral("BirimSatisFiyati"), optMoney(l.price)},
                                  {QStringLiteral("BirimAlisFiyati"), optMoney(l.cost)},
                                  {QStringLiteral("SatisTarihi"), day},
                                  {QStringLiteral("MusteriNo"), credit ? customer.no : qint64(0)},
                                  {QStringLiteral("MusteriAdi"),
                                   credit ? sale.customerName : RetailTexts::RetailCustomer}});
            // Lines with no product number are free-sale lines: no stock change and no stock
            // movement.
            if (l.productNo <= 0)
                continue;
            // A product deleted since it was added sells like a free-sale line.
            const QVariant stock = db.readPrepared(stockUpdate, {l.quantity.toDb(), l.productNo},
                                                   [](Rows& q) { return q.next() ? q.value(0) : QVariant(); });
            // The update returns no row when the product is gone, and then no stock movement is
            // written.
            if (!stock.isValid())
                continue;
            // Bakiye is the stock after the sale: stock 10 selling 3 gives Cikis 3 and Bakiye 7. A
            // NULL stock counts as 0, so it would give -3.
            db.insert(StockMoves, {{QStringLiteral("Tarih"), day},
                                   {QStringLiteral("UrunAdi"), l.name},
                                   {QStringLiteral("UrunNo"), l.productNo},
                                   {QStringLiteral("Giris"), Money().toDb()},
                                   {QStringLiteral("Cikis"), l.quantity.toDb()},
                                   {QStringLiteral("Bakiye"), Money::fromDb(stock).toDb()},
                                   {QStringLiteral("Ekleyen"), sale.userName},
                                   {QStringLiteral("Saat"), time},
                                   {QStringLiteral("AlisFiyati"), l.cost.value_or(Money()).toDb()},
                                   {QStringLiteral("SatisFiyati"), l.price.value_or(Money()).toDb()}});
        }

        // The debt is worked out for every sale but moves the balance only on a credit sale, as a
        // change to the stored value.
        const Money debt = creditAmount(sale);
        if (credit)
            Customers::moveBalance(db, customer.no, debt);

        // A single-mode sale puts its whole total in that mode's column; a split sale puts each
        // present part in its own column.
        Money nakit, kart, borc, internet;
        switch (sale.mode) {
        case SaleMode::Nakit: nakit = sale.total; break;
        case SaleMode::Kart: kart = sale.total; break;
        case SaleMode::Veresiye: borc = sale.total; break;
        case SaleMode::Internet: internet = sale.total; break;
        case SaleMode::Coklu:
            nakit = sale.split.nakit.value_or(Money());
            kart = sale.split.kart.value_or(Money());
            borc = sale.split.borc.value_or(Money());
            break;
        }
        // The returned sale's money stayed with the shop as the exchange's
        // credit: each part is taken again in its own kind, so the drawer and
        // the day's cash agree (only the difference leaves the drawer).
        nakit += sale.exchangeCredit.nakit;
        // Example: an exchange whose credit was 50 cash, where the counter takes 20 more in cash,
        // records nakit 70. The credit adds nothing to borc.
        kart += sale.exchangeCredit.kart;
        internet += sale.exchangeCredit.internet;
        // paraUstu is tendered minus total: 200 handed over for 150 stores 50. Without a tendered
        // amount it stores 0.
        Row payment{{QStringLiteral("tarih"), day},
                    {QStringLiteral("DetayliTarih"), time},
                    {QStringLiteral("deger"), 1},
                    {QStringLiteral("satisNo"), QString::number(done.saleNo)},
                    {QStringLiteral("indirim"), sale.discount.value_or(Money()).toDb()},
                    {QStringLiteral("alinanPara"), sale.tendered.value_or(Money()).toDb()},
                    {QStringLiteral("paraUstu"), (sale.tendered ? *sale.tendered - sale.total : Money()).toDb()},
                    {QStringLiteral("nakit"), nakit.toDb()},
                    {QStringLiteral("kart"), kart.toDb()},
                    {QStringLiteral("borc"), borc.toDb()},
                    {QStringLiteral("internet"), internet.toDb()}};
        if (loggedIn) {
            payment.append({QStringLiteral("KullaniciTuru"), sale.userType});
            payment.append({QStringLiteral("KullaniciAdi"), sale.userName});
        }
        DrawerStamp::add(payment, db, now);
        db.insert(Payments, payment);

        // The movement's Bakiye is the balance read before moveBalance, that is, the balance
        // before this sale.
        if (credit)
            db.insert(TableNames::Movements, {{QStringLiteral("Tarih"), day},
                                              {QStringLiteral("DetayliTarih"), Database::toDb(now)},
                                              {QStringLiteral("SatisNo"), QString::number(done.saleNo)},
                                              {QStringLiteral("Borc"), debt.toDb()},
                                              {QStringLiteral("Alacak"), Money().toDb()},
                                              {QStringLiteral("islemTipi"), RetailTexts::DebtKind},
                                              {QStringLiteral("HareketTipi"), AccountValues::KindSale},
                                              {QStringLiteral("Bakiye"), customer.balance.toDb()},
                                              {QStringLiteral("Aciklama"), movementText(sale, done.saleNo)},
                                              {QStringLiteral("MusteriAdi"), customer.name},
                                              {QStringLiteral("MusteriNo"), QString::number(customer.no)},
                                              {QStringLiteral("KullaniciTuru"), sale.userType},
                                              {QStringLiteral("KullaniciAdi"), sale.userName}});
        // A discount is on the record of actions with the sale it belongs to.
        if (sale.discount && !sale.discount->isZero()) {
            // The approval object covers the log write. It uses the manager who approved on the
            // spot when known, and otherwise the database's approver. The entry goes from total
            // plus discount to total, so a discount of 10 on 90 logs 100 → 90.
            const OperatorSession::Approved approved(db, sale.discountApprover.known() ? sale.discountApprover
                                                                                       : db.approver());
            IslemGunlugu::write(db, {Rights::text(Rights::Action::Discount), QStringLiteral("Satış No: %1").arg(done.saleNo),
                                     sale.total + *sale.discount, sale.total, {}, {}});
        }
        // Besides the sale number, the customer number and the prior balance are filled only on
        // credit sales.
        return done;
    });
}
