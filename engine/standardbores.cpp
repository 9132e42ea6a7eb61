/*
 * Looks up the bore in millimetres of a size text in one of two fixed tables, copper or steel, and
 * tests whether a size occurs inside a longer size text as a whole size. The two functions share
 * no state and do not depend on each other. The lookup walks its table in order and returns the
 * first exact match.
 */
#include "engine/standardbores.h"

#include <QString>

#include <iterator>

namespace {

struct Bore {
    const char* size;
    double mm;
};

// data/tables/tube_0001_copper_typeL.csv, column Indiameter_mm.
const Bore kCopper[] = {
    {"3/8", 8.001},    {"1/2", 10.922},   {"5/8", 13.843},   {"3/4", 16.916},   {"7/8", 19.939},   {"1 1/8", 26.035},
    {"1 3/8", 32.131}, {"1 5/8", 38.227}, {"2 1/8", 50.419}, {"2 5/8", 62.611}, {"3 1/8", 74.803}, {"3 5/8", 86.995},
    {"4 1/8", 99.187}, {"5 1/8", 123.825}, {"6 1/8", 148.463}, {"8 1/8", 196.215},
};

// data/tables/tube_0003_steel_sch40.csv, column Indiameter_mm.
const Bore kSteel[] = {
    {"1/4", 9.246},    {"3/8", 12.522},   {"1/2", 15.799},   {"3/4", 20.930},   {"1", 26.645},     {"1 1/4", 35.052},
    {"1 1/2", 40.894}, {"2", 52.502},     {"2 1/2", 62.713}, {"3", 77.927},     {"4", 102.260},    {"5", 128.194},
    {"6", 154.051},    {"8", 202.717},    {"10", 254.508},   {"12", 303.225},
};

} // namespace

double StandardBoreOf(QStringView size, bool steel)
{
    // Only outer blanks are trimmed, so " 1/2 " matches "1/2" but "1 /2" matches nothing and gives
    // 0.
    const QStringView s = size.trimmed();
    const Bore* first = steel ? std::begin(kSteel) : std::begin(kCopper);
    const Bore* last = steel ? std::end(kSteel) : std::end(kCopper);
    for (const Bore* b = first; b != last; ++b)
        if (s == QLatin1String(b->size))
            return b->mm;
    return 0;
}

bool ContainsWholeSize(QStringView key, QStringView size)
{
    // An empty size would otherwise be found at every position of the key.
    if (size.isEmpty())
        return false;
    // Every occurrence is tried, not just the first. With key "11 1" and size "1", the match at 0
    // is followed by a digit and the one at 1 has no blank before it. The one at 3 follows a blank
    // and ends the key, so the result is true.
    for (qsizetype at = key.indexOf(size); at >= 0; at = key.indexOf(size, at + 1)) {
        const bool startOk = at == 0 || key.at(at - 1).isSpace();
        const qsizetype end = at + size.size();
        const bool endOk = end == key.size()
            || !(key.at(end).isDigit() || key.at(end).isLetter() || key.at(end) == QLatin1Char('/'));
        if (startOk && endOk)
            return true;
    }
    return false;
}
