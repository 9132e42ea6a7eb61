#pragma once
// One row of a refrigerant table "RNNNN.tbl": 133 bytes, little-endian. Rows stand in
// rising saturation temperature in steps of 1 °C.

#include <QByteArray>
#include <QString>
#include <QVector>

// The fields at their offsets, once: X(kind, name, offset, width) with kind Int (16-bit),
// Single (IEEE 754) or Text. The reader, the writer and the editors go by this list.
#define DV_REFRIGERANT_FIELDS(X) \
    X(Text, TableTitle, 0, 78) \
    X(Text, RefKind, 78, 7) \
    X(Int, RecordID, 85, 2) \
    X(Int, SatTemp, 87, 2) \
    X(Single, AbsPres, 89, 4) \
    X(Single, GaugePres, 93, 4) \
    X(Single, LiqSpecVol, 97, 4) \
    X(Single, VapSpecVol, 101, 4) \
    X(Single, LiqDensity, 105, 4) \
    X(Single, VapDensity, 109, 4) \
    X(Single, LiqEnthalpy, 113, 4) \
    X(Single, LatentHeat, 117, 4) \
    X(Single, VapEnthalpy, 121, 4) \
    X(Single, LiqEntropy, 125, 4) \
    X(Single, VapEntropy, 129, 4)

struct RefrigerantRecord
{
    QString TableTitle;     // 78
    QString RefKind;        // 7: refrigerant name, e.g. "R-22"
    qint16 RecordID = 0;    // row number from 1
    qint16 SatTemp = 0;     // whole °C
    float AbsPres = 0;      // kPa absolute
    float GaugePres = 0;    // kPa gauge
    float LiqSpecVol = 0;
    float VapSpecVol = 0;   // m³/kg
    float LiqDensity = 0;   // kg/m³
    float VapDensity = 0;   // kg/m³
    float LiqEnthalpy = 0;  // kJ/kg
    float LatentHeat = 0;   // kJ/kg
    float VapEnthalpy = 0;  // kJ/kg
    float LiqEntropy = 0;
    float VapEntropy = 0;

    static constexpr int Size = 133;
    static RefrigerantRecord fromBytes(const char* bytes);
    QByteArray toBytes() const;
};

// Reads a whole table; refuses a missing file, an empty one and a length that is not
// a whole multiple of 133 (message in *error, `out` unchanged).
bool ReadRefrigerantTable(const QString& path, QVector<RefrigerantRecord>& out, QString* error = nullptr);
bool WriteRefrigerantTable(const QString& path, const QVector<RefrigerantRecord>& recs, QString* error = nullptr);
