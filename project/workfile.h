#pragma once
// The work file "PRNFILE.TMP": the open project, one section record per section:
// records 1..S suction, S+1 discharge, S+2..2S+1 liquid (liquid i twin of suction i).

#include <QString>
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QVector>

struct ProjectState;
struct SectionRecord;

// "PRNFILE.TMP" in the program folder (existing spelling found regardless of case).
QString WorkFilePath();

// Whether the results of the work file belong to its data. A calculation (and the load of
// a project with results) records a digest of the data it sized in "PRNFILE.CLC" beside the
// work file; a section stored, inserted or deleted afterwards changes the data and no longer
// matches, even when the program ends before the next calculation. Titles, the owner line,
// the air coolers' numbering and the result fields are left out of the digest.
QString CalcStampPath();

// A table the calculation read: its file name in the program folder and the digest (hex)
// of the bytes as they were read; "-" when it could not be read, "*" when it changed while
// it was being read (a stamp with it matches nothing).
struct TableRead {
    QString Name;
    QByteArray Digest;
};
using TableDigests = QList<TableRead>;
// The digest of the file at `path` as it now stands, in the form above.
QByteArray TableFileDigest(const QString& path);
// The table `name` of the program folder as it now stands.
TableRead TableAsItStands(const QString& name);

// Records the digest of the work file as it now stands, with the digests of the tables the
// calculation read: a table changed afterwards makes the results stale too. False (message
// in *error, the old stamp removed) when the work file cannot be read or the stamp cannot
// be written.
bool StampCalculatedWorkFile(QString* error = nullptr, const TableDigests& tables = {});
// The stamp of a work file whose bytes are `stored`, with the digests of `tables`; empty
// when the bytes are not a whole number of section records. The stamp says it is whole:
// a first line of its form, the data's digest, the count of table lines, the table lines
// (name TAB digest) and an end line; a stamp of an earlier form or cut short matches nothing.
QByteArray WorkFileStamp(const QByteArray& stored, const TableDigests& tables);
// StampCalculatedWorkFile for a work file this process has just written whole: `stamp` is
// WorkFileStamp of the bytes written, instead of the file read back.
bool StampWrittenWorkFile(const QByteArray& stamp, QString* error = nullptr);

// What the stamp says of the results of `recs`. The stamp is read as a regular file of a
// few kilobytes at most: anything else (a pipe, a device, a huge file) matches nothing.
struct ResultsCheck
{
    enum State { NoResults, Current, DataChanged, TablesChanged } state = NoResults;
    QString table; // TablesChanged: the first table found changed
    TableDigests tables; // Current: the tables the stamp names, as it names them
};
ResultsCheck CheckWorkFileResults(const QVector<SectionRecord>& recs);
// For a change to the work file that gives no other figure (the first liquid section's name
// written as "  1/REC", the form a calculation requires of it): when the stamp vouched for
// the results of the records `before` the change, it vouches for the work file as it now
// stands, over the same tables. False (the stamp removed, the results no longer current)
// when it did not, or when it cannot be written.
bool CarryStampOver(const QVector<SectionRecord>& before, QString* error = nullptr);
// True when `recs` hold results (the last record names a tube) and their data and tables
// are the ones the stamp recorded.
bool WorkFileResultsCurrent(const QVector<SectionRecord>& recs);
// The one judgement every output of results asks before it shows, prints or writes a figure
// (the results screens, Print Results with its preview, PDF and workbook copy, the print
// database, the condenser-to-receiver line, the results with liquid-hammer protection): the
// program holds the open project's results as current (st.CalcState CalcDone: its last Calc
// gave them, or its opening found them again) and the stamp vouches for the records' results
// (CheckWorkFileResults: the last record names a tube, and the data and tables are those the
// calculation stamped). A project never calculated, a Calc that failed, results dropped, a
// work file whose last record names no tube while others hold figures: no figure at all.
bool ResultsCurrent(const ProjectState& st, const QVector<SectionRecord>& recs);
// The same for the work file as it now stands (false when it cannot be read).
bool ResultsCurrent(const ProjectState& st);
// What an output says when it has no current results to show.
QString NoResultsText();
// `recs` as an output without current results writes them: every result field cleared.
QVector<SectionRecord> WithoutResultFigures(QVector<SectionRecord> recs);
// Removes the results stamp "PRNFILE.CLC" and the files worked out from the results
// ("PRNFILE_HMR.TMP", "OLDGENERALS.TMP"), ignoring every failure: what a run that did not
// size the project, or results dropped, leave behind.
void RemoveResultFiles();

// What the user is told when a table changed under calculated results (`detail`: what
// was found changed, when known).
QString TableChangedText(const QString& table, const QString& detail = QString());

// Deletes the work files of the program folder (the open project, the calculation's
// files and reports), ignoring every failure. The network error list is not among them.
void DeleteWorkFiles(ProjectState& st);

// The work files that DeleteWorkFiles would delete and that the program folder holds now,
// each by its name in the folder ("ANAROF.DAT").
QStringList PresentWorkFiles(ProjectState& st);

// Brings one record into canonical form for position p of n records. `twin` is the
// liquid record's suction twin (ignored for suction and discharge records; null when the
// twin cannot be found, and then the record is no air cooler).
void NormalizeSectionRecord(ProjectState& st, SectionRecord& rec, int p, int n, const SectionRecord* twin);

// The owner name an owner line gives: its text after the first ":" (the whole line when it
// holds none), trimmed.
QString OwnerNameOfLine(const QString& line);

// The owner a project's records hold: the Client of the first record that holds one (as it
// stands, blanks and all); empty when none does.
QString ProjectOwner(const QVector<SectionRecord>& recs);

// Rewrites every record of the work file into canonical form (record numbers, line
// names, air-cooler numbering, liquid twins, project-wide values). Every record keeps the
// project's owner (ProjectOwner); a project without one takes the owner line's. The caller sets
// CoolerCount to 0 first; afterwards it holds the number of air coolers.
// A liquid section whose twin number lies outside 1..S is reported in *error (the other
// records are still normalized). False when the work file cannot be read or written.
bool NormalizeSections(ProjectState& st, QString* error = nullptr);
