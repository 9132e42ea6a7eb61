#pragma once
// What libfreexl leaves out of a legacy .xls workbook, read from its records directly: the
// value saved with each formula cell (libfreexl skips formula cells), and the number behind a
// cell shown as a date (libfreexl gives a date only as its text). Only the first worksheet is
// read, the one libfreexl reads. Every offset and length is checked against the bytes read:
// a damaged file gives false, never a read past its end. So does a workbook whose records do
// not add up (a record's length or id changed): the walk from the first record must reach the
// globals' and every sheet's BOF and EOF, each BOUNDSHEET name a sheet's BOF, and the records a
// sheet is read from have the lengths and places their kind has and hold only what a writer
// writes (a cell within columns A to IV, a run of cells as long as its columns say, a text flag,
// truth value or error code of the defined ones).

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct BiffFormulaResult {
    // Empty: an empty text; Unknown: a saved value of no kind a workbook holds (damaged).
    enum class Kind { Number, Text, Boolean, Error, Empty, Unknown };
    Kind kind = Kind::Empty;
    double number = 0;  // Number; Boolean as 1 or 0
    std::string text;   // Text (UTF-8); Error as the sheet shows it ("#DIV/0!")
};

struct BiffSheetValues {
    using Cell = std::pair<uint32_t, uint32_t>; // row, column from 0
    std::map<Cell, double> numbers;             // the number of every number cell
    std::map<Cell, BiffFormulaResult> formulas; // the saved value of every formula cell
    // The shared texts (UTF-8, whole: a NUL stays in) and the one each text cell names. Empty
    // when the table of shared texts cannot be read; the cells' texts then come from libfreexl
    // alone.
    std::vector<std::string> sharedTexts;
    std::map<Cell, uint32_t> sharedTextOf;

    // What the records give besides, for reading a sheet without libfreexl (ReadBiffSheetCells):
    std::string sheetName;                     // the first sheet's (UTF-8)
    bool sharedTextsRead = false;              // the table of shared texts was read whole
    std::map<Cell, std::string> texts;         // texts standing in their own cell records (LABEL)
    std::map<Cell, BiffFormulaResult> values;  // truth values and errors of plain cells (BOOLERR)
    std::map<Cell, bool> dates;                // number cells whose format shows a date or a time

    // Every cell a record gives a value (blank cells aside), and the first cell, in the order of
    // the records, that two records give (a value or a blank each): a damaged sheet, whose
    // cell no reading may settle.
    std::set<Cell> valueCells;
    std::optional<Cell> twice;

    // Why nothing was read, when ReadBiffSheetValues gives false for one of these: a compound
    // file holding no workbook stream (another kind of document), or a workbook protected by a
    // password (a FILEPASS record in its globals: the records' data are encrypted).
    bool noWorkbook = false;
    bool encrypted = false;
};

// Reads the workbook file at `path` (at most `maxBytes` long). False when the file is no
// compound file holding a workbook stream or its records are damaged or do not add up.
bool ReadBiffSheetValues(const char* path, BiffSheetValues& out, long long maxBytes);

// Whether a number format shows a date or a time: the built-in formats of dates and times, or
// a format of the workbook holding a day, month, year, hour or second code outside its quoted
// texts, escaped characters and bracketed colours.
bool BiffFormatIsDate(uint16_t index, const std::string& code);
