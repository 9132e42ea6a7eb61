// The small forms of the main program's shell work on the services they are handed: a
// form given a project state of its own reads and writes that state, never the program's.
#include "app/frmcurfl.h"
#include "app/frmoldstudy.h"
#include "app/frmstart.h"
#include "project/forms/services.h"
#include "project/projectstate.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

class TestAppServices : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { TheState() = ProjectState{}; }

    void formsUseTheStateTheyAreGiven()
    {
        ProjectState own;
        own.ProjectFolder = QStringLiteral("/projects/cold store/");
        own.ProjectFileName = QStringLiteral("STORE.DVF");
        own.ReviveOldStudy = 0;
        own.MenuShown = -1;
        const Services sv(own);

        FrmCurFL box(sv);
        QCOMPARE(box.Text4->toPlainText(), own.ProjectFolder.trimmed());
        QCOMPARE(box.Text2->toPlainText(), own.ProjectFileName);

        FrmOldStudy question(sv);
        question.Command1->click();
        QCOMPARE(own.ReviveOldStudy, qint16(-1));
        QCOMPARE(TheState().ReviveOldStudy, ProjectState{}.ReviveOldStudy);

        // The menu form is already up in the given state: the start form's command does nothing.
        FrmStart start(sv);
        QSignalSpy wanted(&start, &FrmStart::menuFormWanted);
        start.NewProjectCommand();
        QCOMPARE(wanted.count(), 0);
        own.MenuShown = 0;
        start.NewProjectCommand();
        QCOMPARE(wanted.count(), 1);
    }
};

QTEST_MAIN(TestAppServices)
#include "test_appservices.moc"
