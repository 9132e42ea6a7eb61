#pragma once
// Writing a spreadsheet workbook (.xlsx): the saved report copies and the library editors'
// exports. A thin layer over libxlsxwriter that takes Qt texts, shares equal cell formats
// and never leaves a half-written file: the workbook is built in a private temporary
// folder and only a complete file is put in place (temporary file renamed over the target).
//
// Rows and columns count from 0 (row 0 / column 0 is cell A1).

#include <QColor>
#include <QString>

#include <memory>
#include <vector>

struct CellFormat
{
    enum class Align { General, Left, Center, Right };
    enum class Border { None, Thin, Medium, Thick };

    QString fontName;          // empty: the workbook's default font
    double fontSize = 0;       // points; 0: the default size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor fontColor;          // invalid: automatic
    QColor fill;               // invalid: no fill
    QString numberFormat;      // e.g. "0.00", "#,##0.000"; empty: general
    Align align = Align::General;
    bool verticalCenter = true;
    bool wrap = false;
    Border top = Border::None, bottom = Border::None, left = Border::None, right = Border::None;
    bool locked = true;        // matters only on a protected sheet

    bool operator==(const CellFormat&) const = default;
};

class WorkbookWriter
{
public:
    explicit WorkbookWriter(const QString& targetPath);
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    // Starts a new worksheet; the calls below apply to the sheet added last.
    // The first sheet added is the active one. False when the workbook could not be started.
    bool addSheet(const QString& name);
    // Makes the sheet added last the active one: the sheet a spreadsheet program shows first.
    void activateSheet();

    void writeText(int row, int col, const QString& text, const CellFormat* format = nullptr);
    void writeNumber(int row, int col, double value, const CellFormat* format = nullptr);
    void writeBlank(int row, int col, const CellFormat& format); // a formatted empty cell
    // A formula ("=ROUND(D6*2,2)") saved with the value it gives, so that a reader that
    // evaluates nothing still finds the value.
    void writeFormula(int row, int col, const QString& formula, double value, const CellFormat* format = nullptr);
    // Merges the range; its first cell shows `text`.
    void mergeRange(int firstRow, int firstCol, int lastRow, int lastCol, const QString& text,
                    const CellFormat& format);

    void setColumnWidth(int firstCol, int lastCol, double widthInCharacters);
    void setRowHeight(int row, double points);

    // Page set-up of the sheet.
    void setPageBreaksBefore(const std::vector<int>& rows); // a break above each of these rows
    void setPrintArea(int firstRow, int firstCol, int lastRow, int lastCol);
    void setA4(bool landscape = false);
    void setMarginsMm(double left, double right, double top, double bottom);
    void fitToPagesWide(int pagesWide); // scale so the columns fit this many pages across
    // The printed page footer, in the spreadsheet's header/footer codes ("&P", "&N", "&R" ...).
    void setFooter(const QString& footer);

    // Protects the sheet (contents, objects, scenarios); an empty password protects without one.
    void protectSheet(const QString& password = QString());

    // Writes the workbook and puts it in place of the target. False with the reason in
    // *error when anything failed; the target is then untouched.
    bool close(QString* error = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
