#pragma once
// A report's page template: one printed page of R rows and C columns with its column
// widths, row heights, the looks of its cells (fonts, number formats, borders, fills),
// merged cells and fixed texts. Read from a small text file in the program folder
// ("DVLON_DT.dvt", "DVLON_RS.dvt"); the format is described in data/README.md under
// "Report templates".
//
// Rows and columns count from 1 (row 1, column 1 is A1).

#include "common/workbook/workbookwriter.h"

#include <QHash>
#include <QString>
#include <QVector>

// The file name of a template: its base name and this extension.
inline constexpr const char* kReportTemplateExtension = ".dvt";
QString ReportTemplateFileName(const QString& base); // "DVLON_DT" -> "DVLON_DT.dvt"

struct TemplateRange
{
    int firstRow = 0, firstCol = 0, lastRow = 0, lastCol = 0;
    bool contains(int row, int col) const
    {
        return row >= firstRow && row <= lastRow && col >= firstCol && col <= lastCol;
    }
    bool operator==(const TemplateRange&) const = default;
};

struct ReportTemplate
{
    QString name;                 // what the file says after "template"
    int rows = 0;                 // R: rows of one page
    int columns = 0;              // C: columns of one page
    bool landscape = false;       // A4 portrait unless the template says landscape
    double marginLeftMm = 12, marginRightMm = 12, marginTopMm = 12, marginBottomMm = 12;
    QVector<double> columnWidths; // [col - 1], in characters of the standard font
    QVector<double> rowHeights;   // [row - 1], in points

    // The looks: index 0 is the plain cell; each cell of the page names one.
    QVector<CellFormat> looks;
    QVector<int> cellLook;        // [(row - 1) * columns + col - 1] -> index into looks
    QHash<QString, int> lookNames;

    QVector<TemplateRange> merges; // never overlapping
    struct FixedText
    {
        int row = 0, col = 0;
        QString text;
    };
    QVector<FixedText> texts;

    const CellFormat& look(int row, int col) const; // the plain look outside the page
    // The merged range that holds (row, col), or null.
    const TemplateRange* mergeAt(int row, int col) const;
};

// The width in points of a column `chars` characters wide: the standard font's digit is
// taken as 5.25 points, with 3.75 points of padding (as spreadsheets count it).
double ColumnWidthPoints(double chars);

// Reads a template. False with a message naming the file and the line when the file cannot
// be read or does not follow the format; `out` is then unchanged.
bool LoadReportTemplate(const QString& path, ReportTemplate& out, QString* error = nullptr);
// The same from text; `fileLabel` names it in messages.
bool ParseReportTemplate(const QString& text, const QString& fileLabel, ReportTemplate& out,
                         QString* error = nullptr);

// "A1"-style cell names: column letters and a row number. False when malformed.
bool ParseCellName(const QString& name, int* row, int* col);
int ColumnNumber(const QString& letters); // "A" -> 1, "AV" -> 48; 0 when malformed
