/*
 * Reads and writes the 140-byte calculation records and parses the section numbers at both ends of
 * a section name. blank, fromBytes and toBytes each expand the one DV_CALC_FIELDS list with
 * recordio's helpers, so field order, offsets and widths stay defined in a single place.
 * ReadCalcFile and WriteCalcFile move whole files of these records.
 */
#include "engine/calcrecord.h"

#include "engine/textfiles.h"
#include "project/recordio.h"
#include "platform/regularfile.h"

#include <QFile>

using namespace recordio;

namespace {

int leadingNumber(QStringView text)
{
    // The whole number a three-character part of a section name holds; 0 for "COM",
    // "REC", blanks or anything that is not a number.
    {
        // Plain digits between blanks (nearly every name), read directly.
        qsizetype b = 0;
        qsizetype e = text.size();
        while (b < e && text[b] == QLatin1Char(' '))
            ++b;
        while (e > b && text[e - 1] == QLatin1Char(' '))
            --e;
        // After trimming blanks, up to nine characters that are all digits are read directly: "
        // 12" gives 12. Nine digits cannot overflow an int, and anything else falls through to the
        // general reading below.
        if (e > b && e - b <= 9) {
            int n = 0;
            qsizetype k = b;
            for (; k < e && text[k] >= QLatin1Char('0') && text[k] <= QLatin1Char('9'); ++k)
                n = n * 10 + (text[k].unicode() - '0');
            if (k == e)
                return n;
        }
    }
    text = text.trimmed();
    if (text.isEmpty())
        return 0;
    int i = 0;
    bool negative = false;
    // One leading sign is allowed; a sign alone gives 0.
    if (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) {
        negative = text[0] == QLatin1Char('-');
        ++i;
    }
    if (i >= text.size())
        return 0;
    double v = 0;
    for (; i < text.size() && text[i].isDigit(); ++i)
        v = v * 10 + text[i].digitValue();
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        double scale = 0.1;
        for (++i; i < text.size() && text[i].isDigit(); ++i, scale /= 10)
            v += text[i].digitValue() * scale;
    }
    if (i != text.size())
        return 0;
    // The value is rounded half away from zero: "2.5" gives 3, "-2.5" gives -3. Any character
    // after the digits and fraction gave 0 above.
    return int(negative ? -(v + 0.5) : v + 0.5);
}

} // namespace

CalcRecord CalcRecord::blank()
{
    CalcRecord r;
// Each field is blanked at its own width, so texts come out blank-padded.
#define DV_BLANK(kind, name, off, width) blankField(r.name, width);
    DV_CALC_FIELDS(DV_BLANK)
#undef DV_BLANK
    return r;
}

CalcRecord CalcRecord::fromBytes(const char* p)
{
    CalcRecord r;
#define DV_READ(kind, name, off, width) readField(r.name, p, off, width);
    DV_CALC_FIELDS(DV_READ)
#undef DV_READ
    return r;
}

QByteArray CalcRecord::toBytes() const
{
    // The buffer starts zero-filled and each field is written at its offset.
    QByteArray b(Size, '\0');
    char* p = b.data();
#define DV_WRITE(kind, name, off, width) writeField(p, off, width, name);
    DV_CALC_FIELDS(DV_WRITE)
#undef DV_WRITE
    return b;
}

int CalcRecord::ownNumber() const
{
    // A name shorter than three characters is read as it is.
    return leadingNumber(QStringView(SectionName).left(3));
}

int CalcRecord::linkedNumber() const
{
    return leadingNumber(QStringView(SectionName).right(3));
}

bool ReadCalcFile(const QString& path, QVector<CalcRecord>& out, QString* error)
{
    RegularFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The file %1 cannot be read.").arg(path);
        return false;
    }
    const QByteArray all = f.readAll();
    // A trailing partial record refuses the whole file.
    if (all.size() % CalcRecord::Size != 0) {
        if (error)
            *error = QStringLiteral("The file %1 is damaged (its length is not a whole number of records).").arg(path);
        return false;
    }
    QVector<CalcRecord> recs;
    recs.reserve(all.size() / CalcRecord::Size);
    for (int off = 0; off < all.size(); off += CalcRecord::Size)
        recs.append(CalcRecord::fromBytes(all.constData() + off));
    // `out` is replaced only on success; on any failure it keeps its old contents.
    out = recs;
    return true;
}

bool WriteCalcFile(const QString& path, const QVector<CalcRecord>& recs, QString* error)
{
    QByteArray all;
    all.reserve(recs.size() * CalcRecord::Size);
    for (const CalcRecord& r : recs)
        all.append(r.toBytes());
    return WriteScratchFile(path, all, error);
}
