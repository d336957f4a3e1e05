/*
 * Reads and saves the business profile and the general settings. Profile values live in the row of
 * the business profile table whose UreticiNo is 1. business() and capacity() read that row. Each
 * profile save runs in a transaction that reads the old values, then updates the row through
 * updateProfile(), which inserts the row when absent and writes a record-of-actions entry naming
 * what changed. Values kept in SettingsStore (printer, design, print mode, copies) go through
 * writeSettings(), which compares with the stored text before writing the file. PrintMode and
 * CapacityProfile convert stored codes and derive display text.
 */
#include "GeneralSettings.h"

#include "SettingsStore.h"
#include "admin/SettingsRecord.h"
#include "common/AmountText.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "data/TableNames.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace {

// A time of day alone, stored on the day the database counts from.
QVariant timeOfDay(const QTime& t)
{
    // Only hour, minute and second are kept; milliseconds are dropped.
    return Database::toDb(QDateTime(QDate(1899, 12, 30), QTime(t.hour(), t.minute(), t.second())));
}

// The order must match BusinessData's order as business() fills it and the values and captions
// lists in saveBusiness(), because all of them are matched by index.
const QStringList BusinessFields{QStringLiteral("UreticiAdi"),      QStringLiteral("KisiAdi"),
                                 QStringLiteral("TelefonNumarasi"), QStringLiteral("Adres"),
                                 QStringLiteral("EpostaAdresi"),    QStringLiteral("InternetAdresi")};

} // namespace

// A missing value gives Goster, and an unrecognised code gives None, which savePrintMode()
// refuses.
PrintMode::Option PrintMode::fromStored(const std::optional<QString>& stored)
{
    if (!stored)
        return Option::Goster;
    if (*stored == QLatin1String("1"))
        return Option::Otomatik;
    if (*stored == QLatin1String("2"))
        return Option::Goster;
    if (*stored == QLatin1String("4"))
        return Option::DevreDisi;
    return Option::None;
}

// None has no stored code and gives empty text.
QString PrintMode::stored(Option o)
{
    switch (o) {
    case Option::Otomatik: return QStringLiteral("1");
    case Option::Goster: return QStringLiteral("2");
    case Option::DevreDisi: return QStringLiteral("4");
    case Option::None: break;
    }
    return QString();
}

// With daily renewal (kapasiteYenile) the capacity is araKapasite. Otherwise it is what remains:
// sonucKapasite 50 minus toplamKapasite 20 gives 30.
Money CapacityProfile::currentCapacity() const
{
    return kapasiteYenile ? araKapasite : sonucKapasite - toplamKapasite;
}

// A missing date or time is left out, but the blank between them stays.
QString CapacityProfile::lastAppointmentText() const
{
    QString s = GeneralSettingsTexts::LastAppointment;
    if (sonRandevuTarihi.isValid())
        s += sonRandevuTarihi.date().toString(QStringLiteral("dd.MM.yyyy"));
    s += QLatin1Char(' ');
    if (sonRandevuSaati.isValid())
        s += sonRandevuSaati.time().toString(QStringLiteral("HH:mm"));
    return s;
}

// An invalid closing counts as midnight. Example: opening 09:00 and closing 17:30 give 510
// minutes, shown as "8 saat" because the division by 60 drops the remainder. With a capacity of
// 30, the next sentence shows 17.
QString CapacityProfile::rangeText() const
{
    if (!opening.isValid())
        return QString();
    const QTime close = closing.isValid() ? closing : QTime(0, 0);
    // Whole minutes from opening to closing (negative when closing comes first).
    const qint64 minutes = opening.secsTo(close) / 60;
    QString s = QStringLiteral("Randevu aralığı %1 saat;").arg(minutes / 60);
    const Money c = currentCapacity();
    if (c <= Money())
        return s;
    // M / C to four decimals, rounded half away from zero.
    const std::optional<Money> perUnit = Money::fromInt(minutes).dividedBy(c);
    s += QStringLiteral(" Kapasite adedince ") + perUnit.value_or(Money()).toPlainText() + QStringLiteral(" dk oluyor.");
    return s;
}

GeneralSettings::GeneralSettings(Database& db, SettingsStore& settings) : m_db(db), m_settings(settings) {}

// The length comes from the schema. An unknown table or field, or a length of 0, gives 255.
int GeneralSettings::maxLength(const QString& field)
{
    const Schema::Table* t = Schema::table(TableNames::BusinessProfile);
    const Schema::Field* f = t ? t->field(field) : nullptr;
    return f && f->length > 0 ? f->length : 255;
}

// With no profile row, empty data is returned.
BusinessData GeneralSettings::business() const
{
    BusinessData b;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT \"UreticiAdi\", \"KisiAdi\", \"TelefonNumarasi\", \"Adres\", "
                                           "\"EpostaAdresi\", \"InternetAdresi\" FROM %1 WHERE \"UreticiNo\"=1")
                                .arg(Database::q(TableNames::BusinessProfile)));
    if (q.next())
        b = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
             q.value(3).toString(), q.value(4).toString(), q.value(5).toString()};
    return b;
}

// With no profile row, a default profile is returned. Otherwise each flag is true only for the
// stored value 1, and only the time part of the opening and closing columns is used.
CapacityProfile GeneralSettings::capacity() const
{
    CapacityProfile c;
    QSqlQuery q = m_db.exec(
        QStringLiteral("SELECT \"AcilisSaati\", \"KapanisSaati\", \"AraKapasite\", \"SonucKapasite\", "
                       "\"ToplamKapasite\", \"kapasiteAdetteSure\", \"KapasiteYenile\", \"BirGunSonraRandevu\", "
                       "\"PazarGunuAktiflik\", \"SiparisNotu\", \"SonRandevuTarihi\", \"SonRandevuSaati\" "
                       "FROM %1 WHERE \"UreticiNo\"=1")
            .arg(Database::q(TableNames::BusinessProfile)));
    if (!q.next())
        return c;
    const QDateTime o = Database::dateTimeFrom(q.value(0));
    const QDateTime k = Database::dateTimeFrom(q.value(1));
    c.opening = o.isValid() ? o.time() : QTime();
    c.closing = k.isValid() ? k.time() : QTime();
    c.araKapasite = Money::fromDb(q.value(2));
    c.sonucKapasite = Money::fromDb(q.value(3));
    c.toplamKapasite = Money::fromDb(q.value(4));
    c.minutesPerUnit = Money::fromDb(q.value(5));
    c.kapasiteYenile = q.value(6).toInt() == 1;
    c.birGunSonra = q.value(7).toInt() == 1;
    c.pazarKapali = q.value(8).toInt() == 1;
    c.siparisNotu = q.value(9).toInt() == 1;
    c.sonRandevuTarihi = Database::dateTimeFrom(q.value(10));
    c.sonRandevuSaati = Database::dateTimeFrom(q.value(11));
    return c;
}

// With nothing stored, the first system printer is chosen, or none (-1) when noneUntilChosen is
// set. A stored printer no longer listed is put first and chosen. Example: system [A, B] and
// stored C give [C, A, B] with selected 0. An empty list gives -1.
QStringList GeneralSettings::printerChoices(const QStringList& system, const QString& stored, int* selected,
                                           bool noneUntilChosen)
{
    QStringList out = system;
    int at = noneUntilChosen ? -1 : 0;
    if (!stored.isEmpty()) {
        at = int(out.indexOf(stored));
        if (at < 0) {
            // No longer installed: still shown, and kept when saved again.
            out.prepend(stored);
            at = 0;
        }
    }
    if (selected)
        *selected = out.isEmpty() ? -1 : at;
    return out;
}

// A key the store lacks gives no value, while an empty stored value gives empty text.
// writeSettings() counts a first write as a change, even of empty text, because of this
// difference.
std::optional<QString> GeneralSettings::stored(const QString& key) const
{
    if (!m_settings.contains(key))
        return std::nullopt;
    return m_settings.read(key);
}

// An update that touches no row means the profile row does not exist yet, so it is inserted with
// UreticiNo 1. The record entry is written in the same transaction as the row.
void GeneralSettings::updateProfile(const QList<QPair<QString, QVariant>>& values, const QString& changed)
{
    m_db.transaction([&] {
        if (m_db.update(TableNames::BusinessProfile, values, QStringLiteral("\"UreticiNo\"=1")) == 0) {
            Row row{{QStringLiteral("UreticiNo"), 1}};
            row.append(values);
            m_db.insert(TableNames::BusinessProfile, row);
        }
        SettingsRecord::write(m_db, {GeneralSettingsTexts::Title, changed, {}, {}});
    });
}

// captions runs parallel to values, and a missing caption falls back to the key. Changes are
// compared before writing, since afterwards the store already holds the new values.
void GeneralSettings::writeSettings(const QList<QPair<QString, QString>>& values,
                                    const QStringList& captions)
{
    QList<SettingsRecord::Value> changes;
    for (qsizetype i = 0; i < values.size(); ++i)
        changes << SettingsRecord::Value{captions.value(i, values[i].first),
                                         stored(values[i].first) != std::optional<QString>(values[i].second)};
    for (const auto& [key, value] : values)
        m_settings.write(key, value);
    SettingsRecord::writeAfterFile(m_db, {GeneralSettingsTexts::Title, SettingsRecord::changedText(changes), {}, {}});
}

// Lengths are checked before anything is written. The first field that is too long refuses the
// whole save and names its caption and limit.
GeneralSettingsOutcome GeneralSettings::saveBusiness(const BusinessData& b)
{
    const QStringList values{b.ureticiAdi, b.kisiAdi, b.telefon, b.adres, b.eposta, b.web};
    static const QStringList captions{QStringLiteral("İş Yeri Adı"), QStringLiteral("Yetkili Adı"),
                                      QStringLiteral("Telefon No"),  QStringLiteral("Adres"),
                                      QStringLiteral("E-Posta"),     QStringLiteral("Web Site")};
    Row row;
    for (int i = 0; i < BusinessFields.size(); ++i) {
        const int max = maxLength(BusinessFields[i]);
        if (values[i].size() > max)
            return GeneralSettingsOutcome::refused(
                QStringLiteral("%1 en fazla %2 karakter olabilir.").arg(captions[i]).arg(max));
        row.append({BusinessFields[i], values[i]});
    }
    // The old values are read inside the transaction, so the record compares against what was
    // saved just before this change.
    m_db.transaction([&] {
        const BusinessData was = business();
        const QStringList before{was.ureticiAdi, was.kisiAdi, was.telefon, was.adres, was.eposta, was.web};
        QList<SettingsRecord::Value> changes;
        for (int i = 0; i < BusinessFields.size(); ++i)
            changes << SettingsRecord::value(captions[i], before[i], values[i]);
        updateProfile(row, SettingsRecord::changedText(changes));
    });
    return GeneralSettingsOutcome::notice(GeneralSettingsTexts::BusinessSaved);
}

// An empty printer, or an empty design or design key, is not written, so the earlier stored value
// stays.
GeneralSettingsOutcome GeneralSettings::savePrinterAndDesign(const QString& printerKey, const QString& printer,
                                           const QString& designKey, const QString& design)
{
    QList<QPair<QString, QString>> values;
    if (!printer.isEmpty())
        values.append({printerKey, printer});
    if (!designKey.isEmpty() && !design.isEmpty())
        values.append({designKey, design});
    writeSettings(values);
    return GeneralSettingsOutcome::notice(GeneralSettingsTexts::Saved);
}

GeneralSettingsOutcome GeneralSettings::savePrintMode(const QString& key, PrintMode::Option option,
                                                      const QString& savedText)
{
    // None is refused with no text.
    if (option == PrintMode::Option::None)
        return GeneralSettingsOutcome::refused(QString());
    writeSettings({{key, PrintMode::stored(option)}});
    return GeneralSettingsOutcome::notice(savedText);
}

GeneralSettingsOutcome GeneralSettings::saveCopies(const QString& text)
{
    // After trimming, one or two digits with a value of at least 1 are accepted, so 1 to 99. "07"
    // is saved as "7".
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,2}$"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch() || t.toInt() < 1)
        return GeneralSettingsOutcome::refused(GeneralSettingsTexts::CopiesRefused);
    writeSettings({{Setting::YazdirmaAdedi, QString::number(t.toInt())}});
    return GeneralSettingsOutcome::notice(GeneralSettingsTexts::CopiesSaved);
}

GeneralSettingsOutcome GeneralSettings::saveRange(const QTime& opening, const QTime& closing)
{
    // Opening equal to closing is accepted. An invalid time, or an opening after the closing, is
    // refused and points at the opening field.
    if (!opening.isValid() || !closing.isValid() || opening > closing)
        return GeneralSettingsOutcome::refused(GeneralSettingsTexts::OpeningAfterClosing,
                                               GeneralSettingsField::Opening);
    m_db.transaction([&] {
        const CapacityProfile was = capacity();
        // Milliseconds are dropped on both sides, so the record compares values at the precision
        // they are stored.
        const auto second = [](const QTime& t) { return t.isValid() ? QTime(t.hour(), t.minute(), t.second()) : t; };
        updateProfile({{QStringLiteral("AcilisSaati"), timeOfDay(opening)},
                       {QStringLiteral("KapanisSaati"), timeOfDay(closing)}},
                      SettingsRecord::changedText(
                          {SettingsRecord::value(QStringLiteral("Randevu Başlangıç"), second(was.opening), second(opening)),
                           SettingsRecord::value(QStringLiteral("Randevu Bitiş"), second(was.closing), second(closing))}));
    });
    return GeneralSettingsOutcome::notice(GeneralSettingsTexts::Saved);
}

GeneralSettingsOutcome GeneralSettings::saveCapacity(const AmountInput& increase,
                                                     const AmountInput& decrease,
                                                     const AmountInput& minutes)
{
    // Increase and decrease together are refused. The minutes field must not be empty, while
    // either change may be left empty.
    if (!increase.isEmpty() && !decrease.isEmpty())
        return GeneralSettingsOutcome::refused(GeneralSettingsTexts::BothChanges);
    if (minutes.isEmpty())
        return GeneralSettingsOutcome::refused(GeneralSettingsTexts::MinutesEmpty);
    // A field for which orZero() gives no value is refused as not a number, and so is any negative
    // value.
    const auto up = increase.orZero();
    const auto down = decrease.orZero();
    const auto perUnit = minutes.orZero();
    if (!up || !down || !perUnit || *up < Money() || *down < Money() || *perUnit < Money())
        return GeneralSettingsOutcome::refused(AmountText::NotANumber);
    QString refusal;
    m_db.transaction([&] {
        m_db.lockForPosting();
        const Money current = Money::fromDb(
            m_db.scalar(QStringLiteral("SELECT \"AraKapasite\" FROM %1 WHERE \"UreticiNo\"=1")
                            .arg(Database::q(TableNames::BusinessProfile))));
        // Example: a current capacity of 10 with a decrease of 12 gives -2, which is refused with
        // the current value and the decrease. An increase of 5 instead gives 15, which is saved.
        const Money next = current + *up - *down;
        // Only a capacity above 0 is kept: lowering it to 0 or below is
        // refused, rather than reported as done while nothing changes.
        if (*down > Money() && next <= Money()) {
            refusal = GeneralSettingsTexts::capacityBelowZero(current.toText(), down->toText());
            return;
        }
        Row row{{QStringLiteral("kapasiteAdetteSure"), perUnit->toDb()}};
        // When there is no decrease and next is not above 0, as with a current capacity of 0 and
        // no increase, AraKapasite is not written. The record then shows it unchanged, and only
        // the minutes are saved.
        if (next > Money())
            row.append({QStringLiteral("AraKapasite"), next.toDb()});
        // The old minutes are read before updateProfile(), so the record compares them with the
        // new value.
        const Money minutesBefore = capacity().minutesPerUnit;
        updateProfile(row, SettingsRecord::changedText(
                               {SettingsRecord::value(QStringLiteral("Kapasite"), current, next > Money() ? next : current),
                                SettingsRecord::value(QStringLiteral("Kapasite Adedince Geçen Süre"), minutesBefore,
                                                      *perUnit)}));
    });
    // refusal is set inside the transaction's lambda, and that return leaves only the lambda, so
    // the refusal is reported from here.
    if (!refusal.isEmpty())
        return GeneralSettingsOutcome::refused(refusal);
    return GeneralSettingsOutcome::notice(GeneralSettingsTexts::Saved);
}

// The flags are stored as 1 or 0, which capacity() reads back as true only for 1.
GeneralSettingsOutcome GeneralSettings::saveSwitches(bool birGunSonra, bool pazarKapali, bool siparisNotu, bool kapasiteYenile)
{
    m_db.transaction([&] {
        const CapacityProfile was = capacity();
        updateProfile({{QStringLiteral("BirGunSonraRandevu"), birGunSonra ? 1 : 0},
                       {QStringLiteral("PazarGunuAktiflik"), pazarKapali ? 1 : 0},
                       {QStringLiteral("SiparisNotu"), siparisNotu ? 1 : 0},
                       {QStringLiteral("KapasiteYenile"), kapasiteYenile ? 1 : 0}},
                      SettingsRecord::changedText(
                          {SettingsRecord::value(QStringLiteral("Bir Gün Sonra Randevu"), was.birGunSonra, birGunSonra),
                           SettingsRecord::value(QStringLiteral("Pazar Randevu Yok"), was.pazarKapali, pazarKapali),
                           SettingsRecord::value(QStringLiteral("Sipariş Notu"), was.siparisNotu, siparisNotu),
                           SettingsRecord::value(QStringLiteral("Kapasite Günlük Yenilensin"), was.kapasiteYenile,
                                                 kapasiteYenile)}));
    });
    return GeneralSettingsOutcome::notice(GeneralSettingsTexts::Saved);
}
