#pragma once
// Helpers of the shell tests: a clean shell and state for each test, a work file of
// whole records, and the grabs saved into the build folder.

#include "app/frmbsmnu.h"
#include "app/frmoldstudy.h"
#include "app/frmstart.h"
#include "app/frmtitle.h"
#include "app/mdifrm.h"
#include "app/shell.h"
#include "app/startup.h"
#include "project/projectstate.h"
#include "project/sectionfile.h"
#include "project/workfile.h"
#include "support/testsupport.h"
#include "support/waitfor.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

// Closes every shell form and puts the state back to that of a fresh start.
inline void ResetShell(int* endCalls = nullptr)
{
    ShellForms& f = Forms();
    for (QWidget* w : QList<QWidget*>{f.Menu, f.Start, f.Title, f.Main}) {
        if (!w)
            continue;
        w->hide();
        delete w;
    }
    f = ShellForms{};
    QApplication::processEvents();
    TheState() = ProjectState{};
    SetCommandLineText(QString());
    SetEndProgramHandler([endCalls] {
        if (endCalls)
            ++*endCalls;
    });
}

// A work file of n whole records: suction sections first, then the discharge section,
// then the liquid sections. With results, every record names a tube.
inline QVector<SectionRecord> MakeSections(int n, bool withResults = false)
{
    QVector<SectionRecord> recs;
    const int s = n / 2;
    for (int i = 1; i <= n; ++i) {
        SectionRecord r = SectionRecord::blank();
        r.RecordNumber = qint16(i);
        r.Thema = QStringLiteral("Cold store");
        r.LineName = i <= s ? QStringLiteral("SUCTION") : i == s + 1 ? QStringLiteral("DISCHARGE") : QStringLiteral("LIQUID");
        r.SectionName = MakeSectionName(i <= s ? i : i - s - 1, QStringLiteral("COM"));
        r.RefKind = QStringLiteral("R-22");
        r.PipeFileNo = 1;
        if (withResults)
            r.NomiDiameter = QStringLiteral("7/8");
        recs << r;
    }
    return recs;
}

// With results, as a calculation leaves it: the results stamped as belonging to the data,
// and held as current by the program.
inline bool WriteSections(const TempProgramFolder& folder, int n, bool withResults = false)
{
    if (withResults)
        TheState().CalcState = CalcDone;
    return WriteSectionFile(folder.file(QStringLiteral("PRNFILE.TMP")), MakeSections(n, withResults))
           && (!withResults || StampCalculatedWorkFile());
}

// The main window with its start form, as the splash leaves it.
inline MDIFrm* BringUpMainWindow()
{
    ShowStartForm();
    QApplication::processEvents();
    return Forms().Main;
}

// The main window with the menu form open, as the start form's command leaves it.
inline FrmBsMnu* BringUpMenuForm()
{
    BringUpMainWindow();
    OpenMenuForm();
    QApplication::processEvents();
    return Forms().Menu;
}

// Saves a picture of the widget into the build folder, for a look at the forms.
inline void SaveGrab(QWidget* w, const QString& name)
{
    const QString folder = QDir(QStringLiteral(DUVALON_PROGRAM_DIR)).absoluteFilePath(QStringLiteral("../grabs"));
    QDir().mkpath(folder);
    w->grab().save(folder + QLatin1Char('/') + name);
}

// Every box title and text recorded, "title|text".
inline QStringList BoxTexts(const MessageCapture& capture)
{
    QStringList out;
    for (const auto& b : capture.boxes())
        out << b.title + QLatin1Char('|') + b.text;
    return out;
}

// Answers the revive question when it shows; counts the questions.
struct ReviveAnswer
{
    int asked = 0;
    bool yes = false;
    void arm()
    {
        QTimer::singleShot(0, [this] {
            auto* q = qobject_cast<FrmOldStudy*>(QApplication::activeModalWidget());
            if (!q)
                return;
            ++asked;
            (yes ? q->Command1 : q->Command2)->click();
        });
    }
};

// A click on the empty background of the main window.
inline void ClickBackground(MDIFrm* main)
{
    QWidget* vp = main->MdiArea->viewport();
    QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(3, vp->height() - 3));
    QApplication::processEvents();
}

// The main window with the project left in the work file revived (the question answered
// Yes after a click on the background): the menu form, null when it did not come up.
inline FrmBsMnu* BringUpRevivedProject()
{
    MessageCapture restored; // the box that says the project was restored
    MDIFrm* main = BringUpMainWindow();
    ReviveAnswer answer;
    answer.yes = true;
    answer.arm();
    ClickBackground(main);
    return Forms().Menu;
}

// Runs duvalon-calc with `args` in a program folder of its own holding the files of `folder`
// but its work files: the run's work file is not the open project's. Its exit code (-1 when
// it did not end normally), standard output and standard error.
inline int RunCalcBeside(const TempProgramFolder& folder, const QStringList& args, QString* output = nullptr,
                         QString* errors = nullptr)
{
    QTemporaryDir own;
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
        if (!name.startsWith(QLatin1String("PRNFILE"), Qt::CaseInsensitive))
            QFile::copy(folder.file(name), own.filePath(name));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DUVALON_APP_FOLDER"), own.path() + QLatin1Char('/'));
    env.insert(QStringLiteral("DUVALON_SHIPPED_FOLDER"), own.path() + QLatin1Char('/')); // nothing seeded
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("DUVALON_MESSAGE_LOG"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(DUVALON_PROGRAM_DIR) + QStringLiteral("/duvalon-calc"), args);
    if (!p.waitForFinished(60000))
        return -1;
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput());
    if (errors)
        *errors = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}
