#include "UpdateDownload.h"

#include "UpdateInstall.h"
#include "UpdateTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QCryptographicHash>
#include <QNetworkRequest>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The identifying part of an ELF header: magic, class, byte order, type, machine.
struct ElfId {
    bool ok = false;
    unsigned char elfClass = 0;
    unsigned char data = 0;
    quint16 type = 0;
    quint16 machine = 0;
};

ElfId elfId(const QString& file)
{
    ElfId id;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return id;
    const QByteArray h = f.read(EI_NIDENT + 4);
    if (h.size() < EI_NIDENT + 4 || !h.startsWith(QByteArrayLiteral("\x7f" "ELF")))
        return id;
    id.elfClass = static_cast<unsigned char>(h[EI_CLASS]);
    id.data = static_cast<unsigned char>(h[EI_DATA]);
    const auto at = [&](int i) { return static_cast<quint16>(static_cast<unsigned char>(h[i])); };
    // e_type and e_machine follow the identification, in the file's byte order.
    if (id.data == ELFDATA2LSB) {
        id.type = quint16(at(EI_NIDENT) | (at(EI_NIDENT + 1) << 8));
        id.machine = quint16(at(EI_NIDENT + 2) | (at(EI_NIDENT + 3) << 8));
    } else if (id.data == ELFDATA2MSB) {
        id.type = quint16((at(EI_NIDENT) << 8) | at(EI_NIDENT + 1));
        id.machine = quint16((at(EI_NIDENT + 2) << 8) | at(EI_NIDENT + 3));
    } else {
        return id;
    }
    id.ok = true;
    return id;
}

} // namespace

UpdateDownload::UpdateDownload(const QUrl& url, const Expected& expected, const QString& programFile,
                               Restart restart, QObject* parent)
    : QObject(parent), m_url(url), m_expected(expected), m_program(programFile), m_restart(std::move(restart))
{
}

UpdateDownload::UpdateDownload(const QUrl& url, const Expected& expected, const SaveAs& saveAs, QObject* parent)
    : QObject(parent), m_url(url), m_expected(expected), m_saveAs(saveAs)
{
}

UpdateDownload::~UpdateDownload()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

QString UpdateDownload::keptProgramFile(const QString& programFile)
{
    return programFile + QStringLiteral(".eski");
}

bool UpdateDownload::isNativeExecutable(const QString& file)
{
    const ElfId candidate = elfId(file);
    const ElfId self = elfId(QStringLiteral("/proc/self/exe"));
    return candidate.ok && self.ok && candidate.elfClass == self.elfClass && candidate.data == self.data
           && candidate.machine == self.machine && (candidate.type == ET_EXEC || candidate.type == ET_DYN);
}

void UpdateDownload::start()
{
    if (m_reply)
        return;
    m_received = m_flushedTo = 0;
    m_cancelled = m_writeFailed = m_tooLong = false;
    m_hash = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha256);
    // The download is written beside where it is going to be: the rename
    // that puts it there stays within one file system.
    const QString folder = savesPackage() ? m_saveAs.folder : QFileInfo(m_program).absolutePath();
    const QString name = savesPackage() ? m_saveAs.fileName : QFileInfo(m_program).fileName();
    if (savesPackage())
        QDir().mkpath(folder);
    m_file = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/.") + name + QStringLiteral(".yeni-XXXXXX"));
    m_file->setAutoRemove(true);
    if (!m_file->open()) {
        m_file.reset();
        emit failed(savesPackage() ? UpdateTexts::cannotWriteDownloads(QDir::toNativeSeparators(folder))
                                   : UpdateTexts::cannotWrite(QDir::toNativeSeparators(folder)));
        return;
    }
    m_manager = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest r(m_url);
    // A redirect stays on the same host, scheme and port.
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    r.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    r.setTransferTimeout(m_stallMs);
    m_reply = m_manager->get(r);
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateDownload::readSome);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateDownload::finish);
}

void UpdateDownload::cancel()
{
    if (!m_reply)
        return;
    m_cancelled = true;
    m_reply->abort(); // finished() follows at once
}

void UpdateDownload::readSome()
{
    if (!m_reply || m_writeFailed)
        return;
    // Only a 200 answer's body is worth keeping; another status is refused at the end.
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray chunk = m_reply->readAll();
    if (status != 200)
        return;
    // Never more than the published file: a server that sends on is cut off.
    if (m_received + chunk.size() > m_expected.size) {
        m_tooLong = true;
        m_reply->abort();
        return;
    }
    m_hash->addData(chunk);
    if (m_file->write(chunk) != chunk.size()) {
        m_writeFailed = true;
        m_reply->abort();
        return;
    }
    m_received += chunk.size();
    // Start writing what arrived to the disk while the rest is on its way,
    // so the flush before the rename has little left to do.
    if (m_received - m_flushedTo >= FlushStep && m_file->flush()) {
        ::sync_file_range(m_file->handle(), m_flushedTo, m_received - m_flushedTo, SYNC_FILE_RANGE_WRITE);
        m_flushedTo = m_received;
    }
    // Every chunk counts (the reply's own progress signal is held back
    // between close chunks and would miss the last bytes before a stall).
    const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
    emit progress(m_received, announced.isValid() && announced.toLongLong() > 0 ? announced.toLongLong() : -1);
}

void UpdateDownload::fail(const QString& reason)
{
    m_file.reset(); // removes the temporary file
    emit failed(reason);
}

void UpdateDownload::finish()
{
    QNetworkReply* reply = m_reply;
    if (!m_cancelled && !m_writeFailed && reply->error() == QNetworkReply::NoError)
        readSome(); // what is left after the last readyRead
    m_reply = nullptr;
    reply->deleteLater();
    if (m_cancelled) {
        m_file.reset();
        emit cancelled();
        return;
    }
    if (m_writeFailed)
        return fail(UpdateTexts::WriteFailed);
    if (m_tooLong)
        return fail(UpdateTexts::NotThePublishedFile);
    if (reply->error() == QNetworkReply::InsecureRedirectError || reply->error() == QNetworkReply::TooManyRedirectsError)
        return fail(UpdateTexts::RedirectedElsewhere);
    if (reply->error() == QNetworkReply::OperationCanceledError) // no byte within the stall time
        return fail(UpdateTexts::stalled((m_stallMs + 999) / 1000));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError && status != 0 && status != 200)
        return fail(UpdateTexts::httpStatus(status));
    if (reply->error() != QNetworkReply::NoError)
        return fail(UpdateTexts::Interrupted + reply->errorString());
    if (status != 200)
        return fail(UpdateTexts::httpStatus(status));
    if (m_received != m_expected.size)
        return fail(UpdateTexts::incomplete(m_received, m_expected.size));
    if (m_hash->result() != m_expected.sha256)
        return fail(UpdateTexts::NotThePublishedFile);
    if (!m_file->flush())
        return fail(UpdateTexts::WriteFailed);
    if (savesPackage()) {
        if (!UpdateInstall::isDebianPackage(m_file->fileName()))
            return fail(UpdateTexts::NotAPackage);
        emit downloaded();
        if (const QString problem = savePackage(); !problem.isEmpty())
            return fail(problem);
        emit saved(m_saveAs.file());
        return;
    }
    if (!isNativeExecutable(m_file->fileName()))
        return fail(UpdateTexts::NotAProgram);
    emit downloaded();
    if (const QString problem = replace(); !problem.isEmpty())
        return fail(problem);
    if (m_restart)
        m_restart(m_program);
    emit replaced();
}

QString UpdateDownload::systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool UpdateDownload::prepare(QFile::Permissions mode)
{
    return m_file->setPermissions(mode) && ::fsync(m_file->handle()) == 0;
}

bool UpdateDownload::commit(const QString& target)
{
    const QByteArray from = QFile::encodeName(m_file->fileName());
    const QByteArray to = QFile::encodeName(target);
    if (std::rename(from.constData(), to.constData()) != 0)
        return false;
    m_file->setAutoRemove(false); // its name is the target's now
    m_file.reset();
    // The new name on the disk too.
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    if (const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

QString UpdateDownload::savePackage()
{
    // Readable by everyone (the package manager may read it as a user of
    // its own), written only by the user.
    if (!prepare(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther)
        || !commit(m_saveAs.file()))
        return UpdateTexts::SaveFailed + systemError();
    return QString();
}

QString UpdateDownload::replace()
{
    // The program's mode (an executable stays one), then the bytes on the
    // disk, then one rename: the program's name always names a whole file.
    const QFileInfo program(m_program);
    const QFile::Permissions mode = program.exists() ? QFile(m_program).permissions()
                                                     : QFile::Permissions::fromInt(0x7755);
    if (!prepare(mode))
        return UpdateTexts::ReplaceFailed + systemError();
    const QByteArray to = QFile::encodeName(m_program);
    // The old program stays beside the new one under a name of its own
    // (a second name of the same file), to be put back by hand if need be.
    const QByteArray kept = QFile::encodeName(keptProgramFile(m_program));
    ::unlink(kept.constData());
    if (program.exists())
        ::link(to.constData(), kept.constData());
    if (!commit(m_program))
        return UpdateTexts::ReplaceFailed + systemError();
    return QString();
}
