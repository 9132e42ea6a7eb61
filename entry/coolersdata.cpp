#include "entry/coolersdata.h"

#include "common/helpers.h"
#include "entry/introdata.h"
#include "platform/filelookup.h"
#include "platform/savefile.h"
#include "project/projectstate.h"
#include "project/recordio.h"
#include "project/sectionfile.h"
#include "project/workfile.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {

QString Name7(const QString& name)
{
    return recordio::fitText(name, 7);
}

// The number a part of a section name reads as ("COM" and "REC" read 0).
int NamePartNumber(const QString& part)
{
    return int(std::lround(TextToNumber(part)));
}

} // namespace

CoilRecord CoilRecord::fromBytes(const char* bytes)
{
    CoilRecord c;
    c.RecordNumber = recordio::getInt(bytes, 0);
    c.SectionName = recordio::getText(bytes, 2, 7);
    c.Capacity = recordio::getSingle(bytes, 9);
    return c;
}

QByteArray CoilRecord::toBytes() const
{
    QByteArray b(Size, '\0');
    recordio::putInt(b.data(), 0, RecordNumber);
    recordio::putText(b.data(), 2, 7, SectionName);
    recordio::putSingle(b.data(), 9, Capacity);
    return b;
}

QString CoilsFilePath()
{
    ProjectState& st = TheState();
    RefreshAppFolder(st);
    const QString found = FindFileNoCase(st.AppFolder + QStringLiteral("COILS.TMP"));
    return found.isEmpty() ? st.AppFolder + QStringLiteral("COILS.TMP") : found;
}

bool ReadCoilsFile(QVector<CoilRecord>& out, QString* error)
{
    RegularFile f(CoilsFilePath());
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("\"COILS.TMP\" cannot be read.");
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (bytes.size() % CoilRecord::Size != 0) {
        if (error)
            *error = QStringLiteral("\"COILS.TMP\" does not hold whole records.");
        return false;
    }
    QVector<CoilRecord> coils;
    for (qsizetype i = 0; i + CoilRecord::Size <= bytes.size(); i += CoilRecord::Size)
        coils << CoilRecord::fromBytes(bytes.constData() + i);
    out = coils;
    return true;
}

bool WriteCoilsFile(const QVector<CoilRecord>& coils, QString* error)
{
    QByteArray bytes;
    for (const CoilRecord& c : coils)
        bytes += c.toBytes();
    return WriteFileAtomically(CoilsFilePath(), bytes, error);
}

bool MakeCoilsFile(ProjectState& st, QVector<CoilRecord>& coils, QString* error)
{
    st.TotalCoolerCapacity = 0;
    st.CoolerCount = 0;
    coils.clear();
    QVector<SectionRecord> recs;
    if (!ReadSectionFile(WorkFilePath(), recs, error))
        return false;
    for (const SectionRecord& j : recs) {
        if (j.LineName.trimmed() != QLatin1String("SUCTION"))
            continue;
        const QString name = Name7(j.SectionName);
        const int own = NamePartNumber(name.left(3));
        bool fed = false;
        for (const SectionRecord& k : recs) {
            const QString other = Name7(k.SectionName);
            if (other == name)
                continue;
            if (NamePartNumber(other.right(3)) == own) {
                fed = true;
                break;
            }
        }
        if (fed) {
            st.StatusCode = 0;
            continue;
        }
        CoilRecord c;
        c.RecordNumber = j.RecordNumber;
        c.SectionName = name;
        // Only an air cooler's record holds a capacity the user gave: a section that was
        // no air cooler when the capacities were last stored (a junction, whose record the
        // calculation fills with the capacity it carries; a section just inserted) has none
        // until one is typed for it.
        c.Capacity = j.AeroCooler != 0 ? j.Capacity : 0.0f;
        coils << c;
        st.CoolerCount = qint16(coils.size());
        st.TotalCoolerCapacity = float(ShownDecimal(st.TotalCoolerCapacity) + ShownDecimal(c.Capacity));
    }
    return WriteCoilsFile(coils, error);
}

bool StoreCoolerCapacities(ProjectState& st, const QVector<CoilRecord>& coils, QString* error)
{
    QVector<SectionRecord> recs;
    if (!ReadSectionFile(WorkFilePath(), recs, error))
        return false;
    const int n = int(recs.size());
    QVector<bool> cooler(n, false);
    double design = 0; // the capacities added as typed
    for (const CoilRecord& c : coils) {
        const int p = c.RecordNumber;
        if (p < 1 || p > n || Name7(recs[p - 1].SectionName) != Name7(c.SectionName))
            continue; // a record whose name differs is left alone
        recs[p - 1].Capacity = c.Capacity;
        cooler[p - 1] = true;
        design += ShownDecimal(c.Capacity);
    }
    // The marks: 1 on the air coolers, 0 on the other suction sections and the discharge
    // section; a liquid section follows its suction twin (the section of its own number).
    qint16 number = 0;
    for (int p = 1; p <= n; ++p) {
        SectionRecord& r = recs[p - 1];
        if (r.LineName.trimmed() == QLatin1String("SUCTION")) {
            r.AeroCooler = cooler[p - 1] ? 1 : 0;
            r.Coolers = cooler[p - 1] ? ++number : 0;
        } else if (r.LineName.trimmed() == QLatin1String("LIQUID")) {
            const int twin = SectionOwnNumber(r.SectionName);
            const bool isCooler = twin >= 1 && twin <= n && cooler[twin - 1]
                                  && recs[twin - 1].LineName.trimmed() == QLatin1String("SUCTION");
            // Any non-zero mark is an air cooler's: one the record holds stays as it is (the
            // calculation writes 1), so that capacities taken over unchanged change no byte.
            if (!isCooler || r.AeroCooler == 0)
                r.AeroCooler = isCooler ? -1 : 0;
            r.Coolers = isCooler ? recs[twin - 1].Coolers : 0;
            // The liquid end section carries its air cooler's load as well.
            if (isCooler)
                r.Capacity = recs[twin - 1].Capacity;
        } else {
            r.AeroCooler = 0;
        }
    }
    const float total = float(design);
    for (SectionRecord& r : recs)
        r.TotalCapacity = total;
    if (!WriteSectionFile(WorkFilePath(), recs, error))
        return false;
    st.DesignCapacity = total;
    st.DesignCapacityText = NumberToText(total);
    st.TotalCoolerCapacity = total;
    return true;
}

bool StoreCoolersTotal(ProjectState& st, float total, QString* error)
{
    QVector<SectionRecord> recs;
    if (!ReadSectionFile(WorkFilePath(), recs, error))
        return false;
    bool differs = false;
    for (SectionRecord& r : recs) {
        differs = differs || r.TotalCapacity != total;
        r.TotalCapacity = total;
    }
    if (differs && !WriteSectionFile(WorkFilePath(), recs, error))
        return false;
    st.DesignCapacity = total;
    st.DesignCapacityText = NumberToText(total);
    st.TotalCoolerCapacity = total;
    return true;
}

QString CoolerUnitLabel(int capacityUnit)
{
    switch (capacityUnit) {
    case 1:
        return QStringLiteral("in [RT]");
    case 2:
        return QStringLiteral("in [Kcal/h]");
    case 3:
        return QStringLiteral("in [Kw]");
    case 4:
        return QStringLiteral("in [Btu/h]");
    default:
        return QString();
    }
}

QString CoolersCaption(float total, const QString& unitLabel)
{
    if (total == 0)
        return QStringLiteral("Air-Coolers Data");
    return QStringLiteral("Air-Coolers Data  (") + FormatGrouped(total, 2) + QLatin1Char(' ') + unitLabel
           + QLatin1Char(')');
}

QString CoolerListLine(const CoilRecord& coil)
{
    return QStringLiteral("No : ") + NumberToText(coil.RecordNumber) + QStringLiteral(" --> ") + QStringLiteral("Name : ")
           + Name7(coil.SectionName) + QStringLiteral(" --> ") + FormatGrouped(coil.Capacity, 1).trimmed();
}
