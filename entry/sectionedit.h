#pragma once
// Inserting and deleting suction sections (with their liquid twins) in the work file.
// Every rebuild is written complete into a fresh "NEWFILE.TMP", which then takes the
// place of the work file by one rename; while an insertion is open the work file waits
// as "PRNFILE.@@@". Fed numbers are left as they are: the user corrects them.

#include "project/sectionrecord.h"

#include <QString>
#include <QVector>

struct ProjectState;

// The scratch files of the program folder.
QString NewFilePath();     // "NEWFILE.TMP"
QString HeldWorkFilePath(); // "PRNFILE.@@@"

// The records after dropping suction section `c` (1-based, 2 <= c <= S) and its liquid
// twin, renumbered and renamed: suction own number = position, discharge "  1/COM",
// liquid own number = running number among the liquid records.
QVector<SectionRecord> RecordsAfterDeletion(const QVector<SectionRecord>& recs, int c);
// The records with an empty suction section made at position `c` (`blank` is the record
// to put there) and the later ones moved on by one, renamed as above.
QVector<SectionRecord> RecordsWithRoomAt(const QVector<SectionRecord>& recs, int c, const SectionRecord& blank);
// The records of an accepted insertion: `opened` as RecordsWithRoomAt left it (n + 1
// records), `section` the new suction section at `c`; its liquid copy goes to c + S + 2
// and the later liquid records move on, named after their suction twins.
QVector<SectionRecord> RecordsAfterInsertion(const QVector<SectionRecord>& opened, int c, const SectionRecord& section);

// Deletes suction section `c` and its twin from the work file. False (message in *error)
// when the work file cannot be read or replaced; it is then unchanged.
bool DeleteSectionPair(int c, QString* error = nullptr);
// Opens an insertion before suction section `c`: "NEWFILE.TMP" holds the rebuilt file with
// the empty section (made from st.SectionRec as read at c, its section part cleared), the
// work file is kept as "PRNFILE.@@@".
bool OpenInsertion(ProjectState& st, int c, QString* error = nullptr);
// Accepts the open insertion with st.SectionRec as the new section at `c`: the work file
// is the complete rebuilt file, the scratch files are gone.
bool AcceptInsertion(ProjectState& st, int c, QString* error = nullptr);
// Cancels the open insertion: "NEWFILE.TMP" deleted, "PRNFILE.@@@" back as the work file.
bool CancelOpenInsertion(QString* error = nullptr);
// Removes what an insertion ended any other way leaves behind.
void DiscardInsertionScratch();

// Renames `from` over `to` in one step (an existing `to` is replaced).
bool ReplaceByRename(const QString& from, const QString& to, QString* error = nullptr);
