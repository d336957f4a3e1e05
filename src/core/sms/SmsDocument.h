#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct SmsAccount;

// The two request documents the SMS provider takes, as UTF-8 bytes without
// a byte-order mark, and the paths they are posted to. Every value is escaped
// for XML, so a name with "&" or "<" still makes a well-formed request.
namespace SmsDocument {

inline const QString PerNumberPath = QStringLiteral("/panel/smsgonderNNpost.php");
inline const QString OneToManyPath = QStringLiteral("/panel/smsgonder1Npost.php");

// One telephone and one message.
QByteArray perNumber(const SmsAccount& account, const QString& phone, const QString& message);
// One message to several numbers (joined with "," and no blanks). The blanks
// between the elements are the provider's own format.
QByteArray oneToMany(const SmsAccount& account, const QStringList& numbers, const QString& message);

// Element text: '&', '<' and '>' become entities; characters XML 1.0 does
// not allow (control characters other than tab, line feed and carriage
// return, unpaired surrogates) are left out.
QString escape(const QString& value);

} // namespace SmsDocument
