#pragma once
// The printers of the main program: the installed printers come from CUPS through Qt
// Print Support; the program keeps its own printer for each job and never changes the
// system's default printer. Tests replace the service with a fake.

#include <QByteArray>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QWidget;

// The entry of the printer list that writes a PDF file instead of printing.
QString PdfDeviceName();

class PrinterService
{
public:
    virtual ~PrinterService();
    // The device names of the installed printers, in the system's order.
    virtual QStringList installedPrinters() const = 0;
    // The system's default printer ("" when there is none).
    virtual QString systemDefaultPrinter() const = 0;
    // Shows the printer settings dialog for `printer`; true when the user accepted.
    // *failed is set when the dialog could not be shown at all.
    virtual bool execPrinterDialog(QWidget* owner, QPrinter& printer, bool* failed) = 0;
    // Asks for a file to write (the PDF of the PDF device, the workbook's name); "" when cancelled.
    virtual QString askSaveFile(QWidget* owner, const QString& title, const QString& suggestion, const QString& filter) = 0;
};

// The service over QPrinterInfo and QPrintDialog; tests install their own.
PrinterService& ThePrinterService();
void SetPrinterService(PrinterService* service); // not owned; nullptr puts the real one back

// The system's version, learned when the menu form loads. The default-printer switching of
// other systems has no counterpart here: the codes always say "no switching" (-3, 0).
struct SystemVersion
{
    QString major;
    QString minor;
    qint16 WinVersionCode = -3;
    qint16 IsWinVersion4 = 0;
};
SystemVersion GetWindowsVersion();

// "iPrinters.prt": the installed printers in slots of 2170 bytes (index, 1024-byte name,
// 512-byte device text up to the first colon, 512-byte ports text, colon position + 1,
// reserved bytes as zeros). The ports text of a CUPS printer is "cups," + its name + ":".
inline constexpr int kPrinterRecordLength = 2170;

struct PrinterRecord
{
    qint16 PrinterIndex = 0;
    QString PrinterName;
    QString DeviceText;
    QByteArray PortsText;
    qint32 ColonPos = 1;
};

// A record from one printer's name and its ports text (the text as read, NUL included).
PrinterRecord MakePrinterRecord(int index, const QString& name, const QByteArray& portsText);
QByteArray PrinterRecordBytes(const PrinterRecord& r);
PrinterRecord PrinterRecordFromBytes(const QByteArray& slot);

// Rebuilds "iPrinters.prt" from the printer service (atomically); false on failure.
bool MakePrintersFile(QString* error = nullptr);

// The printer of one print dialog: the saved default, the one chosen for the job.
struct JobPrinterState
{
    QString SavedDefaultPrinter;
    QString DefaultPrinterName;
    qint16 DefaultPrinterIndex = 0;
    qint16 DefaultPrinterChanged = 0;
    QString JobPrinter; // the printer the next job goes to
};

// The settings a printer dialog chose for one printer.
struct PrinterSettings
{
    int copies = 1;
    bool collate = true;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    QPrinter::ColorMode colorMode = QPrinter::Color;
    QPrinter::PaperSource paperSource = QPrinter::Auto;
    QPageSize pageSize;
    int resolution = 0;
};
PrinterSettings SettingsOf(const QPrinter& printer);
void ApplySettings(const PrinterSettings& settings, QPrinter& printer);

// What the print dialogs keep for the program's run: the index of the default printer's
// entry (kept from one fill of the combo to the next), the printer the last accepted
// printer dialog chose, and the settings last chosen for each printer (by its name without
// regard to case).
struct PrinterMemory
{
    qint16 DefaultPrinterIndex = 0;
    QString CurrentPrinter;
    QHash<QString, PrinterSettings> settings;
};
PrinterMemory& ThePrinterMemory();

// Before the printer dialog of a job on `printerName`: the settings kept for that printer,
// when there are any, are put on `printer`, so the dialog offers them.
void StartFromKeptSettings(QPrinter& printer, const QString& printerName);
// After an accepted printer dialog: its settings are kept for `printerName`, which becomes
// the current printer.
void KeepPrinterSettings(const QPrinter& printer, const QString& printerName);

// Fills the combo's entries: the installed printers, then the PDF device. The entry to
// select is the default printer's, else the kept index, else 0; the job's printer is the
// default printer, else the printer last chosen in the run when it is still listed, else
// the selected entry.
QStringList PrinterComboEntries(JobPrinterState& state);

// A printer chosen in the combo: the job goes there; the default is never touched.
void ChoosePrinter(JobPrinterState& state, const QString& chosen);
// After a job or when the dialog closes: the job printer is the saved default again.
void RestoreDefaultPrinter(JobPrinterState& state);
