#pragma once
// The section editor's data, without widgets: the fifteen value boxes as texts, their
// pairing with the fields of a section record, building and updating a record from
// them, change tracking, the carrying of edits between the paired suction and liquid
// lines, and the navigation bounds. The form (frmlines.*) and the tests use these.

#include "project/sectionrecord.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

struct ProjectState;

// The boxes of the editor as texts: Text34 own number, Text2 fed number, Text4 length,
// Text6 riser length and the twelve fitting boxes Text8, Text10 ... Text30 top to bottom.
struct LinesBoxes
{
    QString own;
    QString fed;
    QString length;
    QString riser;
    std::array<QString, 12> fittings;
};

// The field (0-based, record order Corners90 ... OtherEquim) each fitting box holds, in
// box order: the globe-valve box stands fifth but is the ninth field.
constexpr std::array<int, 12> kBoxFittingField = {0, 1, 2, 3, 8, 4, 5, 6, 7, 9, 10, 11};

// The largest own or fed number (the name holds three digits) and the largest count a
// 16-bit fitting field holds.
constexpr int kMaxSections = 999;
constexpr int kMaxFittingCount = 32767;

// A correction of the suction or the liquid line as it began: the work file then, and for
// each section of the line now the number it had then (element i - 1 for section i; 0 for
// a section inserted since). Insertions and deletions move sections of both lines together.
struct CorrectionStart
{
    QVector<SectionRecord> records;
    QVector<int> origin;
    // Why the work file could not be read as the correction began (empty when it was read):
    // nothing the correction changes can then be told or carried.
    QString unreadable;
};

// What belongs to the editor while it is open: the riser counts of the shown section, the
// snapshot of its boxes, and the suction names a new entry's liquid line follows.
struct EntryState
{
    CorrectionStart Correction;
    std::array<float, 12> RisersArray{}; // riser field order RCorners90 ... ROtherEquim
    std::array<float, 15> CheckArray{};  // Text2, Text4, Text6, Text8 ... Text30
    QStringList SuctionNames;            // element i - 1 is suction section i
    // The liquid section a new entry's liquid line opens on: 1, or the first one a revived
    // entry had not stored yet. Taken back to 1 once the line is prepared.
    int FirstLiquidSection = 1;
};
EntryState& TheEntryState();

// Own number right-aligned in three, "/", the fed part left-aligned in three.
QString ComposeSectionName(const QString& own, const QString& fed);
// A box's text as a 16-bit field: TextToNumber, halves to the even neighbour, kept
// inside the 16-bit range.
qint16 CountFromText(const QString& text);
// A count as the riser and fitting fields hold it (halves to even, 16-bit range).
qint16 RoundCount(double value);

// "COM" or "REC", exactly as the program writes them.
bool IsEndName(const QString& fed);
// The name check of the navigation: a number other than 0, or "COM"/"REC".
bool FedNumberValid(const QString& fed);
// The fed box names the section itself.
bool FedNamesItself(const LinesBoxes& b);

// The record into the boxes (PutDataValues without the captions).
void BoxesFromRecord(const SectionRecord& rec, LinesBoxes& b);
// The fifteen values of the boxes in snapshot order ("COM" and "REC" read 0).
std::array<float, 15> CheckValues(const LinesBoxes& b);

// The owner name a new record carries: the text of ClientLine after its first ":",
// trimmed; a name with a refused character gives the default owner name.
QString OwnerNameForRecord(const ProjectState& st);

// GetDataValues: a complete new record from the boxes, the riser counts and the project
// values into st.SectionRec (fields it does not set keep their values). A liquid record
// takes capacity and air-cooler mark from the suction record of the same name in the
// work file ("1/REC" matches "1/COM").
void GetDataValues(ProjectState& st, const LinesBoxes& b);
// UpDateDuvalon: the boxes over st.SectionRec as read from the work file.
void UpDateDuvalon(ProjectState& st, const LinesBoxes& b);
// CheckForChanges: compares the boxes with the snapshot and sets DataModified,
// RecalcNeeded and (a changed fed number) CoolersReviewNeeded; a changed suction name is
// carried into its liquid twin. False (cause in *error, no flag set) when that write failed.
bool CheckForChanges(ProjectState& st, const LinesBoxes& b, QString* error = nullptr);
// UpDateLiquidToo: writes st.SectionRec's name into the liquid twin of the shown suction
// section. Only while suction sections are corrected, and only at a position inside the
// work file; false when nothing was written, with the cause in *error when the twin could
// not be read or written.
bool UpDateLiquidToo(ProjectState& st, QString* error = nullptr);

// The correction's start taken from the work file (the origin of every section its own
// number); an unreadable file gives an empty start, which carries nothing, with the cause
// in `unreadable`.
CorrectionStart BeginCorrection();
// A suction section (with its liquid twin) deleted at, or inserted before, number `c`.
void NoteSectionDeleted(CorrectionStart& start, int c);
void NoteSectionInserted(CorrectionStart& start, int c);

// What a correction of one line of the pair (lineKind 1 suction, 3 liquid) offers to carry
// to the other: for each section, the shared values (name but of section 1, length, the
// twelve fitting counts) that this correction changed, or that an inserted section holds,
// and that the other line's section does not hold already. Every item is described as the
// other line will read, from its present value to the new one.
enum CarryField { CarryName = 1, CarryLength = 2, CarryFittings = 4 };
struct CarryItem
{
    int section = 0; // number within the line
    CarryField field = CarryName;
    QString text;
    int fittings = 0; // CarryFittings: bit f for the fitting field f (record order)
};
struct CarryPlan
{
    int lineKind = 0;
    QVector<CarryItem> items;
    bool carries(CarryField field) const;
    bool empty() const { return items.isEmpty(); }
};
CarryPlan PlanCarry(const CorrectionStart& start, const QVector<SectionRecord>& now, int lineKind);

// ChangeLinesAccordingly: copies, of the plan's items, the names, lengths and fitting counts
// (as the three flags choose) from the corrected line (CurrentLineKind 1 suction, 3 liquid)
// to the same sections of the other line; nothing else. Riser data and the discharge record
// are never touched. False when nothing was done, with the cause in *error when the work
// file could not be read or written.
bool ChangeLinesAccordingly(ProjectState& st, const CarryPlan& plan, bool names, bool lengths, bool accessories,
                            QString* error = nullptr);

// Navigation in correction: the position shown after a press, `current` when it stays.
enum class NavButton { First, Previous, Next, Last };
int NavigationTarget(NavButton button, int lineKind, int current, int s, int n);
// The number within its line of the section at `position` (Text32).
int NumberWithinLine(int lineKind, int position, int s, int n);

// The work file "PRNFILE.TMP" of the program folder, and its count of whole records
// (-1 when missing or damaged).
QString LinesWorkFile();
int LinesRecordCount();
