/*
 * Runs one report print from start to finish. RunReport checks the filler's template in the
 * program folder, loads it, lets the filler prepare, resolves the owner name, reads the work
 * file's section records and fills a sheet through FillReport. The filled sheet then goes to one
 * of three endings chosen by the job's mode, through a ReportOutputs object that falls back to a
 * local real one when none is given. A failure is shown to the user before false returns, with the
 * wait label and progress bar hidden first.
 */
#include "printing/reportrun.h"

#include "common/ui/dlopbar.h"
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "printing/core/clientlist.h"
#include "printing/reports.h"
#include "printing/sheet/reportrender.h"
#include "printing/sheet/reporttemplate.h"
#include "project/defaultfolder.h"
#include "project/projectstate.h"
#include "project/sectionfile.h"
#include "project/workfile.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QWidget>

namespace {

const QString kPrintTitle = QStringLiteral("PRINTING");

// Looks up a child QLabel named "LblWait" on the owner; without an owner or such a label nothing
// happens. The repaint draws the hidden state at once, before any message box that follows is
// shown.
void HideWaitLabel(const PrintJob& job)
{
    if (!job.owner)
        return;
    if (QLabel* wait = job.owner->findChild<QLabel*>(QStringLiteral("LblWait"))) {
        wait->hide();
        wait->repaint();
    }
}

// The wait label and progress bar are hidden before the box, so they do not stay on screen behind
// the message.
void Fail(const PrintJob& job, const QString& text, const QString& title = kPrintTitle)
{
    HideWaitLabel(job);
    if (job.progress)
        job.progress->hide();
    MsgBox(text, MsgExclamation, title);
}

// The saved copy's path when the print dialog gave none: the workbook folder of the program folder.
QString FallbackSaveTarget(const ReportFiller& filler)
{
    // With the results filler's suffix "_DVR" the file is "DUVALON_DVR.xlsx" inside the folder
    // WorkbookFolderPath gives.
    return WorkbookFolderPath(AppFolderPath()) + QStringLiteral("DUVALON") + filler.copySuffix() + QStringLiteral(".xlsx");
}

} // namespace

void ReportOutputs::preview(const ReportSheetModel& sheet, QWidget* owner)
{
    ShowReportPreview(sheet, owner);
}

bool ReportOutputs::print(const ReportSheetModel& sheet, QPrinter& printer, QString* error)
{
    return PaintReport(sheet, printer, error);
}

bool ReportOutputs::save(const ReportSheetModel& sheet, const QString& path, QString* error)
{
    return SaveReportWorkbook(sheet, path, error);
}

bool FillReport(ReportFiller& filler, ReportSheet& sheet, const QVector<SectionRecord>& records,
                const QString& clientName, DLOpbar* progress, QString* error)
{
    const int n = int(records.size());
    // No records is refused here, because the header below reads records.front().
    if (n < 1) {
        if (error)
            *error = QStringLiteral("The project has no sections to print.");
        return false;
    }
    filler.writeHeader(sheet, records.front(), clientName);
    // The header is written before the page copies are made, so every copy of page 1 carries it;
    // copies are numbered from 1.
    const int copies = filler.extraPages(n);
    for (int k = 1; k <= copies; ++k)
        sheet.copyFirstPageTo(k);
    if (progress) {
        progress->setMin(0);
        progress->setMax(n);
        progress->show();
    }
    // Records are passed numbered from 1 together with the count, so the progress bar reaches n on
    // the last record.
    for (int r = 1; r <= n; ++r) {
        if (progress)
            progress->setValue(r);
        filler.writeRecord(sheet, r, n, records.at(r - 1));
    }
    // The filler may still add pages after the records, as the results filler does for its
    // liquid-hammer pages.
    return filler.finishPages(sheet, n, error);
}

bool RunReport(ReportFiller& filler, const PrintJob& job, ProjectState& st, const ClientChoice& choice,
               ReportOutputs* outputs)
{
    // Used only when the caller gave no outputs.
    ReportOutputs real;
    ReportOutputs& out = outputs ? *outputs : real;

    // The template in the program folder.
    const QString templateName = ReportTemplateFileName(filler.templateBase());
    const QString templatePath = AppFile(templateName);
    if (!QFileInfo(templatePath).isFile()) {
        Fail(job, QString::fromLatin1(kTemplateMissingText), QString::fromLatin1(kTemplateMissingTitle));
        return false;
    }
    ReportTemplate tpl;
    QString error;
    if (!LoadReportTemplate(templatePath, tpl, &error)) {
        Fail(job, error, QString::fromLatin1(kTemplateMissingTitle));
        return false;
    }
    // A template whose page has another row count than the filler expects is refused as damaged,
    // for example 56 rows for the results filler's 57.
    if (tpl.rows != filler.rowsPerPage()) {
        Fail(job,
             QStringLiteral("The report template \"%1\" is damaged: its page has %2 rows, the report needs %3.")
                 .arg(templateName)
                 .arg(tpl.rows)
                 .arg(filler.rowsPerPage()),
             QString::fromLatin1(kTemplateMissingTitle));
        return false;
    }
    // The filler prepares before the work file is read below, so any record the filler writes into
    // that file is already there when it is read.
    if (!filler.prepare(&error)) {
        Fail(job, error);
        return false;
    }

    // The owner name must be known before filling, because the header written by FillReport
    // carries it.
    st.ClientName = ResolveClientName(choice);

    QVector<SectionRecord> records;
    if (!ReadSectionFile(WorkFilePath(), records, &error)) {
        Fail(job, QStringLiteral("The project's work file cannot be read, nothing was printed.\n%1").arg(error));
        return false;
    }

    ReportSheetModel sheet(std::move(tpl));
    if (!FillReport(filler, sheet, records, st.ClientName, job.progress, &error)) {
        Fail(job, error);
        return false;
    }
    // The indicators are hidden only once the sheet is filled, just before the chosen ending.
    HideWaitLabel(job);
    if (job.progress)
        job.progress->hide();

    switch (job.mode) {
    case PrintMode::Preview:
        out.preview(sheet, job.owner);
        return true;
    case PrintMode::Print: {
        if (!job.printer) {
            MsgBox(QStringLiteral("No printer was chosen, nothing was printed."), MsgExclamation, kPrintTitle);
            return false;
        }
        // A document name already set on the printer is kept; otherwise, for the results template,
        // it becomes "Duvalon DVLON_RS".
        if (job.printer->docName().isEmpty())
            job.printer->setDocName(QStringLiteral("Duvalon %1").arg(filler.templateBase()));
        // A copy count below 1, such as 0, still prints one copy.
        job.printer->setCopyCount(std::max(1, job.copies));
        job.printer->setCollateCopies(true);
        if (out.print(sheet, *job.printer, &error))
            return true;
        // For fillers that ask for it, a failed print is tried once more with one copy; only the
        // second attempt's error is then reported.
        if (filler.retryFailedPrintOnce()) {
            job.printer->setCopyCount(1);
            QString second;
            if (out.print(sheet, *job.printer, &second))
                return true;
            MsgBox(QStringLiteral("The report could not be printed, neither as asked nor in a second attempt with "
                                  "one copy.\n%1")
                       .arg(second),
                   MsgExclamation, kPrintTitle);
            return false;
        }
        MsgBox(QStringLiteral("The report could not be printed.\n%1").arg(error), MsgExclamation, kPrintTitle);
        return false;
    }
    case PrintMode::SaveCopy: {
        // An empty target from the print dialog falls back to the workbook folder's default name.
        const QString target = job.saveTarget.isEmpty() ? FallbackSaveTarget(filler) : job.saveTarget;
        const QString folder = QFileInfo(target).absolutePath();
        // mkpath also succeeds when the folder already exists.
        if (!QDir().mkpath(folder)) {
            MsgBox(QStringLiteral("The folder \"%1\" cannot be made, the copy was not saved.").arg(QDir::toNativeSeparators(folder)),
                   MsgExclamation, kPrintTitle);
            return false;
        }
        if (!out.save(sheet, target, &error)) {
            MsgBox(QStringLiteral("The copy \"%1\" could not be saved.\n%2").arg(QDir::toNativeSeparators(target), error),
                   MsgExclamation, kPrintTitle);
            return false;
        }
        // The user learns that the workbook was written, what it holds and where.
        const int pages = sheet.pageCount();
        // Any print kind other than 1 is named as the results; one page gives "1 page", three give
        // "3 pages".
        MsgBox(QStringLiteral("... The < Microsoft Excel > File was written ...\n< %1 >\n... the %2, %3 ...")
                   .arg(QDir::toNativeSeparators(QFileInfo(target).absoluteFilePath()),
                        job.printKind == 1 ? QStringLiteral("project's data") : QStringLiteral("results"),
                        pages == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(pages)),
               MsgInformation, kPrintTitle);
        return true;
    }
    }
    // Reached only for a mode value outside the three handled above.
    return false;
}

bool PrintDataSheet(const PrintJob& job, ProjectState& st, const ClientChoice& choice, ReportOutputs* outputs)
{
    std::unique_ptr<ReportFiller> filler = MakeDataFiller(st);
    return RunReport(*filler, job, st, choice, outputs);
}

bool ReportPrintRun::run(const PrintJob& job)
{
    // A print kind other than 1 or 2 leaves the filler null, and the run ends with a message
    // instead of printing.
    std::unique_ptr<ReportFiller> filler;
    if (job.printKind == 1)
        filler = MakeDataFiller(m_st);
    else if (job.printKind == 2)
        filler = MakeResultsFiller(m_st);
    if (!filler) {
        Fail(job, job.printKind == 2 ? QStringLiteral("The results print is not available in this version.")
                                     : QStringLiteral("This print is not available in this version."));
        return false;
    }
    return RunReport(*filler, job, m_st, m_choice, m_outputs);
}
