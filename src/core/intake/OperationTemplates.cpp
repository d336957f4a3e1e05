/*
 * Reads and changes the operation templates, one table per template number, whose name comes from
 * TableNames::operationTemplate(n). n is not range-checked here. Rows are read in NO order, and
 * the template's caption is taken from its first row. Every change runs in a transaction together
 * with its SettingsRecord log entry.
 */
#include "OperationTemplates.h"

#include "IntakeTexts.h"
#include "admin/SettingsRecord.h"
#include "data/Database.h"
#include "data/TableNames.h"

#include <QSqlQuery>

QList<OperationTemplates::Row> OperationTemplates::rows(Database& db, int n)
{
    QList<Row> out;
    // The row's fields are built in column order, so the field order of Row must match this
    // SELECT.
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"NO\", \"sablon_buton_adi\", \"islem_adi\", \"islem_no\" FROM %1 "
                                         "ORDER BY \"NO\"")
                              .arg(Database::q(TableNames::operationTemplate(n))));
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toLongLong()});
    return out;
}

QString OperationTemplates::name(Database& db, int n)
{
    // An empty template returns no row, which gives an invalid QVariant and therefore an empty
    // string.
    return db.scalar(QStringLiteral("SELECT \"sablon_buton_adi\" FROM %1 ORDER BY \"NO\" LIMIT 1")
                         .arg(Database::q(TableNames::operationTemplate(n))))
        .toString();
}

QString OperationTemplates::buttonCaption(Database& db, int n)
{
    // A template whose rows carry no caption keeps the default one rather
    // than a blank button.
    const QString s = name(db, n);
    // A caption made only of spaces also falls back to the default.
    return s.trimmed().isEmpty() ? IntakeTexts::defaultTemplateButton(n) : s;
}

QString OperationTemplates::tabCaption(Database& db, int n)
{
    const QString s = name(db, n);
    return s.trimmed().isEmpty() ? QStringLiteral("ŞABLON %1").arg(n) : s;
}

namespace {

// A change of template n on the record of actions, in its transaction.
void record(Database& db, int n, const QString& what)
{
    // Template changes are logged without amounts.
    SettingsRecord::write(db, {SettingsRecord::Templates, QStringLiteral("Şablon %1: %2").arg(n).arg(what), {}, {}});
}

} // namespace

void OperationTemplates::add(Database& db, int n, const Operation& op, const QString& buttonName)
{
    ::Row row{{QStringLiteral("islem_adi"), op.name}, {QStringLiteral("islem_no"), op.no}};
    // An empty buttonName leaves the column out of the insert altogether, rather than writing an
    // empty string.
    if (!buttonName.isEmpty())
        row.append({QStringLiteral("sablon_buton_adi"), buttonName});
    db.transaction([&] {
        db.insert(TableNames::operationTemplate(n), row);
        record(db, n, QStringLiteral("%1 eklendi").arg(op.name));
    });
}

void OperationTemplates::remove(Database& db, int n, qint64 rowNo)
{
    db.transaction([&] {
        // The name is read before the delete so the log entry can still name the removed
        // operation.
        const QVariant name = db.scalar(QStringLiteral("SELECT \"islem_adi\" FROM %1 WHERE \"NO\"=?")
                                            .arg(Database::q(TableNames::operationTemplate(n))),
                                        {rowNo});
        // The log entry is written only when a row was actually deleted, so an unknown rowNo logs
        // nothing.
        if (db.remove(TableNames::operationTemplate(n), QStringLiteral("\"NO\"=?"), {rowNo}) > 0)
            record(db, n, QStringLiteral("%1 çıkarıldı").arg(name.toString()));
    });
}

bool OperationTemplates::rename(Database& db, int n, const QString& buttonName)
{
    return db.transaction([&] {
        const QString was = name(db, n);
        const bool renamed =
            db.update(TableNames::operationTemplate(n), {{QStringLiteral("sablon_buton_adi"), buttonName}}, QString())
            > 0;
        // The comparison is with the first row's old caption. The rename is logged only when that
        // caption changes.
        if (renamed && was != buttonName)
            record(db, n, QStringLiteral("ad %1 → %2").arg(was, buttonName));
        return renamed;
    });
}
