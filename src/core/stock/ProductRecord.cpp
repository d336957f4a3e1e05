/*
 * Saves, searches, numbers and deletes products. save runs check for the required fields and then
 * readAmounts for the numeric limits. It then runs one transaction under the posting lock that
 * refuses a duplicate barcode, writes the product row, and posts each stock change as a movement
 * row carrying the resulting balance. Price changes and deletions are also written to
 * IslemGunlugu. nextBarcode keeps its counter in this workstation's settings and skips numbers the
 * table already uses.
 */
#include "ProductRecord.h"
#include "admin/IslemGunlugu.h"
#include "admin/Rights.h"

#include "StockTexts.h"
#include "common/AmountLimits.h"
#include "common/AmountText.h"
#include "common/Clock.h"
#include "data/Database.h"
#include "data/TableNames.h"
#include "settings/SettingsStore.h"

#include <QSqlQuery>

namespace {

const QString& ProductsTable = TableNames::Products;
const QString& StockMoves = TableNames::ProductMovements;

// A time of day alone, stored on the day the database counts from.
QVariant timeOfDay(const QTime& t)
{
    // Seconds are kept and milliseconds dropped. The date is fixed at 1899-12-30, so only the time
    // of day carries meaning.
    return Database::toDb(QDateTime(QDate(1899, 12, 30), QTime(t.hour(), t.minute(), t.second())));
}

// in and out stay optional so that an empty field posts no movement; the three prices are plain
// values once their defaults are applied.
struct Amounts {
    std::optional<Money> in, out;
    Money cost, price, price2;
};

// An amount field as typed: none when empty, a refusal when it is no number
// or past the largest amount.
bool readAmount(const AmountInput& input, std::optional<Money>& out)
{
    // An empty field is accepted. A non-empty one must parse and lie within ±MaxAmount: MaxAmount
    // itself passes, and anything above it fails.
    out = input.value();
    if (input.isEmpty())
        return true;
    return out && *out <= AmountLimits::MaxAmount && *out >= -AmountLimits::MaxAmount;
}

std::optional<Outcome<ProductRecord::Field>> readAmounts(const ProductRecord::Form& f, Amounts& a)
{
    using ProductRecord::Field;
    using O = Outcome<Field>;
    std::optional<Money> cost, price, price2;
    // in and out are read straight into Amounts. The three prices go through locals so their
    // defaults can be applied after every field has passed.
    const struct {
        const AmountInput& text;
        std::optional<Money>& value;
        Field field;
    } fields[] = {{f.in, a.in, Field::In},       {f.out, a.out, Field::Out},
                  {f.cost, cost, Field::Cost},   {f.price, price, Field::Price},
                  {f.price2, price2, Field::Price2}};
    // Fields are tried in the order in, out, cost, price, price2, and the first bad one is the
    // field reported.
    for (const auto& x : fields)
        if (!readAmount(x.text, x.value))
            return O::refused(AmountText::NotANumber, x.field);
    // Stock in and out are quantities: counted like kilograms.
    for (const auto& x : {fields[0], fields[1]})
        if (x.value && (*x.value > AmountLimits::MaxKilograms || *x.value < -AmountLimits::MaxKilograms))
            return O::refused(AmountLimits::quantityTooLargeText(), x.field);
    // An empty cost or price becomes default Money. An empty price2 copies the price: price 12.50
    // with price2 blank stores 12.50 in both.
    a.cost = cost.value_or(Money());
    a.price = price.value_or(Money());
    a.price2 = price2.value_or(a.price);
    return std::nullopt;
}

void addMovement(Database& db, const ProductRecord::Form& f, qint64 productNo, Money in, Money out, Money balance,
                 const Amounts& a)
{
    // A single clock read feeds both Tarih and Saat, so the two columns describe the same instant.
    const QDateTime now = Clock::now();
    db.insert(StockMoves, {{QStringLiteral("Tarih"), Database::toDb(now.date())},
                           {QStringLiteral("Saat"), timeOfDay(now.time())},
                           {QStringLiteral("UrunAdi"), f.name},
                           {QStringLiteral("UrunNo"), productNo},
                           {QStringLiteral("Giris"), in.toDb()},
                           {QStringLiteral("Cikis"), out.toDb()},
                           {QStringLiteral("Bakiye"), balance.toDb()},
                           {QStringLiteral("Ekleyen"), f.userName},
                           {QStringLiteral("AlisFiyati"), a.cost.toDb()},
                           {QStringLiteral("SatisFiyati"), a.price.toDb()}});
}

// Adds `delta` to the stored stock and returns the stock after it.
Money changeStock(Database& db, qint64 productNo, Money delta)
{
    // The statement is built once. COALESCE makes a null stock count as 0, and RETURNING gives the
    // new value without a second read.
    static const QString sql =
        QStringLiteral("UPDATE %1 SET \"StoktakiBirimMiktari\" = COALESCE(\"StoktakiBirimMiktari\", 0) + ? "
                       "WHERE \"UrunNo\"=? RETURNING \"StoktakiBirimMiktari\"")
            .arg(Database::q(ProductsTable));
    const Money after = db.readPrepared(sql, {delta.toDb(), productNo},
                                        [](Rows& r) { return r.next() ? Money::fromDb(r.value(0)) : Money(); });
    // The update has already run when PostingRefused is thrown; the enclosing transaction decides
    // what happens to it.
    if (after > AmountLimits::MaxAmount || after < -AmountLimits::MaxAmount)
        throw PostingRefused(AmountLimits::amountTooLargeText());
    return after;
}

ProductRecord::SaveResult refused(const Outcome<ProductRecord::Field>& o)
{
    ProductRecord::SaveResult r;
    r.outcome = o;
    return r;
}

ProductRecord::SaveResult refused(const QString& text, ProductRecord::Field field)
{
    return refused(Outcome<ProductRecord::Field>::refused(text, field));
}

} // namespace

Outcome<ProductRecord::Field> ProductRecord::check(const Form& f)
{
    using O = Outcome<Field>;
    // Checks run in the order barcode, name, cost, price, and the first failure names its field. A
    // barcode of one or two characters is refused.
    if (f.barcode.isEmpty() || f.barcode.size() < 3)
        return O::refused(StockTexts::BarcodeTooShort, Field::Barcode);
    if (f.name.isEmpty())
        return O::refused(StockTexts::NameEmpty, Field::Name);
    if (f.cost.isEmpty())
        return O::refused(StockTexts::CostEmpty, Field::Cost);
    if (f.price.isEmpty())
        return O::refused(StockTexts::PriceEmpty, Field::Price);
    return O::done();
}

ProductRecord::SaveResult ProductRecord::save(Database& db, const Form& f)
{
    // Required fields are checked first and numbers parsed second; neither step touches the
    // database.
    if (const auto r = check(f); r.isRefused())
        return refused(r);
    Amounts a;
    if (const auto r = readAmounts(f, a))
        return refused(*r);

    return db.transaction([&]() -> SaveResult {
        db.lockForPosting();
        // One barcode, one product: checked under the lock, on both paths.
        const bool taken =
            db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE \"SeriNumarasi\"=? AND \"UrunNo\"<>? LIMIT 1").arg(Database::q(ProductsTable)),
                      {f.barcode, f.loadedNo})
                .isValid();
        if (taken)
            return refused(StockTexts::DuplicateBarcode, Field::Barcode);

        const Row prices{{QStringLiteral("SeriNumarasi"), f.barcode},
                         {QStringLiteral("UrunAdi"), f.name},
                         {QStringLiteral("BirimAlisFiyati"), a.cost.toDb()},
                         {QStringLiteral("BirimSatisFiyati"), a.price.toDb()},
                         {QStringLiteral("BirimSatisFiyati2"), a.price2.toDb()},
                         {TableNames::SoldByWeightColumn, f.soldByWeight ? 1 : 0}};
        SaveResult r;
        qint64 no = f.loadedNo;
        // loadedNo 0 means a new product.
        if (no == 0) {
            Row product = prices;
            // The new stock is the in amount, or default Money when in is empty, and the first
            // movement's balance equals it. Only the in amount is posted on this path.
            product.append({QStringLiteral("StoktakiBirimMiktari"), a.in.value_or(Money()).toDb()});
            no = db.insert(ProductsTable, product);
            if (a.in)
                addMovement(db, f, no, *a.in, Money(), *a.in, a);
            r.created = true;
            r.outcome = Outcome<Field>::notice(StockTexts::Created);
        } else {
            const QVariant oldPrice =
                db.scalar(QStringLiteral("SELECT \"BirimSatisFiyati\" FROM %1 WHERE \"UrunNo\"=?").arg(Database::q(ProductsTable)), {no});
            // The loaded product no longer exists, so the save is refused with no field marked.
            if (!oldPrice.isValid())
                return refused(StockTexts::NotRegistered, Field::None);
            // The change is logged with the old and new sale price before the row is overwritten.
            if (Money::fromDb(oldPrice) != a.price)
                IslemGunlugu::write(db, {Rights::text(Rights::Action::PriceChange), QStringLiteral("Ürün No: %1").arg(no),
                                         Money::fromDb(oldPrice), a.price, f.name, {}});
            db.update(ProductsTable, prices, QStringLiteral("\"UrunNo\"=?"), {no});
            // In before out, each on the stock stored at this moment.
            if (a.in)
                addMovement(db, f, no, *a.in, Money(), changeStock(db, no, *a.in), a);
            if (a.out)
                addMovement(db, f, no, Money(), *a.out, changeStock(db, no, -*a.out), a);
            r.outcome = Outcome<Field>::notice(StockTexts::Updated);
        }
        // The saved product is read back so the caller shows what the database holds.
        r.product = Products::byNumber(db, no);
        return r;
    });
}

QString ProductRecord::nextBarcode(Database& db, SettingsStore& settings)
{
    return db.transaction([&] {
        db.lockForPosting();
        // With no products at all, the counter starts from FirstBarcode whatever the stored value
        // is.
        qint64 next = FirstBarcode.toLongLong();
        if (db.scalar(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(Database::q(ProductsTable))).isValid()) {
            bool ok = false;
            const qint64 last = settings.read(Setting::SonOlusanBarkod, SettingsStore::Key::Veltora).trimmed().toLongLong(&ok);
            // A stored value that is unreadable, negative or too large leaves next at
            // FirstBarcode.
            if (ok && last >= 0 && last < 999'999'999'999'999'999LL)
                next = last + 1;
        }
        // The counter lives on this workstation only: numbers another
        // counter (or a typed barcode) already gave a product are skipped.
        while (db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE \"SeriNumarasi\"=? LIMIT 1").arg(Database::q(ProductsTable)),
                         {QString::number(next)})
                   .isValid())
            ++next;
        // Example: stored 1000, with 1001 already used as a typed barcode, gives 1002, and 1002 is
        // stored.
        const QString barcode = QString::number(next);
        settings.write(Setting::SonOlusanBarkod, barcode, SettingsStore::Key::Veltora);
        return barcode;
    });
}

ProductRecord::SearchResult ProductRecord::search(Database& db, SearchKind kind, const QString& text)
{
    SearchResult r;
    // Empty text returns the default result without any query.
    if (text.isEmpty())
        return r;
    const bool byName = kind == SearchKind::Name;
    // An exact name or barcode match wins even when other products contain the text.
    std::optional<Product> exact = byName ? Products::byExactName(db, text) : Products::byBarcode(db, text);
    if (!exact) {
        const QString column = byName ? QStringLiteral("\"UrunAdi\"") : QStringLiteral("\"SeriNumarasi\"");
        // LIMIT 2 is enough to tell one match from several.
        QSqlQuery q = db.exec(QStringLiteral("SELECT \"UrunNo\" FROM %1 WHERE %2 %3 ? ESCAPE '\\' "
                                             "ORDER BY %2, \"UrunNo\" LIMIT 2")
                                  .arg(Database::q(ProductsTable), column, db.likeOperator()),
                              {Database::containsPattern(text)});
        QList<qint64> found;
        while (q.next())
            found << q.value(0).toLongLong();
        if (found.isEmpty()) {
            r.outcome = SearchResult::Outcome::None;
            return r;
        }
        if (found.size() > 1) {
            r.outcome = SearchResult::Outcome::Many;
            return r;
        }
        // A single contains match is loaded in full; if that load finds nothing, the outcome is
        // None.
        exact = Products::byNumber(db, found.first());
    }
    r.outcome = exact ? SearchResult::Outcome::One : SearchResult::Outcome::None;
    r.product = exact;
    return r;
}

void ProductRecord::remove(Database& db, qint64 productNo)
{
    db.transaction([&] {
        // The name is read before deleting so the log line can carry it.
        const QVariant name = db.scalar(QStringLiteral("SELECT \"UrunAdi\" FROM %1 WHERE \"UrunNo\"=?").arg(Database::q(ProductsTable)), {productNo});
        // Only an actual deletion is logged; an unknown number changes nothing.
        if (db.remove(ProductsTable, QStringLiteral("\"UrunNo\"=?"), {productNo}) > 0)
            IslemGunlugu::write(db, {Rights::text(Rights::Action::DeleteProduct),
                                     QStringLiteral("Ürün No: %1").arg(productNo), {}, {}, name.toString(), {}});
    });
}

int ProductRecord::copiesFrom(const QString& adet)
{
    bool ok = false;
    const int n = adet.trimmed().toInt(&ok);
    // "3" gives 3, while "0", "-2", "abc" and an empty text each give 1.
    return ok && n > 0 ? n : 1;
}
