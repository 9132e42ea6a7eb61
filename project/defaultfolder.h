#pragma once
// The default project folder, kept in the one-line settings file "~navo.dvf" of the
// program folder, and the text files of quoted items ("~navo.dvf", "RecentFiles.txt").

#include <QByteArray>
#include <QString>
#include <QStringList>

// ---- Text files of quoted items: one item a line, in double quotes, CR LF ----

// The items of such a file, one per line, the quotes taken off. A line without quotes is
// taken as it stands. Text in code page 1253; a file written in UTF-8 (a path the code
// page cannot hold) is read as UTF-8.
QStringList ParseQuotedLines(const QByteArray& bytes);
// The bytes of such a file. Code page 1253 when every item fits it, else UTF-8.
QByteArray QuotedLinesBytes(const QStringList& items);
// Reads a file of quoted items; false when it is missing or cannot be read.
bool ReadQuotedLinesFile(const QString& path, QStringList& items);

// ---- The settings file "~navo.dvf" ----

// "~navo.dvf" in the program folder (existing spelling found regardless of case).
QString DefaultFolderFilePath();
// Its first item as stored (untrimmed); "" when the file is missing, empty or unreadable.
QString ReadDefaultFolderItem();
// Replaces the settings file with the one item `folder`, through a temporary file.
bool WriteDefaultFolderFile(const QString& folder, QString* error = nullptr);
// The default project folder with a trailing "/", or "" when none is recorded.
QString DefaultProjectFolder();

// What making the recorded default folder on its first use did.
enum class DefaultFolderMade {
    NoneRecorded, // no default folder in the settings file
    Present,      // it was there already
    Created,      // it (and its "ASCII" folder) has just been made
    NotReachable, // the folder above it is not there (a volume not mounted): left alone
    Failed        // it could not be made: *error says why
};

// The folder of the saved print workbooks inside `projectFolder`, with a trailing "/":
// its existing "ASCII" folder in whatever case it was once made ("Ascii", "ascii"),
// else `projectFolder` + "ASCII/" (the one spelling the programs make).
QString WorkbookFolderPath(const QString& projectFolder);

// Makes the recorded default project folder and its "ASCII" folder when they are
// missing and the folder above them exists. `folder` receives the recorded folder.
DefaultFolderMade EnsureDefaultProjectFolder(QString* folder = nullptr, QString* error = nullptr);

// ---- Choosing a new default folder ----

enum class NewFolderStatus {
    Nothing, // the text was empty: nothing happens
    Done,    // folders made (or found) and the settings file rewritten
    Failed   // a folder could not be made or the settings file not written; nothing recorded
};

struct NewFolderOutcome
{
    NewFolderStatus status = NewFolderStatus::Nothing;
    QString boxText;  // the text the box shows afterwards (trailing "/" added, "DVFILES/" taken off)
    QString recorded; // the item written into the settings file (…"DVFILES/")
};

// Makes the folder tree T, T + "DVFILES", T + "DVFILES/ASCII" under the chosen folder and
// records T + "DVFILES/" as the new default. A chosen folder that already ends in
// "DVFILES/" (any case) is taken as its parent, so the tree is never nested.
NewFolderOutcome ApplyNewDefaultFolder(const QString& text);
