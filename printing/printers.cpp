/*
 * Supplies the print dialog's printer plumbing. A replaceable PrinterService, the Qt one by
 * default, lists printers, runs the printer dialog and asks for save files. A process-wide
 * PrinterMemory keeps each printer's settings by trimmed, upper-cased name, plus the current
 * printer and default index, across dialogs. PrinterComboEntries, ChoosePrinter and
 * RestoreDefaultPrinter move the job printer in a JobPrinterState and never set the system
 * default. Printer records are also packed into fixed-size binary slots for the printers file.
 */
#include "printing/printers.h"

#include "platform/appfolder.h"
#include "platform/codepage.h"
#include "platform/savefile.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSysInfo>
#include <QtEndian>

namespace {

class QtPrinterService : public PrinterService
{
public:
    QStringList installedPrinters() const override { return QPrinterInfo::availablePrinterNames(); }
    QString systemDefaultPrinter() const override { return QPrinterInfo::defaultPrinterName(); }
    // With no installed printer it reports a failure without showing a dialog; otherwise the
    // dialog's file, selection, page-range and current-page options are turned off.
    bool execPrinterDialog(QWidget* owner, QPrinter& printer, bool* failed) override
    {
        *failed = false;
        if (QPrinterInfo::availablePrinterNames().isEmpty()) {
            *failed = true;
            return false;
        }
        QPrintDialog dialog(&printer, owner);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        return dialog.exec() == QDialog::Accepted;
    }
    QString askSaveFile(QWidget* owner, const QString& title, const QString& suggestion, const QString& filter) override
    {
        return QFileDialog::getSaveFileName(owner, title, suggestion, filter);
    }
};

// Set by SetPrinterService; while null the Qt service is used. It is never deleted here.
PrinterService* g_service = nullptr;

// Cuts or pads with spaces to exactly width bytes, so "HP" at width 5 gives "HP" followed by three
// spaces.
QByteArray Fixed(const QByteArray& text, int width)
{
    QByteArray out = text.left(width);
    out.append(QByteArray(width - out.size(), ' '));
    return out;
}

} // namespace

PrinterService::~PrinterService() = default;

QString PdfDeviceName()
{
    return QStringLiteral("PDF file");
}

PrinterService& ThePrinterService()
{
    static QtPrinterService real;
    return g_service ? *g_service : real;
}

void SetPrinterService(PrinterService* service)
{
    g_service = service;
}

SystemVersion GetWindowsVersion()
{
    SystemVersion v;
    // Only the first two dot-separated parts are kept, and a missing part is empty: "10.0.19045"
    // gives 10 and 0.
    const QStringList parts = QSysInfo::kernelVersion().split(QLatin1Char('.'));
    v.major = parts.value(0);
    v.minor = parts.value(1);
    return v;
}

PrinterRecord MakePrinterRecord(int index, const QString& name, const QByteArray& portsText)
{
    PrinterRecord r;
    r.PrinterIndex = static_cast<qint16>(index);
    r.PrinterName = name.trimmed();
    r.PortsText = portsText;
    const qsizetype colon = portsText.indexOf(':');
    // ColonPos is the 1-based position just after the colon, or 1 when there is none. For
    // "cups,Laser:" the colon is at index 10, so ColonPos is 12 and the device text is the first
    // 11 bytes, colon included. With no colon the device text is empty.
    r.ColonPos = static_cast<qint32>(colon < 0 ? 1 : colon + 2);
    r.DeviceText = DecodeCp1253(portsText.left(r.ColonPos - 1));
    return r;
}

QByteArray PrinterRecordBytes(const PrinterRecord& r)
{
    // Layout, little-endian: a 2-byte index, a 1024-byte name, 512 bytes of device text, 512 bytes
    // of ports at offset 1538, and a 4-byte ColonPos at 2050. Over-long texts are cut, and any
    // bytes after these stay zero.
    QByteArray slot(kPrinterRecordLength, '\0');
    qToLittleEndian<qint16>(r.PrinterIndex, slot.data());
    slot.replace(2, 1024, Fixed(EncodeCp1253(r.PrinterName), 1024));
    slot.replace(1026, 512, Fixed(EncodeCp1253(r.DeviceText), 512));
    slot.replace(1538, 512, Fixed(r.PortsText, 512));
    qToLittleEndian<qint32>(r.ColonPos, slot.data() + 2050);
    return slot;
}

PrinterRecord PrinterRecordFromBytes(const QByteArray& slot)
{
    // Short slots are zero-padded so every offset reads inside the data. Only trailing spaces are
    // chopped from the ports text, so the NUL that MakePrintersFile writes after the colon
    // survives the round trip.
    QByteArray s = slot;
    if (s.size() < kPrinterRecordLength)
        s.append(QByteArray(kPrinterRecordLength - s.size(), '\0'));
    PrinterRecord r;
    r.PrinterIndex = qFromLittleEndian<qint16>(s.constData());
    r.PrinterName = DecodeCp1253(s.mid(2, 1024)).trimmed();
    r.DeviceText = DecodeCp1253(s.mid(1026, 512)).trimmed();
    r.PortsText = s.mid(1538, 512);
    while (r.PortsText.endsWith(' '))
        r.PortsText.chop(1);
    r.ColonPos = qFromLittleEndian<qint32>(s.constData() + 2050);
    return r;
}

bool MakePrintersFile(QString* error)
{
    const QStringList printers = ThePrinterService().installedPrinters();
    QByteArray data;
    for (int i = 0; i < printers.size(); ++i) {
        // Each installed printer becomes a 1-based record whose ports text is "cups," plus its
        // name, a colon and a NUL. The file is written atomically as a whole.
        const QByteArray ports = "cups," + EncodeCp1253(printers.at(i)) + ":" + QByteArray(1, '\0');
        data.append(PrinterRecordBytes(MakePrinterRecord(i + 1, printers.at(i), ports)));
    }
    return WriteFileAtomically(AppFile(QStringLiteral("iPrinters.prt")), data, error);
}

PrinterSettings SettingsOf(const QPrinter& printer)
{
    PrinterSettings s;
    s.copies = printer.copyCount();
    s.collate = printer.collateCopies();
    s.orientation = printer.pageLayout().orientation();
    s.duplex = printer.duplex();
    s.colorMode = printer.colorMode();
    s.paperSource = printer.paperSource();
    s.pageSize = printer.pageLayout().pageSize();
    s.resolution = printer.resolution();
    return s;
}

void ApplySettings(const PrinterSettings& s, QPrinter& printer)
{
    // Each setting on its own: one the printer refuses leaves the others.
    printer.setCopyCount(qMax(1, s.copies));
    printer.setCollateCopies(s.collate);
    // An invalid page size or a resolution of 0 is skipped, so the printer keeps its own.
    if (s.pageSize.isValid())
        printer.setPageSize(s.pageSize);
    printer.setPageOrientation(s.orientation);
    printer.setDuplex(s.duplex);
    printer.setColorMode(s.colorMode);
    printer.setPaperSource(s.paperSource);
    if (s.resolution > 0)
        printer.setResolution(s.resolution);
}

PrinterMemory& ThePrinterMemory()
{
    static PrinterMemory memory;
    return memory;
}

void StartFromKeptSettings(QPrinter& printer, const QString& printerName)
{
    const PrinterMemory& kept = ThePrinterMemory();
    // Keys are trimmed and upper-cased, so " laser" and "LASER" share settings.
    const auto it = kept.settings.constFind(printerName.trimmed().toUpper());
    if (it != kept.settings.constEnd())
        ApplySettings(*it, printer);
}

void KeepPrinterSettings(const QPrinter& printer, const QString& printerName)
{
    PrinterMemory& kept = ThePrinterMemory();
    kept.settings.insert(printerName.trimmed().toUpper(), SettingsOf(printer));
    // PrinterComboEntries falls back to this name when the system default is not installed.
    kept.CurrentPrinter = printerName;
}

QStringList PrinterComboEntries(JobPrinterState& state)
{
    PrinterService& service = ThePrinterService();
    PrinterMemory& kept = ThePrinterMemory();
    // The index starts from the remembered one and is replaced by the position of the installed
    // printer named like the system default before its comma. Example: printers Laser and Ink with
    // default "Ink,winspool" give index 1. The PDF entry always comes last, and an index past the
    // end falls back to 0.
    state.DefaultPrinterIndex = kept.DefaultPrinterIndex;
    state.DefaultPrinterName = service.systemDefaultPrinter();
    const qsizetype comma = state.DefaultPrinterName.indexOf(QLatin1Char(','));
    if (comma >= 0)
        state.DefaultPrinterName.truncate(comma);
    QStringList entries = service.installedPrinters();
    bool defaultFound = false;
    for (int p = 0; p < entries.size(); ++p)
        if (entries.at(p).trimmed() == state.DefaultPrinterName.trimmed()) {
            state.DefaultPrinterIndex = static_cast<qint16>(p);
            defaultFound = true;
        }
    entries << PdfDeviceName();
    if (state.DefaultPrinterIndex >= entries.size())
        state.DefaultPrinterIndex = 0;
    kept.DefaultPrinterIndex = state.DefaultPrinterIndex;
    // With no default printer the PDF device (or the first printer) is the job's printer,
    // unless a printer was chosen earlier in the run.
    state.JobPrinter = entries.value(state.DefaultPrinterIndex);
    // An earlier choice overrides only when the default was not found; if several entries match
    // ignoring case, the last one wins.
    if (!defaultFound && !kept.CurrentPrinter.isEmpty()) {
        for (const QString& entry : std::as_const(entries))
            if (entry.compare(kept.CurrentPrinter, Qt::CaseInsensitive) == 0)
                state.JobPrinter = entry;
    }
    return entries;
}

void ChoosePrinter(JobPrinterState& state, const QString& chosen)
{
    state.JobPrinter = chosen;
    // 0 when the choice equals the saved default after trimming, else -1.
    state.DefaultPrinterChanged = state.SavedDefaultPrinter.trimmed() == chosen.trimmed() ? 0 : -1;
}

void RestoreDefaultPrinter(JobPrinterState& state)
{
    // An empty saved default leaves the job printer as it is; the changed flag is cleared either
    // way.
    if (!state.SavedDefaultPrinter.isEmpty())
        state.JobPrinter = state.SavedDefaultPrinter;
    state.DefaultPrinterChanged = 0;
}
