#pragma once

#include "WorkingList.h"

#include <QList>
#include <QString>

class Database;

// The four operation templates islemSablon1..4: each a list of catalogue
// operations that one button of the intake adds at once, with the button's
// caption in every row (sablon_buton_adi).
namespace OperationTemplates {

inline constexpr int Count = 4;

struct Row {
    qint64 no = 0;      // NO: the template's order
    QString buttonName; // sablon_buton_adi
    QString operation;  // islem_adi
    qint64 operationNo = 0;
};

QList<Row> rows(Database& db, int n);
// The first row's caption; empty when the template is empty or its first
// row carries none.
QString name(Database& db, int n);
// The caption of the intake's button: the name, else "ŞABLON\r\nN".
QString buttonCaption(Database& db, int n);
// The caption of the editor's tab: the name, else "ŞABLON N".
QString tabCaption(Database& db, int n);

// Appends the operation; its caption is buttonName when that is not empty.
void add(Database& db, int n, const Operation& op, const QString& buttonName);
void remove(Database& db, int n, qint64 rowNo);
// Sets the caption of every row; false when the template has no rows.
bool rename(Database& db, int n, const QString& buttonName);

} // namespace OperationTemplates
