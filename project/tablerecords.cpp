/*
 * Reads and writes the tube and refrigerant tables as runs of fixed-size records. Each record
 * type's field list expands through the DV_ macros into one read or write per field, and static
 * asserts check at compile time that the fields reach the record size. readTable refuses an
 * unreadable, oversized, empty or ragged file before decoding any record. writeTable joins each
 * record's bytes and hands them whole to WriteFileAtomically.
 */
#include "project/refrigerantrecord.h"
#include "project/tuberecord.h"

#include "platform/savefile.h"
#include "project/recordio.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QFileInfo>

#include <initializer_list>

using namespace recordio;

// Each X(kind, name, offset, width) entry of a field list becomes one call here; kind is not used
// by these three expansions.
#define DV_READ(kind, name, off, width) readField(r.name, p, off, width);
#define DV_WRITE(kind, name, off, width) writeField(p, off, width, name);
// Gives each field's end offset followed by a comma, so a field list expands into the items of a
// braced list.
#define DV_END(kind, name, off, width) off + width,

namespace {

// Takes the largest end rather than the last one listed, so the result does not depend on the
// order of the fields.
constexpr int LastEnd(std::initializer_list<int> ends)
{
    int last = 0;
    for (int e : ends)
        last = e > last ? e : last;
    return last;
}

} // namespace

// Checks only that the furthest field ends at Size; a gap or overlap between fields is not caught.
// For the tube list, 142 + 4 gives 146.
static_assert(LastEnd({DV_TUBE_FIELDS(DV_END)}) == TubeRecord::Size, "the tube fields fill the record");
static_assert(LastEnd({DV_REFRIGERANT_FIELDS(DV_END)}) == RefrigerantRecord::Size,
              "the refrigerant fields fill the record");

TubeRecord TubeRecord::fromBytes(const char* p)
{
    TubeRecord r;
    DV_TUBE_FIELDS(DV_READ)
    return r;
}

QByteArray TubeRecord::toBytes() const
{
    // The buffer starts zero-filled, so any byte no field covers is written as 0.
    QByteArray b(Size, '\0');
    char* p = b.data();
    DV_TUBE_FIELDS(DV_WRITE)
    return b;
}

RefrigerantRecord RefrigerantRecord::fromBytes(const char* p)
{
    RefrigerantRecord r;
    DV_REFRIGERANT_FIELDS(DV_READ)
    return r;
}

QByteArray RefrigerantRecord::toBytes() const
{
    QByteArray b(Size, '\0');
    char* p = b.data();
    DV_REFRIGERANT_FIELDS(DV_WRITE)
    return b;
}

#undef DV_READ
#undef DV_WRITE
#undef DV_END

namespace {

template <typename Rec>
bool readTable(const QString& path, QVector<Rec>& out, QString* error, const char* what)
{
    const QString name = QFileInfo(path).fileName();
    RegularFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The %1 \"%2\" cannot be read.").arg(QLatin1String(what), name);
        return false;
    }
    // A table holds at most 9999 rows: a larger file is refused before it is read.
    if (f.size() > qint64(9999) * Rec::Size) {
        if (error)
            *error = QStringLiteral("The %1 \"%2\" is damaged: its length (%3 bytes) is more than the 9999 rows a table "
                                    "holds.")
                         .arg(QLatin1String(what), name)
                         .arg(f.size());
        return false;
    }
    const QByteArray bytes = f.readAll();
    // A read shorter than the file's size is refused too. A 300-byte tube file leaves 300 % 146 =
    // 8, so it is refused.
    if (bytes.isEmpty() || bytes.size() != f.size() || bytes.size() % Rec::Size != 0) {
        if (error)
            *error = QStringLiteral("The %1 \"%2\" is damaged: its length (%3 bytes) is not a whole number of "
                                    "%4-byte records.")
                         .arg(QLatin1String(what), name)
                         .arg(bytes.size())
                         .arg(Rec::Size);
        return false;
    }
    QVector<Rec> recs;
    const int n = int(bytes.size() / Rec::Size);
    recs.reserve(n);
    for (int i = 0; i < n; ++i)
        recs.append(Rec::fromBytes(bytes.constData() + qsizetype(i) * Rec::Size));
    // `out` is assigned only here, so on any refusal the caller's vector keeps its contents.
    out = std::move(recs);
    return true;
}

template <typename Rec>
bool writeTable(const QString& path, const QVector<Rec>& recs, QString* error)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(recs.size()) * Rec::Size);
    for (const Rec& r : recs)
        bytes.append(r.toBytes());
    return WriteFileAtomically(path, bytes, error);
}

} // namespace

bool ReadTubeTable(const QString& path, QVector<TubeRecord>& out, QString* error)
{
    return readTable(path, out, error, "tube table");
}

bool WriteTubeTable(const QString& path, const QVector<TubeRecord>& recs, QString* error)
{
    return writeTable(path, recs, error);
}

QString TubeTableFileName(int pipeFileNo)
{
    // Pads to four digits with zeros: 5 gives "0005.RPT". A number above 9999 gives more digits.
    return QStringLiteral("%1.RPT").arg(pipeFileNo, 4, 10, QLatin1Char('0'));
}

bool ReadRefrigerantTable(const QString& path, QVector<RefrigerantRecord>& out, QString* error)
{
    return readTable(path, out, error, "refrigerant table");
}

bool WriteRefrigerantTable(const QString& path, const QVector<RefrigerantRecord>& recs, QString* error)
{
    return writeTable(path, recs, error);
}
