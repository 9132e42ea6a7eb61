/*
 * Folds the riser entered on a suction section without an air cooler into the section itself, and
 * reports what changed. FoldPseudoRisersBeforeSizing runs on the staged calculation records before
 * sizing and answers their 1-based positions. NotePseudoRisersWithoutOilReturn later checks those
 * positions against the suction oil-return table. MakePseudoRisers runs last: it folds ctx.Sdr and
 * ctx.Work, writes the report from copies of the work-file records taken before folding, and tells
 * the user through ctx.Ui when there is one. Every fold leaves Length as entered and clears the
 * riser length, nominal diameter and inner diameter.
 */
#include "engine/pseudorisers.h"

#include "common/helpers.h"
#include "engine/enginecontext.h"
#include "engine/engineui.h"
#include "engine/risers.h"
#include "engine/units.h"
#include "platform/messages.h"
#include "platform/savefile.h"

bool HasPseudoRiser(const SectionRecord& rec)
{
    // The line name is compared after trimming, so a padded "SUCTION" still matches. Any other
    // line, and any section with an air cooler, never counts as a pseudo-riser.
    return rec.LineName.trimmed() == QLatin1String("SUCTION") && rec.AeroCooler == 0 && rec.RiserLength != 0;
}

bool FoldPseudoRiser(CalcRecord& rec)
{
    // Unlike the SectionRecord overload, no line name is checked here. Any record without an air
    // cooler that has a riser length is folded.
    if (rec.AeroCooler != 0 || rec.RiserLength == 0)
        return false;
    // Length is the developed length and already holds the riser: it stays as entered.
    rec.RiserLength = 0;
    rec.RiserNomiDiameter = QString();
    rec.RiserInDiameter = 0;
    return true;
}

bool FoldPseudoRiser(SectionRecord& rec)
{
    if (!HasPseudoRiser(rec))
        return false;
    // Length already holds the riser (the section's developed length): adding the riser
    // again would lengthen the section at every calculation.
    rec.RiserLength = 0;
    rec.RiserNomiDiameter = QString();
    rec.RiserInDiameter = 0;
    // Each of the twelve counts moves from the riser to the section as a qint16 sum. For example,
    // 3 section elbows and 2 riser elbows leave 5 on the section and 0 on the riser.
    for (int i = 0; i < 12; ++i) {
        rec.setFittingCount(i, static_cast<qint16>(rec.fittingCount(i) + rec.riserFittingCount(i)));
        rec.setRiserFittingCount(i, 0);
    }
    return true;
}

QStringList PseudoRiserReportLines(const SectionRecord& b)
{
    // The riser's twelve fittings in the order of the riser dialog, so that a riser can be
    // typed back from the report row by row: the globe valves stand fifth, the check valves
    // tenth (the number is the riser count of that record position). The elbows are named by
    // what the calculation costs them as: RElbowsRadiusL long-radius (the dialog's "BIG
    // RADIUS" row), RElbowsRadiusM normal (its "NORMAL RADIUS" row).
    struct Line
    {
        const char* text;
        int index;
    };
    // The index is the record position of the riser count, while the array order is the printing
    // order. So position 8 is printed fifth and position 4 sixth.
    static const Line kFittings[12] = {
        {"Old Riser's Angles 90° : ", 0},
        {"Old Riser's Angles 45° : ", 1},
        {"Old Riser's Elbows (Long Radius) : ", 2},
        {"Old Riser's Elbows (Normal Radius) : ", 3},
        {"Old Riser's Globe Valves - Gate Valves - Angle Valves : ", 8},
        {"Old Riser's Normal Tees : ", 4},
        {"Old Riser's Normal Tees (Reduction to 1/2 of Diameter): ", 5},
        {"Old Riser's Normal Tees (Reduction to 1/4 of Diameter): ", 6},
        {"Old Riser's Branching Tees: ", 7},
        {"Old Riser's Check Valves : ", 9},
        {"Old Riser's Other Pressure Drop in mm w.g. : ", 10},
        {"Old Riser's Other Pressure Drop in equivalent m of Pipe : ", 11},
    };
    // The record number and the fitting counts are printed as whole numbers; the lengths go
    // through NumberToText as they are.
    auto whole = [](qint16 v) { return NumberToText(int(v)); };
    QStringList lines = {
        QStringLiteral("SUCTION LINE Section No : ") + whole(b.RecordNumber),
        QStringLiteral("Old Actual Length : ") + NumberToText(b.Length),
        QStringLiteral("Old Riser's Length : ") + NumberToText(b.RiserLength),
    };
    for (const Line& f : kFittings)
        lines << QString::fromUtf8(f.text) + whole(b.riserFittingCount(f.index));
    // Each of these two separator lines holds a single space, so the sections stand apart in the
    // report.
    lines << QStringLiteral(" ") << QStringLiteral(" ");
    return lines;
}

QString PseudoRiserMessage()
{
    const QStringList lines = {
        QStringLiteral("... < Duvalon Pro >, has found Suction Line Sections, that have Risers ..."),
        QStringLiteral("... though they are NOT Air-Coolers Sections ..."),
        QStringLiteral(" "),
        QStringLiteral("... < Duvalon Pro >, has CORRECTED those Sections, by Setting Riser's Length to zero ..."),
        QStringLiteral("... the Riser's Length stays counted in the actual Section Length ..."),
        QStringLiteral(" "),
        QStringLiteral("... < Duvalon Pro >, besides, has set the Pipe Accessories of those pseudo-Risers to zero ..."),
        QStringLiteral("... and has added the pcs of Pipe Accessories of Risers, to the actual Pipe Accessories of "
                       "those Sections ..."),
        QStringLiteral(" "),
        QStringLiteral("... IF YOU DO NOT AGREE, CHANGE ACTUAL LENGTH AND ACCESSORIES PROPERLY ..."),
        QStringLiteral(" "),
        QStringLiteral("... To Help you, a File with the Name < FAKERISERS.TXT >, will be loaded to Notepad, next ..."),
        QStringLiteral("... PRINT, or SAVE this File to a Folder that you want, maybe changing the File Name ..."),
        QStringLiteral("... to keep touch with the changes made and correct, if you want, accordingly ..."),
    };
    // Joined by carriage returns only, with no line feeds, as the message box receives it.
    return lines.join(QLatin1Char('\r'));
}

QString PseudoRiserMessageTitle()
{
    return QStringLiteral("!!... ATTENTION ...!!");
}

QVector<SectionRecord> FoldPseudoRisers(QVector<SectionRecord>& work, QVector<CalcRecord>& sdr)
{
    // Every calculation record is folded on its own, whether or not a matching work-file record
    // holds a pseudo-riser.
    for (CalcRecord& r : sdr)
        FoldPseudoRiser(r);
    QVector<SectionRecord> before;
    for (SectionRecord& r : work) {
        if (!HasPseudoRiser(r))
            continue;
        // The copy is taken before folding, so the report shows the old riser length and the old
        // riser fitting counts.
        before.append(r);
        FoldPseudoRiser(r);
    }
    return before;
}

QVector<int> FoldPseudoRisersBeforeSizing(QVector<CalcRecord>& sdr, QVector<CalcRecord>& slr)
{
    QVector<int> folded;
    for (int p = 1; p <= sdr.size(); ++p) {
        CalcRecord& rec = sdr[p - 1];
        if (rec.AeroCooler != 0 || rec.RiserLength == 0)
            continue;
        // The riser records are staged one per section, in the same order.
        CalcRecord* riser = p <= slr.size() && slr[p - 1].RecordNumber == rec.RecordNumber ? &slr[p - 1] : nullptr;
        for (int i = 0; i < 12 && riser; ++i) {
            rec.fitting(i) = static_cast<qint16>(rec.fitting(i) + riser->fitting(i));
            riser->fitting(i) = 0;
        }
        if (riser) {
            riser->RiserLength = 0;
            riser->RiserNomiDiameter = QString();
            riser->RiserInDiameter = 0;
        }
        FoldPseudoRiser(rec);
        folded.append(p);
    }
    return folded;
}

void NotePseudoRisersWithoutOilReturn(EngineContext& ctx, const QVector<int>& positions)
{
    const OilEntrainmentTable& oil = ctx.Tables.SuctionOil;
    // Returns silently when there are no positions or no UI, or when the suction oil table has no
    // file name, has a load error or has no rows.
    if (positions.isEmpty() || !ctx.Ui || oil.FileName.isEmpty() || !oil.LoadError.isEmpty() || oil.Rows.isEmpty())
        return;
    std::array<float, 27> full{}, partial{};
    const bool atFull = OilRowAt(oil, FahrenheitOf(ctx.St.EvapTemperature), 1, full);
    // The partial-load row is looked up only when PartialRatio is above zero. Both rows are looked
    // up by the temperature in Fahrenheit.
    const bool atPartial =
        ctx.PartialRatio > 0 && OilRowAt(oil, FahrenheitOf(ctx.PartialEvapTempC), 1, partial);
    // Record capacities are read in the section unit when one is set, else in the project's
    // capacity unit.
    const int unit = ctx.Units.SectionUnit ? ctx.Units.SectionUnit : ctx.St.CapacityUnit;
    // The capacities as the user reads them, in the project's unit.
    const int userUnit = ctx.Units.ProjectUnit ? ctx.Units.ProjectUnit : ctx.St.CapacityUnit;
    auto tr = [userUnit](double v) { return CapacityText(v, userUnit); };
    QStringList lines;
    for (int p : positions) {
        if (p < 1 || p > ctx.Sdr.size())
            continue;
        const CalcRecord& rec = ctx.Sdr[p - 1];
        const QString tube = rec.NomiDiameter.trimmed();
        double C = 0;
        // A record with no tube, or whose capacity CapacityToTr cannot convert, is skipped with no
        // message.
        if (tube.isEmpty() || !CapacityToTr(rec.Capacity, unit, C))
            continue;
        const int code = RiserCodeFromNominal(tube, ctx.Tables.Tubes);
        const QString name = QStringLiteral("Section %1, tube %2").arg(rec.SectionName.trimmed(), tube);
        // Full load is checked first, and partial load only when full load passes, so each section
        // gives at most one line. With PartialRatio 0.5 and capacity C, the partial check uses C ×
        // 0.5.
        if (atFull && !RiserReturnsOil(code, C, full, 1, ctx.Tables))
            lines << QStringLiteral("%1: %2 at full load, the oil-return table asks %3")
                         .arg(name, tr(C), tr(RiserOilMinimumTr(code, full, ctx.Tables)));
        else if (atPartial && !RiserReturnsOil(code, C * ctx.PartialRatio, partial, 1, ctx.Tables))
            lines << QStringLiteral("%1: %2 at the partial load, the oil-return table asks %3")
                         .arg(name, tr(C * ctx.PartialRatio), tr(RiserOilMinimumTr(code, partial, ctx.Tables)));
    }
    // Nothing is shown when every folded section returns the oil.
    if (lines.isEmpty())
        return;
    lines.prepend(QStringLiteral("These suction sections without an air cooler rise, and their riser is now part of the "
                                 "section (\"%1\"): the section's tube does not lift the oil up it.")
                      .arg(QLatin1String(PseudoRiserReportName)));
    lines << QStringLiteral("A riser of its own that returns the oil (a smaller tube over the riser's height, or a "
                            "double riser) is needed there; the results size the section as one tube.");
    ctx.Ui->showMessage(lines.join(QLatin1Char('\n')), MsgInformation, QStringLiteral("Main-line risers"));
}

bool WritePseudoRiserReport(const QString& path, const QVector<SectionRecord>& corrected, QString* error)
{
    QString text;
    for (const SectionRecord& r : corrected)
        for (const QString& line : PseudoRiserReportLines(r))
            text += line + QStringLiteral("\r\n");
    // UTF-8, as the suite's other text files: the degree signs read as such in any editor.
    return WriteFileAtomically(path, text.toUtf8(), error);
}

int MakePseudoRisers(EngineContext& ctx)
{
    // SectionCount is set from the staged records before folding, even when nothing is corrected.
    ctx.St.SectionCount = static_cast<qint16>(ctx.Sdr.size());
    const QVector<SectionRecord> corrected = FoldPseudoRisers(ctx.Work, ctx.Sdr);
    if (corrected.isEmpty())
        return 0;

    const QString path = ctx.path(QLatin1String(PseudoRiserReportName));
    QString why;
    const bool written = WritePseudoRiserReport(path, corrected, &why);
    // Without a UI the report is still written and the count is still returned, but nothing is
    // shown or opened.
    if (ctx.Ui) {
        ctx.Ui->setWaitLabelsVisible(false);
        ctx.Ui->showMessage(PseudoRiserMessage(), MsgStop, PseudoRiserMessageTitle());
        // The report is opened only when it was written; otherwise a second message names the
        // report and gives the reason.
        if (written)
            ctx.Ui->openReport(path);
        else
            ctx.Ui->showMessage(QStringLiteral("The report \"%1\" of the corrected sections cannot be written:\r%2")
                                    .arg(QLatin1String(PseudoRiserReportName), why),
                                MsgExclamation, QStringLiteral("!! ATTENTION !!"));
    }
    return int(corrected.size());
}
