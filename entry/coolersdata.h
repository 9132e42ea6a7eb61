#pragma once
// The air coolers of a project without widgets: the list "COILS.TMP" of the suction
// sections into which no other section feeds, and the taking over of their capacities
// into the work file.

#include <QByteArray>
#include <QString>
#include <QVector>

struct ProjectState;

// One record of "COILS.TMP": 13 bytes, little-endian.
struct CoilRecord
{
    qint16 RecordNumber = 0; // record of the air cooler in the work file
    QString SectionName;     // 7 characters, code page 1253
    float Capacity = 0;      // in the project's capacity unit

    static constexpr int Size = 13;
    static CoilRecord fromBytes(const char* bytes);
    QByteArray toBytes() const;
};

// "COILS.TMP" in the program folder (an existing spelling found regardless of case).
QString CoilsFilePath();
// The whole list; false (message in *error) for a missing file or a length that is not
// a whole number of records.
bool ReadCoilsFile(QVector<CoilRecord>& out, QString* error = nullptr);
// Replaces the list through a temporary file.
bool WriteCoilsFile(const QVector<CoilRecord>& coils, QString* error = nullptr);

// MakeCoilsFile: the air coolers of the work file in its order, written anew into
// "COILS.TMP", each with the capacity its record holds when it is marked an air cooler
// (AeroCooler not 0), else 0 (a junction that a change of links made an air cooler carries
// the capacity of the last calculation, which nobody typed for it). Sets CoolerCount and
// TotalCoolerCapacity (sum of those capacities);
// StatusCode becomes 0 when some suction section is fed by another. An empty list
// (every suction section fed by another: a loop) is no error. False (message in *error)
// when the work file cannot be read or the list cannot be written.
bool MakeCoilsFile(ProjectState& st, QVector<CoilRecord>& coils, QString* error = nullptr);

// The end of the walk: each cooler's capacity and air-cooler mark into its suction record
// (only when the record still carries the cooler's name), the mark 0 on every other
// suction and the discharge record, the liquid twins marked after their suction sections
// and given their capacity, the sum as DesignCapacity and every record's TotalCapacity.
// The partial-load point is kept: the form that follows offers it. One write of the work
// file; false (message in *error, nothing written) when it cannot be read or written.
bool StoreCoolerCapacities(ProjectState& st, const QVector<CoilRecord>& coils, QString* error = nullptr);

// A walk left without storing: the project's total becomes `total`, the sum of the stored
// capacities of the air coolers that exist now, in the state (DesignCapacity too) and in
// every record. False (message in *error) when the work file cannot be read or written.
bool StoreCoolersTotal(ProjectState& st, float total, QString* error = nullptr);

// "in [RT]", "in [Kcal/h]", "in [Kw]", "in [Btu/h]".
QString CoolerUnitLabel(int capacityUnit);
// The caption of the form: "Air-Coolers Data" alone for a total of 0.
QString CoolersCaption(float total, const QString& unitLabel);
// One line of the list of coolers entered.
QString CoolerListLine(const CoilRecord& coil);
