/*
 * Manages the shop's operators: listing, adding and editing them, checking a PIN at login and
 * finding a manager by PIN for an on-the-spot approval. Names, roles and hashes live in the users
 * table; the active flag, the wrong-PIN count, the lock count and the lock's end live in the state
 * table, joined by user number, so a user without a state row reads as active and unlocked. login
 * checks the slow hash outside any transaction, then rereads and writes the state and the
 * IslemGunlugu entry inside one, and begins the OperatorSession afterwards.
 */
#include "Operators.h"

#include "IslemGunlugu.h"
#include "OperatorSession.h"
#include "OperatorTexts.h"
#include "PasswordHash.h"
#include "common/Clock.h"
#include "common/TurkishText.h"
#include "data/Database.h"
#include "data/TableNames.h"

#include <QSqlQuery>

namespace {

const QString& Users = TableNames::Users;
const QString UserNo = QStringLiteral("KullaniciNo");
const QString Active = QStringLiteral("Aktif");
const QString Wrong = QStringLiteral("HataliGiris");
const QString Locks = QStringLiteral("KilitSayisi");
const QString LockedUntil = QStringLiteral("KilitBitis");

QString q(const QString& s)
{
    return Database::q(s);
}

// The LEFT JOIN keeps users with no state row, whose state columns come back NULL. Result columns
// by index: 0 no, 1 name, 2 hash, 3 type, 4 active, 5 wrong count, 6 lock count, 7 lock end.
QString selectUsers()
{
    return QStringLiteral("SELECT u.%1, u.%2, u.%3, u.%4, d.%5, d.%6, d.%7, d.%8 FROM %9 u LEFT JOIN %10 d ON d.%11 = u.%1")
        .arg(q(QStringLiteral("no")), q(QStringLiteral("KullaniciAdi")), q(QStringLiteral("Sifre")),
             q(QStringLiteral("KullaniciTipi")), q(Active), q(Wrong), q(Locks), q(LockedUntil), q(Users))
        .arg(q(Operators::StateTable), q(UserNo));
}

QString roleText(Operator::Role role)
{
    return role == Operator::Role::Manager ? OperatorTexts::ManagerRole : OperatorTexts::CashierRole;
}

} // namespace

Operator::Role Operators::roleOf(qint64 no, const QString& storedType)
{
    // Rows an older program wrote let anyone in with their password: only
    // a row marked as a cashier is one.
    if (no == 1)
        return Operator::Role::Manager;
    // Both sides are trimmed and uppercased with Turkish rules, so e.g. " kasiyer" is a cashier;
    // an empty or unknown type stays a manager.
    return TurkishText::upper(storedType.trimmed()) == TurkishText::upper(OperatorTexts::CashierRole)
               ? Operator::Role::Cashier
               : Operator::Role::Manager;
}

bool Operators::pinWellFormed(const QString& pin)
{
    // Length counts UTF-16 units and only ASCII 0–9 pass: "1234" is well formed, "123" and "12a4"
    // are not.
    if (pin.size() < PinMin || pin.size() > PinMax)
        return false;
    for (QChar c : pin)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QStringList Operators::createStatements()
{
    // One state row per user number; Aktif defaults to 1, both counters to 0, and KilitBitis is
    // NULL when there is no lock.
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2 BIGINT NOT NULL PRIMARY KEY, %3 INTEGER NOT NULL DEFAULT 1, "
                           "%4 INTEGER NOT NULL DEFAULT 0, %5 INTEGER NOT NULL DEFAULT 0, %6 TEXT)")
                .arg(q(StateTable), q(UserNo), q(Active), q(Wrong), q(Locks), q(LockedUntil))};
}

QList<Operators::Entry> Operators::list(bool activeOnly)
{
    QSqlQuery r = m_db.exec(selectUsers() + QStringLiteral(" ORDER BY u.%1").arg(q(QStringLiteral("no"))));
    QList<Entry> out;
    while (r.next()) {
        const qint64 no = r.value(0).toLongLong();
        // A missing state row (NULL) counts as active.
        const bool active = r.value(4).isNull() || r.value(4).toInt() != 0;
        if (activeOnly && !active)
            continue;
        out.append({{no, r.value(1).toString(), roleOf(no, r.value(3).toString())}, active});
    }
    return out;
}

std::optional<Operators::Stored> Operators::read(qint64 no)
{
    QSqlQuery r = m_db.exec(selectUsers() + QStringLiteral(" WHERE u.%1 = ?").arg(q(QStringLiteral("no"))), {no});
    if (!r.next())
        return std::nullopt;
    Stored s;
    s.who = {no, r.value(1).toString(), roleOf(no, r.value(3).toString())};
    s.hash = r.value(2).toString();
    s.active = r.value(4).isNull() || r.value(4).toInt() != 0;
    s.wrong = r.value(5).toInt();
    s.locks = r.value(6).toInt();
    s.lockedUntil = r.value(7).isNull() ? QDateTime() : Database::dateTimeFrom(r.value(7));
    return s;
}

void Operators::writeState(qint64 no, int wrong, int locks, const QDateTime& lockedUntil)
{
    // Upserts the counters and lock end only, leaving Aktif as it was, or at its default 1 for a
    // new row; an invalid lockedUntil is written as a NULL.
    m_db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (?, ?, ?, ?) ON CONFLICT (%2) DO UPDATE SET "
                             "%3 = excluded.%3, %4 = excluded.%4, %5 = excluded.%5")
                  .arg(q(StateTable), q(UserNo), q(Wrong), q(Locks), q(LockedUntil)),
              {no, wrong, locks, lockedUntil.isValid() ? Database::toDb(lockedUntil) : QVariant(QMetaType(QMetaType::QString))});
}

int Operators::lockSecondsLeft(qint64 no)
{
    const std::optional<Stored> s = read(no);
    if (!s || !s->lockedUntil.isValid())
        return 0;
    // E.g. a lock ending 40 s from now gives 40; one already past gives a negative span and so 0.
    const qint64 left = Clock::now().secsTo(s->lockedUntil);
    return left > 0 ? int(left) : 0;
}

Operators::Login Operators::login(qint64 no, const QString& pin)
{
    Login out;
    // Kind stays Empty here; nothing is read, counted or recorded.
    if (pin.isEmpty()) {
        out.text = QStringLiteral("Lütfen Önce Şifreyi Giriniz.");
        return out;
    }
    std::optional<Stored> s = read(no);
    if (!s) {
        out.kind = Login::Kind::Wrong;
        out.text = OperatorTexts::NotFound;
        return out;
    }
    // Set before the refusals below so the caller can name the operator even when the login fails.
    out.who = s->who;
    if (!s->active) {
        out.kind = Login::Kind::Inactive;
        out.text = OperatorTexts::Inactive;
        return out;
    }
    // Checked before the hash, so PINs tried during a lock are neither verified nor counted.
    if (const int left = lockSecondsLeft(no); left > 0) {
        out.kind = Login::Kind::Locked;
        out.secondsLeft = left;
        out.text = OperatorTexts::locked(left);
        return out;
    }
    // The slow check runs outside the transaction: other counters go on
    // posting meanwhile.
    const bool right = PasswordHash::verify(s->hash, pin);
    // The replacement hash is also made outside the transaction, and only for a right PIN on an
    // MD5 row.
    const QString upgraded = right && PasswordHash::isOldDigest(s->hash) ? PasswordHash::make(pin) : QString();
    bool gone = false;
    m_db.transaction([&] {
        // Read again inside: a wrong PIN on another counter meanwhile counts.
        s = read(no);
        if (!s) {
            gone = true;
            return;
        }
        if (right) {
            writeState(no, 0, 0, QDateTime());
            // The WHERE on the old hash writes the upgrade only if the stored form is still the
            // one just checked.
            if (!upgraded.isEmpty())
                m_db.update(Users, {{QStringLiteral("Sifre"), upgraded}},
                            QStringLiteral("%1 = ? AND %2 = ?").arg(q(QStringLiteral("no")), q(QStringLiteral("Sifre"))),
                            {no, s->hash});
            IslemGunlugu::write(m_db, {IslemGunlugu::Login, s->who.name, {}, {}, {}, s->who});
            return;
        }
        // E.g. four earlier misses and one lock: wrong reaches 5, the lock runs 30 << 1 = 60 s,
        // locks becomes 2 and wrong restarts at 0. The shift is capped at 16, so no lock exceeds
        // 30 × 65536 s.
        int wrong = s->wrong + 1;
        int locks = s->locks;
        QDateTime until;
        if (wrong >= TriesBeforeLock) {
            until = Clock::now().addSecs(qint64(FirstLockSeconds) << std::min(locks, 16));
            ++locks;
            wrong = 0;
        }
        writeState(no, wrong, locks, until);
        // The entry names the operator the PIN was tried for, through entry.by.
        IslemGunlugu::write(m_db, {IslemGunlugu::WrongPin, s->who.name, {}, {}, {}, s->who});
        if (until.isValid()) {
            out.kind = Login::Kind::Locked;
            out.secondsLeft = int(Clock::now().secsTo(until));
        }
    });
    // The row vanished between the check and the transaction, so the answer is the same as for an
    // unknown operator.
    if (gone) {
        out.kind = Login::Kind::Wrong;
        out.text = OperatorTexts::NotFound;
        return out;
    }
    if (right) {
        out.kind = Login::Kind::Accepted;
        OperatorSession::begin(m_db, s->who);
        return out;
    }
    if (out.kind == Login::Kind::Locked) {
        // A lock set by this miss shows the wrong-PIN text and the wait on two lines.
        out.text = OperatorTexts::Wrong + QLatin1Char('\n') + OperatorTexts::locked(out.secondsLeft);
    } else {
        out.kind = Login::Kind::Wrong;
        out.text = OperatorTexts::Wrong;
    }
    return out;
}

std::optional<Operator> Operators::managerByPin(const QString& pin)
{
    if (pin.isEmpty())
        return std::nullopt;
    // Tries each active, unlocked manager in number order and returns the first whose hash
    // matches; a miss here is neither counted nor recorded, and each try costs one slow hash
    // check.
    for (const Entry& e : list(true)) {
        if (!e.who.isManager() || lockSecondsLeft(e.who.no) > 0)
            continue;
        const std::optional<Stored> s = read(e.who.no);
        if (s && PasswordHash::verify(s->hash, pin))
            return e.who;
    }
    return std::nullopt;
}

Operators::Saved Operators::save(const Form& form)
{
    Saved out;
    const QString name = form.name.trimmed();
    // These checks run in this order before anything is hashed or written; the first that fails
    // gives the text.
    if (name.isEmpty()) {
        out.text = OperatorTexts::NameEmpty;
        return out;
    }
    if (form.no == 0 && form.pin.isEmpty()) {
        out.text = OperatorTexts::PinEmpty;
        return out;
    }
    if (!form.pin.isEmpty() && !pinWellFormed(form.pin)) {
        out.text = OperatorTexts::PinForm;
        return out;
    }
    // Row 1 may not become a cashier or inactive; roleOf reads it as a manager in any case.
    if (form.no == 1 && (form.role != Operator::Role::Manager || !form.active)) {
        out.text = OperatorTexts::FirstStays;
        return out;
    }
    // Hashed outside the transaction, so the slow step does not hold it open.
    const QString hash = form.pin.isEmpty() ? QString() : PasswordHash::make(form.pin);
    m_db.transaction([&] {
        // Counts rows with the same trimmed name other than the one being edited.
        const qint64 sameName =
            m_db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ? AND %3 <> ?")
                            .arg(q(Users), q(QStringLiteral("KullaniciAdi")), q(QStringLiteral("no"))),
                        {name, form.no})
                .toLongLong();
        if (sameName > 0) {
            out.text = OperatorTexts::NameTaken;
            return;
        }
        Row values{{QStringLiteral("KullaniciAdi"), name}, {QStringLiteral("KullaniciTipi"), roleText(form.role)}};
        // Sifre and OlusturmaTarih change only with a new PIN; an edit with an empty PIN keeps
        // both.
        if (!hash.isEmpty()) {
            values.append({QStringLiteral("Sifre"), hash});
            values.append({QStringLiteral("OlusturmaTarih"), Database::toDb(Clock::now())});
        }
        qint64 no = form.no;
        if (no == 0) {
            no = m_db.insert(Users, values);
        } else if (m_db.update(Users, values, QStringLiteral("%1 = ?").arg(q(QStringLiteral("no"))), {no}) == 0) {
            out.text = OperatorTexts::NotFound;
            return;
        }
        // Upserts only Aktif, so the wrong-PIN count and any lock survive an edit.
        m_db.exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?) ON CONFLICT (%2) DO UPDATE SET %3 = excluded.%3")
                      .arg(q(StateTable), q(UserNo), q(Active)),
                  {no, form.active ? 1 : 0});
        // Description e.g. "Kasiyer, etkin, PIN belirlendi"; by is unset, so the entry names the
        // logged-in operator.
        IslemGunlugu::write(m_db, {form.no == 0 ? QStringLiteral("Kullanıcı Eklendi") : QStringLiteral("Kullanıcı Değiştirildi"),
                                   name, {}, {},
                                   QStringLiteral("%1, %2%3%4")
                                       .arg(roleText(form.role),
                                            form.active ? QStringLiteral("etkin") : QStringLiteral("pasif"),
                                            hash.isEmpty() ? QString() : QStringLiteral(", PIN belirlendi"), QString()),
                                   std::nullopt});
        out.ok = true;
        out.no = no;
        out.text = form.no == 0 ? OperatorTexts::added(name) : OperatorTexts::saved(name);
    });
    return out;
}
