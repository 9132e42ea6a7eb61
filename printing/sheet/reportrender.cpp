/*
 * Turns a filled report sheet into printed pages, PDF files, a preview window and a saved
 * workbook. RenderReportPage draws one page in three passes (fills, texts, borders), using
 * PageGeometry to scale the template's grid into the target area. DrawPages loops over the sheet's
 * pages and adds the page numbers, and both the printer and the preview go through it. PaintReport
 * chooses between drawing on a printer directly (PaintOnDevice) and PaintPdf, which draws into a
 * temporary file and renames it over the target only after several checks. SaveReportWorkbook
 * repeats the template's page geometry for each page in workbook rows that count from 0.
 */
#include "printing/sheet/reportrender.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kDefaultFont = QStringLiteral("Liberation Sans");
constexpr double kDefaultFontSize = 10;
constexpr double kPaddingPt = 1.5;

// The width of a border line in template points; None and any unlisted value give 0, and edge()
// then draws nothing.
double BorderWidthPt(CellFormat::Border b)
{
    switch (b) {
    case CellFormat::Border::Thin: return 0.5;
    case CellFormat::Border::Medium: return 1.2;
    case CellFormat::Border::Thick: return 2.0;
    case CellFormat::Border::None: break;
    }
    return 0;
}

// An invalid value gives an empty text, which the text pass skips. A double is formatted through
// the cell's number format, and anything else is shown as its string.
QString CellText(const QVariant& v, const CellFormat& look)
{
    if (!v.isValid())
        return QString();
    if (v.typeId() == QMetaType::Double)
        return FormatCellNumber(v.toDouble(), look.numberFormat);
    return v.toString();
}

class PageGeometry
{
public:
    PageGeometry(const ReportTemplate& t, const QRectF& area, double pxPerPt)
    {
        double w = 0, h = 0;
        for (double c : t.columnWidths)
            w += ColumnWidthPoints(c);
        for (double r : t.rowHeights)
            h += r;
        w = std::max(w, 1.0);
        h = std::max(h, 1.0);
        fit = std::min(area.width() / (w * pxPerPt), area.height() / (h * pxPerPt));
        unit = pxPerPt * fit;
        x.resize(t.columns + 1);
        y.resize(t.rows + 1);
        x[0] = area.left();
        for (int c = 0; c < t.columns; ++c)
            x[c + 1] = x[c] + ColumnWidthPoints(t.columnWidths.value(c)) * unit;
        y[0] = area.top();
        for (int r = 0; r < t.rows; ++r)
            y[r + 1] = y[r] + t.rowHeights.value(r) * unit;
    }
    // Rows and columns within the page, from 1.
    QRectF cells(int r1, int c1, int r2, int c2) const
    {
        // x and y hold the edges, so cells(2, 1, 3, 2) spans x[0]..x[2] and y[1]..y[3]. Any
        // argument outside 1..rows or 1..columns reads outside the vectors.
        return QRectF(QPointF(x[c1 - 1], y[r1 - 1]), QPointF(x[c2], y[r2]));
    }

    double fit = 1, unit = 1;
    QVector<double> x, y;
};

// An empty font name falls back to the default face, and a size of 0 or less falls back to 10 pt.
// The size is then multiplied by fit, so text shrinks along with the grid.
QFont LookFont(const CellFormat& look, double fit)
{
    QFont f(look.fontName.isEmpty() ? kDefaultFont : look.fontName);
    f.setPointSizeF((look.fontSize > 0 ? look.fontSize : kDefaultFontSize) * fit);
    f.setBold(look.bold);
    f.setItalic(look.italic);
    f.setUnderline(look.underline);
    return f;
}

} // namespace

void RenderReportPage(QPainter& p, const ReportSheetModel& sheet, int page, const QRectF& area)
{
    const ReportTemplate& t = sheet.sheetTemplate();
    // Template sizes are in points (1/72 inch), so they are converted through the device's dpi. A
    // painter without a device uses 1 px per pt.
    const double pxPerPt = p.device() ? p.device()->logicalDpiX() / 72.0 : 1.0;
    const PageGeometry g(t, area, pxPerPt);
    // Every page uses the template's rows 1..R for its looks and merges. With R = 35, page 2 reads
    // the sheet's rows 36..70.
    const int offset = (page - 1) * t.rows;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    // A cell covered by a merge but not its first cell draws nothing of its own.
    auto covered = [&](int r, int c) {
        const TemplateRange* m = t.mergeAt(r, c);
        return m && (m->firstRow != r || m->firstCol != c);
    };
    // A cell counts as empty for run-on text only when it is unmerged and holds no value.
    auto empty = [&](int r, int c) { return !t.mergeAt(r, c) && !sheet.value(offset + r, c).isValid(); };

    // Fills.
    for (int r = 1; r <= t.rows; ++r)
        for (int c = 1; c <= t.columns; ++c) {
            if (covered(r, c))
                continue;
            const CellFormat& look = t.look(r, c);
            if (!look.fill.isValid())
                continue;
            const TemplateRange* m = t.mergeAt(r, c);
            // Fills come first so that the texts and borders drawn afterwards are not painted
            // over.
            p.fillRect(m ? g.cells(m->firstRow, m->firstCol, m->lastRow, m->lastCol) : g.cells(r, c, r, c), look.fill);
        }

    // Texts.
    const double pad = kPaddingPt * g.unit;
    for (int r = 1; r <= t.rows; ++r)
        for (int c = 1; c <= t.columns; ++c) {
            if (covered(r, c))
                continue;
            const QVariant v = sheet.value(offset + r, c);
            if (!v.isValid())
                continue;
            const CellFormat& look = t.look(r, c);
            const QString text = CellText(v, look);
            if (text.isEmpty())
                continue;
            // A General alignment puts numbers on the right and texts on the left, as a
            // spreadsheet does.
            const bool number = v.typeId() == QMetaType::Double;
            CellFormat::Align align = look.align;
            if (align == CellFormat::Align::General)
                align = number ? CellFormat::Align::Right : CellFormat::Align::Left;
            const TemplateRange* m = t.mergeAt(r, c);
            QRectF box = m ? g.cells(m->firstRow, m->firstCol, m->lastRow, m->lastCol) : g.cells(r, c, r, c);
            const QFont font = LookFont(look, g.fit);
            // A text too long for its cell runs on over empty neighbours, as on a spreadsheet.
            if (!m && !look.wrap && !number) {
                // The box widens one whole column at a time, from the side away from the
                // alignment, until the text plus both paddings fits or a non-empty cell stops it.
                // Centred text never widens, and the clip cuts off whatever still does not fit.
                const double need = QFontMetricsF(font, p.device()).horizontalAdvance(text) + 2 * pad;
                if (align == CellFormat::Align::Left)
                    for (int n = c + 1; n <= t.columns && box.width() < need && empty(r, n); ++n)
                        box.setRight(g.x[n]);
                else if (align == CellFormat::Align::Right)
                    for (int n = c - 1; n >= 1 && box.width() < need && empty(r, n); --n)
                        box.setLeft(g.x[n - 1]);
            }
            // Text sits at the bottom of the cell unless the look asks for vertical centring.
            int flags = look.verticalCenter ? Qt::AlignVCenter : Qt::AlignBottom;
            flags |= align == CellFormat::Align::Left ? Qt::AlignLeft
                     : align == CellFormat::Align::Center ? Qt::AlignHCenter
                                                          : Qt::AlignRight;
            if (look.wrap)
                flags |= Qt::TextWordWrap;
            p.setFont(font);
            p.setPen(look.fontColor.isValid() ? look.fontColor : QColor(Qt::black));
            // Padding is applied only at the sides. The clip uses the full box, so a glyph may
            // reach into the padding but never past the box.
            const QRectF inner = box.adjusted(pad, 0, -pad, 0);
            p.save();
            p.setClipRect(box);
            p.drawText(inner, flags, text);
            p.restore();
        }

    // Borders: every cell's own sides, except sides inside a merged range.
    auto edge = [&](CellFormat::Border b, QPointF a, QPointF z) {
        const double w = BorderWidthPt(b);
        if (w <= 0)
            return;
        // A fixed dark grey, with the width scaled by unit like the grid. Square caps fill the
        // corners where lines from neighbouring cells meet.
        QPen pen(QColor(40, 40, 40), w * g.unit);
        pen.setCapStyle(Qt::SquareCap);
        p.setPen(pen);
        p.drawLine(a, z);
    };
    for (int r = 1; r <= t.rows; ++r)
        for (int c = 1; c <= t.columns; ++c) {
            const CellFormat& look = t.look(r, c);
            if (look.top == CellFormat::Border::None && look.bottom == CellFormat::Border::None
                && look.left == CellFormat::Border::None && look.right == CellFormat::Border::None)
                continue;
            const TemplateRange* m = t.mergeAt(r, c);
            const QRectF b = g.cells(r, c, r, c);
            // Each side is drawn from the cell's own look, so a side shared by two bordered cells
            // is drawn twice. Inside a merge, only the range's outer sides are drawn.
            if (!m || m->firstRow == r)
                edge(look.top, b.topLeft(), b.topRight());
            if (!m || m->lastRow == r)
                edge(look.bottom, b.bottomLeft(), b.bottomRight());
            if (!m || m->firstCol == c)
                edge(look.left, b.topLeft(), b.bottomLeft());
            if (!m || m->lastCol == c)
                edge(look.right, b.topRight(), b.bottomRight());
        }
    p.restore();
}

void ApplyReportPageLayout(QPagedPaintDevice& device, const ReportTemplate& t)
{
    // QMarginsF takes left, top, right, bottom; the margins are in millimetres on A4.
    const QPageLayout layout(QPageSize(QPageSize::A4),
                             t.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(t.marginLeftMm, t.marginTopMm, t.marginRightMm, t.marginBottomMm),
                             QPageLayout::Millimeter);
    device.setPageLayout(layout);
}

namespace {

void DrawPages(QPainter& painter, QPrinter& printer, const ReportSheetModel& sheet, bool* ok)
{
    // The page area comes from the page layout, in pixels at the printer's resolution. The report
    // is drawn from the painter's origin, minus a strip at the foot.
    const QRect paint = printer.pageLayout().paintRectPixels(printer.resolution());
    const int pages = sheet.pageCount();
    const double pxPerPt = printer.resolution() / 72.0;
    // 14 pt in pixels, for example 14 × 600 / 72 ≈ 117 px at 600 dpi.
    const double footer = 14 * pxPerPt; // room for the page number under the page
    for (int page = 1; page <= pages; ++page) {
        // newPage is called between pages only. If it fails, the loop stops and the failure
        // reaches the caller through *ok.
        if (page > 1 && !printer.newPage()) {
            *ok = false;
            return;
        }
        const QRectF area(0, 0, paint.width(), paint.height() - footer);
        RenderReportPage(painter, sheet, page, area);
        QFont f(kDefaultFont);
        f.setPointSizeF(6.5);
        painter.setFont(f);
        painter.setPen(QColor(110, 110, 110));
        // The number goes into the strip under the report area: small, grey and right-aligned.
        painter.drawText(QRectF(0, paint.height() - footer, paint.width(), footer), Qt::AlignRight | Qt::AlignBottom,
                         QStringLiteral("page %1 of %2").arg(page).arg(pages));
    }
}

} // namespace

namespace {

bool PaintOnDevice(const ReportSheetModel& sheet, QPrinter& printer, const QString& target, QString* error)
{
    const bool pdf = printer.outputFormat() == QPrinter::PdfFormat;
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = pdf ? QStringLiteral("The file \"%1\" cannot be written.").arg(target)
                         : QStringLiteral("The printer \"%1\" cannot be used.").arg(printer.printerName());
        return false;
    }
    bool ok = true;
    DrawPages(painter, printer, sheet, &ok);
    const bool ended = painter.end();
    // The painter's end() and the printer's state are both checked even when every page was drawn,
    // because a printer can report its error only when the job is finished.
    if (!ok || !ended || printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted) {
        if (error)
            *error = pdf ? QStringLiteral("The file \"%1\" could not be written completely.").arg(target)
                         : QStringLiteral("The printer \"%1\" reported an error.").arg(printer.printerName());
        return false;
    }
    return true;
}

// A PDF file is complete when it ends with its end-of-file marker.
bool PdfIsComplete(const QString& path)
{
    QFile f(path);
    // Files under 16 bytes count as incomplete. Only the last 64 bytes (or the whole file, if it
    // is shorter) are searched for the marker.
    if (!f.open(QIODevice::ReadOnly) || f.size() < 16)
        return false;
    if (!f.seek(f.size() - std::min<qint64>(f.size(), 64)))
        return false;
    return f.readAll().contains("%%EOF");
}

// The temporary files of earlier PDF runs onto `target` that were cut short (the program
// killed while it drew): ".<name>.XXXXXX.part" beside it.
void RemoveLeftPdfParts(const QString& target)
{
    const QFileInfo info(target);
    // For example, a target "out.pdf" matches ".out.pdf." followed by exactly six characters (the
    // XXXXXX of the template) and then ".part". The hidden flag is needed because the name begins
    // with a dot.
    const QString head = QStringLiteral(".") + info.fileName() + QLatin1Char('.');
    const QString tail = QStringLiteral(".part");
    QDir folder(info.absolutePath());
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.size() == head.size() + 6 + tail.size() && name.startsWith(head) && name.endsWith(tail))
            folder.remove(name);
}

// The file's content flushed to the device; "" when done, else the system's cause.
QString SyncToDisk(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    const int rc = ::fsync(fd);
    // errno is saved before close(), which may change it.
    const int cause = errno;
    ::close(fd);
    return rc == 0 ? QString() : QStringLiteral("it could not be written to the disk (%1)").arg(QString::fromLocal8Bit(std::strerror(cause)));
}

// A PDF is drawn into a temporary file beside the target and renamed over it only when the
// painter, the device and the file all say it is complete: a full disk, a folder that cannot
// be written or a kill in the middle keep the old file as it was.
bool PaintPdf(const ReportSheetModel& sheet, QPrinter& printer, QString* error)
{
    const QString target = printer.outputFileName();
    const QFileInfo info(target);
    // This note is added to every failure message only when the target existed before.
    const QString kept = info.exists() ? QStringLiteral(" The file as it was before is kept unchanged.") : QString();
    auto fail = [&](const QString& cause) {
        if (error)
            *error = QStringLiteral("The PDF file \"%1\" could not be written: %2.%3").arg(target, cause, kept);
        return false;
    };
    if (info.exists() && !info.isFile())
        return fail(QStringLiteral("it is not a regular file"));
    RemoveLeftPdfParts(target);
    // The part file is created in the target's folder so that the final rename stays within one
    // file system. It is closed at once, and only its name is used by the printer.
    QTemporaryFile part(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX.part"));
    if (!part.open())
        return fail(QStringLiteral("no file can be made in its folder \"%1\" (%2)")
                        .arg(QDir::toNativeSeparators(info.absolutePath()), part.errorString()));
    part.close();
    // A printer of its own for each file: one whose output failed once writes nothing more.
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setResolution(printer.resolution());
    pdf.setPageLayout(printer.pageLayout());
    pdf.setCreator(printer.creator());
    pdf.setDocName(printer.docName());
    pdf.setOutputFileName(part.fileName());
    QString why;
    // errno is cleared so that the value read after painting comes from this drawing only.
    errno = 0;
    const bool painted = PaintOnDevice(sheet, pdf, target, &why);
    // The PDF device keeps no error of its own: the system's cause of its last failed write.
    const int systemError = errno;
    // Only these write errors are named. Any other value, including 0, gives the generic cause
    // "the disk may be full".
    const bool writeError = systemError == ENOSPC || systemError == EFBIG || systemError == EIO || systemError == EDQUOT
                            || systemError == EROFS;
    const QString cause = writeError ? QString::fromLocal8Bit(std::strerror(systemError))
                                     : QStringLiteral("the disk may be full");
    if (!painted)
        return fail(QStringLiteral("the drawing of its pages failed (%1)").arg(cause));
    if (!PdfIsComplete(part.fileName()))
        return fail(QStringLiteral("it came out incomplete (%1)").arg(cause));
    // On the disk before it takes the target's name: a power cut after the rename never
    // leaves an empty or partial file under it.
    if (const QString cause = SyncToDisk(part.fileName()); !cause.isEmpty())
        return fail(cause);
    // A new file gets read and write for the owner and read for everyone else. A replaced file
    // keeps its old permissions.
    if (!part.setPermissions(info.exists() ? info.permissions()
                                           : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                 | QFileDevice::ReadOther))
        return fail(QStringLiteral("its permissions cannot be set (%1)").arg(part.errorString()));
    // POSIX rename replaces the target in one step. Every earlier return leaves autoRemove on, so
    // the part file is deleted when `part` goes out of scope.
    if (std::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    // After the rename the temporary name no longer exists, so the destructor must not try to
    // remove it.
    part.setAutoRemove(false);
    return true;
}

} // namespace

bool PaintReport(const ReportSheetModel& sheet, QPrinter& printer, QString* error, bool keepLayout)
{
    // With keepLayout, a layout that the caller or the print dialog chose stays in effect.
    if (!keepLayout)
        ApplyReportPageLayout(printer, sheet.sheetTemplate());
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return PaintPdf(sheet, printer, error);
    return PaintOnDevice(sheet, printer, printer.printerName(), error);
}

bool WriteReportPdf(const ReportSheetModel& sheet, const QString& path, QString* error)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // PaintPdf copies the creator and the document name into its own printer, so this name reaches
    // the file.
    printer.setCreator(QStringLiteral("Duvalon"));
    return PaintReport(sheet, printer, error);
}

void ShowReportPreview(const ReportSheetModel& sheet, QWidget* owner)
{
    QPrinter printer(QPrinter::HighResolution);
    // The layout is set before the dialog opens, so the preview starts in the template's
    // orientation and margins.
    ApplyReportPageLayout(printer, sheet.sheetTemplate());
    QPrintPreviewDialog dialog(&printer, owner);
    dialog.setObjectName(QStringLiteral("ReportPreview"));
    dialog.setWindowTitle(QStringLiteral("Print Preview"));
    // Called each time the preview is drawn again. A failed begin() or newPage leaves that preview
    // unfinished without any message. The sheet is captured by reference, which holds because
    // exec() blocks until the window closes.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&sheet](QPrinter* target) {
        QPainter painter;
        if (!painter.begin(target))
            return;
        bool ok = true;
        DrawPages(painter, *target, sheet, &ok);
        painter.end();
    });
    dialog.resize(1000, 760);
    dialog.exec();
}

bool SaveReportWorkbook(const ReportSheetModel& sheet, const QString& path, QString* error)
{
    const ReportTemplate& t = sheet.sheetTemplate();
    WorkbookWriter book(path);
    if (!book.addSheet(QStringLiteral("Sheet1")))
        return book.close(error) && false;
    const int pages = sheet.pageCount();
    const int R = t.rows;
    // The writer counts rows and columns from 0, while the model counts them from 1.
    for (int c = 1; c <= t.columns; ++c)
        book.setColumnWidth(c - 1, c - 1, t.columnWidths.value(c - 1));
    // The heights and merges are repeated for each page at its offset. For example, with R = 57,
    // page 2 covers the writer's rows 57..113.
    for (int page = 0; page < pages; ++page) {
        const int offset = page * R;
        for (int r = 1; r <= R; ++r)
            book.setRowHeight(offset + r - 1, t.rowHeights.value(r - 1));
        for (const TemplateRange& m : t.merges)
            book.mergeRange(offset + m.firstRow - 1, m.firstCol - 1, offset + m.lastRow - 1, m.lastCol - 1, QString(),
                            t.look(m.firstRow, m.firstCol));
        for (int r = 1; r <= R; ++r)
            for (int c = 1; c <= t.columns; ++c) {
                const CellFormat& look = t.look(r, c);
                const QVariant v = sheet.value(offset + r, c);
                const int row = offset + r - 1;
                if (v.typeId() == QMetaType::Double) {
                    CellFormat shown = look;
                    shown.numberFormat = WorkbookNumberFormat(look.numberFormat);
                    book.writeNumber(row, c - 1, v.toDouble(), &shown);
                } else if (v.isValid()) {
                    book.writeText(row, c - 1, v.toString(), &look);
                } else if (!(look == CellFormat()) || t.mergeAt(r, c)) {
                    book.writeBlank(row, c - 1, look);
                }
            }
    }
    std::vector<int> breaks;
    for (int row : sheet.pageBreaks())
        breaks.push_back(row - 1);
    book.setPageBreaksBefore(breaks);
    // The print area spans every page: rows 0..pages × R − 1 and all of the template's columns.
    book.setPrintArea(0, 0, pages * R - 1, t.columns - 1);
    book.setA4(t.landscape);
    book.setMarginsMm(t.marginLeftMm, t.marginRightMm, t.marginTopMm, t.marginBottomMm);
    book.fitToPagesWide(1);
    // Spreadsheet footer codes: right section, 8 pt, current page number and page count.
    book.setFooter(QStringLiteral("&R&8page &P of &N"));
    book.protectSheet(QString());
    return book.close(error);
}
