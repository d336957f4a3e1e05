#pragma once

#include <QString>

class Database;

// The about window's three targets, from the caption record no = 1 of
// PLUBASLIKTUSLARI: the remote-support program, the click-to-chat address
// and the review page.
struct SupportLinks {
    QString remoteSupport; // ANYDESK_KONUM: a program's path
    QString chat;          // WHATSAPP_ILETISIM: an address
    QString review;        // GOOGLE_DEGERLENDIR: an address

    static SupportLinks read(Database& db);

    static inline const QString RemoteSupportMissing =
        QStringLiteral("Uzaktan bağlantı programının yeri tanımlı değil.");
    static inline const QString ChatMissing = QStringLiteral("WhatsApp iletişim adresi tanımlı değil.");
    static inline const QString ReviewMissing = QStringLiteral("Yorum sayfasının adresi tanımlı değil.");
    static inline const QString StartFailed = QStringLiteral("Açılamadı: ");
};
