#pragma once
#include <QByteArray>
#include <QString>

#include <memory>

class QSaveFile;

// Writes `data` to `path` through a complete temporary file renamed over the old one:
// on any failure the old file stays as it was and *error (when given) says why.
// Every write and the final flush are checked before the rename: a full disk or a
// device error never leaves a short or empty file in place of the old one. A target
// that exists and is no regular file (a device, a pipe) is refused untouched.
bool WriteFileAtomically(const QString& path, const QByteArray& data, QString* error = nullptr);

// The same, unless the file at `path` already holds exactly `data` (a file a command
// writes again with the same content): it is then left as it is.
bool WriteFileAtomicallyIfChanged(const QString& path, const QByteArray& data, QString* error = nullptr);

// The same for a file the program keeps for itself in its folder (a list of the program
// folder): only a regular file is read or replaced. A link at `path` is never followed (its
// target, a file anywhere, is neither read nor written), and a link, a named pipe or a
// folder there is refused untouched (NotOwnFileCause in *error).
bool WriteOwnFileAtomicallyIfChanged(const QString& path, const QByteArray& data, QString* error = nullptr);

// True when `path` is a regular file whose bytes are exactly `data`.
bool FileHolds(const QString& path, const QByteArray& data);

// The same, written in pieces (a copy of a large file). open(), then write() each
// piece, then commit(); a failure at any step cancels the temporary file, keeps the
// old file and remembers the reason (errorString()). The destructor cancels an
// uncommitted file.
class AtomicFileWriter
{
public:
    explicit AtomicFileWriter(const QString& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool open();
    bool write(const QByteArray& piece);
    bool commit();
    void cancel();
    QString errorString() const { return m_error; }

private:
    bool fail(const QString& why);

    QString m_path;
    std::unique_ptr<QSaveFile> m_file;
    QString m_error;
    bool m_failed = false;
};

// Writes `bytes` over the existing file at byte offset `pos` (a record written in place
// in a work file). The file must exist and `pos` lie within it or at its end; the write
// is checked and flushed. False, with the reason in *error, on any failure.
bool WriteInPlace(const QString& path, qint64 pos, const QByteArray& bytes, QString* error = nullptr);
