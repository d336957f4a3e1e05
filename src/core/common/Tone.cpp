/*
 * Plays a beep by writing a 16-bit mono 22050 Hz WAV of a sine tone, one file per pitch and length
 * in a folder under the data folder, and then starting the system's aplay on it without waiting.
 * wave builds the bytes, and play reuses a file already written. play returns quietly when aplay
 * is missing or the file cannot be written.
 */
#include "Tone.h"

#include "DataFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>
#include <cmath>

namespace {

QByteArray wave(int hz, int ms)
{
    constexpr int Rate = 22050;
    // 100 ms gives 2205 samples, which is 4410 bytes.
    const int samples = Rate * ms / 1000;
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    // The fade is at most 110 samples (5 ms), and at most a quarter of a very short tone: 10 ms
    // gives 220 samples and a fade of 55.
    const int fade = qMin(samples / 4, Rate / 200); // no click at either end
    for (int i = 0; i < samples; ++i) {
        double gain = 0.5;
        if (i < fade)
            gain *= double(i) / fade;
        else if (samples - i < fade)
            gain *= double(samples - i) / fade;
        const auto v = static_cast<qint16>(std::lround(gain * 32767 * std::sin(2 * M_PI * hz * i / Rate)));
        qToLittleEndian(v, pcm.data() + 2 * i);
    }
    QByteArray out("RIFF");
    auto u32 = [&out](quint32 v) { char b[4]; qToLittleEndian(v, b); out.append(b, 4); };
    auto u16 = [&out](quint16 v) { char b[2]; qToLittleEndian(v, b); out.append(b, 2); };
    // The RIFF size counts the rest of the file: the 36 header bytes after this field plus the
    // data.
    u32(36 + pcm.size());
    out += "WAVEfmt ";
    u32(16);
    // Format 1 (PCM) and one channel; the byte rate Rate × 2 and the block align 2 follow from
    // 16-bit mono.
    u16(1);
    u16(1);
    u32(Rate);
    u32(Rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(pcm.size());
    out += pcm;
    return out;
}

} // namespace

void SystemTone::play(int hz, int ms)
{
    if (hz <= 0 || ms <= 0)
        return;
    // Looked up once per process, since the variable is static.
    static const QString player = QStandardPaths::findExecutable(QStringLiteral("aplay"));
    if (player.isEmpty())
        return;
    const QString dir = QDir(DataFolder::root()).filePath(QStringLiteral("sesler"));
    QDir().mkpath(dir);
    const QString file = QDir(dir).filePath(QStringLiteral("%1_%2.wav").arg(hz).arg(ms));
    if (!QFile::exists(file)) {
        // Written under a temporary name and then renamed, so that the final name is not given to
        // a partly written file.
        QFile f(file + QStringLiteral(".yeni"));
        if (!f.open(QIODevice::WriteOnly) || f.write(wave(hz, ms)) < 0)
            return;
        f.close();
        QFile::rename(f.fileName(), file);
    }
    // Detached: the counter goes on while it sounds; no device, no sound.
    QProcess::startDetached(player, {QStringLiteral("-q"), file});
}
