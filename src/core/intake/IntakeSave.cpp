#include "IntakeSave.h"

#include "WorkingList.h"
#include "orders/OrderReceipt.h"
#include "orders/ServiceOrder.h"
#include "common/Clock.h"
#include "common/Messages.h"
#include "common/Phone.h"
#include "data/Database.h"
#include "report/PrintSink.h"
#include "report/ServiceReceipt.h"
#include "settings/SettingsStore.h"
#include "sms/SmsAccount.h"

#include <QSqlQuery>

namespace {

// The copy count the receipt was last printed with (a reprint uses it).
int g_lastCopies = 1;

Money number(const QString& text, const QString& what)
{
    const auto m = Money::parse(QString(text).remove(QLatin1Char('.')));
    if (!m)
        throw PostingRefused(QStringLiteral("%1 geçerli bir sayı değil: \"%2\"").arg(what, text));
    return *m;
}

std::optional<Money> part(const QString& text, const QString& what)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return number(text, what);
}

QVariant opt(const std::optional<Money>& m)
{
    return m ? m->toDb() : QVariant(QMetaType::fromType<qlonglong>());
}

struct Values {
    Money A, hazelnut, discount;
    std::optional<Money> cash, card, credit;
};

Values readValues(const IntakeForm& f, PaymentPath path)
{
    Values v;
    if (f.hazelnut.trimmed().isEmpty())
        throw PostingRefused(QStringLiteral("Lütfen Önce Fındık Miktarı Giriniz."));
    v.hazelnut = number(f.hazelnut, QStringLiteral("Fındık miktarı"));
    v.A = number(f.totalLabel, QStringLiteral("Toplam tutar"));
    v.discount = f.discount.trimmed().isEmpty() ? Money() : number(f.discount, QStringLiteral("İndirim"));
    if (path == PaymentPath::Coklu) {
        v.cash = part(f.cashPart, QStringLiteral("Nakit tutarı"));
        v.card = part(f.cardPart, QStringLiteral("Kart tutarı"));
        v.credit = part(f.creditPart, QStringLiteral("Borç tutarı"));
    }
    return v;
}

const QString Musteriler = QStringLiteral("Musteriler");

struct OrderCustomer {
    qint64 no = 0;
    Money balanceAfter; // ToplamBorc after the customer step
};

void setBalance(Database& db, qint64 no, Money balance)
{
    db.update(Musteriler, {{QStringLiteral("ToplamBorc"), balance.toDb()}}, QStringLiteral("\"MusteriNo\"=?"), {no});
}

OrderCustomer newCustomer(Database& db, const IntakeForm& f, Money balance)
{
    return {db.insert(Musteriler, {{QStringLiteral("AdiSoyadi"), f.name},
                                   {QStringLiteral("TelefonNumarasi"), f.phone},
                                   {QStringLiteral("ToplamBorc"), balance.toDb()}}),
            balance};
}

// The customer step: finds or creates the order's customer and books its debt.
OrderCustomer customerStep(Database& db, const IntakeForm& f, PaymentPath path, const Values& v)
{
    if (path == PaymentPath::TeslimAl) {
        // Taking a lot in finds the customer by name and phone together.
        QSqlQuery q = db.exec(QStringLiteral("SELECT \"MusteriNo\", \"ToplamBorc\" FROM \"Musteriler\" "
                                             "WHERE \"AdiSoyadi\"=? AND \"TelefonNumarasi\"=? ORDER BY \"MusteriNo\" LIMIT 1"),
                              {f.name, f.phone});
        if (q.next()) {
            const OrderCustomer c{q.value(0).toLongLong(), Money::fromDb(q.value(1)) + v.A};
            setBalance(db, c.no, c.balanceAfter);
            return c;
        }
        return newCustomer(db, f, f.moneyReceived ? Money() : v.A);
    }

    Money debt;
    if (path == PaymentPath::Veresiye)
        debt = v.A;
    else if (path == PaymentPath::Coklu)
        debt = v.credit.value_or(Money());
    bool ok = false;
    const qint64 chosen = f.customerNo.trimmed().toLongLong(&ok);
    if (ok) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT \"ToplamBorc\" FROM \"Musteriler\" WHERE \"MusteriNo\"=?"), {chosen});
        if (q.next()) {
            const OrderCustomer c{chosen, Money::fromDb(q.value(0)) + debt};
            if (!debt.isZero())
                setBalance(db, c.no, c.balanceAfter);
            return c;
        }
    }
    return newCustomer(db, f, debt);
}

bool receiptNoInUse(Database& db, int n)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM \"uretim_hizmet\" WHERE \"HizmetNo\"=?"), {n}).toInt() > 0;
}

QString aciklama(int n, PaymentPath path, const Values& v)
{
    if (path != PaymentPath::Coklu)
        return QStringLiteral("%1 nolu Hizmet.").arg(n);
    QString s = QStringLiteral("%1 nolu Hizmet, Bölünmüş Ödeme").arg(n);
    if (v.cash)
        s += QStringLiteral(", NAKİT:") + v.cash->toText();
    if (v.card)
        s += QStringLiteral(", KART:") + v.card->toText();
    if (v.credit)
        s += QStringLiteral(", BORÇ:") + v.credit->toText();
    return s;
}

QVariant timeOfDay(const QTime& t)
{
    return Database::toDb(QDateTime(QDate(1899, 12, 30), t));
}

void fillHeader(Database& db, const QStringList& alan)
{
    db.remove(QStringLiteral("Tablo3"));
    Row row;
    for (int i = 0; i < alan.size(); ++i)
        row.append({QStringLiteral("Alan%1").arg(i + 1), alan[i]});
    db.insert(QStringLiteral("Tablo3"), row);
}

} // namespace

QString IntakeSave::paymentKind(PaymentPath path)
{
    switch (path) {
    case PaymentPath::Nakit: return QStringLiteral("Nakit");
    case PaymentPath::Kart: return QStringLiteral("Kart");
    case PaymentPath::Veresiye: return QStringLiteral("Veresiye");
    case PaymentPath::Coklu: return QStringLiteral("Çoklu Ödeme");
    case PaymentPath::TeslimAl: return QStringLiteral("Teslim Al");
    }
    return QString();
}

std::optional<Refusal> IntakeSave::check(const IntakeForm& f)
{
    using F = Refusal::Focus;
    if (f.workingTotal.isZero())
        return Refusal{EmptyListMessage, F::None};
    if (f.name.isEmpty())
        return Refusal{QStringLiteral("Müşteri Adı Boş Olamaz."), F::Name};
    if (Phone::isEmpty(f.phone))
        return Refusal{QStringLiteral("Müşteri Telefon Boş Olamaz."), F::Phone};
    if (f.phone.size() != 11)
        return Refusal{QStringLiteral("Müşteri Telefon Numarası 11 haneli olmalı."), F::Phone};
    if (!f.phone.startsWith(Phone::EmptyField))
        return Refusal{QStringLiteral("Müşteri Telefon Numarası 05 ile başlamalı."), F::Phone};
    if (f.moneyReceived) {
        const auto received = Money::parse(QString(f.received).remove(QLatin1Char('.')));
        if (!received || *received <= Money())
            return Refusal{QStringLiteral("Para Alındı olarak işaretlemişsiniz ama Tutar Yazmamışsınız. "
                                          "Tutar Sıfırdan büyük olmalıdır."),
                           F::Received};
    }
    return std::nullopt;
}

int IntakeSave::nextReceiptNo(Database& db, const SettingsStore& settings, PaymentPath path)
{
    bool ok = false;
    const int stored = settings.read(Setting::HizmetNo).trimmed().toInt(&ok);
    // Whether any order exists, and whether the number the setting proposes is taken.
    QSqlQuery q = db.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM \"uretim_hizmet\"), "
                                         "EXISTS (SELECT 1 FROM \"uretim_hizmet\" WHERE \"HizmetNo\"=?)"),
                          {ok ? stored + 1 : FirstReceiptNo});
    q.next();
    const bool anyOrder = q.value(0).toBool();
    if (!anyOrder)
        return FirstReceiptNo;
    int n = FirstReceiptNo;
    {
        if (ok)
            n = stored + 1;
        else if (path == PaymentPath::TeslimAl)
            n = 1 + std::max(db.scalar(QStringLiteral("SELECT max(\"HizmetNo\") FROM \"uretim_hizmet\"")).toInt(),
                             db.scalar(QStringLiteral("SELECT max(\"HizmetNo\") FROM \"uretim_hizmette_islemler\"")).toInt());
    }
    // A number already on an order is never issued again (the settings may
    // have been reset, or another counter issued it).
    if (n == (ok ? stored + 1 : FirstReceiptNo) && !q.value(1).toBool())
        return n;
    while (receiptNoInUse(db, n))
        ++n;
    return n;
}

SavedOrder IntakeSave::post(Database& db, SettingsStore& settings, const IntakeForm& f, PaymentPath path)
{
    const Values v = readValues(f, path);
    const QDateTime now = Clock::now();
    const QDate today = now.date();

    SavedOrder saved = db.transaction([&] {
        db.lockForPosting();
        SavedOrder s;
        s.amount = v.A;
        s.receiptNo = nextReceiptNo(db, settings, path);
        const OrderCustomer customer = customerStep(db, f, path, v);
        s.customerNo = customer.no;
        s.balanceAfter = customer.balanceAfter;
        const int n = s.receiptNo;

        const bool paid = path == PaymentPath::Kart || path == PaymentPath::Coklu || f.moneyReceived;
        int sms = 1;
        if (path == PaymentPath::TeslimAl)
            sms = SmsAccount::read(db).sendingOn() ? 1 : 0;
        std::optional<Money> nakit, kart, borc;
        switch (path) {
        case PaymentPath::Nakit: nakit = v.A; break;
        case PaymentPath::Kart: kart = v.A; break;
        case PaymentPath::Veresiye: borc = v.A; break;
        case PaymentPath::Coklu: nakit = v.cash; kart = v.card; borc = v.credit; break;
        case PaymentPath::TeslimAl: break;
        }
        db.insert(QStringLiteral("uretim_hizmet"),
                  {{QStringLiteral("SiparisNotu"), f.note},
                   {QStringLiteral("HizmetNo"), n},
                   {QStringLiteral("MusteriNo"), s.customerNo},
                   {QStringLiteral("MusteriAdi"), f.name},
                   {QStringLiteral("MusteriTelefon"), f.phone},
                   {QStringLiteral("FindikMiktari"), v.hazelnut.toDb()},
                   {QStringLiteral("Tutar"), v.A.toDb()},
                   {QStringLiteral("nakit"), opt(nakit)},
                   {QStringLiteral("kart"), opt(kart)},
                   {QStringLiteral("borc"), opt(borc)},
                   {QStringLiteral("indirim"), v.discount.toDb()},
                   {QStringLiteral("ParaAlindi"), paid ? 1 : 0},
                   {QStringLiteral("islemTipi"), paymentKind(path)},
                   {QStringLiteral("Hazir"), 0},
                   {QStringLiteral("Teslimat"), 0},
                   {QStringLiteral("VerilisTarihi"), Database::toDb(now)},
                   {QStringLiteral("Tarih"), Database::toDb(now)},
                   {QStringLiteral("TeslimatTarihi"), Database::toDb(f.delivery)},
                   {QStringLiteral("TamamlamaTarihi"), Database::toDb(today.addDays(365))},
                   {QStringLiteral("KullaniciAdi"), QString()},
                   {QStringLiteral("SMS"), sms}});

        for (const WorkingLine& l : WorkingList(db).lines())
            db.insert(QStringLiteral("uretim_hizmette_islemler"),
                      {{QStringLiteral("HizmetNo"), n},
                       {QStringLiteral("IslemAdi"), l.name},
                       {QStringLiteral("fiyat"), l.price.toDb()},
                       {QStringLiteral("miktar"), l.amount.toDb()},
                       {QStringLiteral("tutar"), l.total.toDb()},
                       {QStringLiteral("tarih"), Database::toDb(now)}});

        // Business profile: the capacity taken grows by the lot, and the last
        // appointment moves on (the shown one stays for a favoured customer).
        QString sets = QStringLiteral("\"ToplamKapasite\"=COALESCE(\"ToplamKapasite\",0)+?, \"DetaliSonRandevuTarihi\"=?");
        QVariantList binds{v.hazelnut.toDb(), Database::toDb(f.delivery)};
        if (!f.torpilli) {
            sets += QStringLiteral(", \"SonRandevuTarihi\"=?, \"SonRandevuSaati\"=?");
            binds << Database::toDb(f.delivery.date()) << timeOfDay(f.delivery.time());
        }
        db.exec(QStringLiteral("UPDATE \"Ureticiler\" SET %1 WHERE \"UreticiNo\"=1").arg(sets), binds);

        Money movementDebt = v.A;
        if (path == PaymentPath::Nakit)
            movementDebt = f.moneyReceived ? v.A : Money();
        else if (path == PaymentPath::TeslimAl)
            movementDebt = f.moneyReceived ? Money() : v.A;
        db.insert(QStringLiteral("cariHareketleri"),
                  {{QStringLiteral("Tarih"), Database::toDb(today)},
                   {QStringLiteral("DetayliTarih"), Database::toDb(now)},
                   {QStringLiteral("SatisNo"), QString::number(n)},
                   {QStringLiteral("Borc"), movementDebt.toDb()},
                   {QStringLiteral("Alacak"), Money().toDb()},
                   {QStringLiteral("HizmetTutar"), v.A.toDb()},
                   {QStringLiteral("islemTipi"), paymentKind(path)},
                   {QStringLiteral("HareketTipi"), QStringLiteral("Üretim Hizmet")},
                   {QStringLiteral("Aciklama"), aciklama(n, path, v)},
                   {QStringLiteral("Bakiye"), s.balanceAfter.toDb()},
                   {QStringLiteral("MusteriAdi"), f.name},
                   {QStringLiteral("MusteriNo"), QString::number(s.customerNo)},
                   {QStringLiteral("KullaniciTuru"), QString()},
                   {QStringLiteral("KullaniciAdi"), QString()},
                   {QStringLiteral("FindikMiktari"), v.hazelnut.toDb()}});
        return s;
    });
    settings.write(Setting::HizmetNo, QString::number(saved.receiptNo));
    return saved;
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
    const QString v = settings.read(printModeSetting(path)).trimmed();
    if (v == QLatin1String("1"))
        return PrintMode::Print;
    if (v == QLatin1String("4"))
        return PrintMode::None;
    return PrintMode::Preview;
}

void IntakeSave::printReceipt(Database& db, const SettingsStore& settings, PrintSink& sink,
                              const IntakeForm& f, int n, PaymentPath path)
{
    const PrintMode mode = printMode(settings, path);
    if (mode == PrintMode::None)
        return;
    const QDateTime now = Clock::now();
    fillHeader(db, {f.name, f.phone, f.hazelnut,
                    f.delivery.date().toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ')
                        + f.delivery.time().toString(QStringLiteral("HH:mm")),
                    QString::number(n), f.moneyReceived ? QStringLiteral("ALINDI") : QStringLiteral("YOK"),
                    f.note, f.discount.trimmed().isEmpty() ? QStringLiteral("0") : f.discount, f.totalLabel,
                    now.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))});
    if (mode == PrintMode::Print) {
        bool ok = false;
        int copies = settings.read(Setting::YazdirmaAdedi).trimmed().toInt(&ok);
        if (!ok || copies < 1)
            copies = 1;
        g_lastCopies = copies;
    }
    try {
        ServiceReceipt::run(db, settings, sink,
                            mode == PrintMode::Print ? ServiceReceipt::Mode::Print : ServiceReceipt::Mode::Preview,
                            mode == PrintMode::Print ? g_lastCopies : 1);
    } catch (...) {
        db.remove(QStringLiteral("Tablo3"));
        throw;
    }
    db.remove(QStringLiteral("Tablo3"));
}

void IntakeSave::reprintLast(Database& db, const SettingsStore& settings, PrintSink& sink, Messages& messages)
{
    WorkingList list(db);
    if (!list.isEmpty()) {
        messages.info(ReprintBusyMessage);
        return;
    }
    // The most recently saved order.
    const QVariant last = db.scalar(QStringLiteral("SELECT \"HizmetNo\" FROM \"uretim_hizmet\" ORDER BY \"islemID\" DESC LIMIT 1"));
    if (!last.isValid())
        return;
    const auto order = ServiceOrder::byNo(db, last.toInt());
    if (!order)
        return;
    const QList<qint64> lines = db.transaction([&] { return OrderReceipt::fill(db, *order); });
    try {
        ServiceReceipt::run(db, settings, sink, ServiceReceipt::Mode::Print, g_lastCopies);
    } catch (...) {
        OrderReceipt::clear(db, lines);
        throw;
    }
    OrderReceipt::clear(db, lines);
}
