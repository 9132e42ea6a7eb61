/*
 * Sizes the condenser-to-receiver line from one record's volume flow. The flow is turned into the
 * inside area that carries it at 0.5 m/s, and the first tube reaching that area gives the nominal
 * size written into every record. The in-memory overload does the work. The file overload reads
 * and checks the work file and tube table first, and rewrites the file whole. The context overload
 * runs it on a calculation's records and tables.
 */
#include "engine/condreceiver.h"

#include "engine/enginecontext.h"
#include "platform/appfolder.h"
#include "project/projectcheck.h"
#include "project/projectstate.h"
#include "project/sectionfile.h"
#include "project/tablecheck.h"
#include "project/workfile.h"

#include <cmath>

float CondenserReceiverArea(float volumeFlow)
{
    // Each step is held in single precision.
    float a = static_cast<float>(double(volumeFlow) / 3600.0);
    // The chain is m³/h ÷ 3600 to m³/s, ÷ 0.5 m/s to m², and × 1e6 to mm². For example, 1.8 m³/h
    // gives 0.0005 m³/s, then 0.001 m², then 1000 mm².
    a = static_cast<float>(double(a) / 0.5);
    a = static_cast<float>(double(a) * 1000000.0);
    return static_cast<float>(std::floor(100.0 * double(a) + 0.5) / 100.0);
}

int CondenserReceiverTube(const QVector<TubeRecord>& tubes, float area)
{
    for (int i = 0; i < tubes.size(); ++i)
        if (tubes[i].PipeArea >= area)
            return i;
    // When no tube is large enough, the last tube is taken. For an empty table, size − 1 gives −1.
    return int(tubes.size()) - 1;
}

int CondenserReceiverSource(const QVector<SectionRecord>& work)
{
    for (int i = 0; i < work.size(); ++i)
        if (QStringView(work[i].LineName).trimmed() == QLatin1String("LIQUID"))
            return i;
    return int(work.size()) - 1;
}

int SizeCondenserReceiverLine(QVector<SectionRecord>& work, const QVector<TubeRecord>& tubes)
{
    const int source = CondenserReceiverSource(work);
    // Either guard leaves the records untouched and answers −1.
    if (source < 0 || tubes.isEmpty())
        return -1;
    const int tube = CondenserReceiverTube(tubes, CondenserReceiverArea(work[source].VolumeFlow));
    // The line has a single size, so every record carries the same nominal size.
    for (SectionRecord& r : work)
        r.CondRecNomi = tubes[tube].NomiDiameter;
    return tube;
}

bool SizeCondenserReceiverLine(ProjectState& st, QString* error)
{
    RefreshAppFolder(st);
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };

    const QString workPath = WorkFilePath();
    QVector<SectionRecord> work;
    QString why;
    if (!ReadSectionFile(workPath, work, &why))
        return fail(QStringLiteral("The condenser-to-receiver line cannot be sized: %1").arg(why));
    if (work.isEmpty())
        return fail(QStringLiteral("The condenser-to-receiver line cannot be sized: the project has no sections."));
    // A project without current results (never calculated, its last run refused or failed,
    // results dropped) has no flow to size the line for: it keeps no size, as it keeps no
    // other result.
    if (!ResultsCurrent(st, work))
        return true;
    // The values are checked before any VolumeFlow is used to pick a tube.
    if (const QString bad = CheckProjectValues(work, ProjectCheck::Load); !bad.isEmpty())
        return fail(QStringLiteral("The condenser-to-receiver line cannot be sized: %1").arg(bad));

    int pipeFile = st.PipeFileNumber;
    // When the state holds no tube system number, the first record's number is used instead.
    if (pipeFile <= 0)
        pipeFile = work.first().PipeFileNo;
    const QString tubeName = TubeTableFileName(pipeFile);
    QVector<TubeRecord> tubes;
    if (!ReadTubeTable(AppFile(tubeName), tubes, &why))
        return fail(QStringLiteral("The condenser-to-receiver line cannot be sized with the tube table %1: %2")
                        .arg(tubeName, why));
    if (tubes.isEmpty())
        return fail(QStringLiteral("The condenser-to-receiver line cannot be sized: the tube table %1 holds no tube.")
                        .arg(tubeName));
    if (const QString bad = CheckTubeTable(tubeName, tubes); !bad.isEmpty())
        return fail(QStringLiteral("The condenser-to-receiver line cannot be sized: %1").arg(bad));

    // The work file and the tube table were both found non-empty above, so the answer here is a
    // valid index.
    const int tube = SizeCondenserReceiverLine(work, tubes);
    if (!WriteSectionFile(workPath, work, &why))
        return fail(QStringLiteral("The work file cannot be written: %1").arg(why));
    // st.TubeRec is set only after the work file has been written, so a failed write leaves the
    // state unchanged.
    st.TubeRec = tubes[tube];
    return true;
}

void SizeCondenserReceiverLine(EngineContext& ctx)
{
    const int tube = SizeCondenserReceiverLine(ctx.Work, ctx.Tables.Tubes);
    // An answer of −1 (no records or no tubes) leaves st.TubeRec as it was.
    if (tube >= 0)
        ctx.St.TubeRec = ctx.Tables.Tubes[tube];
}
