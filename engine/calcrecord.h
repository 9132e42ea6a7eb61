#pragma once
// The record of the calculation's working files ("DATAFILE.SDR" ... "DATAFILE.LLR",
// the exchange records of the sizing): 140 bytes, little-endian, text fields in code
// page 1253, blank-padded on the right.

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtGlobal>

// The fields at their offsets, once: X(kind, name, offset, width) with kind Int (16-bit),
// Single (IEEE 754) or Text. The twelve fitting counts stand from Corners90 to OtherEquim.
#define DV_CALC_FIELDS(X) \
    X(Int, RecordNumber, 0, 2) \
    X(Text, LineName, 2, 9) \
    X(Text, SectionName, 11, 7) \
    X(Single, Capacity, 18, 4) \
    X(Single, Length, 22, 4) \
    X(Single, RiserLength, 26, 4) \
    X(Single, MassFlow, 30, 4) \
    X(Single, VolumeFlow, 34, 4) \
    X(Int, Corners90, 38, 2) \
    X(Int, Corners45, 40, 2) \
    X(Int, ElbowsRadiusL, 42, 2) \
    X(Int, ElbowsRadiusM, 44, 2) \
    X(Int, TeeOnRun, 46, 2) \
    X(Int, TeeOnRun12, 48, 2) \
    X(Int, TeeOnRun14, 50, 2) \
    X(Int, TeeThrough, 52, 2) \
    X(Int, GlobeValve, 54, 2) \
    X(Int, CheckValve, 56, 2) \
    X(Int, Othermm, 58, 2) \
    X(Int, OtherEquim, 60, 2) \
    X(Text, RiserNomiDiameter, 62, 12) \
    X(Single, RiserInDiameter, 74, 4) \
    X(Text, NomiDiameter, 78, 12) \
    X(Single, OutDiameter, 90, 4) \
    X(Single, Indiameter, 94, 4) \
    X(Single, PipeArea, 98, 4) \
    X(Single, PipeWeight, 102, 4) \
    X(Single, Roughness, 106, 4) \
    X(Single, Velocity, 110, 4) \
    X(Single, Reynolds, 114, 4) \
    X(Single, LamdaCoef, 118, 4) \
    X(Single, RCoef, 122, 4) \
    X(Single, PresDrop, 126, 4) \
    X(Single, AvaiTemp, 130, 4) \
    X(Single, KryonWeight, 134, 4) \
    X(Int, AeroCooler, 138, 2)

struct CalcRecord {
    static constexpr int Size = 140;

    qint16 RecordNumber = 0;       //   0
    QString LineName;              //   2, 9 characters
    QString SectionName;           //  11, 7 characters
    float Capacity = 0;            //  18
    float Length = 0;              //  22
    float RiserLength = 0;         //  26
    float MassFlow = 0;            //  30
    float VolumeFlow = 0;          //  34
    qint16 Corners90 = 0;          //  38
    qint16 Corners45 = 0;          //  40
    qint16 ElbowsRadiusL = 0;      //  42
    qint16 ElbowsRadiusM = 0;      //  44
    qint16 TeeOnRun = 0;           //  46
    qint16 TeeOnRun12 = 0;         //  48
    qint16 TeeOnRun14 = 0;         //  50
    qint16 TeeThrough = 0;         //  52
    qint16 GlobeValve = 0;         //  54
    qint16 CheckValve = 0;         //  56
    qint16 Othermm = 0;            //  58
    qint16 OtherEquim = 0;         //  60
    QString RiserNomiDiameter;     //  62, 12 characters
    float RiserInDiameter = 0;     //  74
    QString NomiDiameter;          //  78, 12 characters
    float OutDiameter = 0;         //  90
    float Indiameter = 0;          //  94
    float PipeArea = 0;            //  98
    float PipeWeight = 0;          // 102
    float Roughness = 0;           // 106
    float Velocity = 0;            // 110
    float Reynolds = 0;            // 114
    float LamdaCoef = 0;           // 118
    float RCoef = 0;               // 122
    float PresDrop = 0;            // 126
    float AvaiTemp = 0;            // 130
    float KryonWeight = 0;         // 134
    qint16 AeroCooler = 0;         // 138

    // Every field zero, texts blank-padded to their width.
    static CalcRecord blank();
    static CalcRecord fromBytes(const char* p);
    QByteArray toBytes() const;

    // The twelve fitting counts by position 0..11 (Corners90 ... OtherEquim).
    qint16& fitting(int i);
    qint16 fitting(int i) const;

    // Own number (first three characters of SectionName) and linked number (last three;
    // "COM" and "REC" read as 0).
    int ownNumber() const;
    int linkedNumber() const;

    bool operator==(const CalcRecord& o) const { return toBytes() == o.toBytes(); }
};

inline qint16& CalcRecord::fitting(int i)
{
    switch (i) {
    case 0: return Corners90;
    case 1: return Corners45;
    case 2: return ElbowsRadiusL;
    case 3: return ElbowsRadiusM;
    case 4: return TeeOnRun;
    case 5: return TeeOnRun12;
    case 6: return TeeOnRun14;
    case 7: return TeeThrough;
    case 8: return GlobeValve;
    case 9: return CheckValve;
    case 10: return Othermm;
    default: return OtherEquim;
    }
}

inline qint16 CalcRecord::fitting(int i) const
{
    return const_cast<CalcRecord*>(this)->fitting(i);
}

// Makes `to` equal to `from`, field by field. A text that already reads the same is left as
// it is, so that a record refreshed over and over (a route record, say) does not copy its
// texts each time.
inline void AssignCalcRecord(CalcRecord& to, const CalcRecord& from)
{
    struct Field {
        static void assign(qint16& a, qint16 b) { a = b; }
        static void assign(float& a, float b) { a = b; }
        static void assign(QString& a, const QString& b)
        {
            if (a.isNull() != b.isNull())
                a = b;
            else if ((a.constData() != b.constData() || a.size() != b.size()) && a != b)
                a = b; // not the same shared text, nor an equal one
        }
    };
#define DV_ASSIGN_FIELD(kind, name, offset, width) Field::assign(to.name, from.name);
    DV_CALC_FIELDS(DV_ASSIGN_FIELD)
#undef DV_ASSIGN_FIELD
}

// A whole file of calculation records. Reading refuses a length that is not a multiple of 140.
bool ReadCalcFile(const QString& path, QVector<CalcRecord>& out, QString* error = nullptr);
// Written through a temporary file renamed over the old one (without waiting for the
// disk: these are the working files of one run).
bool WriteCalcFile(const QString& path, const QVector<CalcRecord>& recs, QString* error = nullptr);
