#pragma once
// The sheet the reports fill: a template's page and its copies, the values written into
// them, and the page breaks. Every cell takes its look (font, format, borders, fill,
// merges) from the template's page, at the same row within its page; the renderer and the
// workbook copy read the model through the accessors below.

#include "printing/sheet/reportsheet.h"
#include "printing/sheet/reporttemplate.h"

#include <QHash>
#include <QVariant>
#include <QVector>

class ReportSheetModel : public ReportSheet
{
public:
    explicit ReportSheetModel(ReportTemplate tpl);

    int rowsPerPage() const override { return m_tpl.rows; }
    // The text as a message shows a name (VisibleName): a control byte or a byte code page
    // 1253 leaves undefined written as "\x00", so that no output cuts or splits it.
    void setText(int row, int col, const QString& text) override;
    void setNumber(int row, int col, double value) override;
    void clearCell(int row, int col) override;
    void copyFirstPageTo(int k) override;

    const ReportTemplate& sheetTemplate() const { return m_tpl; }
    int columns() const { return m_tpl.columns; }
    // Pages: 1 + the copies made, or more when cells were written below the last copy.
    int pageCount() const;
    // First rows of the pages that begin after a page break (k*R + 1), in order.
    const QVector<int>& pageBreaks() const { return m_breaks; }

    // The value of a cell: invalid when empty, a QString for a text, a double for a number.
    QVariant value(int row, int col) const;
    // The look of a cell: that of the same cell on the template's page.
    const CellFormat& look(int row, int col) const;
    // The merged range (in sheet rows) that holds the cell, or false.
    bool mergeAt(int row, int col, TemplateRange* sheetRange) const;

    // Writes outside the sheet's columns (or above row 1) are ignored; this counts them.
    int ignoredWrites() const { return m_ignored; }

private:
    static qint64 key(int row, int col) { return qint64(row) << 16 | col; }
    bool inside(int row, int col);
    int pageOfRow(int row) const { return (row - 1) / m_tpl.rows + 1; }

    ReportTemplate m_tpl;
    QHash<qint64, QVariant> m_cells;
    QVector<int> m_breaks;
    int m_copies = 0;
    int m_lastRow = 0;
    int m_ignored = 0;
};

// The text a number shows in a cell of this number format, in the user's locale
// ("#,##0.0" groups thousands and keeps one decimal, "0.000" three decimals without
// grouping, "0" none; "General" or an empty format up to ten significant digits).
// A whole number of four to six digits in a grouping format shows without its grouping where
// "." or "," groups ("12500", never "12,500", which reads two ways when typed back).
QString FormatCellNumber(double value, const QString& numberFormat);

// The number format a cell of this look gets in the saved workbook: the same, except that a
// whole-number format that groups thousands ("#,##0") shows the digits plain ("0"); the cell
// stays a number.
QString WorkbookNumberFormat(const QString& numberFormat);
