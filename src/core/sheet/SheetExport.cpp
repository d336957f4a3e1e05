#include "SheetExport.h"

#include "FileOpener.h"
#include "SheetWriter.h"
#include "common/Messages.h"

#include <QDir>

QString SheetExport::noProgramText(const QString& path)
{
    return QStringLiteral("Excel dosyası kaydedildi, ancak bu bilgisayarda onu açacak bir hesap tablosu "
                          "programı bulunamadı.\nDosya: %1")
        .arg(QDir::toNativeSeparators(path));
}

QString SheetExport::saveAndOpen(const SheetWriter& sheet, FileOpener& opener, Messages& messages)
{
    const QString path = sheet.save();
    if (!opener.open(path))
        messages.info(noProgramText(path), QString(), Messages::Icon::Warning);
    return path;
}
