#pragma once
// Save As: the work file "PRNFILE.TMP" written, record by record unchanged, as a
// project file under a chosen name.

#include <QString>

struct ProjectState;

enum class WorkFileCheck { Ok, Missing, NoSections };

// Whether the work file is there and holds whole section records (at least one).
WorkFileCheck CheckWorkFileForSave();

// Writes the work file to `target` through a temporary file renamed over any old file:
// the old file is untouched until the new one is complete, and stays on failure.
bool WriteProjectFile(const QString& target, QString* error = nullptr);

// After a successful write: the identity of the project as a load sets it (path, bare
// name, file name, folder, file date and time), DataModified 0, and the path at the
// top of the recent files.
void SetSavedProjectIdentity(ProjectState& st, const QString& path);

// The bare name of the project file: drops a four-character extension and the folder.
// Both ProjectPath and ProjectName take it; an empty path or one without "/" is left.
void OnlyTheFileName(ProjectState& st);

// The path with the project extension of FilePattern (its last four characters)
// appended unless it already ends in it (compared without regard to case). When a file
// of that name exists in another case, its real spelling is used.
QString WithProjectExtension(const QString& path, const QString& filePattern);

// The failure message of a Save As that could not write its file.
void ShowSaveFailure(const QString& path, const QString& error);
