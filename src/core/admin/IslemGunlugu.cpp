/*
 * Keeps the operation log table. write inserts one row: the time, the operator, any approver, the
 * workstation, the action, the record, the amounts before and after, and a note. writeAfter runs
 * write in its own transaction and only logs a failure, unless the database is damaged.
 * createStatements returns the table and its indexes. read filters rows newest first, and report,
 * writeSheet, operatorNames and actions present them. Amounts are stored as BIGINT through
 * Money::toDb, and a missing amount is NULL.
 */
#include "IslemGunlugu.h"

#include "common/Clock.h"
#include "common/ErrorLog.h"
#include "report/ReportData.h"
#include "report/ReportDesign.h"
#include "report/ReportEngine.h"
#include "sheet/SheetWriter.h"
#include "data/Database.h"
#include "data/DbError.h"

#include <QSqlQuery>

namespace {

QVariant amount(const std::optional<Money>& m)
{
    // A missing amount is bound as a null of LongLong type, so the column gets NULL rather than 0
    // or empty text.
    return m ? m->toDb() : QVariant(QMetaType(QMetaType::LongLong));
}

std::optional<Money> amountFrom(const QVariant& v)
{
    // NULL comes back as no amount, so "no value" stays distinct from zero.
    if (v.isNull())
        return std::nullopt;
    return Money::fromDb(v);
}

QString t()
{
    return Database::q(IslemGunlugu::Table);
}

} // namespace

void IslemGunlugu::write(Database& db, const Entry& entry)
{
    // An entry's own operator wins over the logged-in one.
    const Operator who = entry.by ? *entry.by : db.loggedInOperator();
    const Operator& approver = db.approver();
    // A typed null stands in the number columns when the operator or approver is unknown.
    const QVariant noOne(QMetaType(QMetaType::LongLong));
    // Kept prepared: every guarded posting writes one.
    static const QString insert =
        QStringLiteral("INSERT INTO %1 (%2,%3,%4,%5,%6,%7,%8,%9,%10,%11,%12) VALUES (?,?,?,?,?,?,?,?,?,?,?)")
            .arg(t(), Database::q(Zaman), Database::q(KullaniciNo), Database::q(KullaniciAdi), Database::q(OnaylayanNo),
                 Database::q(OnaylayanAdi), Database::q(Istasyon), Database::q(Islem), Database::q(Kayit),
                 Database::q(Onceki), Database::q(Sonraki))
            .arg(Database::q(Aciklama));
    // Values follow the column order of the insert. An unknown approver also gets an empty name,
    // while the operator's name is written even when the operator is unknown.
    db.write(insert, {Database::toDb(Clock::now()), who.known() ? QVariant(who.no) : noOne, who.name,
                      approver.known() ? QVariant(approver.no) : noOne, approver.known() ? approver.name : QString(),
                      db.workstation(), entry.action, entry.record, amount(entry.before), amount(entry.after),
                      entry.text});
}

bool IslemGunlugu::writeAfter(Database& db, const Entry& entry)
{
    // The log gets its own transaction; a failure returns false after going to ErrorLog.
    try {
        db.transaction([&] { write(db, entry); });
        return true;
    } catch (const DbError& e) {
        // A damaged database is thrown on; every other database error is only logged.
        if (e.kind() == DbError::Kind::Damaged)
            throw;
        ErrorLog::write(QStringLiteral("İşlem günlüğüne yazılamadı: %1 %2").arg(entry.action, entry.record), e.text());
        return false;
    }
}

QStringList IslemGunlugu::createStatements(const QString& autoNumberType)
{
    QStringList out;
    // The number column's type comes from the caller. The first arg() fills %1 to %9, and the
    // second fills %10 to %14.
    out << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2 %3, %4 TEXT NOT NULL, %5 BIGINT, %6 TEXT, %7 BIGINT, "
                          "%8 TEXT, %9 TEXT, %10 TEXT NOT NULL, %11 TEXT, %12 BIGINT, %13 BIGINT, %14 TEXT)")
               .arg(t(), Database::q(No), autoNumberType, Database::q(Zaman), Database::q(KullaniciNo),
                    Database::q(KullaniciAdi), Database::q(OnaylayanNo), Database::q(OnaylayanAdi),
                    Database::q(Istasyon))
               .arg(Database::q(Islem), Database::q(Kayit), Database::q(Onceki), Database::q(Sonraki),
                    Database::q(Aciklama));
    // Three indexes: by time, by operator then time, and by action then time. They match read's
    // filters and its newest-first order, and are named like ix_<table>_KullaniciAdi_Zaman.
    for (const QStringList& cols : {QStringList{Zaman}, QStringList{KullaniciAdi, Zaman}, QStringList{Islem, Zaman}}) {
        QStringList quoted;
        for (const QString& c : cols)
            quoted << Database::q(c);
        out << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                   .arg(Database::q(QStringLiteral("ix_%1_%2").arg(Table, cols.join(QLatin1Char('_')))), t(),
                        quoted.join(QLatin1Char(',')));
    }
    return out;
}

QList<IslemGunlugu::Row> IslemGunlugu::read(Database& db, const Filter& filter, int limit)
{
    QStringList where;
    QVariantList binds;
    // Each filter that is set adds one condition and its bind in the same order. from becomes the
    // start of its day and to the end of its day, so a one-day filter covers the whole day.
    if (filter.from.isValid()) {
        where << Database::q(Zaman) + QStringLiteral(" >= ?");
        binds << Database::dayStart(filter.from);
    }
    if (filter.to.isValid()) {
        where << Database::q(Zaman) + QStringLiteral(" <= ?");
        binds << Database::dayEnd(filter.to);
    }
    if (!filter.operatorName.isEmpty()) {
        where << Database::q(KullaniciAdi) + QStringLiteral(" = ?");
        binds << filter.operatorName;
    }
    if (!filter.action.isEmpty()) {
        where << Database::q(Islem) + QStringLiteral(" = ?");
        binds << filter.action;
    }
    // Newest first; rows with the same moment fall back to the higher number first. The where
    // clause fills %12 and the limit fills %13.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT %1,%2,%3,%4,%5,%6,%7,%8,%9,%10 FROM %11%12 ORDER BY %2 DESC, %1 DESC LIMIT %13")
            .arg(Database::q(No), Database::q(Zaman), Database::q(KullaniciAdi), Database::q(OnaylayanAdi),
                 Database::q(Istasyon), Database::q(Islem), Database::q(Kayit), Database::q(Onceki),
                 Database::q(Sonraki))
            .arg(Database::q(Aciklama), t(),
                 where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")))
            .arg(limit),
        binds);
    QList<Row> rows;
    // Columns are read in the order of the select, one per Row field.
    while (q.next())
        rows.append({q.value(0).toLongLong(), Database::dateTimeFrom(q.value(1)), q.value(2).toString(),
                     q.value(3).toString(), q.value(4).toString(), q.value(5).toString(), q.value(6).toString(),
                     amountFrom(q.value(7)), amountFrom(q.value(8)), q.value(9).toString()});
    return rows;
}

namespace {

QStringList distinct(Database& db, const QString& column)
{
    // Empty values are left out (NULL fails the <> too), and the rest come back sorted.
    QSqlQuery q = db.exec(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 <> '' ORDER BY %1")
                              .arg(Database::q(column), t()));
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

QStringList IslemGunlugu::operatorNames(Database& db)
{
    return distinct(db, KullaniciAdi);
}

QStringList IslemGunlugu::actions(Database& db)
{
    return distinct(db, Islem);
}

QStringList IslemGunlugu::captions()
{
    return {QStringLiteral("Zaman"),      QStringLiteral("Kullanıcı"), QStringLiteral("Onaylayan"),
            QStringLiteral("İstasyon"),   QStringLiteral("İşlem"),     QStringLiteral("Kayıt"),
            QStringLiteral("Önceki"),     QStringLiteral("Sonraki"),   QStringLiteral("Açıklama")};
}

namespace {

QString amountText(const std::optional<Money>& m)
{
    return m ? m->toText() : QString();
}

} // namespace

// Both ends of the day range are shown when either is set; an unset date prints as empty text.
QString IslemGunlugu::filterText(const Filter& filter)
{
    QStringList parts;
    const QString day = QStringLiteral("dd.MM.yyyy");
    if (filter.from.isValid() || filter.to.isValid())
        parts << QStringLiteral("%1 - %2").arg(filter.from.toString(day), filter.to.toString(day));
    if (!filter.operatorName.isEmpty())
        parts << QStringLiteral("Kullanıcı: %1").arg(filter.operatorName);
    if (!filter.action.isEmpty())
        parts << QStringLiteral("İşlem: %1").arg(filter.action);
    return parts.join(QStringLiteral("  ·  "));
}

std::unique_ptr<QTextDocument> IslemGunlugu::report(Database& db, const Filter& filter)
{
    QList<ReportData::Record> rows;
    // Workstation names are cut to 8 characters for the report column, while the sheet below gets
    // them whole.
    for (const Row& r : read(db, filter))
        rows.append({{QStringLiteral("Zaman"), r.moment.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))},
                     {KullaniciAdi, r.operatorName},
                     {OnaylayanAdi, r.approverName},
                     {Istasyon, r.workstation.left(8)},
                     {Islem, r.action},
                     {Kayit, r.record},
                     {Onceki, amountText(r.before)},
                     {Sonraki, amountText(r.after)},
                     {Aciklama, r.text}});
    ReportData data;
    data.setList(QStringLiteral("ISLEMLER"), rows);
    data.setValue(QStringLiteral("SUZGEC"), filterText(filter));
    data.addBusinessProfile(db);
    return ReportEngine::render(ReportDesign::builtIn(QStringLiteral("islem_gunlugu")), data);
}

void IslemGunlugu::writeSheet(Database& db, const Filter& filter, SheetWriter& sheet)
{
    const QStringList heads = captions();
    // Captions go in row 1 starting at column 1; data starts at row 2.
    for (int c = 0; c < heads.size(); ++c)
        sheet.setText(1, c + 1, heads[c]);
    int row = 2;
    for (const Row& r : read(db, filter)) {
        sheet.setDateTime(row, 1, r.moment);
        sheet.setText(row, 2, r.operatorName);
        sheet.setText(row, 3, r.approverName);
        sheet.setText(row, 4, r.workstation);
        sheet.setText(row, 5, r.action);
        sheet.setText(row, 6, r.record);
        // A missing amount leaves the cell empty rather than writing 0.
        if (r.before)
            sheet.setNumber(row, 7, *r.before);
        if (r.after)
            sheet.setNumber(row, 8, *r.after);
        sheet.setText(row, 9, r.text);
        ++row;
    }
}
