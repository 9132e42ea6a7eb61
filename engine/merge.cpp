#include "engine/merge.h"

#include "engine/calcfiles.h"
#include "engine/condreceiver.h"
#include "engine/engineui.h"
#include "engine/flows.h"

namespace {

// The capacities the suction sections carry towards section 1, summed from the capacities
// as the user typed them (by suction row; the liquid rows carry the same). The kW figures
// the sizing carried would come back off by a float step (40 000 + 28 500 Btu/h as
// 68 499.992). Empty when the typed capacities cannot be told.
QVector<float> TypedCarriedCapacities(EngineContext& ctx)
{
    const ProjectState& st = ctx.St;
    const QVector<float>& staged = ctx.StagedCapacity[1];
    const int n = int(ctx.Sdr.size());
    if (staged.size() != n || ctx.IndexFl.size() != n)
        return {};
    QVector<CalcRecord> line = ctx.Sdr;
    for (int r = 0; r < n; ++r) {
        float typed = staged[r];
        if (st.SavedCapacityUnit != 0) {
            // A recalculation staged the work file in kW; the user's figures are kept aside
            // by work-file position (the suction sections come first).
            if (r >= st.KeptCapacities.size() || st.KeptCapacitiesKw[r] != staged[r])
                return {};
            typed = st.KeptCapacities[r];
        }
        line[r].Capacity = typed;
    }
    SectionIndexTable index = ctx.IndexFl;
    QString ignored;
    if (!SumCarriedCapacities(1, index, line, line, &ignored, &ctx.LastCarried))
        return {};
    QVector<float> out;
    out.reserve(n);
    for (const CalcRecord& c : line)
        out << c.Capacity;
    return out;
}

} // namespace

void MergeResults(EngineContext& ctx)
{
    ProjectState& st = ctx.St;
    ReadIdrFile(ctx);
    WriteIdrFileToDisk(ctx);

    const QString& blank12 = BlankSizeText();
    const QVector<float> typedCarried = TypedCarriedCapacities(ctx);
    int p = 0;
    for (int kind : {1, 2, 3}) {
        const QVector<CalcRecord>& a = ctx.lineFile(kind);
        for (int r = 1; r <= a.size(); ++r) {
            ++p;
            if (p > ctx.Work.size())
                ThrowCalcFailure(QStringLiteral("The work file PRNFILE.TMP has fewer records than the calculation files."));
            const CalcRecord& A = a[r - 1];
            SectionRecord& w = ctx.Work[p - 1];
            w.RecordNumber = qint16(p);
            w.LineName = A.LineName;
            w.SectionName = A.SectionName;
            // Capacities were staged in kW: an unchanged capacity goes back exactly as it
            // was, a carried one is converted into the record's own unit.
            const QVector<float>& orig = ctx.StagedCapacity[kind];
            const QVector<float>& kw = ctx.StagedCapacityKw[kind];
            if (r - 1 < kw.size() && A.Capacity == kw[r - 1]) {
                w.Capacity = orig[r - 1];
            } else if (kind != 2 && r - 1 < typedCarried.size()) {
                // A carried capacity is the sum of the typed ones. Under a recalculation the
                // record stays in kW and the sum waits beside it for the way back.
                if (st.SavedCapacityUnit == 0) {
                    w.Capacity = typedCarried[r - 1];
                } else {
                    w.Capacity = A.Capacity;
                    if (p - 1 < st.KeptCapacities.size() && p - 1 < st.KeptCapacitiesKw.size()) {
                        st.KeptCapacities[p - 1] = typedCarried[r - 1];
                        st.KeptCapacitiesKw[p - 1] = A.Capacity;
                    }
                }
            } else {
                w.Capacity = float(double(A.Capacity) / CapacityToKwFactor(w.UnitsC));
            }
            w.Length = A.Length;
            w.RiserLength = A.RiserLength;
            w.MassFlow = A.MassFlow;
            w.VolumeFlow = A.VolumeFlow;
            w.AeroCooler = A.AeroCooler;
            if (w.RiserLength == 0) {
                w.RiserNomiDiameter = blank12;
                w.RiserInDiameter = 0;
            } else {
                w.RiserNomiDiameter = A.RiserNomiDiameter;
                w.RiserInDiameter = A.RiserInDiameter;
            }
            w.NomiDiameter = A.NomiDiameter;
            w.OutDiameter = A.OutDiameter;
            w.Indiameter = A.Indiameter;
            w.PipeArea = A.PipeArea;
            w.PipeWeight = A.PipeWeight;
            w.Roughness = A.Roughness;
            w.Velocity = A.Velocity;
            w.Reynolds = A.Reynolds;
            w.LamdaCoef = A.LamdaCoef;
            w.RCoef = A.RCoef;
            w.PresDrop = A.PresDrop;
            w.AvaiTemp = A.AvaiTemp;
            // The section's charge includes its riser.
            w.KryonWeight = A.KryonWeight;
            // The second tube of a suction section's double riser, blank when none.
            if (kind == 1) {
                const bool second = ctx.hasSecondRiser(r) && w.RiserLength != 0;
                w.SecondRiserNomi = second ? ctx.SuctionRisers[r].SecondNominal : blank12;
                w.SecondRiserIn = second ? ctx.SuctionRisers[r].SecondInside : 0.0f;
            } else {
                w.SecondRiserNomi = ctx.SecondRiserNominal;
                w.SecondRiserIn = ctx.SecondRiserInside;
            }
            w.SubCooling = st.NetworkSubCooling;
            w.TotalPenalty = st.NetworkPenalty;
            w.TotalPresDrop = st.NetworkPresDrop;
            w.TOTALKRYONWEIGHT = st.NetworkWeight;
            w.CondRecNomi = blank12;
        }
    }

    // The discharge line is sized for what suction section 1 carries: its record holds that
    // capacity to the last digit (and, under a recalculation, the same figure kept for the way
    // back), whatever an earlier entry left there.
    const int discharge = int(ctx.Sdr.size());
    if (!ctx.Sdr.isEmpty() && !ctx.Ddr.isEmpty() && discharge < ctx.Work.size()) {
        ctx.Work[discharge].Capacity = ctx.Work[0].Capacity;
        if (discharge < st.KeptCapacities.size() && discharge < st.KeptCapacitiesKw.size()) {
            st.KeptCapacities[discharge] = st.KeptCapacities[0];
            st.KeptCapacitiesKw[discharge] = st.KeptCapacitiesKw[0];
        }
    }

    RemoveWorkFiles(ctx, {calcfiles::Sdr, calcfiles::Sdx, calcfiles::Slr, calcfiles::Ddr, calcfiles::Dlr,
                          calcfiles::Ldr, calcfiles::Ldx, calcfiles::Llr});

    if (ctx.Ui)
        ctx.Ui->setResultsButtonVisible(true);

    double total = 0;
    for (const SectionRecord& w : ctx.Work)
        total += w.KryonWeight;
    st.NetworkWeight = float(total);
    for (SectionRecord& w : ctx.Work)
        w.TOTALKRYONWEIGHT = st.NetworkWeight;
    // The line from the condenser to the receiver, so that every calculated project carries it.
    SizeCondenserReceiverLine(ctx);
    // The results stamp is worked out beside the write, except under a recalculation, which
    // stamps the work file once its capacities are back in the user's unit.
    ctx.writeWorkFile(st.SavedCapacityUnit == 0);

    RemoveWorkFiles(ctx, {calcfiles::IndexFl, calcfiles::Tmp});
}
