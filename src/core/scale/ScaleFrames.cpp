/*
 * Splits the raw bytes of a serial line into frames and turns each frame into a ScaleReading.
 * feed() collects bytes in m_pending until a CR or LF, then passes each non-blank line to take().
 * take() parses the line with labelled() or bare(), as the reader was built, and counts it either
 * as a frame or as garbled. For bare frames it also counts how many equal weights came in a row,
 * which decides stability. Both parsers end in weight(), which reads a signed decimal with a unit
 * and converts it to kilograms as Money. ScaleFormats keeps the fixed table of the four formats
 * and looks entries up by enum or by stored settings text.
 */
#include "ScaleFrames.h"

namespace {

// A line longer than this without an ending is no frame of any indicator.
constexpr int LongestFrame = 128;
// Digits a weight may have: more is noise, and the arithmetic below stays
// well inside 64 bits.
constexpr int MostDigits = 10;

// The cast makes bytes above 0x7f count as printable rather than control, since a plain char
// holding them may be negative.
bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

// An all-blank or all-control line comes back empty, and take() uses that to skip it without
// counting it.
QByteArray trimmed(QByteArray s)
{
    // Indicators frame lines with STX/ETX and pad with blanks.
    qsizetype a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || isControl(s[a])))
        ++a;
    while (b > a && (s[b - 1] == ' ' || isControl(s[b - 1])))
        --b;
    return s.mid(a, b - a);
}

// "+  12.345kg", "-0.5 g", "250": a signed number and an optional unit.
std::optional<ScaleReading> weight(const QByteArray& text)
{
    const QByteArray s = trimmed(text);
    // The text is read left to right in one pass: sign, blanks, number, blanks, unit.
    qsizetype i = 0;
    bool minus = false;
    // At most one sign is taken, and blanks may follow it, as in "+  12.345kg".
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        minus = s[i] == '-';
        ++i;
    }
    while (i < s.size() && s[i] == ' ')
        ++i;
    std::int64_t value = 0;
    int digits = 0, decimals = 0;
    bool point = false;
    // Reads digits and one decimal point. A second point or any other character ends the number
    // and starts the unit. For "12.345kg": value 12345, digits 5, decimals 3, and i stops at "k".
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            // digits counts digits on both sides of the point, so "123456.78901" (11 digits)
            // refuses the whole line.
            if (++digits > MostDigits)
                return std::nullopt;
            value = value * 10 + (c - '0');
            if (point)
                ++decimals;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // A lone sign, a lone point or text with no leading number is no weight.
    if (digits == 0)
        return std::nullopt;
    while (i < s.size() && s[i] == ' ')
        ++i;
    // After trimming, the unit must be letters only, so "k g" or "kg1" refuses the line while "KG"
    // reads as "kg".
    const QByteArray unit = s.mid(i).toLower();
    for (char c : unit)
        if (!(c >= 'a' && c <= 'z'))
            return std::nullopt;
    ScaleReading r;
    // Kilograms in ten-thousandths: value / 10^decimals × (1000 for t, 1/1000 for g).
    std::int64_t num = value * Money::Scale, den = 1;
    for (int d = 0; d < decimals; ++d)
        den *= 10;
    // The value is scaled up by Money::Scale before dividing, so the decimals survive integer
    // division. Example "+0012.345kg": num 12345·Scale, den 1000. With "g" den becomes 1000000,
    // and with "t" num grows by 1000.
    if (unit.isEmpty() || unit == "kg") {
    } else if (unit == "g") {
        den *= 1000;
    } else if (unit == "t") {
        num *= 1000;
    } else {
        // A unit of letters that is not kg, g or t still gives a reading, computed as if it were
        // kg, with the unit kept in refusedUnit. The line is therefore not counted as garbled, and
        // the caller can name the unit.
        r.refusedUnit = QString::fromLatin1(unit);
    }
    // Rounding is done on the magnitude before the sign is applied, so halves go away from zero.
    // Example: num 15, den 10 gives (15+5)/10 = 2, and with a minus the result is -2.
    std::int64_t units = (num + den / 2) / den; // half up
    r.kilograms = Money::fromUnits(minus ? -units : units);
    return r;
}

} // namespace

// The table is built once and shared. Its order matters: of() falls back to the first entry,
// Etiketli.
const QList<ScaleFormatInfo>& ScaleFormats::all()
{
    static const QList<ScaleFormatInfo> formats{
        {ScaleFormat::Etiketli, QStringLiteral("etiketli"),
         QStringLiteral("Sürekli, etiketli (ST,GS,+0012.345kg)"), true, false},
        {ScaleFormat::Yalin, QStringLiteral("yalin"), QStringLiteral("Sürekli, yalın (+0012.345 kg)"), false, false},
        {ScaleFormat::IstekEtiketli, QStringLiteral("istek-etiketli"),
         QStringLiteral("İstek/cevap, etiketli"), true, true},
        {ScaleFormat::IstekYalin, QStringLiteral("istek-yalin"), QStringLiteral("İstek/cevap, yalın"), false, true},
    };
    return formats;
}

// A value missing from the table gets the first entry rather than failing.
const ScaleFormatInfo& ScaleFormats::of(ScaleFormat format)
{
    for (const ScaleFormatInfo& f : all())
        if (f.format == format)
            return f;
    return all().front();
}

// The comparison is exact and case-sensitive, so "Yalin" does not match "yalin".
ScaleFormat ScaleFormats::fromStored(const QString& stored)
{
    for (const ScaleFormatInfo& f : all())
        if (f.stored == stored)
            return f.format;
    return ScaleFormat::Etiketli;
}

// bareStable is how many equal bare weights in a row make a reading stable; it has no effect on a
// labelled reader.
ScaleFrameReader::ScaleFrameReader(bool labelled, int bareStable) : m_labelled(labelled), m_bareStable(bareStable) {}

// m_garbled and m_frames are not reset, so callers can measure a stretch by taking the difference
// of two counts.
void ScaleFrameReader::restart()
{
    m_pending.clear();
    m_lastBare.reset();
    m_equalRun = 0;
}

// Bytes may come in any chunks. A line cut between calls waits in m_pending for the next one. In
// CR LF, the LF finds m_pending empty and adds no second frame.
QList<ScaleFrameReader::Frame> ScaleFrameReader::feed(const QByteArray& bytes)
{
    QList<Frame> out;
    for (char c : bytes) {
        if (c == '\r' || c == '\n') {
            // std::exchange hands the line over and leaves m_pending empty in one step.
            if (!m_pending.isEmpty())
                take(std::exchange(m_pending, QByteArray()), out);
            continue;
        }
        m_pending.append(c);
        // Once a line passes LongestFrame bytes, its first 129 bytes go out as a garbled frame.
        // Reading restarts with the next byte, so the rest of the long line comes as further
        // pieces.
        if (m_pending.size() > LongestFrame) {
            ++m_garbled;
            out.append({std::exchange(m_pending, QByteArray()), std::nullopt});
        }
    }
    return out;
}

void ScaleFrameReader::take(QByteArray line, QList<Frame>& out)
{
    // A line of only blanks or control bytes is neither a frame nor garbled, and it is not
    // returned.
    if (trimmed(line).isEmpty())
        return;
    std::optional<ScaleReading> r = m_labelled ? labelled(line) : bare(line);
    if (!r) {
        ++m_garbled;
    } else {
        ++m_frames;
        if (!m_labelled) {
            // Only parsed bare readings move the run, so a garbled line between two equal weights
            // does not break it. With bareStable 3, the weights 1.2, 1.2, 1.2 give runs 1, 2, 3,
            // and only the third reading is stable.
            m_equalRun = (m_lastBare && *m_lastBare == r->kilograms) ? m_equalRun + 1 : 1;
            m_lastBare = r->kilograms;
            r->stable = m_equalRun >= m_bareStable;
        }
    }
    // Garbled lines are returned too, with no reading, so the caller still sees the raw text.
    out.append({line, r});
}

// Expects "STATE,KIND,WEIGHT" or "STATE,KIND,WEIGHT,UNIT". STATE is ST (stable), US or OL, and
// KIND is GS or NT, compared without regard to case.
std::optional<ScaleReading> ScaleFrameReader::labelled(QByteArray line)
{
    const QList<QByteArray> parts = trimmed(line).split(',');
    if (parts.size() != 3 && parts.size() != 4)
        return std::nullopt;
    const QByteArray state = trimmed(parts[0]).toUpper();
    const QByteArray kind = trimmed(parts[1]).toUpper();
    if (state != "ST" && state != "US" && state != "OL")
        return std::nullopt;
    if (kind != "GS" && kind != "NT")
        return std::nullopt;
    // An overload frame is taken without parsing its weight field, so kilograms stays zero and
    // stable stays false.
    if (state == "OL") {
        ScaleReading r;
        r.overload = true;
        r.net = kind == "NT";
        return r;
    }
    // A separate unit field is joined back with a blank, so weight() sees "+12.345 kg" either way.
    std::optional<ScaleReading> r = weight(parts.size() == 4 ? parts[2] + ' ' + parts[3] : parts[2]);
    if (!r)
        return std::nullopt;
    r->stable = state == "ST";
    r->net = kind == "NT";
    return r;
}

// A bare line carries no stability; take() sets it from the run of equal weights.
std::optional<ScaleReading> ScaleFrameReader::bare(QByteArray line)
{
    return weight(line);
}
