#pragma once
// The report routines behind the print dialog: the data print and the results print fill
// their page template and then preview it, print it on the job's printer, or save the
// protected workbook copy. The print dialog only knows this interface; the reports
// install the real one, tests a recording fake.

#include <QString>
#include <QtGlobal>

class DLOpbar;
class QPrinter;
class QWidget;

enum class PrintMode : qint16 {
    Print = 0,
    Preview = -1,
    SaveCopy = -2,
};

struct PrintJob
{
    qint16 printKind = 1;        // 1 data, 2 results
    PrintMode mode = PrintMode::Print;
    QPrinter* printer = nullptr; // the job's printer (a PDF printer for the PDF device); null for a preview or a save
    QString printerName;         // the device name the job goes to ("" for a preview or a save)
    int copies = 1;
    QString saveTarget;          // the workbook to write, for SaveCopy
    QWidget* owner = nullptr;    // for the preview window and messages
    DLOpbar* progress = nullptr; // shown and driven while the pages are filled
};

class PrintRun
{
public:
    virtual ~PrintRun();
    // True when the output was produced; a failure has been reported to the user.
    virtual bool run(const PrintJob& job) = 0;
};

// The installed routines (null until the reports are installed).
PrintRun* CurrentPrintRun();
void SetPrintRun(PrintRun* run); // not owned
