#pragma once
// What the data print and the results print write into: one worksheet whose first R rows
// are the page of a template (fixed texts, frames, formats). The routines write the page
// header into page 1, copy page 1 below itself once for every further page (a page break
// above each copy, so every page carries the header), then write the sections' cells.
// The real sheet renders to a preview, a printer, a PDF or a saved workbook; tests use a
// recording fake.
//
// Rows and columns count from 1, as a spreadsheet names them (row 1, column 1 is A1);
// the cell of row r on page p is (p - 1) * R + r.

#include <QString>

class ReportSheet
{
public:
    virtual ~ReportSheet() = default;

    virtual int rowsPerPage() const = 0; // R of the template

    virtual void setText(int row, int col, const QString& text) = 0;
    virtual void setNumber(int row, int col, double value) = 0;
    virtual void clearCell(int row, int col) = 0;

    // Copies rows 1..R (values and looks) to rows k*R+1 .. (k+1)*R and puts a page break
    // above row k*R+1. Called for k = 1, 2, ... in order.
    virtual void copyFirstPageTo(int k) = 0;
};
