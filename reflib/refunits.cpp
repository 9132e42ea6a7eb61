/*
 * Converts the 46-byte UnitRecord to and from bytes and handles the unit files and the entry's
 * work file built from it. Each record is a little-endian 16-bit index, a 25-byte name, a 15-byte
 * label and a little-endian 32-bit float, with its text in code page 1253. One group table maps
 * the twelve properties onto seven unit files. WriteUnitsWorkFile writes twelve records in
 * property order, and ReadUnitsWorkFile insists on that count.
 */
#include "reflib/refunits.h"

#include "common/showntables.h"
#include "platform/codepage.h"
#include "platform/savefile.h"
#include "platform/singleinstance.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cstring>

namespace {

// Encodes to code page 1253 and fits the bytes to exactly width: longer text is cut and shorter
// text padded with blanks, so "KPa" at width 15 gives 3 bytes and 12 blanks.
QByteArray fixed(const QString& text, int width)
{
    QByteArray b = EncodeCp1253(text);
    b.truncate(width);
    return b + QByteArray(width - b.size(), ' ');
}

} // namespace

UnitRecord UnitRecord::fromBytes(const char* p)
{
    UnitRecord u;
    u.UnitIndex = qFromLittleEndian<qint16>(p);
    QByteArray name(p + 2, 25);
    // Zero bytes, which the unit files hold in this field, become blanks, so the trimmed name is
    // then empty.
    name.replace('\0', ' ');
    u.PropertyName = DecodeCp1253(name).trimmed();
    // The label keeps its blank padding; only the name is trimmed.
    u.UnitLabel = DecodeCp1253(QByteArray(p + 27, 15));
    quint32 bits = qFromLittleEndian<quint32>(p + 42);
    // The four bytes are copied into the float as they are, not converted as a number.
    std::memcpy(&u.UnitFactor, &bits, 4);
    return u;
}

QByteArray UnitRecord::toBytes(bool zeroName) const
{
    // Starting from zero bytes is what leaves the name as 25 zeros when zeroName is set.
    QByteArray b(Size, '\0');
    char* p = b.data();
    qToLittleEndian<qint16>(UnitIndex, p);
    if (!zeroName)
        std::memcpy(p + 2, fixed(PropertyName, 25).constData(), 25);
    std::memcpy(p + 27, fixed(UnitLabel, 15).constData(), 15);
    quint32 bits;
    std::memcpy(&bits, &UnitFactor, 4);
    qToLittleEndian<quint32>(bits, p + 42);
    return b;
}

QStringList UnitFileNames()
{
    return {QStringLiteral("Temper.dat"),  QStringLiteral("Pressa.dat"),  QStringLiteral("Pressg.dat"),
            QStringLiteral("SpecVol.dat"), QStringLiteral("Densit.dat"), QStringLiteral("Enthalp.dat"),
            QStringLiteral("Entrop.dat")};
}

static int groupOf(int k)
{
    // There is one entry per property 1 to 12, giving its index in UnitFileNames. For example,
    // property 5 gives 3, "SpecVol.dat", and properties 8, 9 and 10 share 5, "Enthalp.dat".
    // Anything outside 1 to 12 falls to group 0.
    static const int g[12] = {0, 1, 2, 3, 3, 4, 4, 5, 5, 5, 6, 6};
    return (k >= 1 && k <= 12) ? g[k - 1] : 0;
}

QString UnitFileOfProperty(int k)
{
    return UnitFileNames().value(groupOf(k));
}

QVector<int> UnitGroupOf(int k)
{
    QVector<int> out;
    // Property 5 gives {4, 5}; an out-of-range k gives {1}, because both it and property 1 fall in
    // group 0.
    for (int j = 1; j <= 12; ++j)
        if (groupOf(j) == groupOf(k))
            out << j;
    return out;
}

QString UnitPropertyName(int k)
{
    static const char* const n[12] = {"Θερμοκρασία",         "Απόλυτη Πίεση",         "Μανομετρική Πίεση",
                                      "Ειδικός Όγκος Υγρού", "Ειδικός Όγκος Ατμού",   "Πυκνότητα Υγρού",
                                      "Πυκνότητα Ατμού",     "Ενθαλπία Υγρού",        "Ενθαλπία Ατμού",
                                      "Λανθάνουσα Ενθαλπία", "Ειδική Εντροπία Υγρού", "Ειδική Εντροπία Ατμού"};
    // Expects k from 1 to 12.
    return QString::fromUtf8(n[k - 1]);
}

QString UnitTableLabel(int k)
{
    static const char* const u[12] = {"[ °C ]",    "[ KPa ]",   "[ KPa ]",   "[ m³/Kg ]", "[ m³/Kg ]",    "[ Kg/m³ ]",
                                      "[ Kg/m³ ]", "[ KJ/Kg ]", "[ KJ/Kg ]", "[ KJ/Kg ]", "[ KJ/Kg.°K ]", "[ KJ/Kg.°K ]"};
    return QString::fromUtf8(u[k - 1]);
}

static bool readRecords(const QString& path, QVector<UnitRecord>& out, QString* error)
{
    RegularFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The unit file \"%1\" is missing.").arg(QFileInfo(path).fileName());
        return false;
    }
    const QByteArray all = f.readAll();
    QVector<UnitRecord> recs;
    // A trailing piece shorter than a record is ignored, and an empty file gives no record yet
    // succeeds; the callers decide how many records are needed.
    for (int off = 0; off + UnitRecord::Size <= all.size(); off += UnitRecord::Size)
        recs << UnitRecord::fromBytes(all.constData() + off);
    out = recs;
    return true;
}

bool ReadUnitFile(const QString& path, QVector<UnitRecord>& out, QString* error)
{
    if (!readRecords(path, out, error))
        return false;
    if (out.isEmpty()) {
        if (error)
            *error = QStringLiteral("The unit file \"%1\" holds no unit.").arg(QFileInfo(path).fileName());
        return false;
    }
    return true;
}

QString UnitsWorkFileName()
{
    return QStringLiteral("MONADES.@@@");
}

bool WriteUnitsWorkFile(const QString& path, const QStringList& labels, const QVector<float>& factors, QString* error)
{
    QByteArray bytes;
    // A missing label becomes empty text and a missing factor becomes 0.
    for (int k = 1; k <= 12; ++k) {
        UnitRecord u;
        u.UnitIndex = qint16(k);
        u.PropertyName = UnitPropertyName(k);
        u.UnitLabel = labels.value(k - 1);
        u.UnitFactor = factors.value(k - 1);
        bytes += u.toBytes();
    }
    // All the bytes are built before any check, and each refusal returns before the file is
    // touched.
    if (!MayWriteTables(error))
        return false;
    if (const QString changed = ShownFileChange(UnitsWorkFileWhat(path), path,
                                                QStringLiteral("Accept the units again to write this entry's."));
        !changed.isEmpty()) {
        if (error)
            *error = changed;
        return false;
    }
    if (!WriteFileAtomically(path, bytes, error))
        return false;
    // The file is noted as written only after a successful write.
    NoteTableWritten(path);
    return true;
}

QString UnitsWorkFileWhat(const QString& path)
{
    return QStringLiteral("The file of the entry's units \"%1\"").arg(QFileInfo(path).fileName());
}

bool ReadUnitsWorkFile(const QString& path, QVector<UnitRecord>& out, QString* error)
{
    if (!readRecords(path, out, error))
        return false;
    if (out.size() != 12) {
        if (error)
            *error = QStringLiteral("The units of the entry (\"MONADES.@@@\") are damaged.");
        return false;
    }
    return true;
}
