/*
 * Converts SectionRecord between its fields and its fixed-size bytes, every field list expanded
 * from DV_SECTION_FIELDS, and reads and writes OldSectionRecord through the same list at the old
 * offsets and widths. readFrom and writeTo take an optional previous record so that equal text
 * fields are shared, as the whole-file routines of sectionfile use them. Around that sit index
 * access to the twelve fitting counts, a name table of the fields, the building and parsing of
 * section names, and the clearing of calculated results.
 */
#include "project/sectionrecord.h"

#include "project/recordio.h"

#include <QByteArray>

using namespace recordio;

namespace {

// The width of a text field in the older layout differs only for the tube-system title.
constexpr int oldWidth(int offset, int width) { return offset == 246 && width == 78 ? 50 : width; }


} // namespace

SectionRecord SectionRecord::blank()
{
    // Reading all-zero bytes sets every number to 0; the text fields, which would hold the decoded
    // zero bytes, are then set to blanks of their width.
    QByteArray bytes(Size, '\0');
    SectionRecord r = fromBytes(bytes.constData());
#define DV_BLANK_TEXT(kind, name, off, oldOff, width) blankField(r.name, width);
    DV_SECTION_FIELDS(DV_BLANK_TEXT)
#undef DV_BLANK_TEXT
    return r;
}

SectionRecord SectionRecord::fromBytes(const char* p)
{
    SectionRecord r;
    r.readFrom(p);
    return r;
}

QByteArray SectionRecord::toBytes() const
{
    QByteArray bytes(Size, Qt::Uninitialized);
    writeTo(bytes.data());
    return bytes;
}

void SectionRecord::readFrom(const char* p, const char* prevBytes, const SectionRecord* prev)
{
    // Unless both the previous bytes and the previous record are given, every field is read
    // plainly.
    if (!prevBytes || !prev) {
#define DV_READ(kind, name, off, oldOff, width) readField(name, p, off, width);
        DV_SECTION_FIELDS(DV_READ)
#undef DV_READ
        return;
    }
#define DV_READ_SHARED(kind, name, off, oldOff, width) readFieldLike(name, p, off, width, prevBytes, prev->name);
    DV_SECTION_FIELDS(DV_READ_SHARED)
#undef DV_READ_SHARED
}

void SectionRecord::writeTo(char* p, const char* prevOut, const SectionRecord* prev) const
{
    // Unless both the previous output and the previous record are given, every field is written
    // plainly.
    if (!prevOut || !prev) {
#define DV_WRITE(kind, name, off, oldOff, width) writeField(p, off, width, name);
        DV_SECTION_FIELDS(DV_WRITE)
#undef DV_WRITE
        return;
    }
#define DV_WRITE_SHARED(kind, name, off, oldOff, width) writeFieldLike(p, off, width, name, prevOut, prev->name);
    DV_SECTION_FIELDS(DV_WRITE_SHARED)
#undef DV_WRITE_SHARED
}

namespace {

// The twelve fitting counts of a section and of its riser, by position 0..11.
constexpr qint16 SectionRecord::* kFittingCounts[12] = {
    &SectionRecord::Corners90,  &SectionRecord::Corners45,  &SectionRecord::ElbowsRadiusL,
    &SectionRecord::ElbowsRadiusM, &SectionRecord::TeeOnRun, &SectionRecord::TeeOnRun12,
    &SectionRecord::TeeOnRun14, &SectionRecord::TeeThrough, &SectionRecord::GlobeValve,
    &SectionRecord::CheckValve, &SectionRecord::Othermm,    &SectionRecord::OtherEquim};
// The riser's counts, in the same positions as kFittingCounts.
constexpr qint16 SectionRecord::* kRiserFittingCounts[12] = {
    &SectionRecord::RCorners90,  &SectionRecord::RCorners45,  &SectionRecord::RElbowsRadiusL,
    &SectionRecord::RElbowsRadiusM, &SectionRecord::RTeeOnRun, &SectionRecord::RTeeOnRun12,
    &SectionRecord::RTeeOnRun14, &SectionRecord::RTeeThrough, &SectionRecord::RGlobeValve,
    &SectionRecord::RCheckValve, &SectionRecord::ROthermm,    &SectionRecord::ROtherEquim};

} // namespace

qint16 SectionRecord::fittingCount(int index) const
{
    // An index outside 0..11 reads as 0 and the setters ignore it, so a bad index never reaches
    // outside the record.
    return index >= 0 && index < 12 ? this->*kFittingCounts[index] : 0;
}

qint16 SectionRecord::riserFittingCount(int index) const
{
    return index >= 0 && index < 12 ? this->*kRiserFittingCounts[index] : 0;
}

void SectionRecord::setFittingCount(int index, qint16 value)
{
    if (index >= 0 && index < 12)
        this->*kFittingCounts[index] = value;
}

void SectionRecord::setRiserFittingCount(int index, qint16 value)
{
    if (index >= 0 && index < 12)
        this->*kRiserFittingCounts[index] = value;
}

OldSectionRecord OldSectionRecord::fromBytes(const char* p)
{
    OldSectionRecord r;
// Old records use oldOff and the old width: 50 instead of 78 for the text at offset 246, every
// other width unchanged.
#define DV_READ_OLD(kind, name, off, oldOff, width) readField(r.name, p, oldOff, oldWidth(off, width));
    DV_SECTION_FIELDS(DV_READ_OLD)
#undef DV_READ_OLD
    return r;
}

QByteArray OldSectionRecord::toBytes() const
{
    // The buffer starts zeroed, so bytes that no field covers stay 0.
    QByteArray bytes(Size, '\0');
    char* p = bytes.data();
#define DV_WRITE_OLD(kind, name, off, oldOff, width) writeField(p, oldOff, oldWidth(off, width), name);
    DV_SECTION_FIELDS(DV_WRITE_OLD)
#undef DV_WRITE_OLD
    return bytes;
}

SectionRecord OldSectionRecord::toSectionRecord() const
{
    SectionRecord r;
// Every field is copied by name; only the byte layouts of the two structs differ.
#define DV_COPY(kind, name, off, oldOff, width) r.name = name;
    DV_SECTION_FIELDS(DV_COPY)
#undef DV_COPY
    r.PipeType = fitText(PipeType, 78);
    return r;
}

const SectionFieldInfo* SectionFieldTable(int* count)
{
    // Built once from the same field list; the kind letter is the first character of the kind's
    // name, so 'I', 'S' or 'T'.
    static const SectionFieldInfo table[] = {
#define DV_INFO(kind, name, off, oldOff, width) {#name, off, width, #kind[0]},
        DV_SECTION_FIELDS(DV_INFO)
#undef DV_INFO
    };
    if (count)
        *count = int(sizeof table / sizeof table[0]);
    return table;
}

QString MakeSectionName(int own, const QString& other)
{
    // The own number is right-aligned in three places with only its last three characters kept,
    // the other part left-aligned and cut to three. Example: own 7, other "12" gives "  7/12 ";
    // own 1234 keeps "234".
    return QString::number(own).rightJustified(3, QLatin1Char(' ')).right(3) + QLatin1Char('/')
        + other.leftJustified(3, QLatin1Char(' '), true);
}

QString MakeSectionName(int own, int other)
{
    return MakeSectionName(own, QString::number(other));
}

int SectionOwnNumber(const QString& sectionName)
{
    bool ok = false;
    // Only the first three characters are parsed: "  7/12 " gives 7, and text that is no number
    // gives 0.
    const int n = sectionName.left(3).trimmed().toInt(&ok);
    return ok ? n : 0;
}

QString SectionOtherPart(const QString& sectionName)
{
    const int slash = sectionName.indexOf(QLatin1Char('/'));
    // Everything after the first '/', trimmed: "  7/12 " gives "12"; a name without '/' gives an
    // empty string.
    return slash < 0 ? QString() : sectionName.mid(slash + 1).trimmed();
}

void ClearResultFields(SectionRecord& r)
{
    // One shared blank text for all four fields, so in a file of cleared records writeFieldLike
    // finds the same data in each record and copies the bytes of the one before.
    static const QString blank12(12, QLatin1Char(' '));
    r.SecondRiserNomi = blank12;
    r.NomiDiameter = blank12;
    r.RiserNomiDiameter = blank12;
    r.RiserInDiameter = 0;
    r.MassFlow = 0;
    r.VolumeFlow = 0;
    r.CondRecNomi = blank12;
    r.SecondRiserIn = 0;
    r.OutDiameter = 0;
    r.Indiameter = 0;
    r.PipeArea = 0;
    r.PipeWeight = 0;
    r.Roughness = 0;
    r.Velocity = 0;
    r.Reynolds = 0;
    r.LamdaCoef = 0;
    r.RCoef = 0;
    r.PresDrop = 0;
    r.AvaiTemp = 0;
    r.KryonWeight = 0;
    r.SubCooling = 0;
    r.TotalPenalty = 0;
    r.TotalPresDrop = 0;
    r.TOTALKRYONWEIGHT = 0;
}
