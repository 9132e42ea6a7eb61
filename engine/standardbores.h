#pragma once
// The bores of the size texts the sizing knows, for sizes that a tube table names otherwise
// (metric "DN50", a renamed size): such a tube finds its fittings row and its riser size by
// its inside diameter, the nearest of these bores. Copper tube by outside diameter, "3/8" …
// "8 1/8", ASTM B88 Type L as the shipped table 0001.RPT holds them; steel pipe by NPS,
// "1/4" … "12", ASME B36.10M schedule 40 as 0003.RPT holds them (data/README.md).

#include <QStringView>

// The bore (mm) of a size text in the copper or the steel sizes; 0 when it is none of them.
double StandardBoreOf(QStringView size, bool steel);

// A size text `key` contains `size` as a whole size: at its start or after a blank, and not
// followed by a digit, a "/" or a letter ("1 7/8" contains "7/8"; "DN10" contains no "1").
bool ContainsWholeSize(QStringView key, QStringView size);
