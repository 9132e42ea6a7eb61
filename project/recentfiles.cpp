/*
 * Keeps the recent-files list as a quoted-lines text file. ReadRecentFiles and AddToRecentFiles
 * both read it through ReadQuotedLinesFile and drop blank and whitespace-only entries. Every
 * change rereads the whole list, edits it in memory and writes it back whole through
 * WriteFileAtomically, and rows given by callers count from 1. ProjectFileTitle reads a title
 * straight from a listed file's first bytes. RecentFileHoldingWorkFile compares the work file with
 * each listed file, byte for byte or, when the work file's last record has no result, with the
 * results of both cleared.
 */
#include "project/recentfiles.h"

#include "platform/appfolder.h"
#include "platform/codepage.h"
#include "platform/savefile.h"
#include "project/defaultfolder.h"
#include "project/sectionfile.h"
#include "project/sectionrecord.h"
#include "project/workfile.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QFileInfo>

QString RecentFilesPath()
{
    return AppFile(QStringLiteral("RecentFiles.txt"));
}

QStringList ReadRecentFiles(bool* exists)
{
    const QString path = RecentFilesPath();
    // *exists is set before the read, so it reports the file even when the read below fails and
    // the list comes back empty.
    if (exists)
        *exists = QFileInfo::exists(path);
    QStringList items;
    // A file that cannot be read gives an empty list.
    if (!ReadQuotedLinesFile(path, items))
        return {};
    QStringList entries;
    for (const QString& item : items) {
        const QString e = item.trimmed();
        if (!e.isEmpty())
            entries.append(e);
    }
    return entries;
}

bool WriteRecentFiles(const QStringList& entries, QString* error)
{
    return WriteFileAtomically(RecentFilesPath(), QuotedLinesBytes(entries), error);
}

void AddToRecentFiles(const QString& rawPath)
{
    const QString path = rawPath.trimmed();
    if (path.isEmpty())
        return;
    const QString file = RecentFilesPath();
    QStringList entries;
    // A missing file starts from an empty list; only a file that exists but cannot be read stops
    // the add.
    if (QFileInfo::exists(file)) {
        QStringList items;
        if (!ReadQuotedLinesFile(file, items))
            return; // unreadable now: the list is kept as it is
        for (const QString& item : items) {
            const QString e = item.trimmed();
            if (!e.isEmpty())
                entries.append(e);
        }
    }
    QStringList updated{path};
    // Example: with entries A B C and path B the result is B A C, the count unchanged; with path D
    // it is D A B C, since at most RecentFilesMax - 1 old entries are kept behind a new one.
    if (entries.contains(path)) {
        for (const QString& e : entries)
            if (e != path)
                updated.append(e);
    } else {
        updated += entries.mid(0, RecentFilesMax - 1);
    }
    WriteRecentFiles(updated);
}

bool MakeFirstInStack(int row)
{
    QStringList entries = ReadRecentFiles();
    // Rows count from 1; row 0, a negative row or one past the end leaves the file untouched and
    // gives false.
    if (row < 1 || row > entries.size())
        return false;
    // The entries above the row shift down by one: row 3 of A B C gives C A B.
    entries.move(row - 1, 0);
    return WriteRecentFiles(entries);
}

bool RemoveRecentEntry(int row)
{
    QStringList entries = ReadRecentFiles();
    if (row < 1 || row > entries.size())
        return false;
    entries.removeAt(row - 1);
    return WriteRecentFiles(entries);
}

void S_FileData(const QString& path, QString& drive, QString& folder, QString& name)
{
    drive.clear();
    folder.clear();
    name.clear();
    // Only '/' splits; with none, the whole trimmed path is the name and folder stays empty.
    // Example: "/p/x/Plant.prj" gives folder "/p/x/" and name "Plant.prj".
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) {
        name = path.trimmed();
        return;
    }
    folder = path.left(slash + 1).trimmed();
    name = path.mid(slash + 1).trimmed();
}

QString ProjectFileTitle(const QString& path)
{
    RegularFile f(path);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return QString();
    // The field spans bytes 53 to 130 of the file, so a file shorter than 131 bytes gives an empty
    // title.
    constexpr int themaOffset = 53;
    constexpr int themaWidth = 78;
    const QByteArray head = f.read(themaOffset + themaWidth);
    if (head.size() < themaOffset + themaWidth)
        return QString();
    // The field's bytes are decoded from code page 1253 and trimmed of their blank padding.
    return DecodeCp1253(head.mid(themaOffset, themaWidth)).trimmed();
}

namespace {

// Whole section records of `bytes` with their results cleared, as a drop of results writes
// them, and without the capacities a calculation sums (those of the sections that are no air
// cooler), which a drop of results sums again over the network; empty when the bytes are no
// whole records.
QByteArray WithoutResults(const QByteArray& bytes)
{
    // Empty bytes or a trailing partial record give an empty array.
    if (bytes.isEmpty() || bytes.size() % SectionRecord::Size != 0)
        return {};
    QVector<SectionRecord> recs;
    for (qsizetype at = 0; at < bytes.size(); at += SectionRecord::Size)
        recs << SectionRecord::fromBytes(bytes.constData() + at);
    for (SectionRecord& r : recs) {
        ClearResultFields(r);
        // Capacity is cleared only where AeroCooler is 0; sections with an air cooler keep theirs.
        if (r.AeroCooler == 0)
            r.Capacity = 0;
    }
    return SectionFileBytes(recs);
}

} // namespace

QString RecentFileHoldingWorkFile()
{
    QFile work(WorkFilePath());
    if (!work.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = work.readAll();
    if (bytes.isEmpty())
        return QString();
    // A work file whose results were dropped (a table changed since they were worked out)
    // still holds the data of the file it came from.
    const bool resultsDropped = bytes.size() % SectionRecord::Size == 0
                                && !SectionRecord::fromBytes(bytes.constData() + bytes.size() - SectionRecord::Size)
                                        .hasResult();
    // Listed files are tried in list order, newest first, and the first match wins.
    for (const QString& path : ReadRecentFiles()) {
        RegularFile f(path);
        // Only files of exactly the work file's size are opened; clearing results changes no
        // record length, so this filter holds for both kinds of match.
        if (QFileInfo(path).size() != bytes.size() || !f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray saved = f.readAll();
        // The cleared comparison runs only when the work file's last record has no result;
        // otherwise only identical bytes match.
        if (saved == bytes || (resultsDropped && WithoutResults(saved) == WithoutResults(bytes)))
            return path;
    }
    return QString();
}
