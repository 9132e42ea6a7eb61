#pragma once
// The list of projects by title: "Studies.std" in the program folder, one 526-byte
// StudyRecord per project file of the listed folder, and the check before an open.

#include <QByteArray>
#include <QString>
#include <QVector>

struct ProjectState;

struct StudyRecord
{
    qint16 StudyNumber = 0;  // entry number from 1, = the record's position
    QString StudyTitle;      // 120: Thema of record 1 of the project file
    QString StudyFolder;     // 264: folder of the file, with a trailing "/"
    QString StudyFileName;   // 100: file name with its extension
    QString StudyDate;       // 12: date text of the file
    QString StudyTime;       // 10: time text of the file

    static constexpr int Size = 526;
    static StudyRecord fromBytes(const char* bytes);
    QByteArray toBytes() const; // the 18 reserved bytes are zero
};

// One listed project. The folder and name are kept whole here; the record stores what
// fits its fields, so the list opens files from these values, never from the record.
struct StudyEntry
{
    QString title;
    QString folder; // with a trailing "/"
    QString fileName;
    QString date;
    QString time;
    QString path() const { return folder + fileName; }
};

// "Studies.std" in the program folder.
QString StudiesFilePath();

// The folder the list shows: the default project folder when it exists, else
// "DVFILES/" of the program folder when that exists, else "" (an empty list).
QString ProjectListFolder();

// Lists the project files ("*.DVF", any case) of `folder`, rewrites "Studies.std" from
// them and returns the entries in list order. A file whose record 1 cannot be read
// is listed with an empty title.
QVector<StudyEntry> MakeCurrentStudiesFile(const QString& folder);

// The records of "Studies.std" (empty when missing).
QVector<StudyRecord> ReadStudiesFile();

// The count as the list shows it: thousands grouped as FormatGrouped groups them (a count
// grouped once shows plain, "12345"), nothing at all for 0.
QString StudyCountText(int count);

// Rewrites "Studies.std" with `entries`, numbered in their order (an entry taken off the list).
bool WriteStudiesFile(const QVector<StudyEntry>& entries);

// Run by the Open commands before the list is shown. Leaves StatusCode -1 when the
// user keeps the present data (the command then sets it back to 0 and stops). True when the
// open project is to be dropped (DropOpenProject) once the list closes without another
// opened in its place: until then it stays open, so that a choice that cannot be opened
// (a file deleted since the list was made) leaves it as it was. Deletes no file: with unsaved
// changes it only asks whether to drop them.
bool CheckBeforeOpen(ProjectState& st);

// The open project dropped, as the user agreed in CheckBeforeOpen: its work files gone and
// the program's state that of no project (no title, no Calc to offer).
void DropOpenProject(ProjectState& st);
