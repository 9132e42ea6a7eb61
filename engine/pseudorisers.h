#pragma once
// Pseudo-risers. Only the riser of an air-cooler section is sized as a riser; a suction
// section without an air cooler that was entered with a riser has its riser folded into
// the section: the section's length stays as entered (it is the developed length and
// already holds the riser), the riser's fittings are added to the section's fittings, and
// the riser is cleared. Every section corrected is listed
// in the report "FAKERISERS.TXT" (its old riser data), the user is told, and the report
// is opened for printing or saving. The correction is made in the open project itself.

#include "engine/calcrecord.h"
#include "project/sectionrecord.h"

#include <QString>
#include <QStringList>
#include <QVector>

struct EngineContext;
class EngineUi;

// The report's name in the program folder.
inline constexpr const char* PseudoRiserReportName = "FAKERISERS.TXT";

// Whether a work-file record holds a pseudo-riser: a suction section without an air
// cooler with a riser length.
bool HasPseudoRiser(const SectionRecord& rec);

// Folds the riser of a calculation record ("DATAFILE.SDR"): no riser, Length unchanged.
// The fitting counts (the section's own) stay. False when it holds no pseudo-riser.
bool FoldPseudoRiser(CalcRecord& rec);
// Folds the riser of a work-file record: the twelve fitting counts added to the
// section's, the riser's counts and size cleared, Length unchanged. False when it holds no pseudo-riser.
bool FoldPseudoRiser(SectionRecord& rec);

// The 17 report lines of one corrected section, from the record as it was before: its
// number, length and riser length, the riser's twelve fitting counts in the order of the
// riser dialog, two blank lines; the numbers in the user's locale (NumberToText).
QStringList PseudoRiserReportLines(const SectionRecord& before);
// The message of the run that corrected sections (14 lines joined by carriage returns)
// and its title.
QString PseudoRiserMessage();
QString PseudoRiserMessageTitle();

// Folds every pseudo-riser of `sdr` and `work`; answers the work-file records as they
// were before their correction, in work-file order.
QVector<SectionRecord> FoldPseudoRisers(QVector<SectionRecord>& work, QVector<CalcRecord>& sdr);

// Writes the report of the corrected sections to `path` (whole, in UTF-8, lines ended by
// CR LF). False with the reason in *error; an older report is then left as it was.
bool WritePseudoRiserReport(const QString& path, const QVector<SectionRecord>& corrected, QString* error = nullptr);

// Before the suction line is sized: folds the pseudo-riser of every staged suction record
// (`sdr`, "DATAFILE.SDR") as the work file's fold leaves it, so that the first run sizes
// what every later run sizes: no riser, Length unchanged, the riser's twelve fitting counts
// (of the record of the same position in `slr`, "DATAFILE.SLR") added to the section's and
// cleared in `slr`. Answers the positions (1-based) of the records folded.
QVector<int> FoldPseudoRisersBeforeSizing(QVector<CalcRecord>& sdr, QVector<CalcRecord>& slr);

// After the suction line is sized: the sections whose risers were folded at `positions`
// must lift the oil up them in the section's own tube. For each whose tube does not return
// the oil at full load (its carried capacity at the evaporating temperature), or at the
// partial load where one was entered, the run's messages name the section, its tube, the
// capacity it carries and the least the oil-return table asks. Nothing without an
// oil-return table of the suction line.
void NotePseudoRisersWithoutOilReturn(EngineContext& ctx, const QVector<int>& positions);

// The last step of the network driver: folds every pseudo-riser of ctx.Sdr and ctx.Work;
// when a section was corrected, writes the report into the program folder, hides the
// waiting labels, shows the message (stop icon) and opens the report through ctx.Ui.
// Answers the number of sections corrected.
int MakePseudoRisers(EngineContext& ctx);
