/*
 * Loads and stores the single SMS settings row (NO = 1). Fields fixes both the positions read()
 * takes values from and the keys save() writes. save() refuses over-long texts before touching the
 * database, then in one transaction reads the row as stored, logs what changed and updates or
 * inserts the row.
 */
#include "SmsAccount.h"

#include "admin/SettingsRecord.h"
#include "data/Database.h"
#include "data/TableNames.h"

#include <QStringList>

namespace {

// read() takes values by position 0 to 13 in this order, so moving a name here requires matching
// changes in read() and save().
const QStringList Fields = {
    QStringLiteral("API_KUL_NO"),       QStringLiteral("API_KUL_ADI"),     QStringLiteral("API_SIFRE"),
    QStringLiteral("ORGINATOR"),        QStringLiteral("SMS_MESAJ_KABUL"), QStringLiteral("SMS_MESAJ_BITTI"),
    QStringLiteral("SMS_KABUL_ISIM"),   QStringLiteral("SMS_KABUL_KG"),    QStringLiteral("SMS_KABUL_TARIH"),
    QStringLiteral("SMS_BITT_ISIM"),    QStringLiteral("AKTIFLIK"),        QStringLiteral("SMS_HATAKODU_UYARI"),
    QStringLiteral("SMS_OK_UYARI"),     QStringLiteral("SMS_OK2_UYARI"),
};

} // namespace

SmsAccount SmsAccount::read(Database& db)
{
    QStringList columns;
    for (const QString& f : Fields)
        columns << Database::q(f);
    // With no row of NO 1 the default account comes back: exists is false and aktiflik is 0, so
    // sendingOn() is false.
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                              .arg(columns.join(QStringLiteral(", ")), Database::q(TableNames::SmsSettings),
                                   Database::q(QStringLiteral("NO"))),
                          {1});
    SmsAccount a;
    if (!q.next())
        return a;
    const auto text = [&](int i) { return q.value(i).toString(); };
    // A check is on only when stored as exactly 1; 0, NULL or any other number reads as off.
    const auto flag = [&](int i) { return q.value(i).toInt() == 1; };
    a.exists = true;
    a.apiKulNo = text(0);
    a.apiKulAdi = text(1);
    a.apiSifre = text(2);
    a.orginator = text(3);
    a.mesajKabul = text(4);
    a.mesajBitti = text(5);
    a.kabulIsim = flag(6);
    a.kabulKg = flag(7);
    a.kabulTarih = flag(8);
    a.bittIsim = flag(9);
    // Kept as stored, not as a flag: 2, for instance, gives memoEnabled() true but sendingOn()
    // false.
    a.aktiflik = q.value(10).toInt();
    a.hataKoduUyari = flag(11);
    a.okUyari = flag(12);
    a.ok2Uyari = flag(13);
    return a;
}

QString SmsAccount::save(Database& db) const
{
    const QList<QPair<QString, QString>> texts{{QStringLiteral("API KULLANICI NO"), apiKulNo},
                                               {QStringLiteral("API KULLANICI ADI"), apiKulAdi},
                                               {QStringLiteral("API ŞİFRE"), apiSifre},
                                               {QStringLiteral("ORGINATOR"), orginator},
                                               {QStringLiteral("Ürün Kabul Mesaj İçeriği"), mesajKabul},
                                               {QStringLiteral("Ürün Hazır Mesaj İçeriği"), mesajBitti}};
    // Checked in list order, and the first text over TextLimit stops the save. size counts UTF-16
    // code units, so a 300-character received message returns its caption with 255 and 300.
    for (const auto& [caption, text] : texts)
        if (text.size() > TextLimit)
            return QStringLiteral("\"%1\" en fazla %2 karakter olabilir (yazılan: %3). Kaydedilmedi.")
                .arg(caption)
                .arg(TextLimit)
                .arg(text.size());
    const auto bit = [](bool on) { return QVariant(on ? 1 : 0); };
    const Row values{{Fields[0], apiKulNo},          {Fields[1], apiKulAdi},      {Fields[2], apiSifre},
                     {Fields[3], orginator},         {Fields[4], mesajKabul},     {Fields[5], mesajBitti},
                     {Fields[6], bit(kabulIsim)},    {Fields[7], bit(kabulKg)},   {Fields[8], bit(kabulTarih)},
                     {Fields[9], bit(bittIsim)},     {Fields[10], aktiflik},      {Fields[11], bit(hataKoduUyari)},
                     {Fields[12], bit(okUyari)},     {Fields[13], bit(ok2Uyari)}};
    // Reading the old row inside the transaction makes the change record compare against exactly
    // the values this update replaces.
    db.transaction([&] {
        const SmsAccount was = read(db);
        const QString changed = SettingsRecord::changedText({
            SettingsRecord::value(texts[0].first, was.apiKulNo, apiKulNo),
            SettingsRecord::value(texts[1].first, was.apiKulAdi, apiKulAdi),
            SettingsRecord::value(texts[2].first, was.apiSifre, apiSifre),
            SettingsRecord::value(texts[3].first, was.orginator, orginator),
            SettingsRecord::value(texts[4].first, was.mesajKabul, mesajKabul),
            SettingsRecord::value(texts[5].first, was.mesajBitti, mesajBitti),
            SettingsRecord::value(Fields[6], was.kabulIsim, kabulIsim),
            SettingsRecord::value(Fields[7], was.kabulKg, kabulKg),
            SettingsRecord::value(Fields[8], was.kabulTarih, kabulTarih),
            SettingsRecord::value(Fields[9], was.bittIsim, bittIsim),
            SettingsRecord::value(Fields[10], was.aktiflik, aktiflik),
            SettingsRecord::value(Fields[11], was.hataKoduUyari, hataKoduUyari),
            SettingsRecord::value(Fields[12], was.okUyari, okUyari),
            SettingsRecord::value(Fields[13], was.ok2Uyari, ok2Uyari)});
        SettingsRecord::write(db, {SettingsRecord::Sms, changed, {}, {}});
        // When no row matched NO = 1, the update reports 0 rows and the values are inserted
        // instead.
        if (db.update(TableNames::SmsSettings, values, Database::q(QStringLiteral("NO")) + QStringLiteral(" = ?"),
                      {1})
            == 0)
            db.insert(TableNames::SmsSettings, values);
    });
    // An empty string tells the caller the save went through.
    return {};
}
