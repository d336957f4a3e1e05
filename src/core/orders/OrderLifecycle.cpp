#include "OrderLifecycle.h"
#include "accounts/AccountValues.h"
#include "admin/IslemGunlugu.h"
#include "admin/Rights.h"

#include "OrderReceipt.h"
#include "OrderSmsSender.h"
#include "OrderTexts.h"
#include "common/AmountText.h"
#include "common/Clock.h"
#include "common/Messages.h"
#include "data/Database.h"
#include "data/DrawerStamp.h"
#include "data/TableNames.h"
#include "intake/WorkingList.h"
#include "report/PrintSink.h"
#include "report/ServiceReceipt.h"

#include <QSqlQuery>

namespace {

const QString Orders = QStringLiteral("uretim_hizmet");
const QString Lines = QStringLiteral("uretim_hizmette_islemler");
const QString OrdersCancelled = QStringLiteral("uretim_hizmet_iptal");
const QString LinesCancelled = QStringLiteral("uretim_hizmette_islemler_iptal");
const QString Movements = QStringLiteral("cariHareketleri");

QString f(const QString& field) { return Database::q(field); }
QString f(const char* field) { return Database::q(QString::fromUtf8(field)); }

// The fields a cancelled order keeps (the order note stays behind).
const QStringList CancelledOrderFields{
    QStringLiteral("MusteriAdi"),    QStringLiteral("MusteriTelefon"), QStringLiteral("FindikMiktari"),
    QStringLiteral("TeslimatTarihi"), QStringLiteral("HizmetNo"),      QStringLiteral("ParaAlindi"),
    QStringLiteral("Tutar"),          QStringLiteral("indirim"),       QStringLiteral("Hazir"),
    QStringLiteral("Teslimat"),       QStringLiteral("VerilisTarihi"), QStringLiteral("TamamlamaTarihi"),
    QStringLiteral("KullaniciAdi"),   QStringLiteral("SMS"),           QStringLiteral("MusteriNo"),
    QStringLiteral("islemTipi"),      QStringLiteral("Tarih"),         QStringLiteral("nakit"),
    QStringLiteral("kart"),           QStringLiteral("borc"),          TableNames::WeighedColumn};
const QStringList CancelledLineFields{QStringLiteral("HizmetNo"), QStringLiteral("IslemAdi"),
                                      QStringLiteral("miktar"),   QStringLiteral("fiyat"),
                                      QStringLiteral("tutar"),    QStringLiteral("tarih")};

QString fieldList(const QStringList& fields)
{
    QStringList out;
    for (const QString& n : fields)
        out << f(n);
    return out.join(QLatin1Char(','));
}

// The conditional change of one order: it must still be in the state the
// action saw, or nothing is written.
void updateOrder(Database& db, const ServiceOrder& o, const Row& values, const QString& stateCondition)
{
    const int n = db.update(Orders, values, QStringLiteral("%1=? AND ").arg(f("islemID")) + stateCondition,
                            {o.islemID});
    if (n != 1)
        throw PostingRefused(OrderTexts::OrderGone);
}

const QString UnpaidUndelivered = QStringLiteral("COALESCE(\"ParaAlindi\",0)<>1 AND \"Teslimat\"=0");

} // namespace

OrderLifecycle::OrderLifecycle(Database& db, Messages& messages, OrderSmsSender* sms)
    : m_db(db), m_messages(messages), m_sms(sms)
{
}

std::optional<Money> OrderLifecycle::amountAfterDiscount(Money tutar, std::optional<Money> discount)
{
    if (!discount || *discount < Money())
        return std::nullopt;
    return tutar - *discount;
}

bool OrderLifecycle::smsActive() const
{
    return m_sms && m_sms->active();
}

OrderSmsFacts OrderLifecycle::smsFacts(const ServiceOrder& o)
{
    return {o.hizmetNo, o.musteriAdi, o.musteriTelefon, o.findikMiktari, o.teslimatTarihi};
}

bool OrderLifecycle::confirm(const ServiceOrder& o)
{
    return m_messages.ask(OrderTexts::confirmFor(o.hizmetNo, o.musteriAdi), OrderTexts::ConfirmTitle);
}

bool OrderLifecycle::confirmPayment(const ServiceOrder& o, const QString& payment, OrderStage stage)
{
    return m_messages.ask(OrderTexts::paymentQuestion(o.hizmetNo, o.musteriAdi, payment, stage == OrderStage::Ready),
                          OrderTexts::ConfirmTitle);
}

template <class F>
bool OrderLifecycle::post(F&& fn)
{
    try {
        m_db.transaction([&] {
            m_db.lockForPosting();
            fn();
        });
        return true;
    } catch (const PostingRefused& e) {
        m_messages.info(e.text());
    }
    // A database failure rolled the posting back and goes on to the
    // window's action guard, which tells the operator.
    return false;
}

std::optional<ServiceOrder> OrderLifecycle::waitingOrGone(int hizmetNo, OrderStage stage)
{
    auto o = ServiceOrder::byNo(m_db, hizmetNo);
    const int hazir = stage == OrderStage::Ready ? 1 : 0;
    if (!o || o->teslimat != 0 || o->hazir != hazir) {
        m_messages.info(OrderTexts::OrderGone);
        return std::nullopt;
    }
    return o;
}

void OrderLifecycle::lowerBalance(int musteriNo, Money amount)
{
    if (amount.isZero())
        return;
    m_db.exec(QStringLiteral("UPDATE %1 SET %2=COALESCE(%2,0)-? WHERE %3=?")
                  .arg(Database::q(QStringLiteral("Musteriler")), f("ToplamBorc"), f("MusteriNo")),
              {amount.toDb(), musteriNo});
}

Money OrderLifecycle::discountOrRefuse(Money tutar, std::optional<Money> d)
{
    if (!d || *d < Money())
        throw PostingRefused(AmountText::NotANumber);
    if (*d > tutar)
        throw PostingRefused(OrderTexts::DiscountTooLarge);
    return *d;
}

bool OrderLifecycle::markReady(int hizmetNo, bool withSms, const QString& smsText)
{
    const auto o = waitingOrGone(hizmetNo, OrderStage::Waiting);
    if (!o || !confirm(*o))
        return false;
    if (withSms && smsActive() && !m_sms->sendReady(o->musteriTelefon, smsText))
        return false;
    return post([&] {
        updateOrder(m_db, *o, {{QStringLiteral("Hazir"), 1}, {QStringLiteral("Tarih"), Database::toDb(Clock::now())}},
                    QStringLiteral("\"Hazir\"=0 AND \"Teslimat\"=0"));
    });
}

std::optional<int> OrderLifecycle::autoReady(const QString& scanned, AutoReadySms sms)
{
    const QString text = scanned.trimmed();
    if (text.isEmpty() || sms == AutoReadySms::NotChosen)
        return std::nullopt;
    const QList<ServiceOrder> found = OrderSelection::byReceiptNo(OrderStage::Waiting, text).orders(m_db, 1);
    if (found.isEmpty())
        return std::nullopt;
    const ServiceOrder& o = found.first();
    if (sms == AutoReadySms::Send && smsActive()
        && !m_sms->sendReady(o.musteriTelefon, m_sms->readyMemoText(smsFacts(o))))
        return std::nullopt;
    const bool done = post([&] {
        updateOrder(m_db, o, {{QStringLiteral("Hazir"), 1}, {QStringLiteral("Tarih"), Database::toDb(Clock::now())}},
                    QStringLiteral("\"Hazir\"=0 AND \"Teslimat\"=0"));
    });
    return done ? std::optional<int>(o.hizmetNo) : std::nullopt;
}

std::optional<ServiceOrder> OrderLifecycle::payableOrder(int hizmetNo, OrderStage stage, std::optional<Money> discount)
{
    auto o = waitingOrGone(hizmetNo, stage);
    if (!o)
        return std::nullopt;
    if (o->paid()) {
        m_messages.info(OrderTexts::AlreadyPaid);
        return std::nullopt;
    }
    try {
        discountOrRefuse(o->tutar, discount);
    } catch (const PostingRefused& e) {
        m_messages.info(e.text());
        return std::nullopt;
    }
    return o;
}

template <class Book>
bool OrderLifecycle::postPayment(const ServiceOrder& seen, std::optional<Money> discount, OrderStage stage,
                                 const QString& payment, Book book)
{
    if (!confirmPayment(seen, payment, stage))
        return false;
    return post([&] {
        const auto cur = ServiceOrder::byNo(m_db, seen.hizmetNo);
        if (!cur || cur->islemID != seen.islemID)
            throw PostingRefused(OrderTexts::OrderGone);
        const Money d = discountOrRefuse(cur->tutar, discount);
        const Money a = cur->tutar - d;
        Row values;
        // book: the payment's own fields; returns what comes off the debt.
        const Money lower = book(a, d, values);
        if (!d.isZero())
            values << qMakePair(QStringLiteral("Tutar"), a.toDb())
                   << qMakePair(QStringLiteral("indirim"), (cur->indirim + d).toDb());
        const QDateTime now = Clock::now();
        values << qMakePair(QStringLiteral("Tarih"), Database::toDb(now));
        DrawerStamp::add(values, m_db, now);
        if (stage == OrderStage::Ready)
            values << qMakePair(QStringLiteral("Teslimat"), QVariant(1));
        updateOrder(m_db, *cur, values, UnpaidUndelivered);
        lowerBalance(cur->musteriNo, lower);
    });
}

bool OrderLifecycle::takePayment(int hizmetNo, Payment kind, std::optional<Money> discount, OrderStage stage)
{
    const auto o = payableOrder(hizmetNo, stage, discount);
    if (!o)
        return false;
    const QString amount = amountAfterDiscount(o->tutar, discount).value_or(o->tutar).toText();
    const QString payment = kind == Payment::Veresiye ? OrderTexts::paymentOnAccount(amount)
                            : kind == Payment::Nakit  ? OrderTexts::paymentTaken(amount, QStringLiteral("NAKİT"))
                                                      : OrderTexts::paymentTaken(amount, QStringLiteral("KART"));
    return postPayment(*o, discount, stage, payment, [&](Money a, Money d, Row& values) {
        if (kind == Payment::Veresiye) {
            values << qMakePair(QStringLiteral("islemTipi"), QVariant(OrderTexts::TipVeresiye));
            // Left on the account: the debt stands, less the discount.
            return d;
        }
        const bool cash = kind == Payment::Nakit;
        values << qMakePair(QStringLiteral("ParaAlindi"), QVariant(1))
               << qMakePair(QStringLiteral("islemTipi"), QVariant(cash ? OrderTexts::TipNakit : OrderTexts::TipKart))
               // The payment replaces the breakdown: one kind, the others 0.
               << qMakePair(QStringLiteral("nakit"), (cash ? a : Money()).toDb())
               << qMakePair(QStringLiteral("kart"), (cash ? Money() : a).toDb())
               << qMakePair(QStringLiteral("borc"), Money().toDb());
        // The debt raised at intake was the undiscounted amount.
        return a + d;
    });
}

bool OrderLifecycle::takeSplitPayment(int hizmetNo, const SplitResult& parts, std::optional<Money> discount,
                                      OrderStage stage)
{
    const auto amounts = SplitPayment::amounts(parts);
    if (!amounts) {
        m_messages.info(AmountText::NotANumber);
        return false;
    }
    if (!parts.nakit && !parts.kart && !parts.borc) {
        m_messages.info(OrderTexts::SplitEmpty);
        return false;
    }
    const auto o = payableOrder(hizmetNo, stage, discount);
    if (!o)
        return false;
    const QString payment = OrderTexts::paymentTaken(
        amountAfterDiscount(o->tutar, discount).value_or(o->tutar).toText(),
        OrderTexts::splitParts(amounts->nakit.toText(), amounts->kart.toText(), amounts->borc.toText()));
    return postPayment(*o, discount, stage, payment, [&](Money a, Money d, Row& values) {
        if (!SplitPayment::zeroToTheCent(a - (amounts->nakit + amounts->kart + amounts->borc)))
            throw PostingRefused(OrderTexts::SplitRemaining);
        QString tip;
        if (parts.nakit)
            tip += OrderTexts::SplitNakit;
        if (parts.kart)
            tip += OrderTexts::SplitKart;
        if (parts.borc)
            tip += OrderTexts::SplitBorc;
        values << qMakePair(QStringLiteral("islemTipi"), QVariant(tip))
               << qMakePair(QStringLiteral("ParaAlindi"), QVariant(1))
               << qMakePair(QStringLiteral("nakit"), amounts->nakit.toDb())
               << qMakePair(QStringLiteral("kart"), amounts->kart.toDb())
               << qMakePair(QStringLiteral("borc"), amounts->borc.toDb());
        // The credit part stays owed.
        return amounts->nakit + amounts->kart + d;
    });
}

bool OrderLifecycle::deliverPaid(const QString& receiptNoText)
{
    bool ok = false;
    const int n = receiptNoText.trimmed().toInt(&ok);
    const auto o = ok ? ServiceOrder::byNo(m_db, n) : std::nullopt;
    if (!o || o->hazir != 1 || o->teslimat != 0) {
        m_messages.info(OrderTexts::SelectReceipt);
        return false;
    }
    if (!o->paid()) {
        m_messages.info(OrderTexts::DeliverUnpaid);
        return false;
    }
    if (!confirm(*o))
        return false;
    return post([&] {
        updateOrder(m_db, *o, {{QStringLiteral("Teslimat"), 1}, {QStringLiteral("Tarih"), Database::toDb(Clock::now())}},
                    QStringLiteral("\"Hazir\"=1 AND \"Teslimat\"=0"));
    });
}

bool OrderLifecycle::cancel(int hizmetNo)
{
    const auto o = waitingOrGone(hizmetNo, OrderStage::Waiting);
    if (!o || !confirm(*o))
        return false;
    return post([&] {
        const auto cur = ServiceOrder::byNo(m_db, hizmetNo);
        if (!cur || cur->islemID != o->islemID || cur->hazir != 0 || cur->teslimat != 0)
            throw PostingRefused(OrderTexts::OrderGone);
        m_db.exec(QStringLiteral("INSERT INTO %1 (%2,%3) SELECT %2,? FROM %4 WHERE %5=?")
                      .arg(Database::q(OrdersCancelled), fieldList(CancelledOrderFields),
                           f(QStringLiteral("İptal_Tarihi")), Database::q(Orders), f("islemID")),
                  {Database::toDb(Clock::today()), cur->islemID});
        m_db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE %4=? ORDER BY %5")
                      .arg(Database::q(LinesCancelled), fieldList(CancelledLineFields), Database::q(Lines),
                           f("HizmetNo"), f("ID")),
                  {cur->hizmetNo});
        lowerBalance(cur->musteriNo, cur->tutar);
        // Only this order's own movement: sale and collection movements may
        // carry the same number.
        const QVariant movement =
            m_db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3=? AND %4=? ORDER BY %1 LIMIT 1")
                            .arg(f("no"), Database::q(Movements), f("SatisNo"), f("HareketTipi")),
                        {QString::number(cur->hizmetNo), AccountValues::KindService});
        if (movement.isValid())
            m_db.remove(Movements, QStringLiteral("%1=?").arg(f("no")), {movement});
        m_db.remove(Lines, QStringLiteral("%1=?").arg(f("HizmetNo")), {cur->hizmetNo});
        m_db.remove(Orders, QStringLiteral("%1=?").arg(f("islemID")), {cur->islemID});
        IslemGunlugu::write(m_db, {Rights::text(Rights::Action::CancelOrder),
                                   QStringLiteral("Fiş No: %1").arg(cur->hizmetNo), cur->tutar, Money(),
                                   cur->musteriAdi, {}});
    });
}

bool OrderLifecycle::resendReceived(int hizmetNo)
{
    const auto o = ServiceOrder::byNo(m_db, hizmetNo);
    if (!o || !confirm(*o))
        return false;
    return smsActive() && m_sms->sendReceivedAgain(smsFacts(*o));
}

bool OrderLifecycle::resendReady(int hizmetNo)
{
    const auto o = ServiceOrder::byNo(m_db, hizmetNo);
    if (!o || !confirm(*o))
        return false;
    return smsActive() && m_sms->sendReadyAgain(smsFacts(*o));
}

bool OrderLifecycle::sendReadyFromSearch(int hizmetNo)
{
    const auto o = ServiceOrder::byNo(m_db, hizmetNo);
    if (!o || !confirm(*o))
        return false;
    return smsActive() && m_sms->sendReadyFromSearch(smsFacts(*o));
}

bool OrderLifecycle::reprint(int hizmetNo, const SettingsStore& settings, PrintSink& sink)
{
    // The receipt's lines go through this counter's working list: not while
    // an intake is using it.
    if (!WorkingList(m_db).isEmpty()) {
        m_messages.info(OrderTexts::IntakeInProgress);
        return false;
    }
    const auto o = ServiceOrder::byNo(m_db, hizmetNo);
    if (!o) {
        m_messages.info(OrderTexts::OrderGone);
        return false;
    }
    try {
        OrderReceipt::print(m_db, settings, sink, *o, ServiceReceipt::Mode::Preview, 1);
    } catch (const ReportError& e) {
        m_messages.info(e.text(), QString(), Messages::Icon::Error);
        return false;
    }
    return true;
}
