/*
 * Rebuilds the work file's section list when a suction section is deleted or inserted together
 * with its liquid twin. The Records* functions only compute lists, and their index arithmetic
 * takes the file as S suction records, then one discharge record, then S liquid records. The file
 * functions read the work file, write the result as the scratch file and move it in by rename. An
 * insertion has two stages: OpenInsertion parks the work file, and AcceptInsertion or
 * CancelOpenInsertion must follow before the work file exists again.
 */
#include "entry/sectionedit.h"

#include "entry/linesdata.h"
#include "platform/appfolder.h"
#include "project/projectstate.h"
#include "project/sectionfile.h"
#include "project/workfile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// A record renamed by its new own number; the fed part (its last three characters) stays.
QString Renamed(const QString& oldName, int own)
{
    // The old name is padded to seven characters and its last three kept, and the own number is
    // right-aligned in three characters. For example, "  3/ 12" with own number 2 becomes "  2/
    // 12".
    const QString fed = oldName.leftJustified(7, QLatin1Char(' ')).right(3);
    return QString::number(own).rightJustified(3, QLatin1Char(' ')).right(3) + QLatin1Char('/') + fed;
}

void RenameByLine(SectionRecord& r, int suctionOwn, int& liquidRunning)
{
    const QString line = r.LineName.trimmed();
    if (line == QLatin1String("SUCTION")) {
        r.SectionName = Renamed(r.SectionName, suctionOwn);
    } else if (line == QLatin1String("DISCHARGE")) {
        r.SectionName = QStringLiteral("  1/COM");
    } else if (line == QLatin1String("LIQUID")) {
        // A liquid record's own number counts the liquid records renamed in this pass, not its
        // position in the file.
        ++liquidRunning;
        r.SectionName = Renamed(r.SectionName, liquidRunning);
    }
}

void SetError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Writes `recs` as the fresh, complete "NEWFILE.TMP" (whatever an earlier run left there).
bool WriteNewFile(const QVector<SectionRecord>& recs, QString* error)
{
    QFile::remove(NewFilePath());
    return WriteSectionFile(NewFilePath(), recs, error);
}

} // namespace

QString NewFilePath()
{
    return AppFile(QStringLiteral("NEWFILE.TMP"));
}

QString HeldWorkFilePath()
{
    return AppFile(QStringLiteral("PRNFILE.@@@"));
}

bool ReplaceByRename(const QString& from, const QString& to, QString* error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        SetError(error, QStringLiteral("\"%1\" could not take the place of \"%2\": %3")
                            .arg(QFileInfo(from).fileName(), QFileInfo(to).fileName(),
                                 QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    return true;
}

QVector<SectionRecord> RecordsAfterDeletion(const QVector<SectionRecord>& recs, int c)
{
    const int n = int(recs.size());
    const int s = n / 2;
    // With n = 2S + 1, n / 2 is S, and the twin of suction c sits at c + S + 1. For n = 7 and c =
    // 2, positions 2 and 6 are dropped and five records remain, numbered 1 to 5.
    const int twin = c + s + 1;
    QVector<SectionRecord> out;
    int liquid = 0;
    for (int p = 1; p <= n; ++p) {
        if (p == c || p == twin)
            continue;
        SectionRecord r = recs[p - 1];
        const int m = int(out.size()) + 1;
        r.RecordNumber = qint16(m);
        RenameByLine(r, m, liquid);
        out << r;
    }
    return out;
}

QVector<SectionRecord> RecordsWithRoomAt(const QVector<SectionRecord>& recs, int c, const SectionRecord& blank)
{
    const int n = int(recs.size());
    QVector<SectionRecord> out = recs.mid(0, c - 1);
    SectionRecord fresh = blank;
    fresh.RecordNumber = qint16(c);
    fresh.SectionName = QString::number(c).rightJustified(3, QLatin1Char(' ')).right(3) + QStringLiteral("/   ");
    out << fresh;
    int liquid = 0;
    // Because c is at most S, every liquid record lies after c, so the running liquid count here
    // covers all of them.
    for (int p = c; p <= n; ++p) {
        SectionRecord r = recs[p - 1];
        r.RecordNumber = qint16(r.RecordNumber + 1);
        RenameByLine(r, p + 1, liquid);
        out << r;
    }
    return out;
}

QVector<SectionRecord> RecordsAfterInsertion(const QVector<SectionRecord>& opened, int c, const SectionRecord& section)
{
    const int bigN = int(opened.size()); // n + 1
    const int s = (bigN - 1) / 2;        // S of the file before the insertion
    QVector<SectionRecord> work = opened;
    SectionRecord sec = section;
    sec.RecordNumber = qint16(c);
    work[c - 1] = sec;
    // The opened list has S + 1 suction records with the discharge record at S + 2, so the twin of
    // suction c goes to c + S + 2. For seven records before the insertion and c = 2, t is 7.
    const int t = c + s + 2;
    QVector<SectionRecord> out = work.mid(0, t - 1);
    SectionRecord liquid = sec;
    liquid.LineName = QStringLiteral("LIQUID");
    liquid.RecordNumber = qint16(t);
    out << liquid;
    for (int p = t; p <= bigN; ++p) {
        SectionRecord r = work[p - 1];
        r.RecordNumber = qint16(p + 1);
        // Each later liquid record moves to p + 1 and takes the name of its suction twin at p + 1
        // - (S + 2).
        const int suction = p - s - 1;
        if (suction >= 1 && suction <= bigN)
            r.SectionName = work[suction - 1].SectionName;
        out << r;
    }
    return out;
}

bool DeleteSectionPair(int c, QString* error)
{
    QVector<SectionRecord> recs;
    if (!ReadSectionFile(WorkFilePath(), recs, error))
        return false;
    const int s = int(recs.size()) / 2;
    // The first suction section is never deleted, and the twin's position must lie inside the
    // file.
    if (c < 2 || c > s || c + s + 1 > recs.size()) {
        SetError(error, QStringLiteral("Section %1 cannot be deleted.").arg(c));
        return false;
    }
    if (!WriteNewFile(RecordsAfterDeletion(recs, c), error))
        return false;
    // A failed rename leaves the work file as it was; only the scratch file is removed.
    if (!ReplaceByRename(NewFilePath(), WorkFilePath(), error)) {
        QFile::remove(NewFilePath());
        return false;
    }
    return true;
}

bool OpenInsertion(ProjectState& st, int c, QString* error)
{
    QVector<SectionRecord> recs;
    if (!ReadSectionFile(WorkFilePath(), recs, error))
        return false;
    const int s = int(recs.size()) / 2;
    if (c < 2 || c > s) {
        SetError(error, QStringLiteral("No section can be inserted before section %1.").arg(c));
        return false;
    }
    // The record at c with its section part cleared: owner, project values and the riser
    // counts stay.
    st.SectionRec = recs[c - 1];
    // StatusCode holds StatusKeepWorkFile only while ClearProjectData runs, and the caller's value
    // is put back afterwards.
    const qint16 status = st.StatusCode;
    st.StatusCode = StatusKeepWorkFile;
    ClearProjectData(st);
    st.StatusCode = status;
    if (!WriteNewFile(RecordsWithRoomAt(recs, c, st.SectionRec), error))
        return false;
    // The scratch file is written before the work file is parked, so a failed write changes
    // nothing. After success, no file carries the work file's name until the insertion is accepted
    // or cancelled.
    if (!ReplaceByRename(WorkFilePath(), HeldWorkFilePath(), error)) {
        QFile::remove(NewFilePath());
        return false;
    }
    return true;
}

bool AcceptInsertion(ProjectState& st, int c, QString* error)
{
    QVector<SectionRecord> opened;
    if (!ReadSectionFile(NewFilePath(), opened, error))
        return false;
    if (c < 1 || c > opened.size()) {
        SetError(error, QStringLiteral("The inserted section %1 is not in the rebuilt file.").arg(c));
        return false;
    }
    const QVector<SectionRecord> done = RecordsAfterInsertion(opened, c, st.SectionRec);
    if (!WriteNewFile(done, error))
        return false;
    // If this rename fails, the parked work file stays, so CancelOpenInsertion can still bring it
    // back.
    if (!ReplaceByRename(NewFilePath(), WorkFilePath(), error))
        return false;
    QFile::remove(HeldWorkFilePath());
    return true;
}

bool CancelOpenInsertion(QString* error)
{
    QFile::remove(NewFilePath());
    // Without a parked work file there is nothing to restore, and the result is whether the work
    // file exists.
    if (!QFileInfo::exists(HeldWorkFilePath()))
        return QFileInfo::exists(WorkFilePath());
    return ReplaceByRename(HeldWorkFilePath(), WorkFilePath(), error);
}

void DiscardInsertionScratch()
{
    QFile::remove(NewFilePath());
    QFile::remove(HeldWorkFilePath());
}
