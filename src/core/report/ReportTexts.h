#pragma once

#include <QDir>
#include <QString>

// The operator's messages of printing.
namespace ReportTexts {

inline QString unknownPrinter(const QString& name)
{
    return QStringLiteral("Yazıcı bulunamadı: \"%1\"\nLütfen Genel Ayarlar'dan yüklü bir yazıcı seçiniz.").arg(name);
}
inline QString noDefaultPrinter()
{
    return QStringLiteral("Varsayılan yazıcı bulunamadı.\nLütfen Genel Ayarlar'dan bir yazıcı seçiniz.");
}
inline QString printFailed(const QString& name)
{
    return QStringLiteral("Yazdırma başarısız oldu: \"%1\"").arg(name);
}

// A long report reads its rows as it lays out its pages: they changed since
// they were counted (a movement deleted meanwhile).
inline QString rowsChanged(const QString& title)
{
    return QStringLiteral("Rapor hazırlanırken kayıtları değişti, lütfen raporu yeniden alınız: %1").arg(title);
}

} // namespace ReportTexts
