#pragma once
// The seven value boxes of the tube window and the record they show, without widgets: the
// texts shown for a record, the snapshot taken when it is shown, reading the texts back
// with their rounding, the change code, the lines of the change dialog, the area worked out
// from the inner diameter, and the checks a record must pass before it is stored.

#include "project/tuberecord.h"

#include <QString>
#include <QStringList>
#include <array>

// The texts of Text2, Text4, Text6, Text8, Text10, Text12 and TxtSpecGrav.
struct TubeFormTexts {
    QString Nominal, Outer, Inner, Area, Weight, Roughness, Density;
    bool operator==(const TubeFormTexts&) const = default;
};

// What the boxes show for a record: the trimmed nominal diameter; NumberToText of the
// diameters, weight and roughness; the area as "#,##0.00" and the density as "#,##0.0",
// with the program's separators.
TubeFormTexts TubeRecordTexts(const TubeRecord& rec);

// The snapshot of a shown record (nominal trimmed, then NumberToText of outer, inner,
// area, weight, roughness, density). A fresh record of an entry has seven empty texts.
using TubeShownValues = std::array<QString, 7>;
TubeShownValues TubeSnapshot(const TubeRecord& rec);

// Reads the boxes into `rec`: RecordNumber := position, PipeType := systemName, the nominal
// diameter trimmed and cut to 12, the numbers by TextToNumber, the area by ReadNumberText
// rounded to hundredths (Int(x * 100 + 0.5) / 100). Material stays as `rec` holds it.
// *nameChanged (when given) becomes true when the PipeType held differed from systemName.
// False when the area text is empty or not a number: the fields before it are read, the
// others keep what `rec` held.
bool ReadTubeTexts(const TubeFormTexts& texts, int position, const QString& systemName, TubeRecord& rec,
                   bool* nameChanged = nullptr);

// 0 when `rec` shows what the snapshot holds, else -k for the last field k (1 nominal ..
// 7 density) whose text differs.
int TubeChangeCode(const TubeShownValues& shown, const TubeRecord& rec);

// The lines of the change dialog: "NOMINAL DIAMETER -> From [ old ], became [ new ]" and the
// like for each changed field, in field order; a box of `typed` (when given) left empty
// "became [ empty ]".
QStringList TubeChangeLines(const TubeShownValues& shown, const TubeRecord& rec, const TubeFormTexts* typed = nullptr);
// The lines of the change dialog for a record inserted at `position`: that it is a new pipe,
// then each field as it will be stored ("NOMINAL DIAMETER -> [ 7/16 ]").
QStringList TubeNewRecordLines(int position, const TubeRecord& rec);

// The inside area of an inner diameter as it is stored: d²·3.141592654/4 rounded once to
// 0.01 mm² (a half away from 0), the same in the editor, the import and the sheet's ROUND.
float TubeAreaForInner(float inner);

// The area box's text for an inner-diameter text: the area TubeAreaForInner stores, shown
// as a stored area is ("#,##0.00"), so the box shows what the table will hold.
QString AreaTextForInner(const QString& innerText);


// The fields a check can point at.
enum class TubeField { None, Nominal, Outer, Inner, Weight, Roughness, Density };

struct TubeCheck {
    TubeField Field = TubeField::None;
    QString Message;
    bool ok() const { return Field == TubeField::None; }
};

// The checks a record passes before it is stored: no box empty ("The Roughness is empty.":
// an empty box is never stored as 0), each number box holding at most one decimal character
// and a number as a whole (ReadNumberText), then the rule of a tube record that the import and the calculation
// keep too (CheckTubeRule), with `previous` and `next` its neighbours (either may be null).
TubeCheck CheckTubeRecord(const TubeFormTexts& texts, const TubeRecord& rec, const TubeRecord* previous,
                          const TubeRecord* next);
