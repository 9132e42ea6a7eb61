#pragma once
#include <QString>
#include <QtGlobal>

// Folder, path and disk helpers of the main program.

// Creates every missing folder of `path`; its last part counts as a folder only when the
// path ends with "/". result = -1 when the whole folder path exists afterwards, else 0
// after the message "!!... Η Δημιουργία του Path, δεν κατέστη δυνατή ...!!".
void CreateFolderPath(const QString& path, qint16& result);

// Splits a path at its last "/": file = the part after it, folder = the part up to and
// with it. Linux paths have no drive letter: drive is always "" (the volume of a path is
// found with GetDiskFreeBytes / GetDiskTotalBytes on the path itself).
void SplitPath(const QString& path, QString& drive, QString& folder, QString& file);

// The 1-based position of the last occurrence of the character `searched` in `text`,
// 0 when there is none.
int FindLastCharacter(const QString& text, const QString& searched);

// Free bytes (for this user) and total bytes of the mounted volume that holds `path`;
// -1 when it cannot be read (a missing path, a volume that is not ready).
qint64 GetDiskFreeBytes(const QString& path);
qint64 GetDiskTotalBytes(const QString& path);

// The folder of the system's own programs ("/usr/bin"), without a trailing "/"; "" when
// there is none. Programs are opened through the desktop (OpenWithDesktop), not from here.
QString GetSystemFolder();

// The installed-programs log: 250-byte records (program name 30, folder 200, program
// file 20 characters, code page 1253, blank padded), one a program.
struct InstalledProgramRecord {
    static constexpr int Size = 250;
    QString ProgramName;
    QString ProgramFolder;
    QString ProgramExe;
    static InstalledProgramRecord fromBytes(const char* p);
    QByteArray toBytes() const;
};

// "NavoProgs.log" in the suite's per-user data folder.
QString InstalledProgramsLogPath();

// Records the program (name, the program folder, its file name) in the log: rewrites the
// record of that name (case counts) or appends one. False when the log could not be
// written; that never stops the program. A log that is no regular file (a named pipe, a
// folder, a link that leads nowhere) is neither read nor replaced: false, and *problem (when
// given) names it and what was done.
bool LogInstalledProgram(const QString& programName, const QString& programExe, QString* problem = nullptr);
bool LogInstalledProgram(const QString& programName, const QString& programExe,
                         const QString& logPath, QString* problem = nullptr);
