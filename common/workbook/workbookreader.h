#pragma once
// Reading a spreadsheet workbook: the library editors' imports. One worksheet is read into
// a small grid of cells: the first worksheet of the workbook, where the exports write the
// table, whichever sheet was active when the workbook was last saved (of an .xlsx workbook as
// of a legacy .xls one). The kind of file is told by its content,
// not by its name. Formulas are not evaluated: a formula cell gives the value saved with it,
// or nothing when none was saved. A workbook protected by a password, a damaged file and
// anything that is not a workbook are refused with a message that names the file.
//
// Rows and columns count from 0 (row 0 / column 0 is cell A1), as in the writer.

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

struct WorkbookCell
{
    enum class Kind { Empty, Number, Text, Boolean, Error };
    Kind kind = Kind::Empty;
    double number = 0; // Number; Boolean as 1 or 0
    QString text;      // Text; Error as the sheet shows it ("#N/A")
    // A Number the sheet shows as a date or a time (its format says so): what a spreadsheet
    // program makes of "3/8" typed into a cell, the day count 46089 from 30 December 1899.
    bool date = false;

    bool isEmpty() const { return kind == Kind::Empty; }
};

class CellGrid
{
public:
    // The cell at (row, col); an empty cell where nothing was read.
    const WorkbookCell& cell(int row, int col) const;
    void set(int row, int col, const WorkbookCell& c);
    void clear();

    // A formula cell saved without its value (an empty cell to cell()): the import either
    // works the value out or asks for the workbook to be saved by a program that does.
    void setFormulaWithoutValue(int row, int col);
    bool isFormulaWithoutValue(int row, int col) const;

    // One past the last row and column that hold a cell, a formula saved without its value
    // among them (0 for an empty sheet).
    int rowCount() const { return m_rows; }
    int columnCount() const { return m_cols; }

    // The name of the worksheet read (empty when the workbook gives none).
    QString sheetName;

private:
    QHash<quint64, WorkbookCell> m_cells;
    QSet<quint64> m_formulas;
    int m_rows = 0;
    int m_cols = 0;
};

// "F2" for (1, 5).
QString CellName(int row, int col);

// Reads the worksheet of `path` into `grid`. False with the reason in *error (naming the
// file) when the file cannot be read, is damaged, is protected by a password or is no
// workbook; `grid` is then empty.
bool ReadWorkbook(const QString& path, CellGrid& grid, QString* error = nullptr);

// The number a cell holds: a number cell, or a text cell that reads as a number once its
// leading and trailing blanks are gone, with "." or `decimal` as the decimal character and
// no thousands separators. Nothing for an empty cell, any other text, a boolean, an error
// and a value that is not finite.
std::optional<double> CellNumber(const WorkbookCell& c, QChar decimal = QLatin1Char('.'));

// The date (and time) a date cell shows: "2026-03-08", "2026-03-08 12:30", "12:30:00".
QString CellDateText(const WorkbookCell& c);

// "holds the date 2026-03-08 (the number 46089), which a spreadsheet program made of what
// was typed": the words both kinds of workbook refuse a date cell with.
QString DateCellRefusal(const WorkbookCell& c);

// A cell with nothing in it, or only blanks.
bool CellIsBlank(const WorkbookCell& c);

// Why a cell's text could not have been typed into a box of the editors: it holds a control
// character (a NUL, a tab, a line break, U+0001 ...), which a workbook keeps but no box takes.
// The words follow "cell B6 ": "holds a tab after \"Cu 8\", which cannot be typed ...".
// Empty when every character can be typed.
QString UntypableTextRefusal(const QString& text);

// The first control character of a text and where it stands, in words that follow "holds":
// "a NUL character after "COPPER"", "a tab at the start of its text". Empty when there is none.
QString ControlCharacterPlace(const QString& text);

// Where a cell stands for a message: "on its sheet "Sheet1", cell H2" (or "on its first
// sheet, cell H2" when the sheet has no name).
QString CellPlace(const CellGrid& g, const QString& cell);

// "The workbook "<label>" cannot be taken: on its sheet "<sheet>", cell <cell> <what>.": why an
// import refuses a workbook, naming the sheet of `g` as well as the cell.
QString WorkbookRefusal(const QString& label, const CellGrid& g, const QString& cell, const QString& what);

// Why a text of a cell cannot go into a table's text field of `width` characters, in words
// that follow "cell A1 ": longer than the field ("holds a name of 205 characters, ..."), or a
// character that the tables' code page (windows-1253) cannot hold, named with its code
// ("holds a name with the character "Ø" (U+00D8), ..."); both when both fail. `what` names
// the text ("a name"). Empty when the text fits.
QString TableTextRefusal(const QString& text, int width, const QString& what);

// Why a cell holding an error value (a formula's "#N/A", "#REF!", ...) or a truth value (TRUE,
// FALSE) cannot give `wanted` ("a number", "the name of a tube system"), in words that follow
// "cell C2 ": "holds the error value #REF! where a material is read: ...". Empty for any
// other cell. Neither is ever read as the text the sheet shows for it, nor as a number.
QString ValueKindRefusal(const WorkbookCell& c, const QString& wanted);

// The number of the cell at (row, col) for a field stored as a single: a number cell or a
// text that reads as one (CellNumber with `decimal`). A blank cell gives `empty` when one is
// allowed. Otherwise false, with *error naming the cell: blank, a formula saved without its
// value, an error or truth value, a date, not a number, or beyond the range of a stored single.
bool StoredNumberAt(const CellGrid& g, int row, int col, const QString& label, QChar decimal,
                    std::optional<double> empty, double& out, QString* error);

// The end of a table that an import reads down a sheet, one entry a row, from the row whose
// cell A names the entry (a tube's number, a temperature). The table ends at `row` when its cell
// A is blank (no value, and no formula saved without its value, which the import refuses as
// such), and true is given. A table ends at its first wholly empty row: when a cell of columns A
// to `lastCol` beside that cell A or below it holds a value (or a formula saved without one),
// *refusal gets the words that refuse cell A, which follow "cell A8 ": "is empty while cell B8
// beside it holds a tube's value: a tube table ends at its first empty row, so fill the row or
// delete it" for `value` "a tube's value" and `table` "a tube table". Otherwise *refusal is
// cleared. A row of values below an empty one is never dropped without a word.
bool TableEndsAt(const CellGrid& g, int row, int lastCol, const QString& value, const QString& table,
                 QString* refusal);

// The text of a cell as the sheet gives it back: a text as it stands, a number in its
// shortest decimal form with ".", a boolean as TRUE or FALSE, "" for an empty cell.
QString CellText(const WorkbookCell& c);
