#include "ActionGuard.h"

#include "data/DbError.h"

#include <QtGlobal>

namespace ActionGuard {

void report(Messages& messages, const std::exception& failure)
{
    if (auto* db = dynamic_cast<const DbError*>(&failure)) {
        qWarning("database error: %s", qPrintable(db->text()));
        messages.info(QStringLiteral("Veritabanı işlemi yapılamadı; işleminiz kaydedilmedi."),
                      QStringLiteral("HATA"), Messages::Icon::Error);
        return;
    }
    if (auto* refused = dynamic_cast<const PostingRefused*>(&failure)) {
        messages.info(refused->text(), QString(), Messages::Icon::Warning);
        return;
    }
    qWarning("unexpected failure: %s", failure.what());
    messages.info(QStringLiteral("Beklenmeyen bir hata oluştu; işleminiz kaydedilmedi."),
                  QStringLiteral("HATA"), Messages::Icon::Error);
}

} // namespace ActionGuard
