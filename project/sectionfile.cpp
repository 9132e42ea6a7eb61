/*
 * Reads and writes files of fixed-size section records with no header, whole or one record at a
 * time. Whole-file reads and writes pass each record the one before it, so a text field equal to
 * its predecessor's shares that QString on reading and is copied as bytes on writing. Whole-file
 * writes go through WriteFileAtomically; single records go through WriteInPlace at offset (n - 1)
 * times the record size.
 */
#include "project/sectionfile.h"

#include "platform/savefile.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString describe(const QString& path)
{
    // Messages name only the file, not its folder.
    return QFileInfo(path).fileName();
}

} // namespace

bool ReadSectionFile(const QString& path, QVector<SectionRecord>& out, QString* error)
{
    RegularFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The file \"%1\" cannot be read.").arg(describe(path));
        return false;
    }
    // The whole file in one read into a buffer of its size.
    const qint64 size = f.size();
    // The buffer is left uninitialized because the read must fill all of it; a short read fails
    // the check that follows.
    QByteArray bytes(size, Qt::Uninitialized);
    const qint64 got = size > 0 ? f.read(bytes.data(), size) : 0;
    // An empty file passes: got and size are both 0, and the result is an empty vector with true.
    if (got != size || size % SectionRecord::Size != 0) {
        if (error)
            *error = QStringLiteral("The file \"%1\" is damaged: its length (%2 bytes) is not a whole number of "
                                    "section records.")
                         .arg(describe(path))
                         .arg(got < 0 ? 0 : got);
        return false;
    }
    const int n = int(size / SectionRecord::Size);
    QVector<SectionRecord> recs(n);
    const char* prevBytes = nullptr;
    for (int i = 0; i < n; ++i) {
        const char* at = bytes.constData() + qsizetype(i) * SectionRecord::Size;
        // The first record is read on its own; each later one is read against the bytes and the
        // fields of the record before it.
        recs[i].readFrom(at, prevBytes, i > 0 ? &recs[i - 1] : nullptr);
        prevBytes = at;
    }
    // out is replaced only after every record is read, so any failure above leaves it as it was.
    out = std::move(recs);
    return true;
}

QByteArray SectionFileBytes(const QVector<SectionRecord>& recs)
{
    QByteArray bytes(qsizetype(recs.size()) * SectionRecord::Size, Qt::Uninitialized);
    char* out = bytes.data();
    for (qsizetype i = 0; i < recs.size(); ++i) {
        char* at = out + i * SectionRecord::Size;
        // The first record is written plainly; each later one is written against the bytes just
        // written for the one before, which lie directly before `at`.
        if (i == 0)
            recs[i].writeTo(at);
        else
            recs[i].writeTo(at, at - SectionRecord::Size, &recs[i - 1]);
    }
    return bytes;
}

bool WriteSectionFile(const QString& path, const QVector<SectionRecord>& recs, QString* error)
{
    return WriteFileAtomically(path, SectionFileBytes(recs), error);
}

bool ReadSectionRecord(const QString& path, int n, SectionRecord& rec)
{
    if (n < 1)
        return false;
    RegularFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 pos = qint64(n - 1) * SectionRecord::Size;
    // Example: n = 2 reads bytes 470 to 939 and needs a file of at least 940 bytes.
    if (pos + SectionRecord::Size > f.size() || !f.seek(pos))
        return false;
    const QByteArray bytes = f.read(SectionRecord::Size);
    if (bytes.size() != SectionRecord::Size)
        return false;
    rec = SectionRecord::fromBytes(bytes.constData());
    return true;
}

bool WriteSectionRecord(const QString& path, int n, const SectionRecord& rec, QString* error)
{
    if (n < 1) {
        if (error)
            *error = QStringLiteral("There is no record %1.").arg(n);
        return false;
    }
    const qint64 pos = qint64(n - 1) * SectionRecord::Size;
    // The offset is that of ReadSectionRecord; no check against the file length is made here, that
    // is left to WriteInPlace.
    return WriteInPlace(path, pos, rec.toBytes(), error);
}

int SectionRecordCount(const QString& path)
{
    QFileInfo fi(path);
    // An existing empty file counts 0 records; a missing file or a trailing partial record gives
    // -1.
    if (!fi.exists() || !fi.isFile() || fi.size() % SectionRecord::Size != 0)
        return -1;
    return int(fi.size() / SectionRecord::Size);
}
