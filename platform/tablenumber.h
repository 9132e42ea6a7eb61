#pragma once
// The numbered tables of the program folder ("0004.rpt", "R0009.tbl"): the first free
// number, found without regard to case, and a new table's name taken for good.

#include <QString>
#include <QStringList>

// Whether `name` (a bare file name, no folder) is a tube table's ("0004.rpt") or a
// refrigerant table's ("R0009.tbl"), without regard to case.
bool IsTubeTableName(const QString& name);
bool IsRefrigerantTableName(const QString& name);

// prefix + the number in four digits + suffix: ("R", 9, ".tbl") gives "R0009.tbl".
QString TableFileName(const QString& prefix, int number, const QString& suffix);

// The name of the first number from `first` to 9999, then from 0001 up, that no file of
// `folder` has in any letter case. "" when all of 0001 to 9999 are taken.
QString FirstFreeTableName(const QString& folder, const QString& prefix, const QString& suffix, int first = 1);

// The same, with the file created empty and exclusively (another program of the suite may
// take a number at the same moment: a number taken in between is passed over for the next).
// The caller then writes the table over it (WriteFileAtomically), or gives the name back
// with ReleaseClaimedTable. "" with the reason in *error when no file could be created.
// Names in `passOver` (any letter case) are not taken, free or not.
QString ClaimFreeTableName(const QString& folder, const QString& prefix, const QString& suffix, int first = 1,
                           QString* error = nullptr, const QStringList& passOver = {});

// Removes a file of ClaimFreeTableName that the table was never written over (still empty).
void ReleaseClaimedTable(const QString& path);
