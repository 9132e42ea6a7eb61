/*
 * Records, per absolute path, how a table looked when the window read it: whether it existed, its
 * size, its modification time and a SHA-256 digest of its bytes. The record lives in one map for
 * the whole process. NoteTableShown takes a stamp before the table is read. TableChangedSinceShown
 * takes a fresh stamp just before a write and compares it with the noted one. ShownTableChange and
 * ShownFileChange turn a difference into the window's message. NoteTableWritten renews the stamp
 * only for a path that is already noted, so this process's own write is not later taken for an
 * outside change.
 */
#include "common/showntables.h"

#include "platform/regularfile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>

namespace {

// The defaulted == compares all four fields, so a change in any one of them counts. A table noted
// as missing keeps every default, so it still compares equal while it stays missing.
struct TableStamp {
    bool exists = false;
    // Stays -1 for a path that does not exist.
    qint64 size = -1;
    QDateTime modified;
    QByteArray digest; // empty: not a regular file, or unreadable

    bool operator==(const TableStamp&) const = default;
};

// A function-local static: made on first use and shared by every caller in the process.
QHash<QString, TableStamp>& notes()
{
    static QHash<QString, TableStamp> n;
    return n;
}

// Relative and absolute spellings of one path reach the same note.
QString key(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

// The size and time are taken before the bytes are read: a table replaced in between is
// then found changed at the next write (a stamp never vouches for bytes older than itself).
TableStamp stampOf(const QString& path)
{
    TableStamp s;
    const QFileInfo info(path);
    if (!info.exists())
        return s;
    s.exists = true;
    s.size = info.size();
    s.modified = info.lastModified();
    RegularFile f(path);
    // A file that exists but cannot be opened still gets its existence, size and time; its digest
    // stays empty.
    if (!f.open(QIODevice::ReadOnly))
        return s;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads the device to its end. The digest is kept only when the whole read succeeded
    // and the file reports no error.
    if (hash.addData(&f) && f.error() == QFileDevice::NoError)
        s.digest = hash.result();
    return s;
}

} // namespace

void NoteTableShown(const QString& path)
{
    // An empty path is never noted, so it never counts as changed.
    if (!path.isEmpty())
        notes().insert(key(path), stampOf(path));
}

bool TableChangedSinceShown(const QString& path)
{
    const auto it = notes().constFind(key(path));
    // A path that was never noted is never reported changed, whatever its state now.
    return it != notes().constEnd() && !(stampOf(path) == *it);
}

QString ShownTableChange(const QString& kind, const QString& path)
{
    if (!TableChangedSinceShown(path))
        return QString();
    const QString name = QFileInfo(path).fileName();
    const QString by = QStringLiteral("by another copy of the editor, or by another program");
    // Noted as missing and now different: something made the table under that name in the
    // meantime.
    if (!notes().value(key(path)).exists)
        return QStringLiteral("The %1 \"%2\" was made after this window chose that name for a new table (%3): "
                              "nothing was written over it.")
            .arg(kind, name, by);
    // QFileInfo::exists follows links, so a link that now leads nowhere is reported as "changed",
    // not "removed".
    const bool removed = !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
    return QStringLiteral("The %1 \"%2\" was %3 after this window read it (%4): nothing was written, so that change "
                          "stands. The table is shown anew, as it is now; type again what still holds.")
        .arg(kind, name, removed ? QStringLiteral("removed") : QStringLiteral("changed"), by);
}

QString ShownFileChange(const QString& what, const QString& path, const QString& then)
{
    if (!TableChangedSinceShown(path))
        return QString();
    const bool made = !notes().value(key(path)).exists;
    // Once the file was found made, it is never also reported removed.
    const bool removed = !made && !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
    return QStringLiteral("%1 was %2 after this window read it (by another copy of the editor, or by another "
                          "program): nothing was written, so that change stands. %3")
        .arg(what,
             made      ? QStringLiteral("made")
             : removed ? QStringLiteral("removed")
                       : QStringLiteral("changed"),
             then);
}

void NoteTableWritten(const QString& path)
{
    // A path that was never noted stays unnoted; only tracked tables follow this process's writes.
    if (notes().contains(key(path)))
        NoteTableShown(path);
}

void ForgetShownTables()
{
    notes().clear();
}
