/*
 * Reads a report page template from a small line-based text file into a ReportTemplate and answers
 * per-cell queries on the result. LoadReportTemplate checks size and encoding and hands the text
 * to ParseReportTemplate, which runs a Parser over a scratch template so the caller's copy changes
 * only on success. Parser takes one statement per line: "template <name>" must come first, and
 * "rows" and "columns" must precede every statement that names cells, because they size the width,
 * height, look and cell-look tables. Looks are stored once each in `looks`, and every cell keeps
 * an index into it, so equal formats share one entry.
 */
#include "printing/sheet/reporttemplate.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cmath>

QString ReportTemplateFileName(const QString& base)
{
    return base + QLatin1String(kReportTemplateExtension);
}

// Zero or negative widths give 0 points; the default 8.43 characters gives 8.43 * 5.25 + 3.75 =
// 48.0075 points.
double ColumnWidthPoints(double chars)
{
    return chars <= 0 ? 0 : chars * 5.25 + 3.75;
}

const CellFormat& ReportTemplate::look(int row, int col) const
{
    // Returned only while `looks` is still empty, that is before both "rows" and "columns" have
    // been read.
    static const CellFormat plain;
    if (row < 1 || row > rows || col < 1 || col > columns || looks.isEmpty())
        return looks.isEmpty() ? plain : looks.front();
    // Cells are stored row by row: with 5 columns, C2 is (2 - 1) * 5 + 3 - 1 = 7. A missing entry
    // counts as look 0.
    const int i = cellLook.value((row - 1) * columns + col - 1, 0);
    // An index outside `looks` falls back to look 0, the plain cell.
    return i >= 0 && i < looks.size() ? looks[i] : looks.front();
}

const TemplateRange* ReportTemplate::mergeAt(int row, int col) const
{
    // Linear search returning the first hit; the parser refuses overlapping merges, so at most one
    // range can hold a cell.
    for (const TemplateRange& m : merges)
        if (m.contains(row, col))
            return &m;
    return nullptr;
}

int ColumnNumber(const QString& letters)
{
    // More than three letters is refused, which keeps the result at or below 26 + 26 * 26 + 26 *
    // 26 * 26 = 18278 and far from int overflow.
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int n = 0;
    for (QChar c : letters) {
        // Lower case counts as upper case; a character outside Latin-1 becomes 0 and so fails the
        // range check below.
        const char u = c.toUpper().toLatin1();
        if (u < 'A' || u > 'Z')
            return 0;
        // Base-26 digits with no zero digit: "AV" is 1 * 26 + 22 = 48, and "AA" is 27.
        n = n * 26 + (u - 'A' + 1);
    }
    return n;
}

bool ParseCellName(const QString& name, int* row, int* col)
{
    int i = 0;
    // The leading letters are the column and the rest must be the row, so "B7" splits into "B" and
    // "7".
    while (i < name.size() && name.at(i).isLetter())
        ++i;
    const int c = ColumnNumber(name.left(i));
    bool ok = false;
    const QString digits = name.mid(i);
    // The rest must begin with a digit, and toInt must take all of it, so "B7x", "B" and "B+7" are
    // refused. Row 0 fails the check below.
    const int r = digits.isEmpty() || !digits.at(0).isDigit() ? 0 : digits.toInt(&ok);
    if (!c || !ok || r < 1)
        return false;
    *row = r;
    *col = c;
    return true;
}

namespace {

// The shipped templates name about 25 looks, and their frames and cell looks make under a
// hundred different ones. Ten and twenty times that leave room for any page a user draws,
// and keep a damaged or hostile template from taking minutes to parse.
constexpr int kMaxNamedLooks = 500;
// Caps every look the cells end up with, named ones and those made by frames.
constexpr int kMaxLooks = 2000;

struct Token
{
    QString text;
    // Set only when the token opened with a quote. A quote in the middle of a word, as in a"b c",
    // joins that word without marking it.
    bool quoted = false; // the whole token was a quoted text
};

// Splits a line into words; a quoted part ("...", with \" and \\) belongs to its word.
bool Tokenize(const QString& line, QVector<Token>& out, QString* why)
{
    // A character-by-character state machine: inWord while a token is being gathered, inQuote
    // between quotes, and wasQuote when the token began with a quote.
    Token cur;
    bool inWord = false, inQuote = false, wasQuote = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (inQuote) {
            if (c == QLatin1Char('\\') && i + 1 < line.size()) {
                cur.text += line.at(++i);
            } else if (c == QLatin1Char('"')) {
                inQuote = false;
            } else {
                cur.text += c;
            }
            continue;
        }
        // Whitespace outside quotes ends a word, so a quoted part keeps its spaces; "a b" becomes
        // one token.
        if (c.isSpace()) {
            if (inWord) {
                cur.quoted = wasQuote;
                out << cur;
                cur = Token();
                inWord = wasQuote = false;
            }
            continue;
        }
        // An empty pair "" still makes a token, with empty text, because it sets inWord.
        if (c == QLatin1Char('"')) {
            if (!inWord)
                wasQuote = true;
            inWord = inQuote = true;
            continue;
        }
        inWord = true;
        cur.text += c;
    }
    // An open quote at the end of the line fails the whole line, not just the last word.
    if (inQuote) {
        *why = QStringLiteral("a quoted text is not closed");
        return false;
    }
    if (inWord) {
        cur.quoted = wasQuote;
        out << cur;
    }
    return true;
}

bool ParseBorder(const QString& v, CellFormat::Border* b)
{
    // Border names are matched in any case.
    const QString s = v.toLower();
    if (s == QLatin1String("none"))
        *b = CellFormat::Border::None;
    else if (s == QLatin1String("thin"))
        *b = CellFormat::Border::Thin;
    else if (s == QLatin1String("medium"))
        *b = CellFormat::Border::Medium;
    else if (s == QLatin1String("thick"))
        *b = CellFormat::Border::Thick;
    else
        return false;
    return true;
}

class Parser
{
public:
    Parser(const QString& label, ReportTemplate& t) : m_label(label), t(t) {}

    bool run(const QString& text, QString* error)
    {
        // Lines end at '\n'; a trailing '\r' is later removed by trimmed().
        const QStringList lines = text.split(QLatin1Char('\n'));
        // Refused by its count of looks before anything is built: each look is compared with
        // every other one as the cells take theirs.
        int looks = 0;
        // Counts a line only when its first space-separated word is "look" in any case, so a line
        // such as "lookup" is not counted.
        for (const QString& l : lines)
            if (l.trimmed().startsWith(QLatin1String("look"), Qt::CaseInsensitive)
                && l.trimmed().section(QLatin1Char(' '), 0, 0).compare(QLatin1String("look"), Qt::CaseInsensitive) == 0)
                ++looks;
        if (looks > kMaxNamedLooks)
            return fail(error,
                        QStringLiteral("it defines %1 looks, more than the %2 a template may hold").arg(looks).arg(kMaxNamedLooks),
                        false);
        // Stays false until the "template" line has been read, and every other statement is
        // refused before that.
        bool named = false;
        for (int n = 0; n < lines.size(); ++n) {
            m_line = n + 1;
            const QString line = lines.at(n).trimmed();
            // Blank lines and lines starting with '#' after trimming are comments. A '#' later in
            // a line is not treated as one.
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            QVector<Token> words;
            QString why;
            // The trimmed line is not empty, so Tokenize yields at least one token and front()
            // below has something to return.
            if (!Tokenize(line, words, &why))
                return fail(error, why);
            // Statement names are matched in any case, while look names and texts keep their case.
            const QString cmd = words.front().text.toLower();
            words.removeFirst();
            if (!named) {
                if (cmd != QLatin1String("template") || words.size() != 1)
                    return fail(error, QStringLiteral("the file must begin with \"template <name>\""));
                t.name = words.front().text;
                named = true;
                continue;
            }
            if (!command(cmd, words, &why))
                return fail(error, why);
        }
        if (!named)
            return fail(error, QStringLiteral("the file is empty"), false);
        // A file holding only the "template" line reaches this check.
        if (!t.rows || !t.columns)
            return fail(error, QStringLiteral("the page size (\"rows\" and \"columns\") is not given"), false);
        return true;
    }

private:
    // withLine is false for problems with the whole file, where the current line number would say
    // nothing.
    bool fail(QString* error, const QString& why, bool withLine = true)
    {
        if (error)
            *error = withLine ? QStringLiteral("The report template \"%1\" is damaged (line %2): %3.")
                                    .arg(m_label)
                                    .arg(m_line)
                                    .arg(why)
                              : QStringLiteral("The report template \"%1\" is damaged: %2.").arg(m_label, why);
        return false;
    }

    bool needPage(QString* why)
    {
        // Both must be set, because the size-dependent tables are filled only once the second of
        // them has been read.
        if (t.rows && t.columns)
            return true;
        *why = QStringLiteral("\"rows\" and \"columns\" must come first");
        return false;
    }

    bool number(const QString& s, double lo, double hi, double* v, QString* why)
    {
        bool ok = false;
        const double x = s.toDouble(&ok);
        if (!ok || !std::isfinite(x) || x < lo || x > hi) {
            *why = QStringLiteral("\"%1\" is not a number from %2 to %3").arg(s).arg(lo).arg(hi);
            return false;
        }
        *v = x;
        return true;
    }

    // "A1:C4", "B7", "A:E" (columns) or "3:9" (rows) within the page.
    bool range(const QString& s, TemplateRange* r, QString* why)
    {
        // Whole-row and whole-column ranges need the page size, and so does the bounds check
        // below.
        if (!needPage(why))
            return false;
        // A single name gives one part, so a and b below are the same and "B7" becomes B7:B7, "7"
        // becomes row 7 and "C" becomes column C.
        const QStringList parts = s.split(QLatin1Char(':'));
        if (parts.size() > 2 || parts.front().isEmpty()) {
            *why = QStringLiteral("\"%1\" is not a cell or a range").arg(s);
            return false;
        }
        const QString a = parts.front(), b = parts.back();
        bool okA = false, okB = false;
        // A pure number on both sides means rows. "3:9" covers rows 3 to 9 in every column.
        const int ra = a.toInt(&okA), rb = b.toInt(&okB);
        if (okA && okB) { // whole rows
            *r = {ra, 1, rb, t.columns};
        } else if (ColumnNumber(a) && ColumnNumber(b)) { // whole columns
            *r = {1, ColumnNumber(a), t.rows, ColumnNumber(b)};
        } else if (!ParseCellName(a, &r->firstRow, &r->firstCol) || !ParseCellName(b, &r->lastRow, &r->lastCol)) {
            *why = QStringLiteral("\"%1\" is not a cell or a range").arg(s);
            return false;
        }
        // Reversed ranges such as "C4:A1" are refused rather than swapped, and so is anything
        // beyond the page.
        if (r->firstRow > r->lastRow || r->firstCol > r->lastCol || r->firstRow < 1 || r->firstCol < 1
            || r->lastRow > t.rows || r->lastCol > t.columns) {
            *why = QStringLiteral("\"%1\" does not lie within the page of %2 rows and %3 columns")
                       .arg(s)
                       .arg(t.rows)
                       .arg(t.columns);
            return false;
        }
        return true;
    }

    static QString tooManyLooks()
    {
        return QStringLiteral("its cells take more than %1 different looks, more than a template may hold").arg(kMaxLooks);
    }

    int addLook(const CellFormat& f)
    {
        // Equal formats share one index, so `looks` grows only with formats that differ. Each call
        // compares the new format with every stored one.
        const auto it = std::find(t.looks.begin(), t.looks.end(), f);
        if (it != t.looks.end())
            return int(it - t.looks.begin());
        // -1 tells the caller that the cap was reached; each caller turns it into tooManyLooks().
        if (t.looks.size() >= kMaxLooks)
            return -1;
        t.looks << f;
        return t.looks.size() - 1;
    }

    // Keys are applied left to right onto f, so a later key overrides an earlier one. A key
    // without '=' gets an empty value.
    bool lookKeys(const QVector<Token>& words, int from, CellFormat& f, QString* why)
    {
        for (int i = from; i < words.size(); ++i) {
            const QString w = words.at(i).text;
            const qsizetype eq = w.indexOf(QLatin1Char('='));
            const QString key = (eq < 0 ? w : w.left(eq)).toLower();
            const QString val = eq < 0 ? QString() : w.mid(eq + 1);
            double x = 0;
            // Filled only when a border key is met; declared here so each word starts with a fresh
            // value.
            CellFormat::Border b{};
            if (key == QLatin1String("bold")) {
                f.bold = true;
            } else if (key == QLatin1String("italic")) {
                f.italic = true;
            } else if (key == QLatin1String("underline")) {
                f.underline = true;
            } else if (key == QLatin1String("wrap")) {
                f.wrap = true;
            } else if (key == QLatin1String("unlocked")) {
                f.locked = false;
            } else if (key == QLatin1String("based")) {
                if (!m_lookByName.contains(val)) {
                    *why = QStringLiteral("the look \"%1\" is not defined above").arg(val);
                    return false;
                }
                // Only names defined on earlier lines are known, so a look cannot be based on
                // itself or on a look defined below it.
                f = t.looks.at(m_lookByName.value(val));
            } else if (key == QLatin1String("font") && !val.isEmpty()) {
                f.fontName = val;
            } else if (key == QLatin1String("size")) {
                if (!number(val, 4, 72, &x, why))
                    return false;
                f.fontSize = x;
            } else if (key == QLatin1String("color") || key == QLatin1String("fill")) {
                const QColor c = QColor::fromString(val);
                // QColor would also take colour names; the leading '#' limits this to hexadecimal
                // forms.
                if (!val.startsWith(QLatin1Char('#')) || !c.isValid()) {
                    *why = QStringLiteral("\"%1\" is not a colour #RRGGBB").arg(val);
                    return false;
                }
                (key == QLatin1String("color") ? f.fontColor : f.fill) = c;
            } else if (key == QLatin1String("format")) {
                // Stored as written, with no check; an empty value is allowed.
                f.numberFormat = val;
            } else if (key == QLatin1String("align")) {
                const QString v = val.toLower();
                if (v == QLatin1String("left"))
                    f.align = CellFormat::Align::Left;
                else if (v == QLatin1String("center"))
                    f.align = CellFormat::Align::Center;
                else if (v == QLatin1String("right"))
                    f.align = CellFormat::Align::Right;
                else if (v == QLatin1String("general"))
                    f.align = CellFormat::Align::General;
                else {
                    *why = QStringLiteral("\"%1\" is no alignment (left, center, right, general)").arg(val);
                    return false;
                }
            } else if (key == QLatin1String("valign")) {
                const QString v = val.toLower();
                if (v != QLatin1String("center") && v != QLatin1String("bottom")) {
                    *why = QStringLiteral("\"%1\" is no vertical alignment (center, bottom)").arg(val);
                    return false;
                }
                // Only center and bottom are accepted, and the value is held as one flag.
                f.verticalCenter = v == QLatin1String("center");
            } else if (key == QLatin1String("border") || key == QLatin1String("top") || key == QLatin1String("bottom")
                       || key == QLatin1String("left") || key == QLatin1String("right")) {
                if (!ParseBorder(val, &b)) {
                    *why = QStringLiteral("\"%1\" is no border (none, thin, medium, thick)").arg(val);
                    return false;
                }
                // "border" sets all four sides at once; a side key listed after it overrides that
                // one side.
                if (key == QLatin1String("border"))
                    f.top = f.bottom = f.left = f.right = b;
                else if (key == QLatin1String("top"))
                    f.top = b;
                else if (key == QLatin1String("bottom"))
                    f.bottom = b;
                else if (key == QLatin1String("left"))
                    f.left = b;
                else
                    f.right = b;
            } else {
                *why = QStringLiteral("\"%1\" is not a property of a look").arg(w);
                return false;
            }
        }
        return true;
    }

    void applyLook(const TemplateRange& r, int look)
    {
        // Sets every cell of the range, replacing any look set there before, frames included.
        for (int row = r.firstRow; row <= r.lastRow; ++row)
            for (int col = r.firstCol; col <= r.lastCol; ++col)
                t.cellLook[(row - 1) * t.columns + col - 1] = look;
    }

    bool command(const QString& cmd, const QVector<Token>& w, QString* why)
    {
        // Checks the word count after the statement name, with both bounds inclusive.
        auto count = [&](int lo, int hi) {
            if (w.size() >= lo && w.size() <= hi)
                return true;
            *why = QStringLiteral("\"%1\" takes %2 words").arg(cmd).arg(lo == hi ? QString::number(lo) : QStringLiteral("%1 to %2").arg(lo).arg(hi));
            return false;
        };
        double x = 0;
        TemplateRange r;
        if (cmd == QLatin1String("rows") || cmd == QLatin1String("columns")) {
            // Rows run from 1 to 500 and columns from 1 to 200. A fraction is cut off by int(), so
            // "rows 12.7" gives 12.
            if (!count(1, 1) || !number(w[0].text, 1, cmd == QLatin1String("rows") ? 500 : 200, &x, why))
                return false;
            if ((cmd == QLatin1String("rows") ? t.rows : t.columns) != 0) {
                *why = QStringLiteral("\"%1\" is given twice").arg(cmd);
                return false;
            }
            (cmd == QLatin1String("rows") ? t.rows : t.columns) = int(x);
            if (t.rows && t.columns) {
                // Runs once, when the second of the two is given: widths of 8.43 characters,
                // heights of 12.75 points, and one plain look shared by every cell.
                t.columnWidths.fill(8.43, t.columns);
                t.rowHeights.fill(12.75, t.rows);
                t.looks = {CellFormat()};
                t.cellLook.fill(0, t.rows * t.columns);
            }
            return true;
        }
        if (cmd == QLatin1String("orientation")) {
            if (!count(1, 1))
                return false;
            const QString v = w[0].text.toLower();
            if (v != QLatin1String("portrait") && v != QLatin1String("landscape")) {
                *why = QStringLiteral("the orientation is \"portrait\" or \"landscape\"");
                return false;
            }
            t.landscape = v == QLatin1String("landscape");
            return true;
        }
        if (cmd == QLatin1String("margins")) {
            // Filled in statement order, which is left, right, top, bottom, in millimetres from 0
            // to 60.
            double m[4];
            if (!count(4, 4))
                return false;
            for (int i = 0; i < 4; ++i)
                if (!number(w[i].text, 0, 60, &m[i], why))
                    return false;
            t.marginLeftMm = m[0];
            t.marginRightMm = m[1];
            t.marginTopMm = m[2];
            t.marginBottomMm = m[3];
            return true;
        }
        if (cmd == QLatin1String("width") || cmd == QLatin1String("height")) {
            const bool width = cmd == QLatin1String("width");
            // The range gives the columns for "width" and the rows for "height"; a cell name such
            // as "B2" sets column B or row 2. Widths are 0 to 255 characters and heights 0 to 409
            // points.
            if (!count(2, 2) || !range(w[0].text, &r, why) || !number(w[1].text, 0, width ? 255 : 409, &x, why))
                return false;
            if (width)
                std::fill(t.columnWidths.begin() + r.firstCol - 1, t.columnWidths.begin() + r.lastCol, x);
            else
                std::fill(t.rowHeights.begin() + r.firstRow - 1, t.rowHeights.begin() + r.lastRow, x);
            return true;
        }
        if (cmd == QLatin1String("look")) {
            // Up to 63 properties after the name. A look with no properties is the plain format
            // and shares index 0.
            if (!needPage(why) || !count(1, 64))
                return false;
            if (m_lookByName.contains(w[0].text)) {
                *why = QStringLiteral("the look \"%1\" is defined twice").arg(w[0].text);
                return false;
            }
            CellFormat f;
            if (!lookKeys(w, 1, f, why))
                return false;
            const int look = addLook(f);
            if (look < 0) {
                *why = tooManyLooks();
                return false;
            }
            m_lookByName.insert(w[0].text, look);
            // The public name map is copied after every new look, so it always matches the
            // parser's own map.
            t.lookNames = m_lookByName;
            return true;
        }
        if (cmd == QLatin1String("apply")) {
            if (!count(2, 2) || !range(w[0].text, &r, why))
                return false;
            if (!m_lookByName.contains(w[1].text)) {
                *why = QStringLiteral("the look \"%1\" is not defined above").arg(w[1].text);
                return false;
            }
            // The named look is applied as it stands; borders set by an earlier frame on these
            // cells are replaced.
            applyLook(r, m_lookByName.value(w[1].text));
            return true;
        }
        if (cmd == QLatin1String("frame")) {
            CellFormat::Border b{};
            if (!count(2, 2) || !range(w[0].text, &r, why))
                return false;
            if (!ParseBorder(w[1].text, &b)) {
                *why = QStringLiteral("\"%1\" is no border (none, thin, medium, thick)").arg(w[1].text);
                return false;
            }
            // Each cell keeps its current look with only its outer sides changed. For "frame A1:B2
            // thin", A1 gets top and left, B2 gets bottom and right, and a single cell gets all
            // four sides. Inner cells are re-added unchanged, and addLook returns their existing
            // index.
            for (int row = r.firstRow; row <= r.lastRow; ++row)
                for (int col = r.firstCol; col <= r.lastCol; ++col) {
                    CellFormat f = t.look(row, col);
                    if (row == r.firstRow)
                        f.top = b;
                    if (row == r.lastRow)
                        f.bottom = b;
                    if (col == r.firstCol)
                        f.left = b;
                    if (col == r.lastCol)
                        f.right = b;
                    const int look = addLook(f);
                    if (look < 0) {
                        *why = tooManyLooks();
                        return false;
                    }
                    t.cellLook[(row - 1) * t.columns + col - 1] = look;
                }
            return true;
        }
        // "mergerows" merges each row of the range on its own: A1:C3 gives A1:C1, A2:C2 and A3:C3.
        if (cmd == QLatin1String("merge") || cmd == QLatin1String("mergerows")) {
            if (!count(1, 1) || !range(w[0].text, &r, why))
                return false;
            QVector<TemplateRange> add;
            if (cmd == QLatin1String("merge"))
                add << r;
            else
                for (int row = r.firstRow; row <= r.lastRow; ++row)
                    add << TemplateRange{row, r.firstCol, row, r.lastCol};
            for (const TemplateRange& m : add) {
                // A one-cell range merges nothing and is left out of the list, so it cannot clash
                // with anything either.
                if (m.firstRow == m.lastRow && m.firstCol == m.lastCol)
                    continue;
                // Two rectangles overlap when their row spans and their column spans both
                // intersect. Ranges of one "mergerows" lie on different rows, so they never
                // collide with each other.
                for (const TemplateRange& o : t.merges)
                    if (m.firstRow <= o.lastRow && o.firstRow <= m.lastRow && m.firstCol <= o.lastCol
                        && o.firstCol <= m.lastCol) {
                        *why = QStringLiteral("\"%1\" overlaps a range merged above").arg(w[0].text);
                        return false;
                    }
                t.merges << m;
            }
            return true;
        }
        if (cmd == QLatin1String("text")) {
            if (!count(2, 3))
                return false;
            int row = 0, col = 0;
            if (!needPage(why))
                return false;
            // ParseCellName already requires row and column to be at least 1, so only the upper
            // bounds are checked here.
            if (!ParseCellName(w[0].text, &row, &col) || row > t.rows || col > t.columns) {
                *why = QStringLiteral("\"%1\" is not a cell of the page").arg(w[0].text);
                return false;
            }
            if (w.size() == 3) {
                if (!m_lookByName.contains(w[2].text)) {
                    *why = QStringLiteral("the look \"%1\" is not defined above").arg(w[2].text);
                    return false;
                }
                // The optional third word replaces the look of that one cell, as "apply" would.
                t.cellLook[(row - 1) * t.columns + col - 1] = m_lookByName.value(w[2].text);
            }
            const auto same = std::find_if(t.texts.begin(), t.texts.end(),
                                           [&](const ReportTemplate::FixedText& f) { return f.row == row && f.col == col; });
            // A second text for the same cell replaces the first, so a cell holds at most one
            // fixed text.
            if (same != t.texts.end())
                same->text = w[1].text;
            else
                t.texts.push_back({row, col, w[1].text});
            return true;
        }
        *why = QStringLiteral("\"%1\" is not a template statement").arg(cmd);
        return false;
    }

    QString m_label;
    ReportTemplate& t;
    int m_line = 0;
    QHash<QString, int> m_lookByName;
};

} // namespace

bool ParseReportTemplate(const QString& text, const QString& fileLabel, ReportTemplate& out, QString* error)
{
    // Parsed into a scratch template so `out` is untouched when any line fails.
    ReportTemplate t;
    if (!Parser(fileLabel, t).run(text, error))
        return false;
    out = std::move(t);
    return true;
}

bool LoadReportTemplate(const QString& path, ReportTemplate& out, QString* error)
{
    RegularFile f(path);
    const QString label = QFileInfo(path).fileName();
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The report template \"%1\" cannot be read: %2.").arg(label, f.errorString());
        return false;
    }
    // Reads at most 1 MiB; if anything remains after that, the file is refused as too large.
    const QByteArray bytes = f.read(1 << 20);
    if (!f.atEnd()) {
        if (error)
            *error = QStringLiteral("The report template \"%1\" is damaged: it is too large.").arg(label);
        return false;
    }
    const QString text = QString::fromUtf8(bytes);
    // Invalid UTF-8 decodes to U+FFFD, so a file that really contains that character is also
    // refused. A NUL byte is valid UTF-8 and is checked on its own.
    if (text.contains(QChar::ReplacementCharacter) || bytes.contains('\0')) {
        if (error)
            *error = QStringLiteral("The report template \"%1\" is damaged: it is not UTF-8 text.").arg(label);
        return false;
    }
    return ParseReportTemplate(text, label, out, error);
}
