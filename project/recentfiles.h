#pragma once
// The list of project files opened lately, newest first: "RecentFiles.txt" in the
// program folder, one quoted full path a line. At most 26 lines.

#include <QString>
#include <QStringList>

constexpr int RecentFilesMax = 26;

// "RecentFiles.txt" in the program folder (existing spelling found regardless of case).
QString RecentFilesPath();

// The entries of the list, trimmed; blank lines are no entries. *exists tells whether the
// file is there at all. Never creates or changes the file.
QStringList ReadRecentFiles(bool* exists = nullptr);
// Replaces the list through a complete temporary file; the old list stays on failure.
bool WriteRecentFiles(const QStringList& entries, QString* error = nullptr);

// Puts `path` at the top: an entry already listed moves up (the count stays), a new one
// keeps the 25 newest old entries behind it. A list that cannot be read is left alone.
void AddToRecentFiles(const QString& path);
// Moves entry `row` (from 1) to the top; the others keep their order.
bool MakeFirstInStack(int row);
// Removes entry `row` (from 1). Removing the last entry leaves an empty list file.
bool RemoveRecentEntry(int row);

// Splits a path at its last "/": the folder with its trailing "/" and the file name.
// (There are no drive letters here; `drive` stays empty.)
void S_FileData(const QString& path, QString& drive, QString& folder, QString& name);

// The title of a listed project file: the trimmed `Thema` of its record 1, or "" when
// the file cannot be read. Opens for reading only; never creates the file.
QString ProjectFileTitle(const QString& path);

// The listed project file whose bytes are those of the work file, or whose data are when the
// work file's results were dropped (its bytes those of the file with its results cleared);
// empty when none is (or the work file is empty or cannot be read).
QString RecentFileHoldingWorkFile();
