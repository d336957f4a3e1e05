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

} // namespace ReportTexts
