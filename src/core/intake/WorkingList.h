#pragma once

#include "common/Money.h"

#include <QList>
#include <QString>
#include <optional>

class Database;

// One operation line of the intake working list.
struct WorkingLine {
    qint64 id = 0;
    QString name; // IslemAdi
    Money amount; // miktar
    Money price;  // fiyat
    Money total;  // tutar
    // islemID: carried through holding and resuming; not set otherwise.
    std::optional<qint64> islemID;
};

// A catalogue operation (YapilacakIslemler).
struct Operation {
    qint64 no = 0;
    QString name;
    int order = 0;
    Money price;
    bool usesLot = false; // IslemicinFindikMiktari = 1: lowers the remaining hazelnut amount
};

// The intake working list gecici_uretim_hizmet: the operation lines of the
// order being taken in, kept in the database so the receipt can print them.
// Every counter has its own: rows carry the connection's workstation
// identity, and only this counter's rows are read, changed or deleted.
class WorkingList {
public:
    explicit WorkingList(Database& db) : m_db(db) {}

    QList<WorkingLine> lines() const;
    bool isEmpty() const;
    Money sumTotal() const;
    Money sumAmount() const;

    // Appends a line: amount × the operation's price. Returns the new line.
    WorkingLine add(const Operation& op, Money amount);
    // Appends a line as it is (a resumed line keeps its amounts); returns its ID.
    qint64 append(const WorkingLine& line);
    void remove(qint64 id);
    // Writes a line's amount, price and total.
    void update(const WorkingLine& line);
    // Empties this counter's list.
    void clear();

    // The catalogue in "[Sira] ASC" order, and one operation by name (the
    // first record of that name).
    static QList<Operation> catalogue(Database& db);
    static std::optional<Operation> operationByName(Database& db, const QString& name);

private:
    Database& m_db;
};
