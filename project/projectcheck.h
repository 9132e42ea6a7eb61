#pragma once
// Checks of what a project must hold, on loading a project file and before every
// calculation. Each check gives "" when the records pass, else one message that names
// the section (line kind and section name) and the field at fault.

#include "project/refrigerantrecord.h"
#include "project/sectionrecord.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// The largest project of the format: 999 suction sections, the discharge section and
// 999 liquid sections.
constexpr int MaxProjectSections = 999;
constexpr int MaxProjectRecords = 2 * MaxProjectSections + 1;

// The least design drop a calculation takes, in the drop's own unit (K or °F): a drop below
// it shows as 0.00 on the forms. Compared as the Single the project holds, so 0.005 passes.
constexpr float kLeastDesignDrop = 0.005f;

enum class ProjectCheck {
    Load,       // what a sound project file holds (the entry bound of the design drop is not applied)
    Calculation // also what a calculation needs: air-cooler capacities and the design drop above 0
};

// "SUCTION section 3/1" (the names as stored, trimmed), or "record 12" when the line
// name is unreadable.
QString SectionLabel(const SectionRecord& rec, int position);

// The order and form of the records: an odd count 2S + 1 of at most MaxProjectRecords,
// "SUCTION" in records 1..S, "DISCHARGE" in record S + 1, "LIQUID" after it, record
// numbers 1..N in sequence, section names "NNN/MMM" whose own number is the section's
// place in its line and whose other part is a section number, "COM" (suction and
// discharge) or "REC" (liquid).
QString CheckProjectStructure(const QVector<SectionRecord>& recs);

// Every number finite and in its range: capacities, lengths and riser lengths 0 or more
// with the riser no longer than its section, fitting counts 0 or more, unit codes known,
// temperatures and the design drop finite. For a calculation also: each air cooler's
// capacity (on its suction record, the one the calculation reads) and the design drop
// above 0 and at least kLeastDesignDrop of its unit (K or °F).
QString CheckProjectValues(const QVector<SectionRecord>& recs, ProjectCheck mode);

// What the data-entry forms guarantee across fields and records, checked before a
// calculation sizes anything: the condensing temperature at least 20 K above the evaporating
// one, a partial load (when entered) below the design capacity and temperatures with its own
// condensing temperature at least 20 K above its own evaporating one, the design
// capacity the sum of the air coolers (within single-precision rounding), the liquid network
// the mirror of the suction network, air-cooler flags on end sections only. The partial-load
// capacity is in `partialCapacityUnit` (a calculation holds the other capacities in kW while
// it runs, that one in the project's unit). "" for records whose structure is unsound (that
// check says so).
QString CheckProjectConsistency(const QVector<SectionRecord>& recs, int partialCapacityUnit);

// The temperatures of the project against the refrigerant table that turns them into
// pressures (`rows`, in rising temperature, its file `tableName`): the evaporating and
// condensing temperatures, and where a partial load was entered its two temperatures, within
// the table's first and last rows, and the design drop no larger than the table reaches below
// the evaporating temperature (down to its first row). Each temperature as the calculation
// takes it (one entered in °F converted to °C to 0.1); a fault names the section, the field
// and the limits, in the field's own unit. "" when every record passes or there are no rows.
QString CheckProjectTemperatures(const QVector<SectionRecord>& recs, const QVector<RefrigerantRecord>& rows,
                                 const QString& tableName);

// The one rule for a partial-load capacity, of the partial-load form and of the check before
// a calculation: below the design capacity, the two compared as the single-precision values
// the project holds (17.99999 kW is below 18 kW). Capacity unit codes 1 (RT), 2 (kcal/h),
// 3 (kW), 4 (Btu/h); in two units (a calculation holds the records in kW, the partial load in
// the project's unit) the partial load is first converted into the design capacity's unit
// in single precision, as the calculation converts the records.
bool PartialCapacityBelowDesign(float partial, int partialUnit, float design, int designUnit);

// Both of the above, for a load.
QString CheckProjectRecords(const QVector<SectionRecord>& recs);

// The same checks on the result fields after a run: every number finite (a run that
// would report a non-finite number fails instead).
QString CheckResultValues(const QVector<SectionRecord>& recs);
