#pragma once
// One tube of a tube table "NNNN.rpt": 146 bytes, little-endian, blank-padded texts.
// The tubes stand from the smallest bore to the largest.

#include <QByteArray>
#include <QString>
#include <QVector>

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
