#pragma once
// One pipe section of a project: 470 bytes on disk, 73 fields, little-endian,
// text fields blank-padded in code page 1253. The project-wide values are repeated
// in every record.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// X(kind, name, offset, width) with kind Int (16-bit), Single (IEEE 754) or Text.
// The second offset is the field's place in the older 442-byte layout.
#define DV_SECTION_FIELDS(X) \
    X(Int, RecordNumber, 0, 0, 2) \
    X(Text, Client, 2, 2, 51) \
    X(Text, Thema, 53, 53, 78) \
    X(Text, Units, 131, 131, 8) \
    X(Text, LineName, 139, 139, 9) \
    X(Text, SectionName, 148, 148, 7) \
    X(Single, Capacity, 155, 155, 4) \
    X(Single, Length, 159, 159, 4) \
    X(Single, RiserLength, 163, 163, 4) \
    X(Single, MassFlow, 167, 167, 4) \
    X(Single, VolumeFlow, 171, 171, 4) \
    X(Int, Corners90, 175, 175, 2) \
    X(Int, Corners45, 177, 177, 2) \
    X(Int, ElbowsRadiusL, 179, 179, 2) \
    X(Int, ElbowsRadiusM, 181, 181, 2) \
    X(Int, TeeOnRun, 183, 183, 2) \
    X(Int, TeeOnRun12, 185, 185, 2) \
    X(Int, TeeOnRun14, 187, 187, 2) \
    X(Int, TeeThrough, 189, 189, 2) \
    X(Int, GlobeValve, 191, 191, 2) \
    X(Int, CheckValve, 193, 193, 2) \
    X(Int, Othermm, 195, 195, 2) \
    X(Int, OtherEquim, 197, 197, 2) \
    X(Text, RiserNomiDiameter, 199, 199, 12) \
    X(Single, RiserInDiameter, 211, 211, 4) \
    X(Int, RCorners90, 215, 215, 2) \
    X(Int, RCorners45, 217, 217, 2) \
    X(Int, RElbowsRadiusL, 219, 219, 2) \
    X(Int, RElbowsRadiusM, 221, 221, 2) \
    X(Int, RTeeOnRun, 223, 223, 2) \
    X(Int, RTeeOnRun12, 225, 225, 2) \
    X(Int, RTeeOnRun14, 227, 227, 2) \
    X(Int, RTeeThrough, 229, 229, 2) \
    X(Int, RGlobeValve, 231, 231, 2) \
    X(Int, RCheckValve, 233, 233, 2) \
    X(Int, ROthermm, 235, 235, 2) \
    X(Int, ROtherEquim, 237, 237, 2) \
    X(Text, RefKind, 239, 239, 7) \
    X(Text, PipeType, 246, 246, 78) \
    X(Int, PipeFileNo, 324, 296, 2) \
    X(Single, TotalCapacity, 326, 298, 4) \
    X(Single, MinCapacity, 330, 302, 4) \
    X(Single, MinEvapTemp, 334, 306, 4) \
    X(Single, MinCondTemp, 338, 310, 4) \
    X(Single, EvapTemp, 342, 314, 4) \
    X(Single, CondTemp, 346, 318, 4) \
    X(Single, DesignDrop, 350, 322, 4) \
    X(Int, UnitsC, 354, 326, 2) \
    X(Int, GradEv, 356, 328, 2) \
    X(Int, GradCon, 358, 330, 2) \
    X(Int, GradDrop, 360, 332, 2) \
    X(Int, Coolers, 362, 334, 2) \
    X(Text, SecondRiserNomi, 364, 336, 12) \
    X(Single, SecondRiserIn, 376, 348, 4) \
    X(Single, SubCooling, 380, 352, 4) \
    X(Single, TotalPenalty, 384, 356, 4) \
    X(Single, TotalPresDrop, 388, 360, 4) \
    X(Single, TOTALKRYONWEIGHT, 392, 364, 4) \
    X(Text, CondRecNomi, 396, 368, 12) \
    X(Text, NomiDiameter, 408, 380, 12) \
    X(Single, OutDiameter, 420, 392, 4) \
    X(Single, Indiameter, 424, 396, 4) \
    X(Single, PipeArea, 428, 400, 4) \
    X(Single, PipeWeight, 432, 404, 4) \
    X(Single, Roughness, 436, 408, 4) \
    X(Single, Velocity, 440, 412, 4) \
    X(Single, Reynolds, 444, 416, 4) \
    X(Single, LamdaCoef, 448, 420, 4) \
    X(Single, RCoef, 452, 424, 4) \
    X(Single, PresDrop, 456, 428, 4) \
    X(Single, AvaiTemp, 460, 432, 4) \
    X(Single, KryonWeight, 464, 436, 4) \
    X(Int, AeroCooler, 468, 440, 2)

namespace recordtypes {
using Int = qint16;
using Single = float;
using Text = QString;
}

struct SectionRecord
{
#define DV_DECLARE_FIELD(kind, name, off, oldOff, width) recordtypes::kind name{};
    DV_SECTION_FIELDS(DV_DECLARE_FIELD)
#undef DV_DECLARE_FIELD

    static constexpr int Size = 470;

    // Every number 0, every text field blanks.
    static SectionRecord blank();
    static SectionRecord fromBytes(const char* bytes);
    static SectionRecord fromBytes(const QByteArray& bytes) { return fromBytes(bytes.constData()); }
    QByteArray toBytes() const;

    // Reads the 470 bytes at `bytes` into this record. A file repeats the project-wide
    // texts (and the blanks of unsized fields) in every record: a text field whose bytes
    // equal those of the record before it (`prevBytes`, read into `prev`) shares that
    // record's text instead of decoding it again.
    void readFrom(const char* bytes, const char* prevBytes = nullptr, const SectionRecord* prev = nullptr);
    // Writes the 470 bytes at `out`. A text field that shares its text with the record
    // written before it (`prev`, written at `prevOut`) copies those bytes.
    void writeTo(char* out, const char* prevOut = nullptr, const SectionRecord* prev = nullptr) const;

    // Fitting counts of the section (12) and of its riser (12), in record order.
    qint16 fittingCount(int index) const;
    qint16 riserFittingCount(int index) const;
    void setFittingCount(int index, qint16 value);
    void setRiserFittingCount(int index, qint16 value);

    bool isAirCooler() const { return AeroCooler != 0; }
    bool hasResult() const { return !NomiDiameter.trimmed().isEmpty(); }
};

// The record of project files of the older layout: the same fields, the tube-system
// title 50 characters wide, 442 bytes.
struct OldSectionRecord
{
#define DV_DECLARE_FIELD(kind, name, off, oldOff, width) recordtypes::kind name{};
    DV_SECTION_FIELDS(DV_DECLARE_FIELD)
#undef DV_DECLARE_FIELD

    static constexpr int Size = 442;
    static constexpr int PipeTypeWidth = 50;

    static OldSectionRecord fromBytes(const char* bytes);
    static OldSectionRecord fromBytes(const QByteArray& bytes) { return fromBytes(bytes.constData()); }
    QByteArray toBytes() const;
    // Field by field into the current layout; the title is padded to 78 characters.
    SectionRecord toSectionRecord() const;
};

// Offsets and widths of the current layout, by field name (for tests and tools).
struct SectionFieldInfo
{
    const char* name;
    int offset;
    int width;
    char kind; // 'I', 'S' or 'T'
};
const SectionFieldInfo* SectionFieldTable(int* count);

// Clears the result fields of one record (the fields a calculation writes).
void ClearResultFields(SectionRecord& rec);

// Section names "NNN/MMM": own number right-aligned in three, the fed (or feeding)
// section left-aligned in three, or "COM"/"REC".
QString MakeSectionName(int own, const QString& other);
QString MakeSectionName(int own, int other);
int SectionOwnNumber(const QString& sectionName);   // 0 when unreadable
QString SectionOtherPart(const QString& sectionName); // trimmed text after the slash
