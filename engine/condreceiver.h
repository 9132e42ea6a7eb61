#pragma once
// The short liquid line from the condenser down to the receiver. It is not part of the
// network the calculation walks: it is sized for a liquid velocity of 0.5 m/s at the
// volume flow of the first liquid section (section 1, at the receiver), and the nominal
// size of the first tube of the project's tube table whose inside area reaches that goes
// into CondRecNomi of every record of the work file.

#include "project/sectionrecord.h"
#include "project/tuberecord.h"

#include <QString>
#include <QVector>

struct EngineContext;
struct ProjectState;

// The inside area (mm², rounded half up to 0.01) that carries `volumeFlow` m³/h at 0.5 m/s.
float CondenserReceiverArea(float volumeFlow);

// Index (0-based) of the first tube whose PipeArea is not below `area`; the last tube
// when none is; -1 for an empty table.
int CondenserReceiverTube(const QVector<TubeRecord>& tubes, float area);

// The record whose VolumeFlow sizes the line: the first liquid section, else the last
// record. -1 for no records.
int CondenserReceiverSource(const QVector<SectionRecord>& work);

// Sizes the line on records held in memory: CondRecNomi of every record := the chosen
// tube's nominal size. Answers the index of the tube (-1 and nothing changed when there
// are no records or no tubes).
int SizeCondenserReceiverLine(QVector<SectionRecord>& work, const QVector<TubeRecord>& tubes);

// Sizes the line on the work file "PRNFILE.TMP" of the program folder with the project's
// tube table (st.PipeFileNumber), rewriting the work file whole; st.TubeRec holds the
// chosen tube and st.AppFolder is refreshed. False, with the reason in *error and the
// work file unchanged, when the work file or the tube table is missing, damaged or empty,
// or the work file cannot be written. A work file without current results (ResultsCurrent)
// is left as it is (true): a line sized from no calculation's flow would be a result of none.
bool SizeCondenserReceiverLine(ProjectState& st, QString* error = nullptr);

// The same at the end of a calculation, on the run's work records and tube table.
void SizeCondenserReceiverLine(EngineContext& ctx);
