#include "platform/savefile.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>

// QSaveFile::commit() of some Qt versions renames the temporary file over the target
// even when the last buffered write failed at the flush (a full disk then leaves an
// empty file and reports success). So every step is checked here and commit() is only
// reached with a temporary file known to hold every byte.

namespace {

// The cause of a failed step: Qt's text, or the system's when Qt has none to give (a write
// that failed in a buffer is "Unknown error" to Qt): the error number of the failed call,
// else a device left without a free byte.
QString causeOf(const QFileDevice& file, int systemError, const QString& path)
{
    const QString why = file.errorString();
    if (!why.isEmpty() && why != QLatin1String("Unknown error"))
        return why;
    if (systemError != 0)
        return QString::fromLocal8Bit(std::strerror(systemError));
    const QStorageInfo volume(QFileInfo(path).absolutePath());
    if (volume.isValid() && volume.bytesAvailable() == 0)
        return QString::fromLocal8Bit(std::strerror(ENOSPC));
    return why;
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const QString& path)
    : m_path(path)
{
}

AtomicFileWriter::~AtomicFileWriter()
{
    cancel();
}

bool AtomicFileWriter::fail(const QString& why)
{
    m_error = why.isEmpty() ? QStringLiteral("%1 could not be written.").arg(m_path) : why;
    m_failed = true;
    cancel();
    return false;
}

bool AtomicFileWriter::open()
{
    m_failed = false;
    m_error.clear();
    if (m_path.isEmpty())
        return fail(QStringLiteral("No file name was given."));
    const QFileInfo info(m_path);
    if (info.exists() && !info.isFile())
        return fail(QStringLiteral("%1 is not a regular file; nothing was written to it.").arg(m_path));
    m_file = std::make_unique<QSaveFile>(m_path);
    errno = 0;
    if (!m_file->open(QIODevice::WriteOnly))
        return fail(causeOf(*m_file, errno, m_path));
    return true;
}

bool AtomicFileWriter::write(const QByteArray& piece)
{
    if (!m_file || m_failed)
        return false;
    errno = 0;
    if (m_file->write(piece) != piece.size() || m_file->error() != QFileDevice::NoError)
        return fail(causeOf(*m_file, errno, m_path));
    return true;
}

bool AtomicFileWriter::commit()
{
    if (!m_file || m_failed)
        return false;
    errno = 0;
    if (!m_file->flush() || m_file->error() != QFileDevice::NoError)
        return fail(causeOf(*m_file, errno, m_path));
    errno = 0;
    if (!m_file->commit()) {
        const QString why = causeOf(*m_file, errno, m_path);
        m_file.reset();
        return fail(why);
    }
    m_file.reset();
    return true;
}

void AtomicFileWriter::cancel()
{
    if (m_file) {
        m_file->cancelWriting();
        m_file.reset(); // the temporary file goes with it; the target is left as it was
    }
}

bool WriteFileAtomically(const QString& path, const QByteArray& data, QString* error)
{
    AtomicFileWriter writer(path);
    const bool ok = writer.open() && writer.write(data) && writer.commit();
    if (!ok && error)
        *error = writer.errorString();
    return ok;
}

bool FileHolds(const QString& path, const QByteArray& data)
{
    if (!QFileInfo(path).isFile())
        return false;
    RegularFile f(path);
    return f.size() == data.size() && f.open(QIODevice::ReadOnly) && f.readAll() == data;
}

bool WriteFileAtomicallyIfChanged(const QString& path, const QByteArray& data, QString* error)
{
    if (FileHolds(path, data))
        return true;
    return WriteFileAtomically(path, data, error);
}

bool WriteOwnFileAtomicallyIfChanged(const QString& path, const QByteArray& data, QString* error)
{
    if (const QString cause = NotOwnFileCause(path); !cause.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1 %2; nothing was written to it.").arg(path, cause);
        return false;
    }
    return WriteFileAtomicallyIfChanged(path, data, error);
}

bool WriteInPlace(const QString& path, qint64 pos, const QByteArray& bytes, QString* error)
{
    auto failed = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo info(path);
    if (!info.isFile())
        return failed(QStringLiteral("%1 is missing or not a regular file.").arg(path));
    RegularFile f(path);
    if (!f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return failed(f.errorString());
    if (pos < 0 || pos > f.size() || !f.seek(pos))
        return failed(QStringLiteral("%1 has no position %2.").arg(path).arg(pos));
    errno = 0;
    if (f.write(bytes) != bytes.size() || !f.flush() || f.error() != QFileDevice::NoError)
        return failed(causeOf(f, errno, path));
    f.close();
    if (f.error() != QFileDevice::NoError)
        return failed(causeOf(f, errno, path));
    return true;
}
