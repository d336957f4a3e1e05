/*
 * Brings customers in from the sheet "Sayfa1" of a spreadsheet and writes them out to another.
 * read turns the rows into name and phone lines, check applies the phone and name rules, import
 * writes the lines in one database transaction, and resultText reports the counts. import does not
 * run check itself, so callers run check first. fillExport writes the heading rows, one row per
 * customer and a balance total.
 */
#include "CustomerImport.h"

#include "common/TurkishText.h"

#include "common/Money.h"
#include "data/Database.h"
#include "data/TableNames.h"
#include "sheet/SheetReader.h"
#include "sheet/SheetWriter.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace {

// The four messages check returns, one per rule, each asking the user to correct the file and try
// again.
const QString NameEmpty = QStringLiteral(
    "Müşteri Adı Soyadı Boş Satırlar mevcut Lütfen Excel dosyanızı kontrol edip tekrar deneyiniz.");
const QString PhoneEmpty = QStringLiteral(
    "Telefon Numarası Boş Satırlar mevcut Lütfen Excel dosyanızı kontrol edip tekrar deneyiniz.");
const QString PhoneLength = QStringLiteral(
    "Telefon Numarası 11 haneli olamayan Satırlar mevcut Lütfen Excel dosyanızı kontrol edip tekrar deneyiniz.");
const QString PhoneStart = QStringLiteral(
    "Telefon Numarası 05 ile başlamayan Satırlar mevcut Lütfen Excel dosyanızı kontrol edip tekrar deneyiniz.");

} // namespace

QString CustomerImport::unreadableText(const QString& fileName, const QString& reason)
{
    // Gets only the file name, because read passes QFileInfo::fileName, then the reader's own
    // reason on the next line.
    return QStringLiteral("Excel dosyası okunamadı: ") + fileName + QLatin1Char('\n') + reason;
}

QString CustomerImport::noSheetText()
{
    return QStringLiteral("Excel dosyasında \"Sayfa1\" adında bir sayfa bulunamadı.");
}

CustomerImport::Sheet CustomerImport::read(const QString& path)
{
    Sheet s;
    try {
        const QList<QStringList> rows = SheetReader::read(path, SheetName, 2);
        // Starts at index 1 because row 0 is the heading row; QStringList::value returns an empty
        // string for a missing cell, so a short row gives empty fields rather than failing.
        for (qsizetype i = 1; i < rows.size(); ++i) {
            const QStringList& r = rows.at(i);
            s.lines.append({r.value(0), r.value(1)});
        }
    } catch (const SheetReadError& e) {
        // Clearing makes sure an error never comes back alongside rows.
        s.lines.clear();
        s.error = e.kind() == SheetReadError::Kind::NoSheet ? noSheetText()
                                                            : unreadableText(QFileInfo(path).fileName(), e.text());
    }
    return s;
}

std::optional<QString> CustomerImport::check(const QList<Line>& lines)
{
    // Rows are checked in file order and each rule in turn, so the first failing row decides the
    // message. A row with an empty name and a 10-digit phone gives NameEmpty. size() counts
    // characters without trimming, so "0532 123 45 67" (14 characters) gives PhoneLength.
    for (const Line& l : lines) {
        if (l.name.isEmpty())
            return NameEmpty;
        if (l.phone.isEmpty())
            return PhoneEmpty;
        if (l.phone.size() != 11)
            return PhoneLength;
        if (!l.phone.startsWith(QStringLiteral("05")))
            return PhoneStart;
    }
    return std::nullopt;
}

CustomerImport::Result CustomerImport::import(Database& db, const QList<Line>& lines)
{
    // Row by row, the file's effect is: each phone ends with the name of its
    // last row; a phone no customer holds is added once (at its first row),
    // its later rows update that customer. The statements go in chunks.
    QStringList phones; // each once, in file order
    QHash<QString, QString> lastName;
    for (const Line& l : lines) {
        // A later row of the same phone overwrites the name, and phones keeps only the first
        // appearance.
        if (!lastName.contains(l.phone))
            phones << l.phone;
        // Names are kept in capitals by the Turkish rule, as typed names are.
        lastName.insert(l.phone, TurkishText::upper(l.name));
    }
    const QString customers = Database::q(TableNames::Customers);
    // Each statement carries at most 400 phones, so an update binds up to 1,200 values (two per
    // phone in CASE, one in IN) and an insert also binds up to 1,200 (three per row).
    constexpr int Chunk = 400;
    // Joins n copies of one placeholder text: marks(3, "?") gives "?,?,?"; the update passes a
    // space so its WHEN clauses join as "WHEN ? THEN ... WHEN ? THEN ...".
    auto marks = [](qsizetype n, const QString& one, QChar between = QLatin1Char(',')) {
        QStringList m;
        for (qsizetype i = 0; i < n; ++i)
            m << one;
        return m.join(between);
    };

    return db.transaction([&] {
        Result r;
        // Several customers can hold the same phone; min() keeps the lowest number, and only that
        // customer is updated.
        QHash<QString, qint64> known; // phone → lowest MusteriNo
        for (qsizetype at = 0; at < phones.size(); at += Chunk) {
            const QStringList part = phones.mid(at, Chunk);
            QSqlQuery q = db.exec(QStringLiteral("SELECT \"TelefonNumarasi\", min(\"MusteriNo\") FROM %1 "
                                                 "WHERE \"TelefonNumarasi\" IN (%2) GROUP BY \"TelefonNumarasi\"")
                                      .arg(customers, marks(part.size(), QStringLiteral("?"))),
                                  QVariantList(part.cbegin(), part.cend()));
            while (q.next())
                known.insert(q.value(0).toString(), q.value(1).toLongLong());
        }
        QSet<QString> added;
        // Counts are per file row, not per phone. A new phone on three rows adds 1 and updates 2,
        // and a known phone on two rows updates 2.
        for (const Line& l : lines) {
            if (known.contains(l.phone) || added.contains(l.phone)) {
                ++r.updated;
            } else {
                ++r.added;
                added.insert(l.phone);
            }
        }

        QStringList update, insert;
        for (const QString& phone : phones)
            (known.contains(phone) ? update : insert) << phone;
        for (qsizetype at = 0; at < update.size(); at += Chunk) {
            const QStringList part = update.mid(at, Chunk);
            QVariantList binds, keys;
            for (const QString& phone : part) {
                // The bind order must follow the placeholder order. For two phones the list is n1,
                // name1, n2, name2 for the CASE, and n1, n2 appended for the IN list.
                binds << known.value(phone) << lastName.value(phone);
                keys << known.value(phone);
            }
            binds += keys;
            db.exec(QStringLiteral("UPDATE %1 SET \"AdiSoyadi\" = CASE \"MusteriNo\" %2 END WHERE \"MusteriNo\" IN (%3)")
                        .arg(customers, marks(part.size(), QStringLiteral("WHEN ? THEN CAST(? AS TEXT)"), QLatin1Char(' ')),
                             marks(part.size(), QStringLiteral("?"))),
                    binds);
        }
        for (qsizetype at = 0; at < insert.size(); at += Chunk) {
            const QStringList part = insert.mid(at, Chunk);
            QVariantList binds;
            for (const QString& phone : part)
                binds << lastName.value(phone) << phone << Money().toDb();
            db.exec(QStringLiteral("INSERT INTO %1 (\"AdiSoyadi\", \"TelefonNumarasi\", \"ToplamBorc\") VALUES %2")
                        .arg(customers, marks(part.size(), QStringLiteral("(?, ?, ?)"))),
                    binds);
        }
        return r;
    });
}

QString CustomerImport::resultText(const Result& r)
{
    // The failed count is shown on its own line, before the added and updated counts.
    return QStringLiteral("İşleminiz Başarılı bir şekilde gerçekleştirilmiştir.") + QLatin1Char('\n')
           + QStringLiteral("Kaydedilirken Sorun Yaşanan : ") + QString::number(r.failed) + QLatin1Char('\n')
           + QStringLiteral("Eklenen müşteri : %1, güncellenen müşteri : %2").arg(r.added).arg(r.updated);
}

Outcome<> CustomerImport::fillExport(Database& db, SheetWriter& sheet)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"MusteriNo\", \"AdiSoyadi\", \"TelefonNumarasi\", \"ToplamBorc\" FROM %1 "
                                         "ORDER BY \"MusteriNo\"")
                              .arg(Database::q(TableNames::Customers)));
    // Customer rows start at row 3, because rows 1 and 2 take the "POS" title and the headings.
    int row = 3;
    Money total;
    while (q.next()) {
        sheet.setNumber(row, 1, q.value(0).toLongLong());
        sheet.setText(row, 2, q.value(1).toString());
        sheet.setText(row, 3, q.value(2).toString());
        const Money balance = Money::fromDb(q.value(3));
        sheet.setNumber(row, 4, balance);
        total += balance;
        ++row;
    }
    // Still 3 means no customer was read. The headings are written only after this check, so a
    // refused export leaves the sheet untouched.
    if (row == 3)
        return Outcome<>::refused(NoCustomers);
    sheet.setText(1, 1, QStringLiteral("POS"));
    const QStringList headings{QStringLiteral("MÜŞTERİ NO"), QStringLiteral("MÜŞTERİ ADI SOYADI"),
                               QStringLiteral("TELEFON NUMARASI"), QStringLiteral("BAKİYE")};
    for (int c = 0; c < headings.size(); ++c)
        sheet.setText(2, c + 1, headings.at(c));
    // The total goes in the first free row under the customers: with two customers in rows 3 and
    // 4, "TOPLAM :" and the sum land in row 5, columns 3 and 4.
    sheet.setText(row, 3, QStringLiteral("TOPLAM :"));
    sheet.setText(row, 4, total.toText() + QLatin1Char(' '));
    return Outcome<>::done();
}

QStringList CustomerImport::instructionLines()
{
    // The empty strings are blank lines between the groups of instructions.
    return {QStringLiteral(".xls örnek dosyayı, C:/KALVERO/ Konumundan bulabilirsiniz."),
            QString(),
            QStringLiteral(" İLK SATIR BAŞLIK GÖREVİ GÖRMEKTEDİR BOŞ BIRAKINIZ."),
            QStringLiteral("EXCEL SAYFANIZIN ADI \"Sayfa1\" OLARAK BELİRLEMENİZ GEREKİR.  "),
            QString(),
            QStringLiteral("1.SUTUN Müşteri Adını barındırmalıdır. "),
            QStringLiteral("2.SUTUN Ürünün Telefon Numarasını barındırmalıdır. "),
            QStringLiteral("Ve en önemlisi Telefon 05 ile başlamalı ve 11 basmak olmalıdır.")};
}
