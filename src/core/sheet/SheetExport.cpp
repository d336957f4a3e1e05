#include "SheetExport.h"

#include "FileOpener.h"
#include "SheetWriter.h"

#include <QDir>

QString SheetExport::noProgramText(const QString& path)
{
    return QStringLiteral("Excel dosyası kaydedildi, ancak bu bilgisayarda onu açacak bir hesap tablosu "
                          "programı bulunamadı.\nDosya: %1")
        .arg(QDir::toNativeSeparators(path));
}

SheetExport::Saved SheetExport::saveAndOpen(const SheetWriter& sheet, FileOpener& opener)
{
    const QString path = sheet.save();
    if (opener.open(path))
        return {path, Outcome<>::done()};
    return {path, Outcome<>::notice(noProgramText(path)).boxed(QString(), Messages::Icon::Warning)};
}
