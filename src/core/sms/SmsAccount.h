#pragma once

#include <QString>

class Database;

// The SMS account and message settings: the row of SMS_AYARI with NO = 1.
// Read afresh for every send, so a saved settings window takes effect at once.
struct SmsAccount {
    QString apiKulNo;      // API_KUL_NO, sent as <kno>
    QString apiKulAdi;     // API_KUL_ADI, sent as <kulad>
    QString apiSifre;      // API_SIFRE, sent as <sifre>
    QString orginator;     // ORGINATOR, sent as <gonderen>
    QString mesajKabul;    // SMS_MESAJ_KABUL: body of the "received" message
    QString mesajBitti;    // SMS_MESAJ_BITTI: body of the "ready" message
    bool kabulIsim = false;  // SMS_KABUL_ISIM: "received" starts with the name
    bool kabulKg = false;    // SMS_KABUL_KG: "received" includes the amount
    bool kabulTarih = false; // SMS_KABUL_TARIH: "received" ends with the appointment
    bool bittIsim = false;   // SMS_BITT_ISIM: "ready" starts with the name
    int aktiflik = 0;        // AKTIFLIK as stored
    bool hataKoduUyari = false; // SMS_HATAKODU_UYARI (kept for the settings window)
    bool okUyari = false;    // SMS_OK_UYARI: notice after most senders
    bool ok2Uyari = false;   // SMS_OK2_UYARI: notice after the preparation window's send
    bool exists = false;     // the row was found

    // AKTIFLIK = 1: the automatic senders send.
    bool sendingOn() const { return aktiflik == 1; }
    // AKTIFLIK not 0: the SMS memos are enabled and composed.
    bool memoEnabled() const { return aktiflik != 0; }

    // The account row; a missing row reads as an empty account with sending off.
    static SmsAccount read(Database& db);

    // Writes every field into the row (checks and switch as 1 or 0; the row
    // is made when missing). A text longer than its field is refused before
    // anything is written: the Turkish reason is returned, else "".
    QString save(Database& db) const;
    static constexpr int TextLimit = 255;
};
