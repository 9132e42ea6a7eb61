// The title bars of the windows of the three programs: a window that keeps its size has no
// maximise button; only the editors' main windows keep a minimise button; a close box
// where the window has one, none on the dialogs that are answered by their own buttons.
// The flags are what a window manager reads to draw the title bar.
#include "app/frmcurfl.h"
#include "app/frmoldstudy.h"
#include "common/ui/changesdialog.h"
#include "common/ui/formhelpers.h"
#include "engine/forms/frmerr.h"
#include "entry/frmcoolers.h"
#include "entry/frmintro.h"
#include "entry/frmlines.h"
#include "entry/frmpart.h"
#include "entry/frmriser.h"
#include "entry/frmwhatuwannado.h"
#include "printing/core/clientlist.h"
#include "printing/frmclient.h"
#include "printing/frmclpass.h"
#include "printing/frmprint.h"
#include "printing/frmprnr1.h"
#include "project/forms/frmcopy.h"
#include "project/forms/frmff.h"
#include "project/forms/frmfileos.h"
#include "project/forms/frmopensave.h"
#include "project/forms/frmrecfiles_s.h"
#include "project/forms/services.h"
#include "project/projectstate.h"
#include "reflib/frmrefri.h"
#include "reflib/frmunits.h"
#include "reflib/refq1.h"
#include "support/choicekeys.h"
#include "support/testsupport.h"
#include "tubelib/frmchangename.h"
#include "tubelib/frmnewmat.h"
#include "tubelib/frmq1.h"
#include "tubelib/frmtube.h"
#include "tubelib/frmxl_rw.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace {

struct Case
{
    const char* name;
    TitleBar bar;
    bool fixedSize;
    std::function<QWidget*()> make;
};

// Every window of the three programs, made one by one (each made after those it belongs to).
struct EveryForm
{
    TempProgramFolder folder;
    MessageCapture capture;
    ProjectState state;
    ClientChoice choice;
    const Services sv{state};
    FrmLines* editor = nullptr;
    FrmTube* tube = nullptr;
    QList<Case> cases;

    EveryForm()
    {
        CopyShippedTables(folder); // the lists the forms fill (empty lists do as well)
        capture.setYesNoAnswer(AnswerNo);
        cases = {
            // The main program.
            {"FrmIntro", TitleBar::CloseBox, true, [&] { return new FrmIntro(false, sv); }},
            {"FrmLines", TitleBar::NoControlBox, true, [&] { return editor = new FrmLines; }},
            {"FrmRiser", TitleBar::CloseBox, true, [&] { return new FrmRiser(editor->RiserView(), editor); }},
            {"FrmCoolers", TitleBar::NoControlBox, true, [&] { return new FrmCoolers(sv); }},
            {"FrmPart", TitleBar::CloseBox, true, [&] { return new FrmPart(true, sv); }},
            {"FrmWhatUWannaDo", TitleBar::CloseBox, true, [&] { return new FrmWhatUWannaDo(CarryPlan{}); }},
            {"FrmPRNR1", TitleBar::CloseBox, true, [&] { return new FrmPRNR1(state, choice); }},
            {"FrmPrint", TitleBar::CloseBox, true, [&] { return new FrmPrint(state, choice); }},
            {"FrmCLient", TitleBar::CloseBox, true, [&] { return new FrmCLient(state, choice); }},
            {"FrmCLPass", TitleBar::NoControlBox, true, [&] { return new FrmCLPass(FrmCLPass::Mode::Authentication, choice); }},
            {"FrmErr", TitleBar::CloseBox, true, [&] { return new FrmErr(folder.file("ERRFILE.@@@")); }},
            {"FrmCurFL", TitleBar::CloseBox, true, [&] { return new FrmCurFL(sv); }},
            {"FrmOldStudy", TitleBar::NoControlBox, true, [&] { return new FrmOldStudy(sv); }},
            {"FrmFF", TitleBar::CloseBox, true, [&] { return new FrmFF(sv); }},
            {"FrmCopy", TitleBar::CloseBox, true, [&] { return new FrmCopy(sv); }},
            {"FrmFileOS", TitleBar::CloseBox, true, [&] { return new FrmFileOS(sv); }},
            {"FrmRecFiles_S", TitleBar::CloseBox, true, [&] { return new FrmRecFiles_S(sv); }},
            {"FrmOpenSave", TitleBar::CloseBox, false, [&] { return new FrmOpenSave(sv); }},
            // KANALDEX.
            {"FrmTube", TitleBar::MinimiseAndClose, true, [&] { return tube = new FrmTube; }},
            {"FrmXL_RW", TitleBar::CloseBox, true, [&] { return new FrmXL_RW(tube); }},
            {"FrmChangeName", TitleBar::CloseBox, true, [&] { return new FrmChangeName(folder.path(), 0); }},
            {"FrmNewMat", TitleBar::CloseBox, true, [&] { return new FrmNewMat(QStringLiteral("COPPER")); }},
            {"FrmQ1 (KANALDEX)", TitleBar::NoControlBox, true,
             [&] { return new ChangesDialog(TubeChangesLooks(), {QStringLiteral("a change")}); }},
            // Kryons.
            {"FrmRefri", TitleBar::MinimiseAndClose, true, [&] { return new FrmRefri; }},
            {"FrmUnits", TitleBar::CloseBox, true, [&] { return new FrmUnits(folder.path(), {}); }},
            {"FrmQ1 (Kryons)", TitleBar::NoControlBox, true,
             [&] { return new ChangesDialog(RefChangesLooks(), {QStringLiteral("a change")}); }},
        };
    }
};

} // namespace

class TestTitleBars : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { TheState() = ProjectState{}; }

    void everyWindowHasTheTitleBarOfItsKind()
    {
        EveryForm every;
        const QList<Case>& cases = every.cases;

        std::vector<std::unique_ptr<QWidget>> made;
        for (const Case& c : cases) {
            made.emplace_back(c.make());
            QWidget* w = made.back().get();
            QVERIFY2(w, c.name);
            const Qt::WindowFlags f = w->windowFlags();
            const QByteArray what = QByteArray(c.name) + " flags 0x" + QByteArray::number(int(f), 16);
            QVERIFY2(w->isWindow(), what.constData());
            QVERIFY2(f & Qt::CustomizeWindowHint, what.constData()); // no buttons added by default
            QVERIFY2(f & Qt::WindowTitleHint, what.constData());
            QVERIFY2(!(f & Qt::WindowMaximizeButtonHint), what.constData());
            QVERIFY2(bool(f & Qt::WindowMinimizeButtonHint) == (c.bar == TitleBar::MinimiseAndClose), what.constData());
            QVERIFY2(bool(f & Qt::WindowCloseButtonHint) == (c.bar != TitleBar::NoControlBox), what.constData());
            QVERIFY2(bool(f & Qt::WindowSystemMenuHint) == (c.bar != TitleBar::NoControlBox), what.constData());
            QVERIFY2(!(f & Qt::WindowContextHelpButtonHint), what.constData());
            if (c.fixedSize)
                QVERIFY2(w->minimumSize() == w->maximumSize(), what.constData());
        }
        // Children first: the riser dialog before the editor, the exchange before the tube window.
        while (!made.empty())
            made.pop_back();
    }

    // Every choice of every window reached by the keyboard: the radio-button groups found in
    // the three programs, each gone through with the arrow keys once Tab brings the focus in.
    void everyChoiceOfEveryWindowByKeys()
    {
        EveryForm every;
        QStringList groups, failures;
        std::vector<std::unique_ptr<QWidget>> made;
        for (const Case& c : every.cases) {
            made.emplace_back(c.make());
            QWidget* w = made.back().get();
            const auto found = choicekeys::RadioGroups(w);
            if (found.isEmpty())
                continue;
            w->show();
            w->activateWindow();
            if (!QTest::qWaitForWindowActive(w))
                failures << QString::fromLatin1(c.name) + QStringLiteral(" never became active");
            for (const auto& g : found)
                groups << QString::fromLatin1(c.name) + QLatin1Char(' ') + choicekeys::Names(g);
            for (const QString& f : choicekeys::RadioGroupFailures(w))
                failures << QString::fromLatin1(c.name) + QLatin1Char(' ') + f;
            w->hide();
        }
        // Children first, before any check can leave the function.
        while (!made.empty())
            made.pop_back();
        QCOMPARE(groups, (QStringList{QStringLiteral("FrmPrint OptProgram|OptExcel"), QStringLiteral("FrmXL_RW Opt1|Opt2"),
                                      QStringLiteral("FrmUnits Opt1|Opt2")}));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestTitleBars)
#include "test_titlebars.moc"
