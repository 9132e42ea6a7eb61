/*
 * Handles the project's introductory data apart from the widgets. It lists the refrigerant and
 * tube tables, checks an accept in a fixed order, copies accepted values into the shared
 * ProjectState and snapshots them to detect a later correction. It also rewrites every record of
 * the work file from that state and converts capacities and temperatures between units.
 * CheckIntroInput comes before AcceptIntroInput. AcceptIntroInput comes before UpdateSections,
 * which reads its values from the state. UpdateIntroCheckArray comes at loading, before
 * CheckIntroForChanges.
 */
#include "entry/introdata.h"

#include "common/helpers.h"
#include "engine/conversions.h"
#include "platform/filelookup.h"
#include "project/projectstate.h"
#include "project/refrigerantrecord.h"
#include "project/sectionfile.h"
#include "project/tubematerial.h"
#include "project/tuberecord.h"
#include "project/workfile.h"

#include <QFile>

#include <cmath>

namespace {

// Unit boxes are compared with these texts as whole strings. Any other text leaves a unit
// unchanged in AcceptIntroInput and skips the drop range check.
const QString kCelsius = QStringLiteral("[ °C ]");
const QString kFahrenheit = QStringLiteral("[ °F ]");

bool InRange(double v, double low, double high)
{
    // Both bounds are inclusive: InRange(10, -60, 10) is true.
    return v >= low && v <= high;
}

} // namespace

QVector<TableListEntry> ListRefrigerantTables(ProjectState& st)
{
    ListTblFiles(st);
    const QStringList names = ListFilesNoCase(st.AppFolder, st.FilePattern);
    // When no file matches, RefrigerantFiles holds one empty entry instead of none.
    if (names.isEmpty())
        st.RefrigerantFiles = QStringList{QString()};
    QVector<TableListEntry> out;
    for (const QString& name : names) {
        QVector<RefrigerantRecord> rows;
        if (!ReadRefrigerantTable(st.AppFolder + name, rows) || rows.isEmpty())
            continue;
        TableListEntry e;
        // Numbers count only the tables that are listed. With files A (unreadable), B and C, B
        // gets 1 and C gets 2.
        e.number = int(out.size()) + 1;
        e.fileName = name;
        // The title is the trimmed refrigerant name of the table's first row.
        e.title = rows.first().RefKind.trimmed();
        out << e;
    }
    return out;
}

QVector<TableListEntry> ListTubeSystems(ProjectState& st)
{
    RefreshAppFolder(st);
    st.FilePattern = QStringLiteral("*.RPT");
    return TubeSystemsIn(st.AppFolder);
}

bool IsCopperSystem(const TableListEntry& tubes)
{
    return TubeMaterialKind(tubes.material) == TubeKind::Copper;
}

QString TemperatureUnitText(int code)
{
    // Every code other than 2, including 0, gives °C.
    return code == 2 ? kFahrenheit : kCelsius;
}

QString CapacityUnitText(int code)
{
    switch (code) {
    case 1:
        return QStringLiteral("[ RT ]");
    case 2:
        return QStringLiteral("[ Kcal/h ]");
    case 3:
        return QStringLiteral("[ Kw ]");
    case 4:
        return QStringLiteral("[ Btu/h ]");
    default:
        // A code outside 1 to 4 gives empty text.
        return QString();
    }
}

qint16 TemperatureUnitCode(const QString& unitText)
{
    // Any text containing a capital C gives 1. "[ °C ]" gives 1; "[ °F ]" and an empty text give
    // 2.
    return unitText.contains(QLatin1Char('C')) ? 1 : 2;
}

double IntroEvapValue(const IntroInput& in)
{
    // When an exact value is set, it wins over the box text.
    return in.evapExact ? *in.evapExact : TextToNumber(in.evapText);
}

double IntroCondValue(const IntroInput& in)
{
    return in.condExact ? *in.condExact : TextToNumber(in.condText);
}

double IntroDropValue(const IntroInput& in)
{
    return in.dropExact ? *in.dropExact : TextToNumber(in.dropText);
}

IntroCheckResult CheckIntroInput(const IntroInput& in)
{
    using R = IntroCheckResult;
    // The temperature-list unit sets the evaporating and condensing ranges and the 20/36 gap. The
    // condensing unit box is not consulted here.
    const int unit = TemperatureUnitCode(in.tempUnitText);
    const double evap = IntroEvapValue(in);
    const double cond = IntroCondValue(in);
    const double drop = IntroDropValue(in);
    if (!(unit == 1 ? InRange(evap, -60, 10) : InRange(evap, -76, 50)))
        return {6, R::FocusEvap};
    if (!(unit == 1 ? InRange(cond, 25, 60) : InRange(cond, 77, 140)))
        return {7, R::FocusCond};
    if (in.evapText.trimmed().isEmpty())
        return {1, R::FocusEvap};
    // A drop of 0 is refused with code 3, the same as an empty box.
    if (in.dropText.trimmed().isEmpty() || drop == 0)
        return {3, R::FocusDrop};
    // Codes 8 and 9 point to lists, so no box takes the focus.
    if (in.pipeFileNumber == 0 || in.pipeTitle.isEmpty())
        return {8, R::FocusNone};
    if (in.refrigerantPos == 0 || in.refrigerantName.isEmpty())
        return {9, R::FocusNone};
    // A refused value takes the focus back to its box, so that the corrected value typed
    // next lands there.
    if (cond < evap + (unit == 1 ? 20 : 36))
        return {4, R::FocusCond};
    // The drop range follows the drop's own unit box. In °C, 1.0 passes and 0.4 gives 10. In °F
    // the range is 0.9 to 3.6. When the box holds neither unit text, the drop is not
    // range-checked.
    if (in.dropUnitText == kCelsius && !InRange(drop, 0.5, 2))
        return {10, R::FocusDrop};
    if (in.dropUnitText == kFahrenheit && !InRange(drop, 0.9, 3.6))
        return {10, R::FocusDrop};
    return {};
}

QString IntroMessageText(int code, int evapUnit, const QString& dropUnitText)
{
    // Only evapUnit 1 gets the °C wording. Any other value gets the °F wording.
    const bool celsius = evapUnit == 1;
    switch (code) {
    case 1:
        return QStringLiteral("!! Enter a value for the Evaporating Temperature !!");
    case 3:
        return QStringLiteral("!! Enter a value for the < Equivalent Temperature Drop > !!");
    case 4:
        return celsius ? QStringLiteral("!! MUST : Condensing Temperature >= 20 + Evaporating Temperature !!")
                       : QStringLiteral("!! MUST : Condensing Temperature >= 36 + Evaporating Temperature !!");
    case 6:
        return celsius ? QStringLiteral("!! UNACCEPTABLE Value for Evaporating Temperature (-60 ... +10) !!")
                       : QStringLiteral("!! UNACCEPTABLE Value for Evaporating Temperature (-76 ... +50) !!");
    case 7:
        return celsius ? QStringLiteral("!! UNACCEPTABLE Value for Condensing Temperature (25<= Tc <=60) !!")
                       : QStringLiteral("!! UNACCEPTABLE Value for Condensing Temperature (77<= Tc <=140) !!");
    case 8:
        return QStringLiteral("!! Select Piping System to be used !!");
    case 9:
        return QStringLiteral("!! Select Refrigerant for your Project !!");
    case 10:
        if (dropUnitText == kCelsius || celsius)
            return QStringLiteral("!! UNACCEPTABLE Value for < Equivalent Temperature Drop > (0.5<= Teq <=2) !!");
        return QStringLiteral("!! UNACCEPTABLE Value for < Equivalent Temperature Drop > (0.9<= Teq <=3.6) !!");
    case 11:
        return NoTubeTablesMessageText();
    default:
        return QString();
    }
}

QString NoTubeTablesMessageText()
{
    return QStringLiteral("... Pipe < Libraries > Missing or Improper ...");
}

QString NoTubeTablesMessageTitle()
{
    return QStringLiteral("! ΠΡΟΣΟΧΗ !");
}

QString MaterialWarningText()
{
    return QStringLiteral("!!  No Copper Tubes are permitted with Ammonia  !!");
}

QString MaterialWarningTitle()
{
    return QStringLiteral("Technically Incompatible Data");
}

void AcceptIntroInput(ProjectState& st, const IntroInput& in)
{
    st.DataPresent = -1;
    st.RefrigerantName = in.refrigerantName;
    st.RefrigerantIndex = qint16(in.refrigerantPos);
    st.PipeSystemName = in.pipeTitle;
    // Both the system name and the type title take the chosen tube title.
    st.PipeTypeTitle = in.pipeTitle;
    st.PipeFileNumber = qint16(in.pipeFileNumber);
    // The evaporating unit comes from the temperature list. The condensing and drop units come
    // from their own boxes and keep their old codes when a box holds neither unit text.
    st.EvapTempUnit = TemperatureUnitCode(in.tempUnitText);
    st.EvapTemperature = float(IntroEvapValue(in));
    // The text is made from the float just stored, so it matches the stored value rather than the
    // box text.
    st.EvapTemperatureText = NumberToText(st.EvapTemperature);
    st.CondTemperature = float(IntroCondValue(in));
    st.CondTemperatureText = NumberToText(st.CondTemperature);
    if (in.condUnitText == kCelsius)
        st.CondTempUnit = 1;
    else if (in.condUnitText == kFahrenheit)
        st.CondTempUnit = 2;
    st.CapacityUnit = qint16(in.capacityUnit);
    st.DesignTempDrop = float(IntroDropValue(in));
    if (in.dropUnitText == kCelsius)
        st.TempDropUnit = 1;
    else if (in.dropUnitText == kFahrenheit)
        st.TempDropUnit = 2;
}

std::array<float, 10> IntroSnapshotOf(const IntroInput& in)
{
    std::array<float, 10> a{};
    a[1] = float(in.refrigerantPos);
    a[2] = float(in.pipeFileNumber);
    a[3] = float(IntroEvapValue(in));
    a[4] = float(in.tempUnitPos);
    a[5] = float(IntroCondValue(in));
    // Slots 6 and 9 repeat the temperature-unit position, so changes in the condensing and drop
    // unit boxes alone are not in the snapshot.
    a[6] = a[4];
    a[7] = float(in.capacityUnit);
    a[8] = float(IntroDropValue(in));
    a[9] = a[4];
    return a;
}

void UpdateIntroCheckArray(ProjectState& st, const IntroInput& in)
{
    st.IntroCheckArray = IntroSnapshotOf(in);
}

bool CheckIntroForChanges(ProjectState& st, const IntroInput& in)
{
    const std::array<float, 10> now = IntroSnapshotOf(in);
    for (size_t i = 1; i <= 9; ++i) {
        // Values are compared with exact float equality. The first differing slot, 1 to 9, sets
        // StatusCode and returns. Slot 0 is never compared.
        if (now[i] != st.IntroCheckArray[i]) {
            st.StatusCode = -1;
            return true;
        }
    }
    return false;
}

bool UpdateSections(ProjectState& st, QString* error)
{
    RefreshAppFolder(st);
    st.DesignCapacityText = NumberToText(st.DesignCapacity);
    const QString path = WorkFilePath();
    QVector<SectionRecord> recs;
    // A read failure returns before anything is written.
    if (!ReadSectionFile(path, recs, error))
        return false;
    for (SectionRecord& r : recs) {
        // The partial-load temperatures are held in the unit of the design ones: a change of
        // that unit carries them into it (a °F project corrected in °C).
        const bool partial = r.MinCapacity != 0 || r.MinEvapTemp != 0 || r.MinCondTemp != 0;
        if (partial && r.GradEv != st.EvapTempUnit)
            r.MinEvapTemp = float(TemperatureFromCelsius(CelsiusOf(r.MinEvapTemp, r.GradEv, false), st.EvapTempUnit));
        if (partial && r.GradCon != st.CondTempUnit)
            r.MinCondTemp = float(TemperatureFromCelsius(CelsiusOf(r.MinCondTemp, r.GradCon, false), st.CondTempUnit));
        r.RefKind = st.RefrigerantName;
        r.EvapTemp = st.EvapTemperature;
        r.CondTemp = st.CondTemperature;
        r.DesignDrop = st.DesignTempDrop;
        r.GradEv = st.EvapTempUnit;
        r.GradCon = st.CondTempUnit;
        r.GradDrop = st.TempDropUnit;
        r.UnitsC = st.CapacityUnit;
        r.TotalCapacity = st.DesignCapacity;
        r.PipeFileNo = st.PipeFileNumber;
        r.PipeType = st.PipeTypeTitle.trimmed();
    }
    if (!WriteSectionFile(path, recs, error))
        return false;
    if (!recs.isEmpty()) {
        // An empty work file leaves the partial temperatures in the state as they were.
        st.PartialEvapTemp = recs.first().MinEvapTemp;
        st.PartialCondTemp = recs.first().MinCondTemp;
    }
    return true;
}

bool ChangeCapacityUnit(ProjectState& st, qint16 newUnit, QString* error)
{
    const qint16 oldUnit = st.CapacityUnit;
    // When there is nothing to convert, the call reports success without touching anything.
    if (newUnit == oldUnit || newUnit < 1 || newUnit > 4 || oldUnit < 1 || oldUnit > 4)
        return true;
    const double factor = double(CapacityFactor(oldUnit, newUnit));
    // Each capacity is converted from the decimal figure it shows, as the user typed it: 2.4 RT
    // is 28 800 Btu/h, where its nearest float would give 28 800.002.
    auto conv = [factor](float v) { return float(ShownDecimal(v) * factor); };

    RefreshAppFolder(st);
    const QString path = WorkFilePath();
    // A missing work file skips the records, and the state is still converted.
    if (QFile::exists(path)) {
        QVector<SectionRecord> recs;
        if (!ReadSectionFile(path, recs, error))
            return false;
        for (SectionRecord& r : recs) {
            r.Capacity = conv(r.Capacity);
            r.TotalCapacity = conv(r.TotalCapacity);
            r.MinCapacity = conv(r.MinCapacity);
            r.UnitsC = newUnit;
        }
        if (!WriteSectionFile(path, recs, error))
            return false;
    }
    // The state is converted only after the file was written. A read or write failure returns
    // earlier and leaves the state in the old unit.
    st.TotalCoolerCapacity = conv(st.TotalCoolerCapacity);
    st.DesignCapacity = conv(st.DesignCapacity);
    st.DesignCapacityText = NumberToText(st.DesignCapacity);
    st.PartialCapacity = conv(st.PartialCapacity);
    st.CapacityUnit = newUnit;
    return true;
}

double ConvertTemperature(double value, int fromUnit, int toUnit, bool difference)
{
    double x = value;
    if (fromUnit == 2 && toUnit == 1)
        x = difference ? value * 5.0 / 9.0 : (value - 32.0) * 5.0 / 9.0;
    else if (fromUnit == 1 && toUnit == 2)
        x = difference ? value * 9.0 / 5.0 : value * 9.0 / 5.0 + 32.0;
    // Example: 0 °F to °C is -17.78, and floor(-177.78 + 0.5) / 10 gives -17.8. With equal units,
    // only the rounding applies.
    return std::floor(x * 10.0 + 0.5) / 10.0;
}

double CelsiusOf(double value, int unit, bool difference)
{
    if (unit != 2)
        return value;
    // A difference skips the 32 offset, so a drop of 1.8 °F is 1 °C.
    return difference ? value * 5.0 / 9.0 : (value - 32.0) * 5.0 / 9.0;
}

double TemperatureFromCelsius(double celsius, int unit)
{
    return unit == 2 ? celsius * 9.0 / 5.0 + 32.0 : celsius;
}

QString FahrenheitLabel(const QString& boxText, bool difference)
{
    // Nothing beside a box that holds no number yet ("", "-", "1,2,3").
    double v = 0;
    if (!ReadNumberText(boxText, v))
        return QString();
    // Example: 10 gives 50.00 °F; as a difference, 1 gives 1.80.
    const double f = difference ? v * 9.0 / 5.0 : v * 9.0 / 5.0 + 32.0;
    return FormatGrouped(f, 2) + QStringLiteral("  [°F]");
}

QString TotalCapacityLine(float total, const QString& unitText)
{
    // Only a total of exactly 0 gives an empty line.
    if (total == 0)
        return QString();
    return QStringLiteral("TOTAL NETWORK CAPACITY = ") + FormatGrouped(total, 1) + QLatin1Char(' ') + unitText;
}
