/*
 * Composes the shop's SMS texts from an SmsAccount's message texts and on/off flags, each function
 * returning one finished string. The A and B variants differ in their blanks and in how the amount
 * is written, so each caller uses its own.
 */
#include "SmsTemplates.h"

#include "SmsAccount.h"

namespace SmsTemplates {

namespace {
const QString Dear = QStringLiteral("Sayın ");
const QString Blank = QStringLiteral(" ");
const QString DateFormat = QStringLiteral("dd.MM.yyyy");
const QString TimeFormat = QStringLiteral("HH:mm");
} // namespace

QString receivedA(const SmsAccount& a, const QString& name, const QString& amountText, const QDate& date,
                  const QTime& time)
{
    QString s;
    if (a.kabulIsim)
        s += Dear + name + Blank;
    if (a.kabulKg && !amountText.isEmpty())
        s += amountText + QStringLiteral(" Kg ");
    s += a.mesajKabul;
    if (a.kabulTarih)
        s += Blank + date.toString(DateFormat) + Blank + time.toString(TimeFormat);
    return s;
}

QString receivedB(const SmsAccount& a, const QString& name, Money hazelnutKg, const QDateTime& delivery)
{
    QString s;
    if (a.kabulIsim)
        s += Dear + name + Blank;
    // Every '.' is stripped from Money's text before " Kg ". Unlike receivedA, this piece is
    // written whenever the flag is set, whatever the amount.
    if (a.kabulKg)
        s += hazelnutKg.toText().remove(QLatin1Char('.')) + QStringLiteral(" Kg ");
    // The blank is added even after the name piece, so with kabulIsim set there are two spaces
    // between the name and the message.
    s += Blank + a.mesajKabul;
    if (a.kabulTarih)
        s += Blank + delivery.toString(DateFormat + Blank + TimeFormat);
    return s;
}

QString readyA(const SmsAccount& a, const QString& name, const QString& receiptNo)
{
    const QString body = a.mesajBitti + QStringLiteral(" Fiş No :") + receiptNo;
    return a.bittIsim ? Dear + name + Blank + body : body;
}

QString readyB(const SmsAccount& a, const QString& name, const QString& receiptNo, ReadyFrom from)
{
    QString s;
    if (a.bittIsim)
        s += Dear + name + (from == ReadyFrom::Search ? Blank : QString());
    return s + Blank + a.mesajBitti + QStringLiteral("  Fiş No :") + receiptNo;
}

QString intakeMessage(const QString& memo, qint64 receiptNo)
{
    return memo + QStringLiteral(" Fiş No: ") + QString::number(receiptNo);
}

} // namespace SmsTemplates
