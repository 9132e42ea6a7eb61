// The four results screens in the main program: opened by the menu form's results button
// after a real calculation, the same tubes, riser tubes and charges as the command-line
// runner prints, the navigation, the liquid choice by refrigerant, closing all four, and
// a missing work file of the liquid screen. With DUVALON_GRAB_DIR set, the screens of a
// 3-section R-404A and R-22 project are saved there as pictures.
#include "app/frmbsmnu.h"
#include "app/mdifrm.h"
#include "app/shell.h"
#include "engine/enginefixtures.h"
#include "project/projectload.h"
#include "project/sectionfile.h"
#include "project/workfile.h"
#include "results/frmdres.h"
#include "results/frmlres.h"
#include "results/frmlres_oldkryon.h"
#include "results/frmsres.h"
#include "results/resultshost.h"
#include "app/shellfixture.h"
#include "support/waitfor.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTableWidget>
#include <QToolBar>
#include <QDialog>
#include <QTimer>
#include <QApplication>
#include <QtTest>

#include <functional>

#include <cmath>

namespace {

const QString kProgramDir = QStringLiteral(DUVALON_PROGRAM_DIR);
const QString kSample = QStringLiteral(DUVALON_TEST_DATA) + QStringLiteral("/engine/sample404a.dvf");

// The lines duvalon-calc prints for the sample, split at the tabs.
QList<QStringList> RunnerLines(const TempProgramFolder& folder, QString& output)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DUVALON_APP_FOLDER"), folder.path());
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("DUVALON_MESSAGE_LOG"));
    p.setProcessEnvironment(env);
    p.start(kProgramDir + QStringLiteral("/duvalon-calc"), {kSample});
    QList<QStringList> lines;
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return lines;
    output = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString& l : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines << l.split(QLatin1Char('\t'));
    return lines;
}

QTableWidget* Grid(QWidget* screen)
{
    return screen->findChild<QTableWidget*>(QStringLiteral("fpSpread1"));
}

QString Cell(QWidget* screen, int row, int col)
{
    QTableWidgetItem* item = Grid(screen)->item(row - 1, col - 1);
    return item ? item->text() : QString();
}

bool ScreenShown(QWidget* screen)
{
    return screen && screen->isVisible() && screen->parentWidget() && screen->parentWidget()->isVisible();
}

QWidget* MenuWindow()
{
    return Forms().Menu ? Forms().Menu->parentWidget() : nullptr;
}

void Grab(QWidget* screen, const QString& name)
{
    const QByteArray dir = qgetenv("DUVALON_GRAB_DIR");
    if (dir.isEmpty() || !screen)
        return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    screen->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name);
}

// A small network: three suction sections (the first to the compressor, two air coolers
// of 10 and 5 kW, the first with a 3 m riser) and its liquid twins.
enginefx::Project ThreeSections(const QString& refrigerant)
{
    using enginefx::Section;
    enginefx::Project p;
    p.Refrigerant = refrigerant;
    Section riser{2, QStringLiteral("1"), 10, true, 12};
    riser.Riser = 3;
    p.Suction = {Section{1, QStringLiteral("COM"), 0, false, 20}, riser, Section{3, QStringLiteral("1"), 5, true, 15}};
    p.DischargeLength = 6;
    return p;
}

// The program with the menu form, the project in the work file revived, calculated (null
// when the run gave no results, unless `sized` is false).
FrmBsMnu* CalculatedProject(const TempProgramFolder& folder, const enginefx::Project& p,
                            const std::function<void(SectionRecord&)>& adjust = {}, bool sized = true)
{
    QVector<SectionRecord> work = enginefx::workRecords(p);
    for (SectionRecord& r : work) {
        r.Thema = QStringLiteral("Cold store ") + p.Refrigerant;
        if (adjust)
            adjust(r);
    }
    if (!CopyShippedTables(folder) || !WriteSectionFile(folder.file(QStringLiteral("PRNFILE.TMP")), work))
        return nullptr;
    FrmBsMnu* menu = BringUpRevivedProject();
    if (!menu)
        return nullptr;
    menu->SSCmdCalc->click();
    return TheState().allResultsFlagsSet() || !sized ? menu : nullptr;
}

// Two air coolers of 40 kW whose 10 m of line are all riser (eight bends of their own),
// behind 10 m of section 1, half the load at -15 °C, the design drop `drop`: calculated.
FrmBsMnu* TwoRiserCoolers(const TempProgramFolder& folder, float drop, bool sized = true)
{
    enginefx::Project p;
    p.Drop = drop;
    using enginefx::Section;
    p.Suction = {Section{1, QStringLiteral("COM"), 0, false, 10}, Section{2, QStringLiteral("1"), 40, true, 10, 10},
                 Section{3, QStringLiteral("1"), 40, true, 10, 10}};
    return CalculatedProject(folder, p, [](SectionRecord& r) {
        r.MinCapacity = 40;
        r.MinEvapTemp = -15;
        r.MinCondTemp = 35;
        if (r.LineName == QLatin1String("SUCTION") && r.RiserLength > 0)
            r.RCorners90 = 8;
    }, sized);
}

} // namespace

class TestResultScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { ResetShell(); }
    void cleanup()
    {
        CloseResultsScreens();
        ResetShell();
    }
    void screensShowTheRunnersResults();
    void navigationKeepsScreensAndClosingOneClosesAll();
    void olderRefrigerantGetsTheFiveColumnScreen();
    void missingLiquidHammerFileGivesAMessage();
    void partialLoadButton();
    void doubleRiserOnTheSuctionScreen();
    void routesOverTheDesignDropAreNamed();
    void keysCloseEveryScreen();
    void keysCloseThePartialLoadView();
};

void TestResultScreens::doubleRiserOnTheSuctionScreen()
{
    // Two air coolers of 40 kW whose 10 m of line are all riser (eight bends), 0.2 K, half
    // the load at -15 °C: one riser cannot both return the oil at half load and keep within
    // 0.2 K at full load, so each gets a second tube, shown beside the first.
    TempProgramFolder folder;
    MessageCapture messages;
    FrmBsMnu* menu = TwoRiserCoolers(folder, 0.2f);
    QVERIFY2(menu, qPrintable(BoxTexts(messages).join(QLatin1Char('\n'))));
    menu->SSCmdResPres->click();
    QPointer<FrmSRes> s = LoadedResultsScreens().S;
    QVERIFY(ScreenShown(s));
    QVector<SectionRecord> work;
    QVERIFY(ReadSectionFile(folder.file(QStringLiteral("PRNFILE.TMP")), work));
    const QString second = work[1].SecondRiserNomi.trimmed();
    QVERIFY(!second.isEmpty());
    QCOMPARE(Cell(s, 2, 5), work[1].RiserNomiDiameter.trimmed() + QStringLiteral(" + ") + second);
    QCOMPARE(Cell(s, 1, 5), QString());
    // The section is all riser: its tube is the wider tube of its pair (the second, the one
    // that carries the full load beside the small one), never the small riser's.
    QCOMPARE(Cell(s, 2, 4), second);
    QVERIFY(Cell(s, 2, 4) != work[1].RiserNomiDiameter.trimmed());
    Grab(s, QStringLiteral("FrmSRes-double-riser.png"));
    // Within the design drop: no message.
    QCOMPARE(BoxTexts(messages), QStringList());
}

void TestResultScreens::routesOverTheDesignDropAreNamed()
{
    // The same two air coolers at 0.05 K: even two tubes lose too much. Calc ends without
    // results, and one message names both air coolers, their risers and the design drop.
    TempProgramFolder folder;
    MessageCapture messages;
    FrmBsMnu* menu = TwoRiserCoolers(folder, 0.05f, false);
    QVERIFY(menu);
    QVERIFY(!TheState().allResultsFlagsSet());
    const QStringList boxes = BoxTexts(messages);
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].contains(QStringLiteral("|The suction routes of these air coolers cannot be kept within the "
                                              "design drop of 0.05 [ °C ]")),
             qPrintable(boxes[0]));
    QVERIFY(boxes[0].contains(QStringLiteral("\nAir cooler 2/1: riser ")));
    QVERIFY(boxes[0].contains(QStringLiteral("\nAir cooler 3/1: riser ")));
    QVERIFY(boxes[0].contains(QStringLiteral("a larger partial load")));
    QVERIFY(menu->SSCmdResPres->isHidden());
    QVERIFY(!menu->SSCmdCalc->isHidden());
}

void TestResultScreens::screensShowTheRunnersResults()
{
    TempProgramFolder folder;
    MessageCapture messages;
    QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
    QString output;
    const QList<QStringList> lines = RunnerLines(folder, output);
    QVERIFY2(!lines.isEmpty(), "duvalon-calc did not run");
    // The runner leaves its work file: the program would offer to revive it.
    QFile::remove(folder.file(QStringLiteral("PRNFILE.TMP")));

    FrmBsMnu* menu = BringUpMenuForm();
    QVERIFY(menu);
    ProjectState& st = TheState();
    RefreshAppFolder(st);
    st.ProjectPath = kSample;
    QVERIFY(LoadProjectCore(st, OpenRoad::Classic).ok);
    menu->SSCmdCalc->click();
    QVERIFY2(st.allResultsFlagsSet(), qPrintable(BoxTexts(messages).join(QLatin1Char('\n'))));
    menu->SSCmdResPres->click();
    FrmSRes* s = LoadedResultsScreens().S;
    QVERIFY(ScreenShown(s));
    QCOMPARE(messages.boxes().size(), 0);
    // The tube system's long name fits its box whole (in a smaller font), its tooltip too.
    QCOMPARE(s->Text6->text(), st.PipeTypeTitle.trimmed());
    QVERIFY(s->Text6->text().size() > 50);
    QVERIFY2(QFontMetrics(s->Text6->font()).horizontalAdvance(s->Text6->text()) < s->Text6->contentsRect().width(),
             qPrintable(s->Text6->text()));
    QCOMPARE(s->Text6->toolTip(), s->Text6->text());
    SaveGrab(s, QStringLiteral("FrmSRes-sample.png"));

    // Every charge with the two decimals of the print, grouped as the print groups them:
    // one format down the column ("448.30" beside "102.43", never "448.3").
    const QRegularExpression chargeFormat(QStringLiteral("^\\d{1,3}(,\\d{3})*\\.\\d\\d$"));
    auto charge = [&chargeFormat](const QString& cell) {
        if (!chargeFormat.match(cell).hasMatch())
            return -1.0e9;
        return QString(cell).remove(QLatin1Char(',')).toDouble();
    };
    int suction = 0, liquid = 0;
    double totalKg = 0;
    QString condRec;
    double penalty = -1, subcooling = -1;
    QList<QStringList> liquidLines;
    for (const QStringList& l : lines) {
        if (l.size() >= 9 && l[0] == QLatin1String("SUCTION")) {
            ++suction;
            QCOMPARE(Cell(s, suction, 1), l[1]);
            QCOMPARE(Cell(s, suction, 4), l[3]);
            // A double riser shows both tubes.
            QCOMPARE(Cell(s, suction, 5), l.value(9).isEmpty() ? l[7] : l[7] + QStringLiteral(" + ") + l[9]);
            QVERIFY2(std::fabs(charge(Cell(s, suction, 6)) - l[8].toDouble()) <= 0.051,
                     qPrintable(Cell(s, suction, 6) + QLatin1Char(' ') + l.join(QLatin1Char(' '))));
        } else if (l.size() >= 9 && l[0] == QLatin1String("LIQUID")) {
            liquidLines << l;
        } else if (l.size() >= 9 && l[0] == QLatin1String("DISCHARGE")) {
            s->SSCommand1->click();
            FrmDRes* d = LoadedResultsScreens().D;
            QVERIFY(ScreenShown(d) && !ScreenShown(s));
            QCOMPARE(Cell(d, 1, 1), l[1]);
            QCOMPARE(Cell(d, 1, 4), l[3]);
            QVERIFY2(std::fabs(charge(Cell(d, 1, 5)) - l[8].toDouble()) <= 0.051, qPrintable(Cell(d, 1, 5)));
            d->SSCommand1->click();
        } else if (l.size() == 2 && l[0] == QLatin1String("Total charge (kg)")) {
            totalKg = l[1].toDouble();
        } else if (l.size() == 2 && l[0] == QLatin1String("Condenser-receiver line")) {
            condRec = l[1];
        } else if (l.size() == 2 && l[0] == QLatin1String("Suction penalty (K)")) {
            penalty = l[1].toDouble();
        } else if (l.size() == 2 && l[0] == QLatin1String("Subcooling (K)")) {
            subcooling = l[1].toDouble();
        }
    }
    auto twoDecimals = [](double v) { return QString::number(std::floor(v * 100 + 0.5) / 100, 'f', 2); };
    // The equivalent drop with the three decimals of the print and the runner, a zero before
    // the point (never 1.406594 or .836).
    QCOMPARE(s->LblDrop->text(), QStringLiteral("TOTAL EQUIVALENT TEMPERATURE < DROP > : ")
                                     + QString::number(penalty, 'f', 3) + QStringLiteral("  [ °C ]"));
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d\\d$")).match(s->Lbl5->text()).hasMatch(),
             qPrintable(s->Lbl5->text()));
    QVERIFY(suction > 0 && !liquidLines.isEmpty());
    for (int r = suction + 1; r <= Grid(s)->rowCount(); ++r)
        QCOMPARE(Cell(s, r, 1), QString());
    const QString chargeText = s->LblTotalKryon->text();
    QVERIFY(chargeText.startsWith(QStringLiteral("TOTAL REFRIGERANT's QUANTITY IN NETWORK : ")));
    const double shownKg = chargeText.section(QLatin1Char(':'), 1).section(QLatin1Char('['), 0, 0).trimmed().toDouble();
    QVERIFY2(std::fabs(shownKg - totalKg) <= 0.006, qPrintable(chargeText));

    // The discharge screen's condenser-to-receiver line; the liquid screen with liquid-hammer
    // protection for R-404A.
    s->SSCommand1->click();
    FrmDRes* d = LoadedResultsScreens().D;
    QCOMPARE(d->LblConRec->text(), QStringLiteral("LIQUID Line, BETWEEN Condenser AND Receiver : ") + condRec);
    d->SSCommand2->click();
    QCOMPARE(st.HammerMode, qint16(-1));
    FrmLRes* l = LoadedResultsScreens().L;
    QVERIFY(ScreenShown(l) && !ScreenShown(d));
    QVERIFY(!LoadedResultsScreens().O);
    QVector<SectionRecord> hammer;
    QVERIFY(ReadSectionFile(folder.file(QStringLiteral("PRNFILE_HMR.TMP")), hammer));
    for (int i = 0; i < liquidLines.size(); ++i) {
        const QStringList& line = liquidLines[i];
        liquid = i + 1;
        QCOMPARE(Cell(l, liquid, 1), line[1]);
        QCOMPARE(Cell(l, liquid, 4), line[3]);
        QVERIFY2(std::fabs(charge(Cell(l, liquid, 5)) - line[8].toDouble()) <= 0.051, qPrintable(Cell(l, liquid, 5)));
        const SectionRecord& h = hammer[suction + 1 + i];
        QCOMPARE(Cell(l, liquid, 6), h.NomiDiameter.trimmed());
    }
    QCOMPARE(Grid(l)->rowCount(), std::max(8, liquid));
    QCOMPARE(Grid(l)->columnCount(), 7);
    QVERIFY(l->LblTotalKryon->text().contains(QString::number(std::floor(totalKg * 100 + 0.5) / 100, 'f', 2)));
    QCOMPARE(l->LblSub->text(),
             QStringLiteral("NECESSARY MINIMUM < LIQUID SUBCOOLING > : ") + twoDecimals(subcooling) + QStringLiteral(" [ °C ] "));
    QCOMPARE(messages.boxes().size(), 0);
}

void TestResultScreens::navigationKeepsScreensAndClosingOneClosesAll()
{
    TempProgramFolder folder;
    MessageCapture messages;
    FrmBsMnu* menu = CalculatedProject(folder, ThreeSections(QStringLiteral("R-404A")));
    QVERIFY2(menu, qPrintable(BoxTexts(messages).join(QLatin1Char('\n'))));
    MDIFrm* main = Forms().Main;
    menu->SSCmdResPres->click();
    SectionRecord liquid1;
    QVERIFY(ReadSectionRecord(folder.file(QStringLiteral("PRNFILE.TMP")), 5, liquid1));
    QCOMPARE(liquid1.SectionName, QStringLiteral("  1/REC"));

    QPointer<FrmSRes> s = LoadedResultsScreens().S;
    QVERIFY(ScreenShown(s));
    QVERIFY(!main->SSPanelD->isVisible() && !main->SSPanelD->isEnabled());
    QVERIFY(!MenuWindow()->isVisible());
    QCOMPARE(Grid(s)->rowCount(), 9);
    QCOMPARE(s->windowTitle(), QStringLiteral("Cold store R-404A"));
    QVERIFY(!s->CmdPartial->isHidden()); // section 2 has a riser
    Grab(s, QStringLiteral("FrmSRes-R404A.png"));

    // Suction, discharge, suction: the suction screen is not loaded again.
    Grid(s)->item(1, 0)->setText(QStringLiteral("marker"));
    s->SSCommand1->click();
    QPointer<FrmDRes> d = LoadedResultsScreens().D;
    QVERIFY(ScreenShown(d) && !ScreenShown(s));
    Grab(d, QStringLiteral("FrmDRes-R404A.png"));
    d->SSCommand1->click();
    QVERIFY(ScreenShown(s) && !ScreenShown(d));
    QCOMPARE(Cell(s, 2, 1), QStringLiteral("marker"));

    // Each liquid click rewrites the liquid-hammer files, the screen stays as first loaded.
    s->SSCommand2->click();
    QPointer<FrmLRes> l = LoadedResultsScreens().L;
    QVERIFY(ScreenShown(l));
    QCOMPARE(Grid(l)->rowCount(), 8);
    Grab(l, QStringLiteral("FrmLRes-R404A.png"));
    QVERIFY(QFile::remove(folder.file(QStringLiteral("OLDGENERALS.TMP"))));
    l->SSCommand2->click();
    QVERIFY(ScreenShown(d));
    d->SSCommand2->click();
    QVERIFY(QFile::exists(folder.file(QStringLiteral("OLDGENERALS.TMP"))));
    QCOMPARE(LoadedResultsScreens().L, l);
    // The older refrigerants' screen loaded beside it.
    QVERIFY(ShowLiquidScreen(l, false));
    QPointer<FrmLRes_OldKryon> o = LoadedResultsScreens().O;
    QVERIFY(ScreenShown(o));
    QCOMPARE(messages.boxes().size(), 0);

    // Closing one closes all four; the toolbar and the menu form come back.
    o->SSCommand3->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!s && !d && !l && !o);
    QVERIFY(main->SSPanelD->isVisible() && main->SSPanelD->isEnabled());
    QVERIFY(MenuWindow()->isVisible());
    QCOMPARE(main->MdiArea->activeSubWindow(), MenuWindow());

    // The window's own close box on the discharge screen while the suction screen is hidden.
    menu->SSCmdResPres->click();
    s = LoadedResultsScreens().S;
    QCOMPARE(Cell(s, 2, 1), QStringLiteral("2/1")); // loaded afresh
    s->SSCommand1->click();
    d = LoadedResultsScreens().D;
    d->parentWidget()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!s && !d);
    QVERIFY(main->SSPanelD->isVisible());
    QVERIFY(MenuWindow()->isVisible());
}

// Each of the four screens closes from the keyboard: Enter on "Close Form & Return" when it
// holds the focus, Esc wherever the focus is; Enter on another button presses that one.
void TestResultScreens::keysCloseEveryScreen()
{
    TempProgramFolder folder;
    MessageCapture messages;
    FrmBsMnu* menu = CalculatedProject(folder, ThreeSections(QStringLiteral("R-404A")));
    QVERIFY2(menu, qPrintable(BoxTexts(messages).join(QLatin1Char('\n'))));
    MDIFrm* main = Forms().Main;
    // The results come up as the user brings them up, through the menu form's button: the
    // screens below are then the main window's child windows.
    menu->SSCmdResPres->click();
    QVERIFY(ScreenShown(LoadedResultsScreens().S));
    const struct {
        const char* name;
        std::function<QPointer<ResultsScreen>()> open;
    } screens[] = {
        {"suction", [] { return ShowSuctionScreen(nullptr) ? QPointer<ResultsScreen>(LoadedResultsScreens().S) : nullptr; }},
        {"discharge", [] { return ShowDischargeScreen(nullptr) ? QPointer<ResultsScreen>(LoadedResultsScreens().D) : nullptr; }},
        // The liquid screens through the suction screen's button, which works out their files.
        {"liquid",
         [] {
             if (!ShowSuctionScreen(nullptr))
                 return QPointer<ResultsScreen>();
             LoadedResultsScreens().S->SSCommand2->click();
             return QPointer<ResultsScreen>(LoadedResultsScreens().L);
         }},
        {"liquid, older refrigerants",
         [] {
             if (!ShowSuctionScreen(nullptr))
                 return QPointer<ResultsScreen>();
             LoadedResultsScreens().S->SSCommand2->click();
             return ShowLiquidScreen(LoadedResultsScreens().L, false) ? QPointer<ResultsScreen>(LoadedResultsScreens().O)
                                                                        : nullptr;
         }},
    };
    const struct {
        const char* name;
        Qt::Key key;
        bool onClose; // the focus on "Close Form & Return", else on the grid
    } keys[] = {{"Enter", Qt::Key_Return, true}, {"keypad Enter", Qt::Key_Enter, true}, {"Esc", Qt::Key_Escape, false},
                {"Esc on the button", Qt::Key_Escape, true}};
    for (const auto& screen : screens) {
        for (const auto& k : keys) {
            const QByteArray what = QByteArray(screen.name) + ", " + k.name;
            QPointer<ResultsScreen> f = screen.open();
            QVERIFY2(ScreenShown(f), what.constData());
            main->activateWindow();
            QVERIFY2(waitfor::Active(main), waitfor::Said(QString::fromLatin1(what)));
            QWidget* focus = k.onClose ? static_cast<QWidget*>(f->SSCommand3) : static_cast<QWidget*>(Grid(f));
            focus->setFocus();
            QVERIFY2(waitfor::FocusOn(focus), waitfor::Said(QString::fromLatin1(what)));
            QTest::keyClick(focus, k.key);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY2(!f, what.constData());
            QVERIFY2(MenuWindow()->isVisible(), what.constData());
        }
    }
    // Enter on the suction screen's "Discharge Line" button goes there, as a click does.
    QPointer<FrmSRes> s = ShowSuctionScreen(nullptr) ? LoadedResultsScreens().S : nullptr;
    QVERIFY(ScreenShown(s));
    s->SSCommand1->setFocus();
    QTest::keyClick(s->SSCommand1, Qt::Key_Return);
    QVERIFY(ScreenShown(LoadedResultsScreens().D));
    QVERIFY(!ScreenShown(s));
    QCOMPARE(messages.boxes().size(), 0);
}

void TestResultScreens::olderRefrigerantGetsTheFiveColumnScreen()
{
    TempProgramFolder folder;
    MessageCapture messages;
    FrmBsMnu* menu = CalculatedProject(folder, ThreeSections(QStringLiteral("R-22")));
    QVERIFY2(menu, qPrintable(BoxTexts(messages).join(QLatin1Char('\n'))));
    menu->SSCmdResPres->click();
    FrmSRes* s = LoadedResultsScreens().S;
    Grab(s, QStringLiteral("FrmSRes-R22.png"));
    s->SSCommand1->click();
    Grab(LoadedResultsScreens().D, QStringLiteral("FrmDRes-R22.png"));
    LoadedResultsScreens().D->SSCommand2->click();
    QCOMPARE(TheState().HammerMode, qint16(0));
    FrmLRes_OldKryon* o = LoadedResultsScreens().O;
    QVERIFY(ScreenShown(o));
    QVERIFY(!LoadedResultsScreens().L);
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("PRNFILE_HMR.TMP"))));
    QCOMPARE(Grid(o)->columnCount(), 5);
    QCOMPARE(Grid(o)->rowCount(), 8);
    QCOMPARE(Cell(o, 1, 1), QStringLiteral("1/REC"));
    QCOMPARE(Cell(o, 3, 1), QStringLiteral("3/1"));
    QVERIFY(!Cell(o, 1, 4).isEmpty());
    QCOMPARE(Cell(o, 4, 1), QString());
    QVERIFY(o->LblDrop->text().endsWith(QStringLiteral(" [ KPa ] ")));
    QVERIFY(o->LblSub->text().endsWith(QStringLiteral(" [ °C ] ")));
    // The subcooling with two decimals and a zero before the point (never "0.986" or ".27").
    QVERIFY2(QRegularExpression(QStringLiteral(": \\d+\\.\\d\\d \\[ °C \\] $")).match(o->LblSub->text()).hasMatch(),
             qPrintable(o->LblSub->text()));
    Grab(o, QStringLiteral("FrmLRes_OldKryon-R22.png"));
    QCOMPARE(messages.boxes().size(), 0);
}

void TestResultScreens::missingLiquidHammerFileGivesAMessage()
{
    TempProgramFolder folder;
    MessageCapture messages;
    FrmBsMnu* menu = CalculatedProject(folder, ThreeSections(QStringLiteral("R-404A")));
    QVERIFY(menu);
    menu->SSCmdResPres->click();
    QPointer<FrmSRes> s = LoadedResultsScreens().S;
    QVERIFY(s);
    // The liquid screen opened without the file the liquid button writes.
    QVERIFY(folder.write(QStringLiteral("OLDGENERALS.TMP"), "\"1.00\"\r\n\"0.100\"\r\n\"1\"\r\n"));
    QFile::remove(folder.file(QStringLiteral("PRNFILE_HMR.TMP")));
    QVERIFY(!ShowLiquidScreen(s, true));
    QCOMPARE(BoxTexts(messages),
             QStringList{ResultsMessageTitle() + QLatin1Char('|') + results::MissingFileMessage(QStringLiteral("PRNFILE_HMR.TMP"))});
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!s && !LoadedResultsScreens().L);
    QVERIFY(MenuWindow()->isVisible());
    QVERIFY(Forms().Main->SSPanelD->isVisible());

    // A work file gone before the results button: the message, and the menu form stays.
    messages.clear();
    QVERIFY(QFile::remove(folder.file(QStringLiteral("PRNFILE.TMP"))));
    QVERIFY(!ShowResultsScreens());
    QCOMPARE(messages.boxes().size(), 1);
    QCOMPARE(messages.boxes().first().text, results::MissingFileMessage(QStringLiteral("PRNFILE.TMP")));
    QVERIFY(MenuWindow()->isVisible());
}

void TestResultScreens::partialLoadButton()
{
    TempProgramFolder folder;
    MessageCapture messages;
    FrmBsMnu* menu = CalculatedProject(folder, ThreeSections(QStringLiteral("R-404A")));
    QVERIFY(menu);
    menu->SSCmdResPres->click();
    FrmSRes* s = LoadedResultsScreens().S;
    // The partial-load form opens view-only over the screen.
    QString shown;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&shown] {
        if (auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            shown = form->objectName();
            form->done(QDialog::Rejected);
        }
    });
    closer.start(10);
    s->CmdPartial->click();
    closer.stop();
    QCOMPARE(shown, QStringLiteral("FrmPart"));
    QCOMPARE(TheState().PartialFromResults, qint16(0));
    // With it: shown while PartialFromResults is -1, which is 0 again afterwards.
    qint16 during = 0;
    TheResultsHost().ShowPartialLoadView = [&during](QWidget*) { during = TheState().PartialFromResults; };
    s->CmdPartial->click();
    TheResultsHost().ShowPartialLoadView = nullptr;
    QCOMPARE(during, qint16(-1));
    QCOMPARE(TheState().PartialFromResults, qint16(0));
}

// The partial load shown from the suction screen only to be read: Enter, the keypad's Enter
// and Esc close it at once, and the keyboard is back on the screen, whose first Esc closes it.
void TestResultScreens::keysCloseThePartialLoadView()
{
    TempProgramFolder folder;
    MessageCapture messages;
    FrmBsMnu* menu = CalculatedProject(folder, ThreeSections(QStringLiteral("R-404A")));
    QVERIFY(menu);
    MDIFrm* main = Forms().Main;
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        const QString what = QKeySequence(key).toString();
        menu->SSCmdResPres->click();
        QPointer<FrmSRes> s = LoadedResultsScreens().S;
        QVERIFY(ScreenShown(s));
        main->activateWindow();
        QVERIFY2(waitfor::Active(main), waitfor::Said(what));
        // The key once, at the view's window as the user presses it (handled at once); a view
        // still up after it is closed by the test, and counted as not closed by the key.
        QString shown;
        bool stuck = false;
        QString notActive;
        QTimer keys;
        QObject::connect(&keys, &QTimer::timeout, [&] {
            auto* view = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!view || !shown.isEmpty())
                return;
            shown = view->objectName();
            if (!waitfor::Active(view))
                notActive = waitfor::Shown();
            QTest::keyClick(view->windowHandle(), key);
            if (view->isVisible()) {
                stuck = true;
                view->done(QDialog::Rejected);
            }
        });
        keys.start(10);
        s->CmdPartial->click();
        keys.stop();
        QCOMPARE(shown, QStringLiteral("FrmPart"));
        QVERIFY2(notActive.isEmpty(), qPrintable(what + ", the view not active: " + notActive));
        QVERIFY2(!stuck, qPrintable(what));
        QCOMPARE(TheState().PartialFromResults, qint16(0));
        // Back on the screen: its first Esc closes it.
        QVERIFY2(waitfor::FocusIn(s), waitfor::Said(what + ", the focus not back on the screen"));
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus, Qt::Key_Escape);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(!ScreenShown(s), qPrintable(what));
        QVERIFY(MenuWindow()->isVisible());
    }
    QCOMPARE(messages.boxes().size(), 0);
}

QTEST_MAIN(TestResultScreens)
#include "test_resultscreens.moc"
