/*
 * Builds small tube and refrigerant tables in a temporary program folder, and the section records
 * of a suction network with its discharge and liquid lines, for the introductory-data and
 * air-cooler tests. Each writer fills a vector of records and returns the table writer's result,
 * so tests can wrap it in QVERIFY. The network builder composes its records from the
 * single-section helper and then sets the same project values on all of them.
 */
#pragma once
// Small tables and networks of the introductory-data and air-cooler tests.

#include "project/refrigerantrecord.h"
#include "project/sectionfile.h"
#include "project/sectionrecord.h"
#include "project/tuberecord.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QVector>

namespace introfx {

// Writes three whole tube records, numbered 1 to 3, all with the given title and material. Inner
// diameters are 10, 20 and 30, each outer diameter 2 larger, so the file lists as a valid table.
inline bool writeTubes(const TempProgramFolder& folder, const QString& name, const QString& title,
                       const QString& material = QStringLiteral("ΧΑΛΚΟΣ"))
{
    QVector<TubeRecord> tubes;
    for (int i = 0; i < 3; ++i) {
        TubeRecord t;
        t.PipeType = title;
        t.RecordNumber = qint16(i + 1);
        t.Material = material;
        t.NomiDiameter = QString::number(i + 1);
        t.Indiameter = 10.0f * float(i + 1);
        t.OutDiameter = t.Indiameter + 2;
        tubes << t;
    }
    return WriteTubeTable(folder.file(name), tubes);
}

// Three rows at saturation temperatures -60, 0 and 60 (the loop steps by 60), numbered 1 to 3.
// Each row carries the kind as its title, which the list tests read as the table's name.
inline bool writeRefrigerant(const TempProgramFolder& folder, const QString& name, const QString& kind)
{
    QVector<RefrigerantRecord> rows;
    for (int t = -60; t <= 60; t += 60) {
        RefrigerantRecord r;
        r.TableTitle = kind;
        r.RefKind = kind;
        r.RecordID = qint16(rows.size() + 1);
        r.SatTemp = qint16(t);
        rows << r;
    }
    return WriteRefrigerantTable(folder.file(name), rows);
}

// A suction section (name "own/fed"), with its line name and capacity.
inline SectionRecord section(int pos, const QString& line, const QString& name, float capacity)
{
    // Starts from a blank record, so fields not set here keep their blank values. Unit code 3 is
    // the capacity unit the tests use for stored records.
    SectionRecord r = SectionRecord::blank();
    r.RecordNumber = qint16(pos);
    r.LineName = line;
    r.SectionName = name;
    r.Capacity = capacity;
    r.UnitsC = 3;
    return r;
}

// Four suction sections: 1 to the compressor, 2 and 3 feed 1, 4 feeds 2; the air
// coolers are 3 (12.5) and 4 (7.5), marked as their capacities were stored. Discharge and
// liquid records mirror them.
inline QVector<SectionRecord> fourSectionNetwork()
{
    const QStringList names = {QStringLiteral("  1/COM"), QStringLiteral("  2/1  "), QStringLiteral("  3/1  "),
                               QStringLiteral("  4/2  ")};
    const float caps[] = {0, 0, 12.5f, 7.5f};
    QVector<SectionRecord> recs;
    for (int i = 0; i < 4; ++i) {
        recs << section(i + 1, QStringLiteral("SUCTION"), names[i], caps[i]);
        recs.last().AeroCooler = caps[i] != 0 ? 1 : 0;
    }
    recs << section(5, QStringLiteral("DISCHARGE"), QStringLiteral("  1/COM"), 20);
    for (int i = 0; i < 4; ++i)
        recs << section(6 + i, QStringLiteral("LIQUID"), i == 0 ? QStringLiteral("  1/REC") : names[i], caps[i]);
    // The total 20 is the two air coolers' 12.5 + 7.5, and 8 is the partial load.
    for (SectionRecord& r : recs) {
        r.TotalCapacity = 20;
        r.MinCapacity = 8;
        r.EvapTemp = -10;
        r.CondTemp = 40;
    }
    return recs;
}

} // namespace introfx
