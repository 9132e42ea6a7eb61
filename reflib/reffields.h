#pragma once
// The twelve value boxes of the refrigerant window and the row they show, without widgets:
// the texts shown for a row, the snapshot taken when it is shown, reading the texts back with
// the entry units' factors and the rounding, the change test and the lines of the change
// dialog, the values worked out while the user types, and the checks of a new row.
//
// Box order (index 1 to 12): temperature, absolute pressure, gauge pressure, specific volume
// of liquid and of vapour, density of liquid and of vapour, enthalpy of liquid and of vapour,
// latent heat, entropy of liquid and of vapour. On disk the latent heat stands before the
// vapour enthalpy; the mapping is always by field.

#include "project/refrigerantrecord.h"

#include <QString>
#include <QStringList>
#include <array>

constexpr int kRefBoxes = 12;
using RefBoxTexts = std::array<QString, kRefBoxes>;
using RefShownValues = std::array<float, kRefBoxes>;
// The names of the boxes as the window's labels give them ("Density of Vapour").
using RefBoxNames = std::array<QString, kRefBoxes>;
// Which boxes the user typed in.
using RefBoxesTyped = std::array<bool, kRefBoxes>;

// The value of box `k` (1-based) in `rec`; the temperature as a float.
float RefValue(const RefrigerantRecord& rec, int k);

// What the boxes show for a row: NumberToText of every field.
RefBoxTexts RefRecordTexts(const RefrigerantRecord& rec);
RefShownValues RefSnapshot(const RefrigerantRecord& rec);

// The factors that turn values typed in an entry's units into the table's units; element 0 is
// the temperature unit code (1 °C, 2 °F). All 1 outside an entry.
using RefInputFactors = std::array<float, kRefBoxes>;
RefInputFactors UnitFactors();

// A °C value rounded to the whole degree, a half to the even neighbour (20.5 -> 20).
double RoundHalfEven(double x);
// A °F value as the whole °C degree nearest to (t - 32) * 5 / 9, a fraction of 0.5 or less
// rounding down (-3.5 -> -4, 4.5 -> 4, 4.6 -> 5).
double FahrenheitToWholeCelsius(double t);

// Reads the boxes into `rec`: RecordID := position, TableTitle := "ΘΕΡΜΟΔΥΝΑΜΙΚΕΣ ΙΔΙΟΤΗΤΕΣ " +
// titleName, RefKind := titleName; the temperature through its unit code (another code keeps
// the SatTemp `rec` held); every other value times its factor, rounded to six decimals.
// False, with `rec` unchanged and a message, when a value does not fit a 32-bit float or a
// temperature a 16-bit whole number.
bool ReadRefTexts(const RefBoxTexts& texts, int position, const QString& titleName, const RefInputFactors& factors,
                  RefrigerantRecord& rec, QString* error = nullptr);

// A browse edit. A box counts as edited when its text reads another number than the text
// shown for the row (so retyping 1314.715 as 1314.7150 is no edit, and a value is never
// taken for changed because of how it was shown); a text that reads two ways is an edit.
// ApplyRefEdits reads the edited boxes into `rec` as ReadRefTexts reads them and leaves
// every other field, the title and the name included, as the row holds it; *edited tells
// whether any box was edited.
bool RefBoxEdited(const QString& text, const QString& shown);
bool ApplyRefEdits(const RefBoxTexts& texts, const RefBoxTexts& shown, const RefInputFactors& factors,
                   RefrigerantRecord& rec, bool* edited, QString* error = nullptr);

// True when NumberToText of some box value of `rec` differs from that of the snapshot.
bool RefRowChanged(const RefShownValues& shown, const RefrigerantRecord& rec);
// The lines of the change dialog, one per changed value in box order.
QStringList RefChangeLines(const RefShownValues& shown, const RefrigerantRecord& rec);
// The lines of the change dialog for a row just inserted at `position`: that it is a new row,
// then every value of it in box order.
QStringList RefNewRowLines(int position, const RefrigerantRecord& rec);

// Derived values. Each works in the table's units: the typed value times its factor, the
// result divided by the factor of the box it is shown in (all factors 1 outside an entry).
// The gauge pressure for an absolute-pressure text ("0" for an empty box, "" for a text
// that reads two ways).
QString GaugeTextFor(const QString& absText, float absFactor = 1, float gaugeFactor = 1);
// The partner of a specific volume or density: false (nothing to show) when the text reads 0.
bool ReciprocalTextFor(const QString& text, QString& out, float fromFactor = 1, float toFactor = 1);
// The latent heat for the two enthalpy texts (an empty box counts 0), six decimals or four;
// "" when either text reads two ways.
QString LatentTextFor(const QString& liquidText, const QString& vapourText, bool fourDecimals);

// The first of the absolute pressure, the specific volumes and the densities (boxes 2, 4 to 7)
// whose text reads 0, else 0: the main program divides by these values, so no row that holds a
// zero among them is stored.
int ZeroDivisorBox(const RefBoxTexts& texts);

// The check of a new row of an entry, after ReadRefTexts: `box` is 0 when the row may be
// stored, else the index of the box to correct: 1 when the temperature does not rise at least
// 1 °C above `last` (when given), else the first of boxes 2 to 9 holding two or more decimal
// characters, else ZeroDivisorBox.
struct RefRowCheck {
    int box = 0;
    QString message; // what the user is told, when a box is refused with a message
    // Which check refused (JudgeEntryRow): a value that cannot be stored, the new row's own
    // check, or the rule of a stored row.
    enum class Stage { Read, NewRow, Among };
    Stage stage = Stage::NewRow;
    bool ok() const { return box == 0; }
};
// An entry typed in °F (`fahrenheit`) judges the rise at the rows' true temperatures
// `rowCelsius` and `lastCelsius`: at least 1 °F warmer than the last row, so that a table typed
// every 1 °F can be entered (two such rows may share the whole °C they are stored under until
// the end of the entry works out the whole degrees from their true temperatures).
RefRowCheck CheckNewRefRow(const RefBoxTexts& texts, const RefrigerantRecord& row, const RefrigerantRecord* last,
                           bool fahrenheit = false, double rowCelsius = 0, double lastCelsius = 0);

// The row about to be stored at `position` (1-based) of the table `rows` (read from the file
// `fileName`), against the rule the import keeps (CheckRefrigerantRowAmong, and the table with
// the row in it held to CheckRefrigerantPressureCurve where that names this row): the box of
// the refused value and the message, or ok. The message names the boxes by `names`; of two values
// that disagree (the densities, the enthalpies) it names and gives the box the user typed in,
// as it does for a latent heat worked out from an enthalpy typed.
// `celsius` (when it holds a temperature for each row of `rows` and one for `row`) gives the
// rows' true temperatures: the rows of an entry typed in °F are judged where they were measured,
// not at the whole °C they are stored under.
RefRowCheck CheckRefRowAmong(const QString& fileName, const QVector<RefrigerantRecord>& rows, int position,
                             const RefrigerantRecord& row, const RefBoxNames& names, const RefBoxesTyped& typed,
                             const QVector<double>& celsius = {});

// The values of an entry's row that the window works out, worked out again from the typed values
// as the row stores them (in the table's units): the gauge pressure from the absolute pressure,
// the latent heat from the two enthalpies, and the specific volumes from the densities typed (the
// densities from the volumes typed, with `volumesTyped`). Worked out in the units typed and then
// converted, they would stray from the stored values they belong to by the rounding of both
// units, and the rule of a stored row would refuse what the program worked out itself.
void DeriveEntryValues(RefrigerantRecord& row, bool volumesTyped);

// A new row of an entry, judged as the window judges it before it stores it: the boxes read with
// the entry's factors (ReadRefTexts), the derived values worked out again (DeriveEntryValues),
// the rise of the temperature (CheckNewRefRow) and the rule of a stored row among the rows
// already stored (CheckRefRowAmong), each row at its true temperature. `rows` are the rows of the
// table so far and `celsius` their true temperatures (a row typed in °F at (t - 32) * 5 / 9; the
// others at their SatTemp). The row to store and its true temperature come back in `row` and
// `rowCelsius`.
RefRowCheck JudgeEntryRow(const QString& fileName, const QVector<RefrigerantRecord>& rows,
                          const QVector<double>& celsius, const RefBoxTexts& texts, const RefInputFactors& factors,
                          bool volumesTyped, const QString& name, const RefBoxNames& names, RefrigerantRecord& row,
                          double& rowCelsius);

// The label box text of an entry (prefix + unit label), followed by a run of dots.
QString RefEntryLabel(int k, const QString& unitLabel);
