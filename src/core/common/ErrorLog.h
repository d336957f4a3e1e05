#pragma once

#include <QString>

// The error log: what the operator is not shown (the driver's text, the
// statement) lands here, one dated entry per failure. The program keeps it
// in hatalar.log in the data folder (DefaultName); past about 1 MB the file
// moves to hatalar.log.1 and a new one begins. Without a file set (tests,
// tools) entries go to the warning output. Writing the log never throws.
namespace ErrorLog {

inline const QString DefaultName = QStringLiteral("hatalar.log");

void setFile(const QString& path);
QString file();
void write(const QString& what, const QString& details = QString());

} // namespace ErrorLog
