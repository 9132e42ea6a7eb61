#pragma once
// Equivalent lengths of fittings: "COPPER.TBL" (62-byte rows, V1..V12) for the copper tube
// systems, "FERROUS.TBL" (78-byte rows, V1..V16) for all others. Each row:
// Integer (2), text 7, size text 5, then the Singles (feet).

#include "engine/calcrecord.h"
#include "project/tubematerial.h"
#include "project/tuberecord.h"

#include <QString>
#include <QVector>
#include <array>

struct FittingsRow {
    QString SizeText;                // trimmed
    std::array<float, 17> V{};       // V[1] .. V[16]; V[0] unused
};

struct FittingsTable {
    QString FileName;
    bool Steel = false;
    QVector<FittingsRow> Rows;
};

// The kind of a tube system: that of the Material of its first record (TubeMaterialKind:
// "ΧΑΛΚΟΣ", "COPPER", "Cu" … are copper). The editor numbers new systems of any material
// from the first free number, so the file number says nothing about the material.
TubeKind TubeSystemKind(const QVector<TubeRecord>& tubes);
// A tube system is copper when its kind is (TubeSystemKind); a system of unknown kind is
// refused by LoadCalcTables before anything asks.
bool IsCopperTubeSystem(const QVector<TubeRecord>& tubes);

// "COPPER.TBL" for a copper tube system, else "FERROUS.TBL".
QString FittingsTableFileName(bool copper);

// Reads the table; false with a message naming it when missing, unreadable, empty or of
// a length that is not a whole number of rows.
bool LoadFittingsTable(const QString& path, bool steel, FittingsTable& table, QString* error = nullptr);

// The row for a size key: a row whose trimmed size text equals the trimmed key wins.
// Otherwise, with the tube's bore given (`boreMm` > 0), the row of the size whose standard
// bore (StandardBoreOf) is nearest that bore, so that a metric or renamed size ("DN50")
// takes the row of the same bore; without a bore, the first row whose size text the key
// holds as a whole size (ContainsWholeSize: "1 7/8" holds "7/8", "DN10" holds no "1").
// -1: none.
int FindFittingsRow(const FittingsTable& table, QStringView key, double boreMm = 0);

// Equivalent length in feet of the ten counted fittings of `rec`, rounded half up to
// 0.01; 0 when no row matches. The key is rec.NomiDiameter with rec.Indiameter
// (riserMode 0) or rec.RiserNomiDiameter with rec.RiserInDiameter (riserMode -1).
float GetFittingsLength(const FittingsTable& table, const CalcRecord& rec, int riserMode);
// The same with the size key given: the fitting counts of `rec` at the row of `key` (the
// tube selection tries each tube's NomiDiameter without copying the record).
float GetFittingsLength(const FittingsTable& table, const CalcRecord& rec, QStringView key);
// The same at a row found beforehand (FindFittingsRow; -1 gives 0).
float FittingsLengthAtRow(const FittingsTable& table, const CalcRecord& rec, int row);

