/*
 * Tests PosSession, the cart behind a sales counter: barcode and name entry, the quantity
 * multiplier, price-check and second-price modes, line edits, discounts, sale numbering, exchange
 * credit, customer lookup, quick buttons and the product picker's search. Each test builds a
 * Fixture, which fixes the clock and writes products or customers straight into the database, then
 * opens sessions bound to a workstation name. The cart lines are stored in the database, so tests
 * open a fresh session for the same workstation to check what was persisted. A RecordingTone
 * collects every tone pair a session plays, so tests can assert on the last beep or on silence.
 * Tests with a _data companion run once per backend row from TestDatabase.
 */
#include "TestShop.h"
#include "data/NumberCounters.h"
#include "common/Clock.h"
#include "common/Tone.h"
#include "intake/IntakeTexts.h"
#include "retail/DiscountForm.h"
#include "retail/PosSession.h"
#include "retail/ProductSearch.h"
#include "retail/QuickButtons.h"
#include "retail/RetailTexts.h"
#include "settings/SettingsStore.h"

#include <QTest>

namespace {

using Kind = PosOutcome::Kind;

// Extends TestShop with a recording tone and helpers that insert rows directly, without going
// through PosSession, so every session starts from known table contents.
struct Fixture : TestShop {
    // Sessions built by session() share this recorder; played grows by one pair per tone, and
    // tests check either played.last() or that played is still empty.
    RecordingTone tone;
    // The clock is fixed when the fixture is built, so anything stamped with the current time
    // during a test gets the same value.
    explicit Fixture(const QString& backend) : TestShop(backend, QDateTime(QDate(2026, 12, 15), QTime(10, 15))) {}
    // Each call builds a new PosSession over the same database, settings and tone; a second
    // session for an existing workstation sees that workstation's stored cart, which is how tests
    // check persistence.
    std::unique_ptr<PosSession> session(const QString& workstation = QStringLiteral("kasa-1"))
    {
        return std::make_unique<PosSession>(*db, settings, tone, workstation);
    }
    // Inserts a product row and returns the id from insert; prices are written as text with comma
    // decimals and converted through Money::toDb, and the purchase price is always 1, which is why
    // line cost reads back as 1 in routes.
    qint64 product(const QString& name, const QString& barcode, const char* price, const char* price2 = nullptr,
                   const QString& button = QString())
    {
        Row r{{QStringLiteral("UrunAdi"), name},
              {QStringLiteral("SeriNumarasi"), barcode},
              {QStringLiteral("BirimSatisFiyati"), Money::parse(QString::fromLatin1(price))->toDb()},
              {QStringLiteral("BirimAlisFiyati"), Money::fromInt(1).toDb()},
              {QStringLiteral("HIZLIBUTON_NO"), button}};
        // The second sale price column is written only when price2 is given; priceModes relies on
        // a product that has none.
        if (price2)
            r.append({QStringLiteral("BirimSatisFiyati2"), Money::parse(QString::fromLatin1(price2))->toDb()});
        return db->insert(QStringLiteral("Urunler"), r);
    }
    // The blacklist flag is stored in BabaAdi as "1" or "0"; the customers test expects a "1"
    // customer to be refused.
    qint64 customer(const QString& name, bool blacklisted = false)
    {
        return db->insert(QStringLiteral("Musteriler"),
                          {{QStringLiteral("AdiSoyadi"), name},
                           {QStringLiteral("BabaAdi"), blacklisted ? QStringLiteral("1") : QStringLiteral("0")}});
    }
};

// Parses amounts as the tests write them; it dereferences the optional result, so it must only be
// given text that Money::parse accepts.
Money m(const char* text) { return *Money::parse(QString::fromUtf8(text)); }

} // namespace

class TestPosSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void routes_data() { TestDatabase::addBackendRows(); }
    // The steps share one session and build on each other: the line count and total at each check
    // depend on every earlier scan.
    void routes()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        f.product(QStringLiteral("FINDIK EZMESİ"), QStringLiteral("8690001"), "12,50");
        auto s = f.session();

        // Enter on an empty field does nothing.
        QCOMPARE(s->scanBarcode(QString()).kind, Kind::Nothing);
        QVERIFY(f.tone.played.isEmpty());

        // Unknown barcode: the low beep, the message, no line.
        PosOutcome o = s->scanBarcode(QStringLiteral("123"));
        QVERIFY(o.isRefused());
        QCOMPARE(o.outcome.text, RetailTexts::UnknownBarcode);
        QCOMPARE(f.tone.played.last(), qMakePair(472, 571));
        QVERIFY(s->isEmpty());

        // "3x" then a scan: quantity 3, amount 37,50; the next scan is 1 again.
        s->setMultiplier(QStringLiteral("3x"));
        // The multiplier applies to this scan only: 3 × 12,50 = 37,50.
        QCOMPARE(s->scanBarcode(QStringLiteral("8690001")).kind, Kind::LineAdded);
        QCOMPARE(f.tone.played.last(), qMakePair(700, 200));
        QCOMPARE(s->lines().at(0).quantity, Money::fromInt(3));
        QCOMPARE(s->lines().at(0).amount, m("37,50"));
        // The cost comes from the fixture's purchase price of 1.
        QCOMPARE(s->lines().at(0).cost, std::optional<Money>(Money::fromInt(1)));
        QCOMPARE(s->lines().at(0).barcode, QStringLiteral("8690001"));
        // Back to quantity 1, so the total is 37,50 + 12,50 = 50.
        s->scanBarcode(QStringLiteral("8690001"));
        QCOMPARE(s->lines().at(1).quantity, Money::fromInt(1));
        QCOMPARE(s->total(), m("50"));

        // Price check: a beep, the price, no line; the mode switches off.
        s->togglePriceCheck();
        // In price-check mode the scan reports the unit price and adds no line; the mode turns
        // itself off after one scan, so the next scan would add a line again.
        o = s->scanBarcode(QStringLiteral("8690001"));
        QCOMPARE(o.kind, Kind::PriceCheck);
        QCOMPARE(o.price, m("12,50"));
        QCOMPARE(f.tone.played.last(), qMakePair(700, 500));
        QVERIFY(!s->priceCheck());
        QCOMPARE(s->lines().size(), 2);

        // Name route: exactly the name, else "Ürün Mevcut Değil.".
        QCOMPARE(s->enterProductName(QStringLiteral("FINDIK")).outcome.text, RetailTexts::UnknownName);
        // The exact name adds a third line, so the stored total is 50 + 12,50 = 62,50, which the
        // fresh session below reads back.
        QCOMPARE(s->enterProductName(QStringLiteral("FINDIK EZMESİ")).kind, Kind::LineAdded);

        // The lines are in the database: a new session over the same counter sees them and their total.
        QCOMPARE(f.session()->total(), m("62,50"));
    }

    void lineEdits_data() { TestDatabase::addBackendRows(); }
    void lineEdits()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        f.product(QStringLiteral("ÇAY"), QStringLiteral("1"), "10");
        auto s = f.session();
        // On an empty cart both line actions return the empty-cart refusal rather than reaching
        // for a line at index 0.
        QCOMPARE(s->deleteLine(0).outcome.text, RetailTexts::EmptyCart);
        QCOMPARE(s->setLineQuantity(0, m("2")).outcome.text, RetailTexts::EmptyCart);
        s->scanBarcode(QStringLiteral("1"));

        // Quantities keep their decimals, in the grid and in the table.
        QCOMPARE(s->setLineQuantity(0, m("1,5")).kind, Kind::Changed);
        QCOMPARE(s->total(), Money::fromInt(15));
        QCOMPARE(f.session()->lines().at(0).quantity, m("1,5"));
        // "1.200" parses as 1200, so the total becomes 1,5 × 1200 = 1800.
        QCOMPARE(s->setLinePrice(0, m("1.200")).kind, Kind::Changed); // dots are grouping
        QCOMPARE(s->total(), Money::fromInt(1800));
        // A price far out of range in either direction is refused and leaves the line, and the
        // total of 1800, as they were.
        QVERIFY(s->setLinePrice(0, m("-99999999999999")).isRefused());
        QVERIFY(s->setLinePrice(0, m("99999999999999")).isRefused());
        QCOMPARE(s->total(), Money::fromInt(1800));

        // A free-sale line refuses both line actions with the same text.
        f.db->insert(QStringLiteral("GeciciSatilanUrunler"),
                     {{QStringLiteral("UrunNo"), 0}, {QStringLiteral("UrunAdi"), RetailTexts::FreeSaleName},
                      {QStringLiteral("BirimAdedi"), Money::fromInt(1).toDb()},
                      {QStringLiteral("UrunSatisTutari"), Money::fromInt(5).toDb()},
                      {QStringLiteral("IstasyonKimligi"), QStringLiteral("kasa-1")}});
        s = f.session();
        QCOMPARE(s->setLineQuantity(1, m("2")).outcome.text, RetailTexts::FreeSaleLine);
        QCOMPARE(s->setLinePrice(1, m("2")).outcome.text, RetailTexts::FreeSaleLine);
        // 1800 from the scanned line plus 5 from the free-sale line.
        QCOMPARE(s->total(), Money::fromInt(1805));

        QCOMPARE(s->deleteLine(0).kind, Kind::Changed);
        QCOMPARE(s->total(), Money::fromInt(5));
        // emptySale clears the stored rows as well, since a session opened afterwards finds the
        // cart empty.
        s->emptySale();
        QVERIFY(f.session()->isEmpty());
    }

    // A discount is never above what it discounts: the general one above
    // the line amounts, a line's above its price, are refused and change
    // nothing; lines taken away after the discount stop the payment, and
    // nothing is recorded.
    void discountsNeverExceed()
    {
        // Runs on sqlite only; the cart starts with one line of 10.
        Fixture f(QStringLiteral("sqlite"));
        f.product(QStringLiteral("ÇAY"), QStringLiteral("1"), "10");
        f.product(QStringLiteral("ŞEKER"), QStringLiteral("2"), "25");
        auto s = f.session();
        s->scanBarcode(QStringLiteral("1"));

        // A general discount of 1000 against lines totalling 10 is refused and no discount is
        // kept.
        PosOutcome o = s->setGeneralDiscount(m("1000"));
        QVERIFY(o.isRefused());
        QCOMPARE(o.outcome.text, IntakeTexts::DiscountTooLarge);
        QVERIFY(!s->generalDiscount());
        QCOMPARE(s->total(), m("10"));
        // 10,01 is 0,01 above the line price of 10, so it is refused and the price stays 10.
        o = s->applyLineDiscount(0, m("10,01"));
        QCOMPARE(o.outcome.text, IntakeTexts::DiscountTooLarge);
        QCOMPARE(s->lines().at(0).price.value_or(Money()), m("10"));
        QVERIFY(!s->recordedDiscount());
        // A surcharge (a negative discount) stays possible.
        QCOMPARE(s->setGeneralDiscount(m("-2")).kind, Kind::Changed);
        // Subtracting a discount of -2 from 10 gives 12.
        QCOMPARE(s->total(), m("12"));

        // A second line of 25 brings the lines to 35, so a discount of 35 is accepted and the
        // total is exactly 0.
        s->scanBarcode(QStringLiteral("2"));
        QCOMPARE(s->setGeneralDiscount(m("35")).kind, Kind::Changed);
        QCOMPARE(s->total(), Money());
        // Deleting the 25 line leaves 10 of lines under a kept discount of 35; the delete itself
        // is allowed, and complete refuses the payment instead.
        QCOMPARE(s->deleteLine(1).kind, Kind::Changed);
        o = s->complete(SaleMode::Nakit);
        QVERIFY(o.isRefused());
        QCOMPARE(o.outcome.text, IntakeTexts::DiscountTooLarge);
        // The refused completion wrote no sale row and left the remaining line in the cart.
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT COUNT(*) FROM \"Satislar\"")).toInt(), 0);
        QCOMPARE(s->lines().size(), 1);

        // Through the discount window: the same refusal, and the line's
        // price as large as the discount gives a line of 0.
        DiscountForm form(*s, 0);
        form.setDiscount(AmountInput::fromText(QStringLiteral("1.000")));
        QCOMPARE(form.applyGeneral(), IntakeTexts::DiscountTooLarge);
        // The refused attempt through the form leaves the earlier general discount of 35
        // untouched.
        QCOMPARE(s->generalDiscount(), std::optional<Money>(m("35")));
        form.setDiscount(AmountInput::fromText(QStringLiteral("11")));
        // 11 exceeds the line price of 10.
        QCOMPARE(form.applyToSelected(), IntakeTexts::DiscountTooLarge);
        form.setDiscount(AmountInput::fromText(QStringLiteral("10")));
        // A discount equal to the price is accepted, reported by an empty message, and leaves the
        // line amount, and so the line total, at 0.
        QCOMPARE(form.applyToSelected(), QString());
        QCOMPARE(s->linesTotal(), Money());
    }

    // Each row says whether a sale already took a number and what SonSatisNo holds. With no sale
    // the first number 7000001 is proposed whatever the setting says; with one sale issued, a
    // numeric setting n gives n + 1, as 7000123 gives 7000124; an empty or non-numeric setting
    // falls back to the counter's next number, 7000002.
    void saleNumber_data()
    {
        QTest::addColumn<bool>("anySale");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("no sale yet") << false << QStringLiteral("7000123") << qint64(7000001);
        QTest::newRow("setting n") << true << QStringLiteral("7000123") << qint64(7000124);
        // A record behind or lost never brings an issued number back.
        QTest::newRow("empty setting") << true << QString() << qint64(7000002);
        QTest::newRow("not a number") << true << QStringLiteral("abc") << qint64(7000002);
    }
    void saleNumber()
    {
        QFETCH(bool, anySale);
        QFETCH(QString, setting);
        QFETCH(qint64, expected);
        Fixture f(QStringLiteral("sqlite"));
        if (anySale) // a sale took the first number
            f.db->transaction([&] { NumberCounters::issue(*f.db, NumberCounters::Kind::Sale, 0); });
        f.settings.write(Setting::SonSatisNo, setting);
        f.product(QStringLiteral("ÇAY"), QStringLiteral("1"), "10");
        auto s = f.session();
        // The proposed number is read before any line exists, and the first line then carries that
        // same number.
        QCOMPARE(s->proposedSaleNumber(), expected);
        s->scanBarcode(QStringLiteral("1"));
        QCOMPARE(s->lines().at(0).saleNo, expected);
    }

    // The first product has a second price of 8, the second has none, which covers both repricing
    // branches.
    void priceModes()
    {
        Fixture f(QStringLiteral("sqlite"));
        f.product(QStringLiteral("ÇAY"), QStringLiteral("1"), "10", "8");
        f.product(QStringLiteral("KAHVE"), QStringLiteral("2"), "20");
        auto s = f.session();
        s->scanBarcode(QStringLiteral("1"));
        // A manual price of 9 is set before switching, to show that the mode switch overrides it.
        s->setLinePrice(0, m("9"));
        QCOMPARE(s->total(), Money::fromInt(9));
        s->toggleSecondPrice();
        QVERIFY(s->secondPrice());
        // Switching to second price reprices the existing line to 8.
        QCOMPARE(s->total(), Money::fromInt(8));
        s->toggleSecondPrice();
        // Switching back restores the first price of 10, not the manual 9.
        QCOMPARE(s->lines().at(0).price, std::optional<Money>(Money::fromInt(10)));
        // No second price: an empty price and an amount of 0.
        s->scanBarcode(QStringLiteral("2"));
        // The second product was added at 20 in first-price mode; switching now leaves it with no
        // price and an amount of 0, while the first is 8, and the fresh session shows the repriced
        // amounts were stored.
        s->toggleSecondPrice();
        QCOMPARE(s->lines().at(1).price, std::optional<Money>());
        QCOMPARE(s->lines().at(1).amount, Money());
        QCOMPARE(f.session()->total(), Money::fromInt(8));
        // A line added in second-price mode takes the second price.
        s->scanBarcode(QStringLiteral("1"));
        // A line added while the mode is on starts at the second price of 8.
        QCOMPARE(s->lines().at(2).amount, Money::fromInt(8));
    }

    void exchangeCredit()
    {
        Fixture f(QStringLiteral("sqlite"));
        f.product(QStringLiteral("ÇAY"), QStringLiteral("1"), "60");
        auto s = f.session();
        s->scanBarcode(QStringLiteral("1"));
        // Starting an exchange with a cash credit of 45 empties the cart and shows the credit as a
        // total of -45.
        s->startExchange(ExchangeCredit::cash(Money::fromInt(45)));
        QVERIFY(s->isEmpty());
        QCOMPARE(s->total(), Money::fromInt(-45));
        // 60 - 45 = 15.
        s->scanBarcode(QStringLiteral("1"));
        QCOMPARE(s->total().toText(), QStringLiteral("15,00"));
        // 2 × 60 - 45 = 75.
        s->setLineQuantity(0, m("2"));
        QCOMPARE(s->total().toText(), QStringLiteral("75,00"));
        // Switching the price mode on and off again leaves the total at 75, so the credit survives
        // the switch.
        s->toggleSecondPrice();
        s->toggleSecondPrice();
        QCOMPARE(s->total().toText(), QStringLiteral("75,00"));
        // emptySale drops the credit as well, bringing the total to 0.
        s->emptySale();
        QCOMPARE(s->total(), Money());
    }

    void customers()
    {
        Fixture f(QStringLiteral("sqlite"));
        // Two customers share one name to force the ambiguous case; a third has a unique name and
        // a fourth is blacklisted.
        const qint64 ali1 = f.customer(QStringLiteral("ALİ VELİ"));
        const qint64 ali2 = f.customer(QStringLiteral("ALİ VELİ"));
        const qint64 ayse = f.customer(QStringLiteral("AYŞE"));
        f.customer(QStringLiteral("KARA"), true);
        auto s = f.session();

        // Typed letter by letter: no customer named "A", the field is cleared.
        PosOutcome o = s->customerTextChanged(QStringLiteral("A"));
        // The text is checked on every change; a partial name that matches no one clears the
        // chosen customer to 0.
        QCOMPARE(o.kind, Kind::CustomerCleared);
        QCOMPARE(s->customerNo(), qint64(0));

        o = s->customerTextChanged(QStringLiteral("AYŞE"));
        QCOMPARE(o.kind, Kind::CustomerChosen);
        QCOMPARE(s->customerNo(), ayse);

        // A shared name opens the picker; the picked one keeps its own number.
        o = s->customerTextChanged(QStringLiteral("ALİ VELİ"));
        // A name shared by two customers chooses no one and asks for a pick.
        QCOMPARE(o.kind, Kind::CustomerAmbiguous);
        QCOMPARE(s->customerNo(), qint64(0));
        // After picking the second duplicate, typing the same name again returns Nothing and keeps
        // the picked number instead of reopening the picker.
        s->pickCustomer(*Customers::byNumber(*f.db, ali2));
        QCOMPARE(s->customerTextChanged(QStringLiteral("ALİ VELİ")).kind, Kind::Nothing);
        QCOMPARE(s->customerNo(), ali2);
        QVERIFY(ali1 != ali2);

        // Blacklisted: the message, and nothing kept.
        o = s->customerTextChanged(QStringLiteral("KARA"));
        // A blacklisted customer is cleared with the blacklist message and their number is not
        // kept.
        QCOMPARE(o.kind, Kind::CustomerCleared);
        QCOMPARE(o.outcome.text, Customer::BlacklistMessage);
        QCOMPARE(s->customerNo(), qint64(0));
        // An empty field returns Nothing.
        QCOMPARE(s->customerTextChanged(QString()).kind, Kind::Nothing);
    }

    void quickButtons_data() { TestDatabase::addBackendRows(); }
    void quickButtons()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        // The products sit on buttons 12, 1, 66 and 5; only 5 and 12 come back from quickButtons,
        // so the products on 1 and 66 are not listed.
        const qint64 cay = f.product(QStringLiteral("ÇAY"), QStringLiteral("1"), "25", "20", QStringLiteral("12"));
        f.product(QStringLiteral("BİR"), QStringLiteral("2"), "1", nullptr, QStringLiteral("1"));
        f.product(QStringLiteral("ALTMIŞALTI"), QStringLiteral("3"), "1", nullptr, QStringLiteral("66"));
        const qint64 kahve = f.product(QStringLiteral("KAHVE"), QStringLiteral("4"), "30", nullptr, QStringLiteral("5"));
        QMap<int, Product> buttons = Products::quickButtons(*f.db);
        QCOMPARE(buttons.keys(), (QList<int>{5, 12}));
        // The caption is the name, a CR LF, then the price with two decimals; the flag selects the
        // second price.
        QCOMPARE(QuickButtons::caption(buttons.value(12), false), QStringLiteral("ÇAY\r\n25,00"));
        QCOMPARE(QuickButtons::caption(buttons.value(12), true), QStringLiteral("ÇAY\r\n20,00"));

        // Moving KAHVE from 5 to 9, then ÇAY onto 9: each button holds one product.
        QCOMPARE(Products::assignQuickButton(*f.db, kahve, 9), 5);
        QCOMPARE(Products::quickButtons(*f.db).keys(), (QList<int>{9, 12}));
        // Taking button 9 for the first product returns its old button 12 and removes 9 from the
        // other product, whose button becomes empty.
        QCOMPARE(Products::assignQuickButton(*f.db, cay, 9), 12);
        buttons = Products::quickButtons(*f.db);
        QCOMPARE(buttons.keys(), QList<int>{9});
        QCOMPARE(buttons.value(9).no, cay);
        QCOMPARE(Products::byNumber(*f.db, kahve)->quickButton, QString());

        auto s = f.session();
        bool empty = false;
        // The multiplier applies to a button touch as it does to a scan, giving quantity 4.
        s->setMultiplier(QStringLiteral("4x"));
        // touchQuickButton reports through the out-parameter whether the button had no product.
        QCOMPARE(s->touchQuickButton(9, &empty).kind, Kind::LineAdded);
        QVERIFY(!empty);
        QCOMPARE(s->lines().at(0).quantity, Money::fromInt(4));
        QVERIFY(f.tone.played.isEmpty()); // no beep from a button
        // Button 12 is empty after its product moved to 9, so the flag is set.
        s->touchQuickButton(12, &empty);
        QVERIFY(empty);

        // Clearing button 9 leaves no buttons assigned.
        Products::clearQuickButton(*f.db, 9);
        QVERIFY(Products::quickButtons(*f.db).isEmpty());
    }

    void quickButtonLooks()
    {
        // The caption font size follows the screen width: 1920 gives 13, 1366 gives 10 and 1024
        // gives 7.
        QCOMPARE(QuickButtons::captionFontSize(1920), 13);
        QCOMPARE(QuickButtons::captionFontSize(1366), 10);
        QCOMPARE(QuickButtons::captionFontSize(1024), 7);
        QCOMPARE(QuickButtons::defaultColour(), QColor(33, 111, 197));
        // A colour can be a plain number, a named colour or #rrggbb; unreadable text and negative
        // numbers give no colour.
        QCOMPARE(QuickButtons::colour(QStringLiteral("255")), std::optional<QColor>(QColor(255, 0, 0)));
        QCOMPARE(QuickButtons::colour(QStringLiteral("clRed")), std::optional<QColor>(QColor(Qt::red)));
        QCOMPARE(QuickButtons::colour(QStringLiteral("#00ff00")), std::optional<QColor>(QColor(Qt::green)));
        QVERIFY(!QuickButtons::colour(QStringLiteral("mor-ötesi")));
        QVERIFY(!QuickButtons::colour(QStringLiteral("-5")));
        // The first multiplier on page 1 is "10x", and page 3 gives the same list as page 0.
        QCOMPARE(PosSession::multiplierPage(1).first(), QStringLiteral("10x"));
        QCOMPARE(PosSession::multiplierPage(3), PosSession::multiplierPage(0));
    }

    void pickerSearch_data() { TestDatabase::addBackendRows(); }
    void pickerSearch()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        f.product(QStringLiteral("FINDIK EZMESİ"), QStringLiteral("1"), "1");
        f.product(QStringLiteral("iç fındık"), QStringLiteral("2"), "1");
        f.product(QStringLiteral("%50 İNDİRİMLİ"), QStringLiteral("3"), "1");
        f.product(QStringLiteral("ÇAY"), QStringLiteral("4"), "1");
        // Collects the names matching the text, up to 100 from offset 0, in the order list returns
        // them.
        auto names = [&](const QString& text) {
            QStringList out;
            for (const Product& p : Products::list(*f.db, text, 100, 0))
                out << p.name;
            return out;
        };
        // Matching ignores case under Turkish letter rules: "fındık" finds "FINDIK EZMESİ" and "iç
        // fındık", and the upper-case query gives the same list.
        QCOMPARE(names(QStringLiteral("fındık")), (QStringList{QStringLiteral("FINDIK EZMESİ"), QStringLiteral("iç fındık")}));
        QCOMPARE(names(QStringLiteral("FINDIK")), names(QStringLiteral("fındık")));
        QCOMPARE(names(QStringLiteral("İÇ")), QStringList{QStringLiteral("iç fındık")});
        // "%" and "_" are matched as literal characters, so "%5" finds only the name that contains
        // it and "_" finds nothing.
        QCOMPARE(names(QStringLiteral("%5")), QStringList{QStringLiteral("%50 İNDİRİMLİ")});
        QCOMPARE(names(QStringLiteral("_")), QStringList());
        QCOMPARE(names(QStringLiteral("ezmesi")), QStringList{QStringLiteral("FINDIK EZMESİ")});
        // An empty text lists all four products.
        QCOMPARE(names(QString()).size(), 4);
        // The index follows renames and deletions.
        f.db->exec(QStringLiteral("UPDATE \"Urunler\" SET \"UrunAdi\"='KAVRULMUŞ' WHERE \"SeriNumarasi\"='2'"));
        f.db->exec(QStringLiteral("DELETE FROM \"Urunler\" WHERE \"SeriNumarasi\"='1'"));
        QCOMPARE(names(QStringLiteral("fındık")), QStringList());
        QCOMPARE(names(QStringLiteral("kavrulmuş")), QStringList{QStringLiteral("KAVRULMUŞ")});
    }

    void pickerSearchManyMatches()
    {
        // More matches than the index hands over for sorting: the names are
        // walked in order instead, with the same pages.
        Fixture f(QStringLiteral("sqlite"));
        // 1100 matching names are inserted in descending order in one transaction, plus one that
        // does not match; results still come back sorted by name.
        f.db->transaction([&] {
            for (int i = 1100; i >= 1; --i)
                f.product(QStringLiteral("KOLİ %1").arg(i, 4, 10, QLatin1Char('0')), QString::number(i), "1");
            f.product(QStringLiteral("ÇUVAL"), QStringLiteral("x"), "1");
        });
        // A page of 201 from offset 0 runs from 0001 to 0201.
        const QList<Product> first = Products::list(*f.db, QStringLiteral("koli"), 201, 0);
        QCOMPARE(first.size(), 201);
        QCOMPARE(first.first().name, QStringLiteral("KOLİ 0001"));
        QCOMPARE(first.last().name, QStringLiteral("KOLİ 0201"));
        // Offset 1000 of 1100 matches leaves 100, and the upper-case query pages the same way.
        QCOMPARE(Products::list(*f.db, QStringLiteral("KOLİ"), 201, 1000).size(), 100);
    }

    void countersKeepTheirCarts_data() { TestDatabase::addBackendRows(); }
    void countersKeepTheirCarts()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        f.product(QStringLiteral("ÇAY"), QStringLiteral("1"), "10");
        // Two workstations share one database; each session sees only its own workstation's lines.
        auto one = f.session(QStringLiteral("kasa-1"));
        auto two = f.session(QStringLiteral("kasa-2"));
        one->scanBarcode(QStringLiteral("1"));
        two->scanBarcode(QStringLiteral("1"));
        two->scanBarcode(QStringLiteral("1"));
        // Emptying the first cart leaves the second workstation's two lines stored.
        one->emptySale();
        QCOMPARE(f.session(QStringLiteral("kasa-2"))->lines().size(), 2);
        QVERIFY(f.session(QStringLiteral("kasa-1"))->isEmpty());
        // Deleting one of the two lines leaves 10 stored for that workstation.
        QCOMPARE(two->deleteLine(0).kind, Kind::Changed);
        QCOMPARE(f.session(QStringLiteral("kasa-2"))->total(), Money::fromInt(10));
    }
};

QTEST_GUILESS_MAIN(TestPosSession)
#include "tst_possession.moc"
