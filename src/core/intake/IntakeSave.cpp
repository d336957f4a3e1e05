/*
 * Posts a service-order intake. post first checks the form's amounts against AmountLimits. Then,
 * inside one transaction, it takes the posting lock and reads this counter's working list. It
 * issues the receipt number, finds or creates the customer and books the debt, and inserts the
 * order and its lines. It then clears the list, advances the business profile's capacity and
 * appointment columns, and appends one account movement. The other helpers map a payment path to
 * its stored kind text and its print-mode setting. The settings are only read here; the receipt
 * number is recorded afterwards through rememberReceiptNo.
 */
#include "IntakeSave.h"
#include "accounts/AccountValues.h"
#include "admin/OperatorSession.h"

#include "IntakeTexts.h"
#include "WorkingList.h"
#include "data/NumberCounters.h"
#include "common/AmountLimits.h"
#include "common/Clock.h"
#include "data/Database.h"
#include "data/DrawerStamp.h"
#include "data/TableNames.h"
#include "orders/ServiceOrderValues.h"
#include "settings/SettingsStore.h"
#include "sms/SmsAccount.h"

#include <QSqlQuery>

namespace {

// A missing part is stored as a typed null, so the unused nakit, kart and borc columns are NULL
// rather than 0.
QVariant opt(const std::optional<Money>& m)
{
    return m ? m->toDb() : QVariant(QMetaType::fromType<qlonglong>());
}

// The same number and balance go into both the order row and the movement's Bakiye.
struct OrderCustomer {
    qint64 no = 0;
    Money balanceAfter; // ToplamBorc after the customer step
};

void setBalance(Database& db, qint64 no, Money balance)
{
    db.update(TableNames::Customers, {{QStringLiteral("ToplamBorc"), balance.toDb()}}, QStringLiteral("\"MusteriNo\"=?"),
              {no});
}

// The new customer opens with the given balance, and the value returned by insert is taken as its
// MusteriNo.
OrderCustomer newCustomer(Database& db, const IntakeForm& f, Money balance)
{
    return {db.insert(TableNames::Customers, {{QStringLiteral("AdiSoyadi"), f.name},
                                              {QStringLiteral("TelefonNumarasi"), f.phone},
                                              {QStringLiteral("ToplamBorc"), balance.toDb()}}),
            balance};
}

// The customer step: finds or creates the order's customer and books its debt.
OrderCustomer customerStep(Database& db, const IntakeForm& f, PaymentPath path, Money A)
{
    // Taking a lot in ignores f.customerNo and matches exact name and phone, taking the lowest
    // MusteriNo. A found customer's balance always grows by A, even when money was received: a
    // balance of 100 with A = 40 becomes 140. A new customer starts at 0 when money was received,
    // otherwise at A.
    if (path == PaymentPath::TeslimAl) {
        // Taking a lot in finds the customer by name and phone together.
        static const QString byNameAndPhone =
            QStringLiteral("SELECT \"MusteriNo\", \"ToplamBorc\" FROM %1 "
                           "WHERE \"AdiSoyadi\"=? AND \"TelefonNumarasi\"=? ORDER BY \"MusteriNo\" LIMIT 1")
                .arg(Database::q(TableNames::Customers));
        const auto found = db.readPrepared(byNameAndPhone, {f.name, f.phone}, [&](Rows& q) {
            return q.next() ? std::optional<OrderCustomer>(OrderCustomer{q.whole(0), Money::fromDb(q.value(1)) + A})
                            : std::nullopt;
        });
        if (found) {
            setBalance(db, found->no, found->balanceAfter);
            return *found;
        }
        return newCustomer(db, f, f.moneyReceived ? Money() : A);
    }

    // The debt depends on the path: Veresiye books all of A, Coklu books only the borc part, and
    // Nakit and Kart book nothing. For a split of nakit 30 and borc 20, the debt is 20.
    Money debt;
    if (path == PaymentPath::Veresiye)
        debt = A;
    else if (path == PaymentPath::Coklu)
        debt = f.split.borc.value_or(Money());
    // The chosen customer is used only while its row still exists; otherwise a new customer is
    // created from the form's name and phone.
    if (f.customerNo) {
        static const QString balanceOf = QStringLiteral("SELECT \"ToplamBorc\" FROM %1 WHERE \"MusteriNo\"=?")
                                             .arg(Database::q(TableNames::Customers));
        const auto balance = db.readPrepared(balanceOf, {*f.customerNo}, [](Rows& q) {
            return q.next() ? std::optional<Money>(Money::fromDb(q.value(0))) : std::nullopt;
        });
        if (balance) {
            const OrderCustomer c{*f.customerNo, *balance + debt};
            // The balance row is written only for a nonzero debt, but balanceAfter is reported
            // either way.
            if (!debt.isZero())
                setBalance(db, c.no, c.balanceAfter);
            return c;
        }
    }
    return newCustomer(db, f, debt);
}

// For a split payment, the description lists each part that is present, in the order nakit, kart,
// borc.
QString aciklama(int n, PaymentPath path, const SplitResult& split)
{
    if (path != PaymentPath::Coklu)
        return QStringLiteral("%1 nolu Hizmet.").arg(n);
    QString s = QStringLiteral("%1 nolu Hizmet, Bölünmüş Ödeme").arg(n);
    if (split.nakit)
        s += QStringLiteral(", NAKİT:") + split.nakit->toText();
    if (split.kart)
        s += QStringLiteral(", KART:") + split.kart->toText();
    if (split.borc)
        s += QStringLiteral(", BORÇ:") + split.borc->toText();
    return s;
}

// A time of day is stored as a date-time on 1899-12-30 that carries the time.
QVariant timeOfDay(const QTime& t)
{
    return Database::toDb(QDateTime(QDate(1899, 12, 30), t));
}

// The bound is symmetric: an amount refuses when it is above limit or below -limit.
void refuseOutOfRange(Money m, Money limit, const QString& text)
{
    if (m > limit || m < -limit)
        throw PostingRefused(text);
}

} // namespace

QString IntakeSave::paymentKind(PaymentPath path)
{
    switch (path) {
    case PaymentPath::Nakit: return ServiceOrderValues::KindNakit;
    case PaymentPath::Kart: return ServiceOrderValues::KindKart;
    case PaymentPath::Veresiye: return ServiceOrderValues::KindVeresiye;
    case PaymentPath::Coklu: return ServiceOrderValues::KindCoklu;
    case PaymentPath::TeslimAl: return ServiceOrderValues::KindTeslimAl;
    }
    return QString();
}

int IntakeSave::nextReceiptNo(Database& db, const SettingsStore& settings)
{
    // The workstation's HizmetNo record is passed to the counter issuer, and the issued number is
    // narrowed to int.
    return int(NumberCounters::issue(db, NumberCounters::Kind::ServiceReceipt,
                                     NumberCounters::recordOf(settings.read(Setting::HizmetNo))));
}

SavedOrder IntakeSave::post(Database& db, const SettingsStore& settings, const IntakeForm& f, PaymentPath path)
{
    using AmountLimits::MaxAmount;
    // These checks need only the form, so they run before the transaction. The lines' total is
    // checked inside the transaction, because the lines are read there.
    refuseOutOfRange(f.hazelnut, AmountLimits::MaxKilograms, AmountLimits::kilogramsTooLargeText());
    refuseOutOfRange(f.discount, MaxAmount, AmountLimits::amountTooLargeText());
    for (const auto& part : {f.split.nakit, f.split.kart, f.split.borc})
        if (part)
            refuseOutOfRange(*part, MaxAmount, AmountLimits::amountTooLargeText());
    // A single clock reading stamps the order, its lines and the movement alike.
    const QDateTime now = Clock::now();
    const QDate today = now.date();

    SavedOrder saved = db.transaction([&] {
        // The lock comes first, so the list, the receipt number and the customer balance are all
        // read under it.
        db.lockForPosting();
        WorkingList list(db);
        const QList<WorkingLine> lines = list.lines();
        Money linesTotal;
        for (const WorkingLine& l : lines)
            linesTotal += l.total;
        refuseOutOfRange(linesTotal, MaxAmount, AmountLimits::amountTooLargeText());
        // A discount equal to the total is allowed and gives A = 0.
        if (f.discount > linesTotal)
            throw PostingRefused(IntakeTexts::DiscountTooLarge);
        const Money A = linesTotal - f.discount;

        SavedOrder s;
        s.amount = A;
        s.receiptNo = nextReceiptNo(db, settings);
        const OrderCustomer customer = customerStep(db, f, path, A);
        s.customerNo = customer.no;
        s.balanceAfter = customer.balanceAfter;
        const int n = s.receiptNo;

        // Card and split payments always count as paid. Nakit, Veresiye and TeslimAl count as paid
        // only when money was received.
        const bool paid = path == PaymentPath::Kart || path == PaymentPath::Coklu || f.moneyReceived;
        // The SMS flag is 1 for every path except TeslimAl, where it follows the SMS account's
        // sending switch.
        int sms = 1;
        if (path == PaymentPath::TeslimAl)
            sms = SmsAccount::read(db).sendingOn() ? 1 : 0;
        std::optional<Money> nakit, kart, borc;
        // Only the columns of the chosen path get a value. TeslimAl leaves all three null.
        switch (path) {
        case PaymentPath::Nakit: nakit = A; break;
        case PaymentPath::Kart: kart = A; break;
        case PaymentPath::Veresiye: borc = A; break;
        case PaymentPath::Coklu: nakit = f.split.nakit; kart = f.split.kart; borc = f.split.borc; break;
        case PaymentPath::TeslimAl: break;
        }
        // TamamlamaTarihi is set to a year after today, and Hazir and Teslimat start at 0.
        Row order{{QStringLiteral("SiparisNotu"), f.note},
                   {QStringLiteral("HizmetNo"), n},
                   {QStringLiteral("MusteriNo"), s.customerNo},
                   {QStringLiteral("MusteriAdi"), f.name},
                   {QStringLiteral("MusteriTelefon"), f.phone},
                   {QStringLiteral("FindikMiktari"), f.hazelnut.toDb()},
                   {TableNames::WeighedColumn, f.weighed ? 1 : 0},
                   {QStringLiteral("Tutar"), A.toDb()},
                   {QStringLiteral("nakit"), opt(nakit)},
                   {QStringLiteral("kart"), opt(kart)},
                   {QStringLiteral("borc"), opt(borc)},
                   {QStringLiteral("indirim"), f.discount.toDb()},
                   {QStringLiteral("ParaAlindi"), paid ? 1 : 0},
                   {QStringLiteral("islemTipi"), paymentKind(path)},
                   {QStringLiteral("Hazir"), 0},
                   {QStringLiteral("Teslimat"), 0},
                   {QStringLiteral("VerilisTarihi"), Database::toDb(now)},
                   {QStringLiteral("Tarih"), Database::toDb(now)},
                   {QStringLiteral("TeslimatTarihi"), Database::toDb(f.delivery)},
                   {QStringLiteral("TamamlamaTarihi"), Database::toDb(today.addDays(365))},
                   {QStringLiteral("KullaniciAdi"), OperatorSession::current(db).name},
                   {QStringLiteral("SMS"), sms}};
        // Money taken at intake goes through this counter's drawer now.
        if (paid)
            DrawerStamp::add(order, db, now);
        // The id returned by the insert becomes SavedOrder::orderId, which is used later to read
        // the order back for printing.
        s.orderId = db.insert(TableNames::Orders, order);

        // Each line is copied into OrderLines, keyed by the receipt number HizmetNo.
        for (const WorkingLine& l : lines)
            db.insert(TableNames::OrderLines, {{QStringLiteral("HizmetNo"), n},
                                               {QStringLiteral("IslemAdi"), l.name},
                                               {QStringLiteral("fiyat"), l.price.toDb()},
                                               {QStringLiteral("miktar"), l.amount.toDb()},
                                               {QStringLiteral("tutar"), l.total.toDb()},
                                               {QStringLiteral("tarih"), Database::toDb(now)}});
        // The lines now belong to the order.
        list.clear();

        // Business profile: the capacity taken grows by the lot, and the last
        // appointment moves on (the shown one stays for a favoured customer).
        QString sets = QStringLiteral("\"ToplamKapasite\"=COALESCE(\"ToplamKapasite\",0)+?, \"DetaliSonRandevuTarihi\"=?");
        // COALESCE makes a NULL ToplamKapasite count as 0 before the lot is added.
        QVariantList binds{f.hazelnut.toDb(), Database::toDb(f.delivery)};
        // For a torpilli order only DetaliSonRandevuTarihi moves; SonRandevuTarihi and
        // SonRandevuSaati keep their previous values.
        if (!f.torpilli) {
            sets += QStringLiteral(", \"SonRandevuTarihi\"=?, \"SonRandevuSaati\"=?");
            binds << Database::toDb(f.delivery.date()) << timeOfDay(f.delivery.time());
        }
        db.write(QStringLiteral("UPDATE %1 SET %2 WHERE \"UreticiNo\"=1").arg(Database::q(TableNames::BusinessProfile), sets),
                 binds);

        // The movement's Borc is A for Kart, Veresiye and Coklu. For Nakit it is A only when money
        // was received, otherwise 0. TeslimAl is the reverse: an unpaid lot with A = 40 records
        // 40.
        Money movementDebt = A;
        if (path == PaymentPath::Nakit)
            movementDebt = f.moneyReceived ? A : Money();
        else if (path == PaymentPath::TeslimAl)
            movementDebt = f.moneyReceived ? Money() : A;
        db.insert(TableNames::Movements,
                  {{QStringLiteral("Tarih"), Database::toDb(today)},
                   {QStringLiteral("DetayliTarih"), Database::toDb(now)},
                   {QStringLiteral("SatisNo"), QString::number(n)},
                   {QStringLiteral("Borc"), movementDebt.toDb()},
                   {QStringLiteral("Alacak"), Money().toDb()},
                   {QStringLiteral("HizmetTutar"), A.toDb()},
                   {QStringLiteral("islemTipi"), paymentKind(path)},
                   {QStringLiteral("HareketTipi"), AccountValues::KindService},
                   {QStringLiteral("Aciklama"), aciklama(n, path, f.split)},
                   {QStringLiteral("Bakiye"), s.balanceAfter.toDb()},
                   {QStringLiteral("MusteriAdi"), f.name},
                   {QStringLiteral("MusteriNo"), QString::number(s.customerNo)},
                   {QStringLiteral("KullaniciTuru"), OperatorSession::roleText(OperatorSession::current(db))},
                   {QStringLiteral("KullaniciAdi"), OperatorSession::current(db).name},
                   {QStringLiteral("FindikMiktari"), f.hazelnut.toDb()}});
        // The lambda's result becomes the transaction's result, so post returns only after the
        // whole transaction has run.
        return s;
    });
    return saved;
}

void IntakeSave::rememberReceiptNo(SettingsStore& settings, int receiptNo)
{
    // The number is written later on the settings' writer, not inside the posting's transaction.
    settings.writeLater(Setting::HizmetNo, QString::number(receiptNo));
}

QString IntakeSave::printModeSetting(PaymentPath path)
{
    switch (path) {
    case PaymentPath::Nakit: return Setting::NakitSatisFisi;
    case PaymentPath::Kart: return Setting::KrediKartSatisFisi;
    case PaymentPath::Veresiye: return Setting::VeresiyeSatisFisi;
    case PaymentPath::Coklu: return Setting::CokluOdemeSatisFisi;
    case PaymentPath::TeslimAl: return Setting::TamamlaSatisFisi;
    }
    return QString();
}

IntakeSave::PrintMode IntakeSave::printMode(const SettingsStore& settings, PaymentPath path)
{
    // The value is trimmed, so " 1 " still prints. An unknown or empty value previews.
    const QString v = settings.read(printModeSetting(path)).trimmed();
    if (v == QLatin1String("1"))
        return PrintMode::Print;
    if (v == QLatin1String("4"))
        return PrintMode::None;
    return PrintMode::Preview;
}
