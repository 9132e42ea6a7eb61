// duvalon-xlsread WORKBOOK.xls MAXCELLS [records]
//
// Reads the first worksheet of a legacy .xls workbook through libfreexl, with the values saved
// with its formula cells and the numbers behind its date cells read from the records
// (biff.h), and writes its cells to standard output, for the programs' workbook reader, which runs it as a process of its
// own: a damaged workbook can crash the library, and must then take down only this process.
// The records are read first: a workbook whose records do not add up is refused as damaged
// before libfreexl opens it.
// A workbook in which libfreexl finds no worksheet, or cannot select the first (libfreexl
// loses its way in a chart embedded in a worksheet, as other writers than spreadsheet
// programs save one), is read from its records alone (biff.h), every cell of the first
// worksheet as libfreexl would give it; "records" as the third argument reads every
// workbook so, to compare the two.
//
// Output, UTF-8, one item a line, fields separated by a tab:
//   sheet  NAME
//   N      ROW  COL  NUMBER          (a number, %.17g)
//   D      ROW  COL  NUMBER          (a number the sheet shows as a date or a time)
//   B      ROW  COL  0 or 1          (a formula's value TRUE or FALSE)
//   E      ROW  COL  TEXT            (a formula's error value, "#DIV/0!")
//   T      ROW  COL  TEXT            (a text; "\\", tab, newline, return and NUL written as
//                                     \\ \t \n \r \0)
//   end                              (the whole sheet was written; exit status 0)
// or, when the workbook is refused, one line "refused  REASON [ROW COL]" alone and exit
// status 2: the cells are held back until the whole sheet is read, so a refusal in the middle
// of a sheet is still the first and only line.
// REASON: password, noworkbook, noworksheet, unreadable, toolarge, cell, number, twice, damaged.
// "damaged" also names a workbook whose records do not add up (biff.h: a record's length or id
// changed) or hold what no writer writes (a cell past column IV, a text flag, truth value or
// error code no writer sets), and one whose cells libfreexl and the records give differently.
// "cell" also names a formula cell saved with a value of no kind a workbook holds (a truth
// value other than 0 or 1, an error code no error has among them); "twice" the
// first cell that two records give (no spreadsheet program writes one; which of the two it
// meant cannot be known, so neither reading takes either).
// Both readings give the same lines for every workbook: the truth values and errors of plain
// cells come from the records (libfreexl gives them as numbers), and a sheet holding a cell
// beyond the dimensions libfreexl gives (a formula cell below a DIMENSION record that leaves it
// out: libfreexl skips formula cells) is read from the records alone.
// Rows and columns count from 0. Any other ending (a crash, exit status 1) means damaged.

#include "biff.h"

#include <freexl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <algorithm>
#include <set>
#include <string>

namespace {

int refuse(const char* reason, long row = -1, long col = -1)
{
    if (row >= 0)
        std::printf("refused\t%s\t%ld\t%ld\n", reason, row, col);
    else
        std::printf("refused\t%s\n", reason);
    return std::fflush(stdout) == 0 ? 2 : 1;
}

// The whole text, NUL characters included: a text cut at its first NUL would be taken as a
// shorter one.
std::string escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\0': out += "\\0"; break;
        default: out += c;
        }
    }
    return out;
}

// The line of a formula's saved value, or of a plain cell's truth value or error, appended to
// `out`; the reason of a refusal (at the cell) instead, or nullptr.
const char* putResult(std::string& out, uint32_t row, uint32_t col, const BiffFormulaResult& f)
{
    char line[128];
    switch (f.kind) {
    case BiffFormulaResult::Kind::Number:
        if (!std::isfinite(f.number))
            return "number";
        std::snprintf(line, sizeof line, "N\t%u\t%u\t%.17g\n", row, col, f.number);
        out += line;
        break;
    case BiffFormulaResult::Kind::Boolean:
        std::snprintf(line, sizeof line, "B\t%u\t%u\t%d\n", row, col, f.number != 0 ? 1 : 0);
        out += line;
        break;
    case BiffFormulaResult::Kind::Text:
    case BiffFormulaResult::Kind::Error:
        std::snprintf(line, sizeof line, "%s\t%u\t%u\t", f.kind == BiffFormulaResult::Kind::Text ? "T" : "E", row, col);
        out += line + escaped(f.text) + "\n";
        break;
    case BiffFormulaResult::Kind::Empty:
        break;
    case BiffFormulaResult::Kind::Unknown:
        // Neither a number, a text, a truth value, an error nor an empty text: the cell is
        // damaged, never taken for an empty one.
        return "cell";
    }
    return nullptr;
}

// The records of the first worksheet, or the refusal of a damaged one (its exit status).
bool readRecords(const char* path, BiffSheetValues& v, int& status)
{
    if (!ReadBiffSheetValues(path, v, 64LL * 1024 * 1024)) {
        status = refuse(v.encrypted ? "password" : v.noWorkbook ? "noworkbook" : "damaged");
        return false;
    }
    if (v.twice) {
        status = refuse("twice", long(v.twice->first), long(v.twice->second));
        return false;
    }
    return true;
}

// The first worksheet from the records alone, in the same lines as the library's reading.
int writeFromRecords(const char* path, long long maxCells)
{
    BiffSheetValues v;
    int status = 0;
    if (!readRecords(path, v, status))
        return status;
    if (!v.sharedTextOf.empty() && !v.sharedTextsRead)
        return refuse("damaged");
    // Every cell, in the order of the sheet (row by row); no cell is given twice.
    std::map<BiffSheetValues::Cell, std::string> lines;
    char line[128];
    unsigned long rows = 0, cols = 0;
    auto put = [&](const BiffSheetValues::Cell& c, const char* kind, const std::string& value) {
        std::snprintf(line, sizeof line, "%s\t%u\t%u\t", kind, c.first, c.second);
        lines[c] = line + value + "\n";
        rows = std::max<unsigned long>(rows, c.first + 1);
        cols = std::max<unsigned long>(cols, c.second + 1);
    };
    auto numberText = [&](double d) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.17g", d);
        return std::string(buf);
    };
    for (const auto& [c, d] : v.numbers) {
        if (!std::isfinite(d))
            return refuse("number", long(c.first), long(c.second));
        put(c, v.dates.count(c) ? "D" : "N", numberText(d));
    }
    for (const auto& [c, index] : v.sharedTextOf) {
        if (index >= v.sharedTexts.size())
            return refuse("cell", long(c.first), long(c.second));
        put(c, "T", escaped(v.sharedTexts[index]));
    }
    for (const auto& [c, text] : v.texts)
        put(c, "T", escaped(text));
    for (const auto& map : {&v.values, &v.formulas})
        for (const auto& [c, f] : *map) {
            std::string text;
            if (const char* reason = putResult(text, c.first, c.second, f))
                return refuse(reason, long(c.first), long(c.second));
            if (!text.empty()) {
                lines[c] = text;
                rows = std::max<unsigned long>(rows, c.first + 1);
                cols = std::max<unsigned long>(cols, c.second + 1);
            }
        }
    if (static_cast<long long>(rows) * static_cast<long long>(cols) > maxCells)
        return refuse("toolarge");
    std::string out = "sheet\t" + escaped(v.sheetName) + "\n";
    for (const auto& [c, text] : lines)
        out += text;
    out += "end\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

struct Workbook {
    const void* handle = nullptr;
    ~Workbook()
    {
        if (handle)
            freexl_close(handle);
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && !(argc == 4 && std::strcmp(argv[3], "records") == 0)) {
        std::fprintf(stderr, "usage: duvalon-xlsread WORKBOOK.xls MAXCELLS [records]\n");
        return 1;
    }
    const long long maxCells = std::atoll(argv[2]);
    if (argc == 4)
        return writeFromRecords(argv[1], maxCells);
    // The records first: a workbook whose records do not add up never reaches libfreexl, which
    // may read past its buffers, or crash, on one. What libfreexl leaves out is read from them as
    // well. The workbooks read here are small: 64 MB hold any of them many times over.
    BiffSheetValues values;
    int status = 0;
    if (!readRecords(argv[1], values, status))
        return status;
    Workbook book;
    const int rc = freexl_open(argv[1], &book.handle);
    if (rc != FREEXL_OK) {
        if (rc == FREEXL_BIFF_WORKBOOK_NOT_FOUND)
            return refuse("noworkbook");
        return refuse("damaged");
    }
    unsigned int info = 0;
    if (freexl_get_info(book.handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        return refuse("password");
    unsigned int sheetCount = 0;
    if (freexl_get_info(book.handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK || sheetCount == 0
        || freexl_select_active_worksheet(book.handle, 0) != FREEXL_OK)
        return writeFromRecords(argv[1], maxCells);
    const char* sheetName = nullptr;
    if (freexl_get_worksheet_name(book.handle, 0, &sheetName) != FREEXL_OK)
        sheetName = nullptr;
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(book.handle, &rows, &cols) != FREEXL_OK)
        return refuse("unreadable");
    if (static_cast<long long>(rows) * cols > maxCells)
        return refuse("toolarge");
    for (const auto& [r, c] : values.valueCells)
        if (r >= rows || c >= cols)
            return writeFromRecords(argv[1], maxCells);
    std::string out = "sheet\t" + escaped(sheetName ? sheetName : "") + "\n";
    char line[128];
    // The cells libfreexl gives a value, with the formula cells it skips: the cells the records
    // give, or the two readings of the records differ and the workbook is damaged.
    std::set<BiffSheetValues::Cell> read;
    for (unsigned int r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v{};
            if (freexl_get_cell_value(book.handle, r, c, &v) != FREEXL_OK)
                return refuse("cell", long(r), long(c));
            if (v.type != FREEXL_CELL_NULL || values.formulas.count({r, c}) || values.texts.count({r, c}))
                read.insert({r, c});
            // A plain truth value or error, which libfreexl gives as a number.
            if (const auto plain = values.values.find({r, c}); plain != values.values.end()) {
                if (const char* reason = putResult(out, r, c, plain->second))
                    return refuse(reason, long(r), long(c));
                continue;
            }
            switch (v.type) {
            case FREEXL_CELL_INT:
                std::snprintf(line, sizeof line, "N\t%u\t%u\t%d\n", r, unsigned(c), v.value.int_value);
                out += line;
                break;
            case FREEXL_CELL_DOUBLE:
                if (!std::isfinite(v.value.double_value))
                    return refuse("number", long(r), long(c));
                std::snprintf(line, sizeof line, "N\t%u\t%u\t%.17g\n", r, unsigned(c), v.value.double_value);
                out += line;
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT: {
                std::string text = v.value.text_value ? v.value.text_value : "";
                // libfreexl gives a text as far as its first NUL: the whole of a shared text
                // that goes on after it, from the records.
                const auto it = values.sharedTextOf.find({r, c});
                if (v.type == FREEXL_CELL_SST_TEXT && it != values.sharedTextOf.end()
                    && it->second < values.sharedTexts.size()) {
                    const std::string& whole = values.sharedTexts[it->second];
                    if (whole.find('\0') == text.size() && whole.compare(0, text.size(), text) == 0)
                        text = whole;
                }
                std::snprintf(line, sizeof line, "T\t%u\t%u\t", r, unsigned(c));
                out += line + escaped(text) + "\n";
                break;
            }
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME: {
                // The number the cell holds, not libfreexl's text of it: the import says
                // what the spreadsheet made of the typed value.
                const auto it = values.numbers.find({r, c});
                if (it == values.numbers.end() || !std::isfinite(it->second))
                    return refuse("cell", long(r), long(c));
                std::snprintf(line, sizeof line, "D\t%u\t%u\t%.17g\n", r, unsigned(c), it->second);
                out += line;
                break;
            }
            default: {
                // A formula cell: the value saved with it.
                const auto it = values.formulas.find({r, c});
                if (it != values.formulas.end()) {
                    if (const char* reason = putResult(out, r, c, it->second))
                        return refuse(reason, long(r), long(c));
                } else if (const auto text = values.texts.find({r, c}); text != values.texts.end()) {
                    // A text in a record libfreexl skips (RSTRING, a text with its formatting runs).
                    std::snprintf(line, sizeof line, "T\t%u\t%u\t", r, unsigned(c));
                    out += line + escaped(text->second) + "\n";
                }
                break;
            }
            }
        }
    if (read != values.valueCells)
        return refuse("damaged");
    out += "end\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
