/*
 * Builds the provider's two XML request bodies by plain string joining, passing each value through
 * escape() first, and encodes them as UTF-8.
 */
#include "SmsDocument.h"

#include "SmsAccount.h"

namespace SmsDocument {

QString escape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A valid surrogate pair is copied whole; a lone half is dropped, since XML cannot carry
        // it.
        if (c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) {
            out += c;
            out += value.at(++i);
            continue;
        }
        if (c.isSurrogate())
            continue;
        const char16_t u = c.unicode();
        // Control characters other than tab, line feed and carriage return, and U+FFFE and U+FFFF,
        // are dropped: A&B with a U+0001 inside becomes A&amp;B.
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF)
            continue;
        // Quotes stay as they are, as the output is used here only as element text, never as an
        // attribute value.
        switch (u) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        default: out += c;
        }
    }
    return out;
}

QByteArray perNumber(const SmsAccount& a, const QString& phone, const QString& message)
{
    // Element order and the fixed <tur>Turkce</tur> are the provider's format; the phone goes in
    // as given.
    const QString doc = QLatin1String("<sms><kno>") + escape(a.apiKulNo)
                        + QLatin1String("</kno><kulad>") + escape(a.apiKulAdi)
                        + QLatin1String("</kulad><sifre>") + escape(a.apiSifre)
                        + QLatin1String("</sifre><gonderen>") + escape(a.orginator)
                        + QLatin1String("</gonderen><telmesajlar><telmesaj><tel>") + escape(phone)
                        + QLatin1String("</tel><mesaj>") + escape(message)
                        + QLatin1String("</mesaj></telmesaj></telmesajlar><tur>Turkce</tur></sms>");
    return doc.toUtf8();
}

QByteArray oneToMany(const SmsAccount& a, const QStringList& numbers, const QString& message)
{
    // The numbers are joined before escaping, so an empty list gives an empty numaralar element.
    const QString doc = QLatin1String("<sms><kno>") + escape(a.apiKulNo)
                        + QLatin1String("</kno> <kulad>") + escape(a.apiKulAdi)
                        + QLatin1String("</kulad> <sifre>") + escape(a.apiSifre)
                        + QLatin1String("</sifre> <tur>Turkce</tur> <gonderen>") + escape(a.orginator)
                        + QLatin1String("</gonderen> <mesaj>") + escape(message)
                        + QLatin1String("</mesaj>  <numaralar>") + escape(numbers.join(QLatin1Char(',')))
                        + QLatin1String("</numaralar>  </sms> ");
    return doc.toUtf8();
}

} // namespace SmsDocument
