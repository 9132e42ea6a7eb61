#pragma once
// The units of a new refrigerant's entry: the 46-byte UnitRecord of the seven unit files
// shipped in the program folder and of the work file "MONADES.@@@" that the units form writes
// for the entry.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

struct UnitRecord {
    qint16 UnitIndex = 0;
    QString PropertyName; // 25 bytes; zero bytes in the unit files
    QString UnitLabel;    // 15 bytes, blank-padded
    float UnitFactor = 0;

    static constexpr int Size = 46;
    static UnitRecord fromBytes(const char* bytes);
    // `zeroName`: the name field as 25 zero bytes (the unit files), else blank-padded text.
    QByteArray toBytes(bool zeroName = false) const;
};

// "Temper.dat", "Pressa.dat", "Pressg.dat", "SpecVol.dat", "Densit.dat", "Enthalp.dat", "Entrop.dat".
QStringList UnitFileNames();
// The unit file of property k (1 to 12).
QString UnitFileOfProperty(int k);
// The properties (1 to 12) that share the unit group of property k, lower number first.
QVector<int> UnitGroupOf(int k);
// The Greek name of property k as "MONADES.@@@" holds it.
QString UnitPropertyName(int k);
// The table's own unit of property k ("[ °C ]", "[ KPa ]", ...).
QString UnitTableLabel(int k);

// The whole records of a unit file; false with a message when it is missing or holds none.
bool ReadUnitFile(const QString& path, QVector<UnitRecord>& out, QString* error = nullptr);

// "MONADES.@@@".
QString UnitsWorkFileName();
// Writes the twelve records of an entry: labels and factors in property order. Written only
// with the lock of the program folder held, and only over the file as the units form found it
// when it read the unit files (NoteTableShown of `path`: missing, as a start or the end of an
// entry leaves it); made or changed meanwhile by another copy, it is left as it is and *error
// says so. The file is then noted as written: the entry reads what this acceptance wrote.
bool WriteUnitsWorkFile(const QString& path, const QStringList& labels, const QVector<float>& factors,
                        QString* error = nullptr);
// "The file of the entry's units "MONADES.@@@"": the file in the messages.
QString UnitsWorkFileWhat(const QString& path);
// Reads them back; false with a message unless twelve records are there.
bool ReadUnitsWorkFile(const QString& path, QVector<UnitRecord>& out, QString* error = nullptr);
