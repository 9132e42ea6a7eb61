#pragma once
// The outputs of a filled report sheet: one drawing routine for any paged device (printer,
// PDF, preview), and the saved workbook copy.

#include "printing/sheet/reportsheetmodel.h"

#include <QRectF>
#include <QString>

class QPainter;
class QPagedPaintDevice;
class QPrinter;
class QWidget;

// Draws page `page` (from 1) of the sheet into `area` of the painter's device (device
// pixels). The page's columns are scaled to the area's width (and down further when the
// rows would not fit its height); fonts and lines scale with them. The page number
// "page p of n" is drawn under the area when footerSpace > 0 (device pixels).
void RenderReportPage(QPainter& painter, const ReportSheetModel& sheet, int page, const QRectF& area);

// A4 in the template's orientation with its margins.
void ApplyReportPageLayout(QPagedPaintDevice& device, const ReportTemplate& tpl);

// Draws every page onto the device, a new page between pages. The device's page layout is
// set from the template first unless keepLayout. False with the reason when the device
// cannot be painted on or reports an error.
bool PaintReport(const ReportSheetModel& sheet, QPrinter& printer, QString* error, bool keepLayout = false);

// Writes the sheet as a PDF file (through a printer in PDF format).
bool WriteReportPdf(const ReportSheetModel& sheet, const QString& path, QString* error);

// Shows the pages in a print preview window over `owner`; returns when it is closed.
void ShowReportPreview(const ReportSheetModel& sheet, QWidget* owner);

// Writes the sheet as a protected workbook (.xlsx): the cells with their formats, column
// widths, row heights, merges, page breaks, print area, A4 page set-up, page numbers in the
// footer, the sheet protected without a password. Through a temporary file renamed over
// `path`; False with the reason, and `path` untouched, on failure.
bool SaveReportWorkbook(const ReportSheetModel& sheet, const QString& path, QString* error);
