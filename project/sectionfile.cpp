#include "project/sectionfile.h"

#include "platform/savefile.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString describe(const QString& path)
{
    return QFileInfo(path).fileName();
}

} // namespace

bool ReadSectionFile(const QString& path, QVector<SectionRecord>& out, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The file \"%1\" cannot be read.").arg(describe(path));
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (bytes.size() != f.size() || bytes.size() % SectionRecord::Size != 0) {
        if (error)
            *error = QStringLiteral("The file \"%1\" is damaged: its length (%2 bytes) is not a whole number of "
                                    "section records.")
                         .arg(describe(path))
                         .arg(bytes.size());
        return false;
    }
    QVector<SectionRecord> recs;
    const int n = int(bytes.size() / SectionRecord::Size);
    recs.reserve(n);
    for (int i = 0; i < n; ++i)
        recs.append(SectionRecord::fromBytes(bytes.constData() + qsizetype(i) * SectionRecord::Size));
    out = std::move(recs);
    return true;
}

bool WriteSectionFile(const QString& path, const QVector<SectionRecord>& recs, QString* error)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(recs.size()) * SectionRecord::Size);
    for (const SectionRecord& r : recs)
        bytes.append(r.toBytes());
    return WriteFileAtomically(path, bytes, error);
}

bool ReadSectionRecord(const QString& path, int n, SectionRecord& rec)
{
    if (n < 1)
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 pos = qint64(n - 1) * SectionRecord::Size;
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
    return WriteInPlace(path, pos, rec.toBytes(), error);
}

int SectionRecordCount(const QString& path)
{
    QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile() || fi.size() % SectionRecord::Size != 0)
        return -1;
    return int(fi.size() / SectionRecord::Size);
}
