/*
 * Builds an .xlsx workbook with libxlsxwriter inside a private temporary folder, and on close()
 * reads that package back, rewrites each worksheet's number values to at most 15 significant
 * digits, and hands the finished bytes to WriteFileAtomically for the target. addSheet sets the
 * current sheet that every write and page set-up call applies to, and each such call does nothing
 * while there is no current sheet. Impl::format turns each distinct CellFormat into one library
 * format, reused for every equal one. close() runs once; an earlier error or any failed step makes
 * it return false before WriteFileAtomically is reached.
 */
#include "workbookwriter.h"

#include "platform/savefile.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <xlsxwriter.h>

#include <utility>

struct WorkbookWriter::Impl
{
    QString target;
    QTemporaryDir tmp;
    QString tmpFile;
    // The encoded paths stay in Impl for the workbook's lifetime, so the pointers handed to the
    // library in the constructor stay valid.
    QByteArray tmpFileBytes;
    QByteArray tmpDirBytes;
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
    // Searched linearly by operator==, one library format for each distinct CellFormat.
    std::vector<std::pair<CellFormat, lxw_format*>> formats;
    // Kept in Impl rather than a local so the array passed to worksheet_set_h_pagebreaks outlives
    // that call; cleared for each new sheet.
    std::vector<lxw_row_t> breaks; // zero-terminated when handed over
    // The first failure of the constructor or addSheet; close() refuses the workbook when it is
    // set.
    QString error;
    // Set once workbook_close has run, so neither a second close() nor the destructor closes the
    // workbook again.
    bool closed = false;

    lxw_format* format(const CellFormat* f);
};

namespace {

// The number cells of a worksheet's XML with their values in at most 15 significant digits.
// The library writes every number with 16, which is not always the number given: 524.69
// comes out as 524.6900000000001. Fifteen digits are what a spreadsheet keeps, and they
// give back the decimals the program wrote. Text, boolean and error cells are left alone.
QByteArray ShortenNumbers(const QByteArray& xml)
{
    // Group 1 is the opening <c ...> tag, group 2 an optional formula element (self-closing or
    // with text), group 3 the value text: <c r="A1" s="1"><v>524.6900000000001</v></c> comes out
    // with <v>524.69</v>.
    static const QRegularExpression cell(
        QStringLiteral("(<c\\b[^>]*>)((?:<f\\b[^>]*/>|<f\\b[^>]*>[^<]*</f>)?)<v>([^<]*)</v>"));
    const QString text = QString::fromUtf8(xml);
    QString out;
    out.reserve(text.size());
    qsizetype last = 0;
    for (auto it = cell.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Any t= attribute marks a cell that is not a plain number (shared string, string,
        // boolean, error), so its value is left as written.
        if (m.captured(1).contains(QLatin1String(" t=")))
            continue;
        bool ok = false;
        const double value = m.captured(3).toDouble(&ok);
        if (!ok)
            continue;
        // Copies everything from the end of the previous replacement up to this value, so only the
        // value text itself changes.
        out += QStringView(text).mid(last, m.capturedStart(3) - last);
        out += QString::number(value, 'g', 15);
        last = m.capturedEnd(3);
    }
    out += QStringView(text).mid(last);
    return out.toUtf8();
}

// Copies the zip package `from` into `to`, every worksheet through ShortenNumbers.
bool RewritePackage(const QString& from, const QString& to, QString* error)
{
    unzFile in = unzOpen64(QFile::encodeName(from).constData());
    if (!in) {
        *error = QStringLiteral("The written workbook could not be read back.");
        return false;
    }
    zipFile out = zipOpen64(QFile::encodeName(to).constData(), APPEND_STATUS_CREATE);
    bool ok = out != nullptr;
    // Entries are walked only when the output was opened; the loop stops at the end of the list or
    // at the first failed step.
    for (int rc = ok ? unzGoToFirstFile(in) : UNZ_END_OF_LIST_OF_FILE; ok && rc == UNZ_OK; rc = unzGoToNextFile(in)) {
        unz_file_info64 info{};
        // One byte is kept back so the name always ends with a zero.
        char name[1024] = {};
        ok = unzGetCurrentFileInfo64(in, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) == UNZ_OK
            && unzOpenCurrentFile(in) == UNZ_OK;
        if (!ok)
            break;
        QByteArray data;
        char buffer[65536];
        int got = 0;
        // Reads in 64 KiB pieces; got ends at 0 after a complete entry and below 0 on a read
        // error, which the check below tells apart.
        while ((got = unzReadCurrentFile(in, buffer, sizeof buffer)) > 0)
            data.append(buffer, got);
        ok = unzCloseCurrentFile(in) == UNZ_OK && got == 0;
        const QString entry = QString::fromUtf8(name);
        // Only sheet XML is rewritten: relationship files under xl/worksheets/_rels end in .rels,
        // and every other entry is copied unchanged.
        if (ok && entry.startsWith(QLatin1String("xl/worksheets/")) && entry.endsWith(QLatin1String(".xml")))
            data = ShortenNumbers(data);
        zip_fileinfo zi{};
        // The entry keeps its original time stamp.
        zi.dosDate = info.dosDate;
        ok = ok
            && zipOpenNewFileInZip64(out, name, &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION,
                                     data.size() >= 0xffffffffLL ? 1 : 0) == ZIP_OK
            && zipWriteInFileInZip(out, data.constData(), unsigned(data.size())) == ZIP_OK
            && zipCloseFileInZip(out) == ZIP_OK;
    }
    // zipClose runs even after a failure, so the output is always released, and its own failure
    // also fails the copy.
    if (out && zipClose(out, nullptr) != ZIP_OK)
        ok = false;
    unzClose(in);
    if (!ok)
        *error = QStringLiteral("The written workbook could not be completed.");
    return ok;
}

lxw_color_t Rgb(const QColor& c)
{
    // Packs the colour as 0xRRGGBB, dropping alpha: QColor(255, 128, 0) gives 0xFF8000.
    return static_cast<lxw_color_t>((c.red() << 16) | (c.green() << 8) | c.blue());
}

uint8_t BorderStyle(CellFormat::Border b)
{
    switch (b) {
    case CellFormat::Border::Thin: return LXW_BORDER_THIN;
    case CellFormat::Border::Medium: return LXW_BORDER_MEDIUM;
    case CellFormat::Border::Thick: return LXW_BORDER_THICK;
    case CellFormat::Border::None: break;
    }
    return LXW_BORDER_NONE;
}

} // namespace

// A null CellFormat, or no workbook, gives nullptr, the library's default format. Otherwise an
// equal CellFormat already seen returns its format; a new one gets only the properties that differ
// from the defaults and is remembered.
lxw_format* WorkbookWriter::Impl::format(const CellFormat* f)
{
    if (!f || !book)
        return nullptr;
    for (const auto& [known, made] : formats)
        if (known == *f)
            return made;
    lxw_format* x = workbook_add_format(book);
    // The temporary UTF-8 array lives until the end of the full expression, through the library
    // call.
    if (!f->fontName.isEmpty())
        format_set_font_name(x, f->fontName.toUtf8().constData());
    if (f->fontSize > 0)
        format_set_font_size(x, f->fontSize);
    if (f->bold)
        format_set_bold(x);
    if (f->italic)
        format_set_italic(x);
    if (f->underline)
        format_set_underline(x, LXW_UNDERLINE_SINGLE);
    if (f->fontColor.isValid())
        format_set_font_color(x, Rgb(f->fontColor));
    if (f->fill.isValid()) {
        format_set_pattern(x, LXW_PATTERN_SOLID);
        format_set_bg_color(x, Rgb(f->fill));
    }
    if (!f->numberFormat.isEmpty())
        format_set_num_format(x, f->numberFormat.toUtf8().constData());
    switch (f->align) {
    case CellFormat::Align::Left: format_set_align(x, LXW_ALIGN_LEFT); break;
    case CellFormat::Align::Center: format_set_align(x, LXW_ALIGN_CENTER); break;
    case CellFormat::Align::Right: format_set_align(x, LXW_ALIGN_RIGHT); break;
    case CellFormat::Align::General: break;
    }
    // verticalCenter defaults to true, so a default-constructed CellFormat still yields a
    // vertically centred format, unlike a null pointer.
    if (f->verticalCenter)
        format_set_align(x, LXW_ALIGN_VERTICAL_CENTER);
    if (f->wrap)
        format_set_text_wrap(x);
    if (f->top != CellFormat::Border::None)
        format_set_top(x, BorderStyle(f->top));
    if (f->bottom != CellFormat::Border::None)
        format_set_bottom(x, BorderStyle(f->bottom));
    if (f->left != CellFormat::Border::None)
        format_set_left(x, BorderStyle(f->left));
    if (f->right != CellFormat::Border::None)
        format_set_right(x, BorderStyle(f->right));
    // Locked is the library's default, so only unlocked cells need a call.
    if (!f->locked)
        format_set_unlocked(x);
    formats.emplace_back(*f, x);
    return x;
}

// On failure the reason goes to d->error and book stays null, so every later call does nothing and
// close() reports the reason.
WorkbookWriter::WorkbookWriter(const QString& targetPath) : d(std::make_unique<Impl>())
{
    d->target = targetPath;
    if (!d->tmp.isValid()) {
        d->error = QStringLiteral("A temporary folder could not be made: %1").arg(d->tmp.errorString());
        return;
    }
    d->tmpFile = d->tmp.filePath(QStringLiteral("book.xlsx"));
    d->tmpFileBytes = QFile::encodeName(d->tmpFile);
    d->tmpDirBytes = QFile::encodeName(d->tmp.path());
    lxw_workbook_options options{};
    // Cells are kept in memory until close, so they may be written in any row order.
    options.constant_memory = LXW_FALSE;
    // The library's own scratch files go into the same private folder.
    options.tmpdir = d->tmpDirBytes.data();
    d->book = workbook_new_opt(d->tmpFileBytes.constData(), &options);
    if (!d->book)
        d->error = QStringLiteral("The workbook could not be started.");
}

WorkbookWriter::~WorkbookWriter()
{
    // A writer dropped without close() only builds its file in the temporary folder; the target is
    // not written.
    if (d->book && !d->closed)
        workbook_close(d->book); // frees it; the temporary folder goes with d
}

bool WorkbookWriter::addSheet(const QString& name)
{
    if (!d->book)
        return false;
    // An empty name passes null, so the library picks its default sheet name.
    d->sheet = workbook_add_worksheet(d->book, name.isEmpty() ? nullptr : name.toUtf8().constData());
    d->breaks.clear();
    // A failed sheet leaves d->sheet null, so later calls do nothing until a sheet is added, and
    // close() fails on the recorded error.
    if (!d->sheet) {
        d->error = QStringLiteral("The worksheet \"%1\" could not be added.").arg(name);
        return false;
    }
    return true;
}

void WorkbookWriter::activateSheet()
{
    if (d->sheet)
        worksheet_activate(d->sheet);
}

void WorkbookWriter::writeText(int row, int col, const QString& text, const CellFormat* format)
{
    if (!d->sheet)
        return;
    // An empty text becomes a blank cell rather than a cell holding an empty string.
    if (text.isEmpty()) {
        worksheet_write_blank(d->sheet, lxw_row_t(row), lxw_col_t(col), d->format(format));
        return;
    }
    worksheet_write_string(d->sheet, lxw_row_t(row), lxw_col_t(col), text.toUtf8().constData(), d->format(format));
}

void WorkbookWriter::writeNumber(int row, int col, double value, const CellFormat* format)
{
    if (d->sheet)
        worksheet_write_number(d->sheet, lxw_row_t(row), lxw_col_t(col), value, d->format(format));
}

void WorkbookWriter::writeFormula(int row, int col, const QString& formula, double value, const CellFormat* format)
{
    // The value is saved as the formula's cached result.
    if (d->sheet)
        worksheet_write_formula_num(d->sheet, lxw_row_t(row), lxw_col_t(col), formula.toUtf8().constData(),
                                    d->format(format), value);
}

void WorkbookWriter::writeBlank(int row, int col, const CellFormat& format)
{
    if (d->sheet)
        worksheet_write_blank(d->sheet, lxw_row_t(row), lxw_col_t(col), d->format(&format));
}

void WorkbookWriter::mergeRange(int firstRow, int firstCol, int lastRow, int lastCol, const QString& text,
                                const CellFormat& format)
{
    if (d->sheet)
        worksheet_merge_range(d->sheet, lxw_row_t(firstRow), lxw_col_t(firstCol), lxw_row_t(lastRow),
                              lxw_col_t(lastCol), text.toUtf8().constData(), d->format(&format));
}

void WorkbookWriter::setColumnWidth(int firstCol, int lastCol, double widthInCharacters)
{
    if (d->sheet)
        worksheet_set_column(d->sheet, lxw_col_t(firstCol), lxw_col_t(lastCol), widthInCharacters, nullptr);
}

void WorkbookWriter::setRowHeight(int row, double points)
{
    if (d->sheet)
        worksheet_set_row(d->sheet, lxw_row_t(row), points, nullptr);
}

void WorkbookWriter::setPageBreaksBefore(const std::vector<int>& rows)
{
    if (!d->sheet)
        return;
    // Rows 0 and below are dropped, since no break can stand above the first row; {0, 40, 80} is
    // handed over as {40, 80, 0}.
    d->breaks.clear();
    for (int r : rows)
        if (r > 0)
            d->breaks.push_back(lxw_row_t(r));
    if (d->breaks.empty())
        return;
    d->breaks.push_back(0);
    worksheet_set_h_pagebreaks(d->sheet, d->breaks.data());
}

void WorkbookWriter::setPrintArea(int firstRow, int firstCol, int lastRow, int lastCol)
{
    if (d->sheet)
        worksheet_print_area(d->sheet, lxw_row_t(firstRow), lxw_col_t(firstCol), lxw_row_t(lastRow),
                             lxw_col_t(lastCol));
}

void WorkbookWriter::setA4(bool landscape)
{
    if (!d->sheet)
        return;
    worksheet_set_paper(d->sheet, 9);
    if (landscape)
        worksheet_set_landscape(d->sheet);
    else
        worksheet_set_portrait(d->sheet);
}

void WorkbookWriter::setMarginsMm(double left, double right, double top, double bottom)
{
    // Converts millimetres to the inches the library takes: 20 mm gives about 0.787.
    if (d->sheet)
        worksheet_set_margins(d->sheet, left / 25.4, right / 25.4, top / 25.4, bottom / 25.4);
}

void WorkbookWriter::fitToPagesWide(int pagesWide)
{
    // A height of 0 leaves the number of pages down unlimited.
    if (d->sheet)
        worksheet_fit_to_pages(d->sheet, uint16_t(pagesWide), 0);
}

void WorkbookWriter::setFooter(const QString& footer)
{
    if (d->sheet)
        worksheet_set_footer(d->sheet, footer.toUtf8().constData());
}

void WorkbookWriter::protectSheet(const QString& password)
{
    if (!d->sheet)
        return;
    lxw_protection options{};
    const QByteArray pw = password.toUtf8();
    // An empty password passes null: protected without a password; the zeroed options keep the
    // library's defaults.
    worksheet_protect(d->sheet, password.isEmpty() ? nullptr : pw.constData(), &options);
}

bool WorkbookWriter::close(QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (d->closed)
        return fail(QStringLiteral("The workbook was already written."));
    if (!d->book)
        return fail(d->error.isEmpty() ? QStringLiteral("The workbook could not be started.") : d->error);
    // The workbook is still closed so the library frees it, but the target is left alone.
    if (!d->error.isEmpty()) {
        workbook_close(d->book);
        d->closed = true;
        return fail(d->error);
    }
    const lxw_error rc = workbook_close(d->book);
    d->closed = true;
    if (rc != LXW_NO_ERROR)
        return fail(QStringLiteral("The workbook could not be written: %1").arg(QString::fromUtf8(lxw_strerror(rc))));
    // The rewritten package goes beside the first one inside the temporary folder; only its bytes
    // reach the target.
    const QString finished = d->tmpFile + QStringLiteral(".done");
    QString why;
    if (!RewritePackage(d->tmpFile, finished, &why))
        return fail(why);
    QFile built(finished);
    if (!built.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("The written workbook could not be read back: %1").arg(built.errorString()));
    const QByteArray bytes = built.readAll();
    built.close();
    if (!WriteFileAtomically(d->target, bytes, &why))
        return fail(why);
    return true;
}
