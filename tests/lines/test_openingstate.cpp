// A project opened after another one in the same run of the program: the roads through the
// earlier project, and what the opening of the later one is compared with (the same project
// opened in a program that opened nothing before).

#include "linesfixture.h"

#include "entry/frmintro.h"
#include "entry/frmpart.h"
#include "project/recentfiles.h"
#include "results/frmsres.h"
#include "results/resultsscreen.h"

#include <QtTest>

using namespace linesfx;

namespace {

// What the program holds of the open project and of its last calculation, field by field.
QStringList StateText()
{
    const ProjectState& st = TheState();
    auto n = [](double v) { return QString::number(v, 'g', 9); };
    QStringList out{
        QStringLiteral("title %1").arg(st.ProjectTitle),
        QStringLiteral("refrigerant %1 %2 %3").arg(st.RefrigerantName).arg(st.RefrigerantIndex).arg(st.RefrigerantFile),
        QStringLiteral("tubes %1 | %2 | %3").arg(st.PipeSystemName, st.PipeTypeTitle).arg(st.PipeFileNumber),
        QStringLiteral("capacity %1 %2 unit %3 saved %4").arg(n(st.DesignCapacity), st.DesignCapacityText).arg(st.CapacityUnit).arg(st.SavedCapacityUnit),
        QStringLiteral("evap %1 %2 unit %3").arg(n(st.EvapTemperature), st.EvapTemperatureText).arg(st.EvapTempUnit),
        QStringLiteral("cond %1 %2 unit %3").arg(n(st.CondTemperature), st.CondTemperatureText).arg(st.CondTempUnit),
        QStringLiteral("drop %1 unit %2 %3").arg(n(st.DesignTempDrop)).arg(st.TempDropUnit).arg(st.TempUnitText),
        QStringLiteral("partial %1 %2 %3").arg(n(st.PartialCapacity), n(st.PartialEvapTemp), n(st.PartialCondTemp)),
        QStringLiteral("coolers %1 %2 %3 %4").arg(st.CoolerCount).arg(n(st.TotalCoolerCapacity)).arg(st.CoolersComplete).arg(st.CoolersReviewNeeded),
        QStringLiteral("calc %1 recalc %2 flags %3 %4 %5 %6").arg(st.CalcState).arg(st.RecalcNeeded).arg(st.ResultsFlags[0]).arg(st.ResultsFlags[1]).arg(st.ResultsFlags[2]).arg(st.ResultsFlags[3]),
        QStringLiteral("network %1 %2 %3 %4").arg(n(st.NetworkWeight), n(st.NetworkSubCooling), n(st.NetworkPenalty), n(st.NetworkPresDrop)),
        QStringLiteral("working %1 %2 %3 kept %4").arg(n(st.DischargeRatio)).arg(st.TubeAccepted).arg(st.HammerMode).arg(st.KeptCapacities.size()),
        QStringLiteral("sections %1 %2 record %3 kind %4 mode %5").arg(st.SectionCount).arg(st.SectionCount2).arg(st.CurrentRecord).arg(st.CurrentLineKind).arg(st.EntryMode),
        QStringLiteral("entry %1 %2 %3 partial view %4").arg(st.InsertInProgress).arg(st.LastEditedField).arg(st.AutoCalc).arg(st.PartialFromResults),
        QStringLiteral("flags present %1 modified %2 status %3").arg(st.DataPresent).arg(st.DataModified).arg(st.StatusCode),
        QStringLiteral("owner line %1").arg(st.ClientLine),
    };
    out << QStringLiteral("identity %1 | %2 | %3 | %4 | %5 %6")
               .arg(st.ProjectPathCopy, st.ProjectFileName, st.ProjectFolder, st.ProjectFileDate, st.ProjectFileTime)
               .arg(st.DataModifiedAtLoad)
        << QStringLiteral("pending %1 answer %2 scratch %3").arg(st.TitlePending).arg(st.Answer, st.ScratchText)
        << QStringLiteral("kept totals %1 %2 kW %3").arg(n(st.KeptTotalCapacity), n(st.KeptTotalCapacityKw)).arg(st.KeptCapacitiesKw.size());
    // The record buffers, byte for byte.
    const std::pair<const char*, QByteArray> buffers[] = {
        {"SectionRec", st.SectionRec.toBytes()},   {"SectionRec2", st.SectionRec2.toBytes()},
        {"SectionRec3", st.SectionRec3.toBytes()}, {"OldSectionRec", st.OldSectionRec.toBytes()},
        {"TubeRec", st.TubeRec.toBytes()},         {"RefrigerantRec", st.RefrigerantRec.toBytes()},
        {"RefrigerantRec2", st.RefrigerantRec2.toBytes()}};
    for (const auto& [name, bytes] : buffers)
        out << QStringLiteral("%1 %2").arg(QLatin1String(name), QString::fromLatin1(bytes.toHex()));
    QStringList snapshot;
    for (size_t i = 1; i < st.IntroCheckArray.size(); ++i)
        snapshot << n(st.IntroCheckArray[i]);
    out << QStringLiteral("intro snapshot ") + snapshot.join(QLatin1Char(' '));
    for (const TableRead& t : st.CalcTablesRead)
        out << QStringLiteral("table read %1").arg(t.Name);
    return out;
}

// Project A of the opening test, by the row's name: the sample saved as `sample`, or a
// project that differs from it; its last section without its tube, as a project saved
// after a section was added holds it.
QVector<SectionRecord> EarlierProject(const QString& earlier, const QString& sample)
{
    const QString fixtures = QStringLiteral(DUVALON_TEST_DATA) + QStringLiteral("/engine/");
    QString file = sample;
    if (earlier.startsWith(QLatin1String("R-22")))
        file = fixtures + QStringLiteral("allriserpartial.dvf"); // copper, °F, RT, all risers
    else if (earlier.startsWith(QLatin1String("R-507A")))
        file = fixtures + QStringLiteral("steelpair507.dvf"); // steel, kcal/h, 1.1 K, 42 %
    else if (earlier.startsWith(QLatin1String("R-407C")))
        file = fixtures + QStringLiteral("refusal407c.dvf"); // steel, °F, not sized
    QVector<SectionRecord> recs;
    if (!ReadSectionFile(file, recs))
        return {};
    if (earlier.startsWith(QLatin1String("Btu/h"))) {
        // Every capacity 3000 times its kW figure in Btu/h (sums stay exact), colder and
        // warmer, a larger design drop.
        for (SectionRecord& r : recs) {
            r.UnitsC = 4;
            r.Capacity *= 3000;
            r.TotalCapacity *= 3000;
            r.MinCapacity *= 3000;
            r.EvapTemp -= 2;
            r.CondTemp += 2;
            r.DesignDrop *= 1.25f;
        }
    } else if (earlier == QLatin1String("fewer sections")) {
        // Air coolers 4/2 and 5/2 gone from both lines: 2/1 becomes the air cooler of their
        // 12 kW, the plant three sections long.
        QVector<SectionRecord> kept;
        for (SectionRecord r : std::as_const(recs)) {
            const int own = SectionOwnNumber(r.SectionName);
            const bool suctionOrLiquid = r.LineName.trimmed() != QLatin1String("DISCHARGE");
            if (suctionOrLiquid && own > 3)
                continue;
            if (suctionOrLiquid && own == 2)
                r.AeroCooler = 1;
            r.RecordNumber = qint16(kept.size() + 1);
            kept << r;
        }
        recs = kept;
    }
    ClearResultFields(recs.last());
    recs.last().NomiDiameter = QString(12, QLatin1Char(' '));
    return recs;
}

// The rows of the opening test after the earlier project `earlier`: its whole road, with
// the partial load 12 stored too, and (everyPart) parts of it; B opened from the project
// list or the recent files.
void AddOpeningRows(const QString& earlier, bool everyPart)
{
    const QStringList whole{"correct", "calc", "partial", "intro", "save"};
    const QStringList whole12{"correct", "calc", "partial 12", "partial", "intro", "save"};
    const QString list = QStringLiteral("list"), recent = QStringLiteral("recent");
    const QByteArray a = earlier.toUtf8();
    auto row = [&](const char* name, const QStringList& road, const QString& opening) {
        QTest::addRow("%s: %s", a.constData(), name) << earlier << road << opening;
    };
    row("the whole road", whole, list);
    row("the whole road with the partial load 12 stored, recent files", whole12, recent);
    if (!everyPart)
        return;
    row("opened only", QStringList{}, list);
    row("correction, calc", QStringList{"correct", "calc"}, list);
    row("calc, partial load on the results screen", QStringList{"calc", "partial"}, list);
    row("calc, introductory data, save", QStringList{"calc", "intro", "save"}, list);
    row("print, calc, partial load, save", QStringList{"print", "calc", "partial", "save"}, list);
    row("partial load 12 stored, calc, save", QStringList{"calc", "partial 12", "calc", "save"}, recent);
}

void AddOpeningColumns()
{
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<QStringList>("road");
    QTest::addColumn<QString>("opening"); // B opened from the project list or the recent files
}

// The sample (open in `menu`, in `folder`) calculated and saved as B; B opened in a program
// that opened nothing before; then A (after `earlier`) opened and taken along `road`, and B
// opened again by `opening`: the same messages, the same work file with its results kept by
// the opening's check, the same figures from a Calc, and the same state.
void OpensAsInAFreshProgram(FrmBsMnu* menu, const TempProgramFolder& folder, const QString& earlier,
                            const QStringList& road, const QString& opening)
{
    CalculateByKeys(menu);
    const QString b = SaveProjectAs(menu, QStringLiteral("B"));
    QVERIFY(!b.isEmpty());
    const QByteArray bBytes = FileBytes(b);
    const QString a = folder.file(QStringLiteral("A.DVF"));
    const QVector<SectionRecord> aRecords = EarlierProject(earlier, b);
    QVERIFY(!aRecords.isEmpty());
    QVERIFY(WriteSectionFile(a, aRecords));

    // B opened by the road of the row; true when it opened with its results.
    auto openB = [&] {
        if (opening == QLatin1String("list"))
            return OpenAsTheDialogDoes(b);
        if (!ReadRecentFiles().contains(b))
            AddToRecentFiles(b);
        ModalDriver driver;
        driver.on(QStringLiteral("FrmRecFiles_S"), [&b](QWidget* w) {
            static_cast<FrmRecFiles_S*>(w)->setActiveRow(int(ReadRecentFiles().indexOf(b)) + 1);
            w->findChild<QPushButton*>(QStringLiteral("CmdRecall"))->click();
        });
        menu->Mnu_File_RecentFiles->trigger();
        QApplication::processEvents();
        return driver.ran(QStringLiteral("FrmRecFiles_S")) && TheState().CalcState == CalcDone;
    };

    // B in a program that opened nothing before.
    {
        ProjectState& st = TheState();
        const ProjectState fresh;
        st = fresh;
        RefreshAppFolder(st);
        LoadOwnerLine(st);
    }
    MessageCapture capture;
    capture.setYesNoAnswer(AnswerYes);
    QVERIFY(openB());
    const QStringList freshBoxes = BoxTexts(capture);
    const QStringList freshState = StateText();

    capture.clear();
    capture.setYesNoAnswer(AnswerNo);
    QVERIFY(!OpenAsTheDialogDoes(a));
    for (const QString& step : road) {
        ModalDriver driver;
        if (step == QLatin1String("correct")) {
            driver.on(QStringLiteral("FrmLines"), [](QWidget* w) { Click(static_cast<FrmLines*>(w)->SSCmd5); });
            menu->Mnu_PRCOR_LinesS->trigger();
        } else if (step == QLatin1String("calc")) {
            // Sized, or refused with its message or its list of errors, as the project allows.
            driver.on(QStringLiteral("FrmErr"), [](QWidget* w) { w->close(); });
            QTest::keyClick(menu, Qt::Key_F9, Qt::ControlModifier);
        } else if (step == QLatin1String("partial")) {
            if (menu->SSCmdResPres->isHidden())
                continue; // no results to present: a project whose calculation is refused
            menu->SSCmdResPres->click();
            QApplication::processEvents();
            QVERIFY(LoadedResultsScreens().S);
            driver.on(QStringLiteral("FrmPart"), [](QWidget* w) {
                auto* p = static_cast<FrmPart*>(w);
                TypeInto(p->Text1, QStringLiteral("12"));
                Click(p->SSCommand1);
            });
            Click(LoadedResultsScreens().S->CmdPartial);
            CloseResultsScreens();
        } else if (step == QLatin1String("partial 12")) {
            // The air coolers kept, the partial load corrected to 12 of the project's unit.
            driver.on(QStringLiteral("FrmCoolers"), [](QWidget* w) {
                auto* c = static_cast<FrmCoolers*>(w);
                QStringList shown;
                for (const CoilRecord& coil : c->coils())
                    shown << NumberToText(coil.Capacity);
                EnterCapacities(c, shown);
            });
            driver.on(QStringLiteral("FrmPart"), [](QWidget* w) {
                auto* p = static_cast<FrmPart*>(w);
                TypeInto(p->Text1, QStringLiteral("12"));
                Click(p->SSCommand1);
            });
            menu->Mnu_PRCOR_Coolers->trigger();
            QApplication::processEvents();
            QCOMPARE(TheState().PartialCapacity, 12.0f);
        } else if (step == QLatin1String("intro")) {
            driver.on(QStringLiteral("FrmIntro"), [](QWidget* w) {
                auto* f = static_cast<FrmIntro*>(w);
                Click(f->SSCmd2);
                if (f->isVisible()) // a value of the project the form refuses: left as it is
                    Click(f->SSCmd1);
                if (f->isVisible())
                    f->done(QDialog::Rejected);
            });
            menu->Mnu_PRCOR_Intro->trigger();
        } else if (step == QLatin1String("print")) {
            driver.on(QStringLiteral("FrmPRNR1"), [](QWidget* w) { w->close(); });
            menu->Mnu_Prn_Data->trigger();
        } else if (step == QLatin1String("save")) {
            QVERIFY(!SaveProjectAs(menu, QStringLiteral("A2")).isEmpty());
        }
        QApplication::processEvents();
    }

    capture.clear();
    capture.setYesNoAnswer(AnswerYes); // the earlier project's data may go
    const bool withResults = openB();
    const QStringList state = StateText();
    QStringList boxes = BoxTexts(capture);
    boxes.removeIf([](const QString& box) { return box.contains(QStringLiteral("There Are Data that will be Lost")); });
    QCOMPARE(boxes, freshBoxes);
    QVERIFY(withResults);
    QCOMPARE(WorkBytes(), bBytes);
    CalculateByKeys(menu);
    QCOMPARE(WorkBytes(), bBytes);
    QCOMPARE(state, freshState);
}

} // namespace


class TestOpeningState : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempProgramFolder> m_folder;
    FrmBsMnu* m_menu = nullptr;

private Q_SLOTS:
    void init()
    {
        m_menu = StartOnTheSample(m_folder);
        QVERIFY2(m_menu, "the shipped tables are not built, or the sample did not load");
    }
    void cleanup() { LeaveTheSample(m_folder); }

    // The sample, calculated and saved as B, opened after roads through the sample itself
    // with its last tube cleared (A): as in a fresh program.
    void projectOpensAsInAFreshProgram_data()
    {
        AddOpeningColumns();
        AddOpeningRows(QStringLiteral("the sample"), true);
    }

    void projectOpensAsInAFreshProgram()
    {
        QFETCH(QString, earlier);
        QFETCH(QStringList, road);
        QFETCH(QString, opening);
        OpensAsInAFreshProgram(m_menu, *m_folder, earlier, road, opening);
    }

    // The sample opened after a project A that differs from it in everything a project holds:
    // refrigerant, °F, each capacity unit, a steel tube system, temperatures, design drop,
    // partial load, the number of sections, a calculation that is refused.
    void afterAnotherProject_data()
    {
        AddOpeningColumns();
        for (const char* earlier : {"R-22 in °F and RT, all risers", "R-507A steel in kcal/h",
                                    "R-407C steel in °F, refused", "Btu/h, other temperatures and drop",
                                    "fewer sections"})
            AddOpeningRows(QString::fromUtf8(earlier), false);
    }

    void afterAnotherProject()
    {
        QFETCH(QString, earlier);
        QFETCH(QStringList, road);
        QFETCH(QString, opening);
        OpensAsInAFreshProgram(m_menu, *m_folder, earlier, road, opening);
    }
};

QTEST_MAIN(TestOpeningState)
#include "test_openingstate.moc"
