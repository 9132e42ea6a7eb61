#pragma once
// Every reader of the suite opens regular files only. A named pipe in place of a data file
// would block the open (and the window with it) until something writes into it; a folder
// or a device is no data file. Both are refused with what was found instead.

#include <QFile>
#include <QString>

// "" when `path` is a regular file (a link to one counts) or does not exist; otherwise why
// it cannot be read as a file: "is not a regular file (it is a named pipe)".
QString NotRegularFileCause(const QString& path);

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
