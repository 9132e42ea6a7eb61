#pragma once
// The index table of the line being sized: one row per section of the line, in the order
// of the line's calculation file, seven text columns each (row r is element r - 1,
// column c is element c - 1 of the row):
//   1 record number, 2 LineName, 3 SectionName (7 characters),
//   4 air-cooler flag ("1"/"0"), 5 carried capacity, 6 empty, 7 route text.

#include <QString>
#include <QStringList>
#include <QVector>

using SectionIndexTable = QVector<QStringList>;
