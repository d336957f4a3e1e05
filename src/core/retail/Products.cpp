/*
 * Reads and updates stock items for the point of sale. Every read builds on one column list, turns
 * each row into a Product through readRow and runs as a prepared statement through readAll or
 * first. A quick-sale button is stored as a number in a text column of the product row itself.
 * Giving a product a button or taking one away is therefore an update of product rows, and
 * assignQuickButton wraps its two updates in one transaction. Name search takes its WHERE
 * condition from ProductSearch and adds paging after it.
 */
#include "Products.h"

#include "ProductSearch.h"
#include "data/Database.h"
#include "data/TableNames.h"

#include <QSqlQuery>

namespace {

// The order of these columns is the order readRow reads by index, so a column added or moved here
// must move there too.
const QString Columns = QStringLiteral(
    "\"UrunNo\", \"SeriNumarasi\", \"UrunAdi\", \"GrupAdi\", \"StoktakiBirimMiktari\", "
    "\"BirimAlisFiyati\", \"BirimSatisFiyati\", \"BirimSatisFiyati2\", \"HIZLIBUTON_NO\", "
    "\"BUTON_RENK\", \"URUN_RESIM\", \"Tartili\"");
const QString Select = QStringLiteral("SELECT %1 FROM %2").arg(Columns, Database::q(TableNames::Products));

// A NULL column gives no value rather than zero, so an unset price stays apart from a price of 0.
std::optional<Money> optionalMoney(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return Money::fromDb(v);
}

Product readRow(const Rows& q)
{
    Product p;
    p.no = q.whole(0);
    p.barcode = q.text(1);
    p.name = q.text(2);
    p.group = q.text(3);
    // Stock is read as a whole number and turned into Money through fromUnits.
    p.stock = Money::fromUnits(q.whole(4));
    p.cost = optionalMoney(q.value(5));
    p.price = optionalMoney(q.value(6));
    p.price2 = optionalMoney(q.value(7));
    p.quickButton = q.text(8);
    p.colour = q.text(9);
    p.picture = q.text(10);
    // Only a stored 1 counts as weighed; 0, NULL or any other number does not.
    p.soldByWeight = q.whole(11) == 1;
    return p;
}

// Every read here runs again and again: kept prepared.
QList<Product> readAll(Database& db, const QString& sql, const QVariantList& binds = {})
{
    return db.readPrepared(sql, binds, [](Rows& rows) {
        QList<Product> out;
        while (rows.next())
            out.append(readRow(rows));
        return out;
    });
}

std::optional<Product> first(Database& db, const QString& sql, const QVariantList& binds)
{
    return db.readPrepared(sql, binds, [](Rows& rows) -> std::optional<Product> {
        // Only the first row is read, so callers that need a definite row add ORDER BY and LIMIT 1
        // themselves.
        if (rows.next())
            return readRow(rows);
        return std::nullopt;
    });
}

// The numbers are bound as text, "2" to "65", because the button column holds text.
QStringList quickButtonNumbers()
{
    QStringList n;
    for (int b = Products::FirstQuickButton; b <= Products::LastQuickButton; ++b)
        n << QString::number(b);
    return n;
}

} // namespace

std::optional<Product> Products::byBarcode(Database& db, const QString& barcode)
{
    // Every scan comes here: the statement stays prepared.
    static const QString sql = Select + QStringLiteral(" WHERE \"SeriNumarasi\"=? ORDER BY \"UrunNo\" LIMIT 1");
    return first(db, sql, {barcode});
}

std::optional<Product> Products::byExactName(Database& db, const QString& name)
{
    return first(db, Select + QStringLiteral(" WHERE \"UrunAdi\"=? ORDER BY \"UrunNo\" LIMIT 1"), {name});
}

std::optional<Product> Products::byNumber(Database& db, qint64 no)
{
    return first(db, Select + QStringLiteral(" WHERE \"UrunNo\"=?"), {no});
}

QMap<int, Product> Products::quickButtons(Database& db)
{
    const QStringList numbers = quickButtonNumbers();
    QString marks;
    QVariantList binds;
    for (const QString& n : numbers) {
        // One placeholder per button, 64 in all for the range 2..65, each bound in the same order.
        marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
        binds << n;
    }
    // Most products hold no button: the range over the filled values keeps
    // the planner on the button index instead of a walk over every product.
    QMap<int, Product> out;
    // The query has no ORDER BY, so the lowest product number is kept by hand. With products 7 and
    // 3 both on button 5, product 3 wins whatever order the rows arrive in.
    for (const Product& p :
         readAll(db, Select + QStringLiteral(" WHERE \"HIZLIBUTON_NO\" > '' AND \"HIZLIBUTON_NO\" IN (%1)").arg(marks), binds)) {
        const int button = p.quickButton.toInt();
        const auto it = out.constFind(button);
        if (it == out.cend() || p.no < it->no)
            out.insert(button, p);
    }
    return out;
}

std::optional<Product> Products::onQuickButton(Database& db, int button)
{
    // Numbers outside 2..65 answer none without a query.
    if (button < FirstQuickButton || button > LastQuickButton)
        return std::nullopt;
    return first(db, Select + QStringLiteral(" WHERE \"HIZLIBUTON_NO\"=? ORDER BY \"UrunNo\" LIMIT 1"),
                 {QString::number(button)});
}

int Products::assignQuickButton(Database& db, qint64 productNo, int button)
{
    return db.transaction([&] {
        const std::optional<Product> p = byNumber(db, productNo);
        // An unknown product changes nothing and reports 0.
        if (!p)
            return 0;
        // An empty column parses as 0, the same value as no button.
        const int before = p->quickButton.toInt();
        // A button shows one product: whoever held it lets it go.
        db.update(TableNames::Products,
                  {{QStringLiteral("HIZLIBUTON_NO"), QString()}, {QStringLiteral("BUTON_RENK"), QString()}},
                  QStringLiteral("\"HIZLIBUTON_NO\"=? AND \"UrunNo\"<>?"), {QString::number(button), productNo});
        // The column holds a single number, so this one write also takes the product off the
        // button it held before; its own colour is left as it was.
        db.update(TableNames::Products, {{QStringLiteral("HIZLIBUTON_NO"), QString::number(button)}},
                  QStringLiteral("\"UrunNo\"=?"), {productNo});
        // Moving a product from button 12 to 30 returns 12, and putting it on 12 again returns 0.
        return before == button ? 0 : before;
    });
}

void Products::clearQuickButton(Database& db, int button)
{
    // Every product holding the number is cleared, along with its colour.
    db.update(TableNames::Products,
              {{QStringLiteral("HIZLIBUTON_NO"), QString()}, {QStringLiteral("BUTON_RENK"), QString()}},
              QStringLiteral("\"HIZLIBUTON_NO\"=?"), {QString::number(button)});
}

QList<Product> Products::list(Database& db, const QString& text, int limit, int offset)
{
    // The product number after the name keeps the order stable between pages when names repeat.
    const QString order = QStringLiteral(" ORDER BY \"UrunAdi\", \"UrunNo\"");
    if (text.isEmpty()) {
        QVariantList binds;
        return readAll(db, Select + order + Database::page(limit, offset, binds), binds);
    }
    ProductSearch::Condition c = ProductSearch::condition(db, text);
    // The paging binds are appended after the condition's binds, matching the order of their
    // placeholders in the SQL.
    const QString page = Database::page(limit, offset, c.binds);
    return readAll(db, Select + QStringLiteral(" WHERE ") + c.sql + order + page, c.binds);
}

QString Products::fold(const QString& text)
{
    return ProductSearch::fold(text);
}
