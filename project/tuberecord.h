#pragma once
// One tube of a tube table "NNNN.rpt": 146 bytes, little-endian, blank-padded texts.
// The tubes stand from the smallest bore to the largest.

#include <QByteArray>
#include <QString>
#include <QVector>

// The fields at their offsets, once: X(kind, name, offset, width) with kind Int (16-bit),
// Single (IEEE 754) or Text. The reader, the writer and the editors go by this list.
#define DV_TUBE_FIELDS(X) \
    X(Text, PipeType, 0, 78) \
    X(Int, RecordNumber, 78, 2) \
    X(Text, Material, 80, 30) \
    X(Text, NomiDiameter, 110, 12) \
    X(Single, OutDiameter, 122, 4) \
    X(Single, Indiameter, 126, 4) \
    X(Single, PipeArea, 130, 4) \
    X(Single, PipeWeight, 134, 4) \
    X(Single, Roughness, 138, 4) \
    X(Single, SpecGrav, 142, 4)

struct TubeRecord
{
    QString PipeType;      // 78: title of the tube system, the same in every record
    qint16 RecordNumber = 0;
    QString Material;      // 30
    QString NomiDiameter;  // 12: nominal size as shown ("7/8", "1 1/8", "1 1/4")
    float OutDiameter = 0; // mm
    float Indiameter = 0;  // mm
    float PipeArea = 0;    // mm²
    float PipeWeight = 0;  // kg/m
    float Roughness = 0;   // mm
    float SpecGrav = 0;    // kg/m³

    static constexpr int Size = 146;
    static TubeRecord fromBytes(const char* bytes);
    QByteArray toBytes() const;
};

// Reads a whole table; refuses a missing file, an empty one and a length that is not
// a whole multiple of 146 (message in *error, `out` unchanged).
bool ReadTubeTable(const QString& path, QVector<TubeRecord>& out, QString* error = nullptr);
bool WriteTubeTable(const QString& path, const QVector<TubeRecord>& recs, QString* error = nullptr);
// "0005.RPT" for system 5.
QString TubeTableFileName(int pipeFileNo);
