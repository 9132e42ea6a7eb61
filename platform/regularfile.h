#pragma once
// Every reader of the suite opens regular files only. A named pipe in place of a data file
// would block the open (and the window with it) until something writes into it; a folder
// or a device is no data file. Both are refused with what was found instead.

#include <QFile>
#include <QString>

// "" when `path` is a regular file (a link to one counts) or does not exist; otherwise why
// it cannot be read as a file: "is not a regular file (it is a named pipe)".
QString NotRegularFileCause(const QString& path);

// The same for a file the program keeps for itself (a list of the program folder): a link is
// never followed, so a link in its place is named too ("is a link (to /home/u/notes.txt), not
// a file"), whatever it points to. "" when `path` is a regular file or nothing is there.
QString NotOwnFileCause(const QString& path);

// The same for a file that a program reads at its start and may write later (its settings):
// besides what NotRegularFileCause names, a link that leads nowhere is named too ("is a link
// to /mnt/share/Duvalon.ini, which does not exist"), since a write would go through it or
// replace it. "" when `path` is a regular file, a link to one, or nothing is there.
QString NotUsableFileCause(const QString& path);

// Moves whatever is at `path` (a file, a link itself, a named pipe, a folder) out of the way,
// beside it, for the user to look at: "Seeded.lst.kept", or ".kept2" … ".kept99" when that is
// taken. Never follows a link and never replaces anything. The new name (no folder), or ""
// when it cannot be moved (*error then says why).
QString SetAside(const QString& path, QString* error = nullptr);

// A QFile whose open() refuses anything but a regular file: errorString() then holds the
// cause of NotRegularFileCause. A file that does not exist is left to QFile (refused for
// reading, made for writing).
class RegularFile : public QFile
{
public:
    using QFile::QFile;
    using QFile::open;
    bool open(OpenMode mode) override;
};
