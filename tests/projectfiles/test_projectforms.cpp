// The project-file forms driven on the offscreen platform: Save As and reopening through
// the project list and the recent files, the open dialog, the copy window and the
// default-folder window.
#include "common/helpers.h"
#include "common/ui/versionbox.h"
#include "project/defaultfolder.h"
#include "project/forms/frmcopy.h"
#include "project/forms/frmff.h"
#include "project/forms/frmfileos.h"
#include "project/forms/frmopensave.h"
#include "project/forms/frmrecfiles_s.h"
#include "project/forms/projectcommands.h"
#include "project/projectcopy.h"
#include "project/projectload.h"
#include "project/projectstate.h"
#include "project/recentfiles.h"
#include "project/sectionfile.h"
#include "project/workfile.h"
#include "support/testsupport.h"
#include "support/waitfor.h"

#include <QtTest>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <functional>

namespace {

// Reads a fixture from the projectfiles folder of the test data.
QByteArray fixture(const QString& name)
{
    return FileBytes(QStringLiteral(DUVALON_TEST_DATA "/projectfiles/") + name);
}

// Runs `action` on the next modal window once it is up.
void WhenModal(std::function<void(QWidget*)> action)
{
    // A zero timer fires once an event loop runs, which includes the modal loop of the dialog that
    // the command under test opens after this call.
    QTimer::singleShot(0, [action] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) {
            // No modal window yet: the check is queued again, and it keeps being queued until one
            // appears.
            WhenModal(action);
            return;
        }
        action(w);
    });
}

template<class T>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromUtf8(name));
    // A missing control aborts the whole run instead of handing a null pointer to the test.
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// Types text as key presses (any characters).
void TypeText(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        // Key_unknown with the character as text delivers any character, Greek ones included,
        // through the widget's key handling and any filter on it.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

void grab(QWidget* w, const char* name)
{
    // Screenshots are saved only when DUVALON_GRAB_DIR is set, one PNG per name.
    const QByteArray dir = qgetenv("DUVALON_GRAB_DIR");
    if (!dir.isEmpty())
        w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// A program folder with the tube table, a default folder "DVFILES/" and the settings file.
struct Setup
{
    TempProgramFolder app;
    MessageCapture messages;
    QString projects;
    // app is built before the body runs, so the files below land in the fresh program folder.
    Setup()
    {
        app.write(QStringLiteral("0007.RPT"), fixture(QStringLiteral("0007.RPT")));
        QDir().mkpath(app.file(QStringLiteral("DVFILES")));
        projects = app.file(QStringLiteral("DVFILES/"));
        // Records DVFILES/ as the default folder, which the forms under test start from.
        WriteDefaultFolderFile(projects);
    }
    // Writes a file into the default folder and returns its full path.
    QString put(const QString& name, const QByteArray& data)
    {
        app.write(QStringLiteral("DVFILES/") + name, data);
        return projects + name;
    }
};

// Every volume query returns the one volume field, so a test changes the space figures by editing
// it between calls.
class FakeStorage : public StorageProvider
{
public:
    VolumeInfo volume;
    QVector<VolumeInfo> volumes() const override { return {volume}; }
    VolumeInfo volumeOf(const QString&) const override { return volume; }
};

} // namespace

class TestProjectForms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { Separators() = NumberSeparators{}; }

    void saveAsThenReopenThroughListAndRecentFiles()
    {
        Setup s;
        ProjectState st;
        // An open project with unsaved changes, from a file elsewhere.
        s.app.write(QStringLiteral("elsewhere/current.DVF"), fixture(QStringLiteral("current.DVF")));
        // Clears the state before the load, which needs a ProjectPath and nothing else set.
        ResetProjectGlobals(st);
        st.ProjectPath = s.app.file(QStringLiteral("elsewhere/current.DVF"));
        QVERIFY(LoadProjectCore(st, OpenRoad::Recent).ok);
        st.DataModified = -1;
        // Save As must write exactly these bytes of the work file.
        const QByteArray work = FileBytes(WorkFilePath());
        QSignalSpy saved(&ProjectEvents::instance(), &ProjectEvents::projectSaved);

        bool shown = false;
        // Queued before SaveProjectAsCommand, which opens the dialog modally and returns only
        // after the button is clicked.
        WhenModal([&](QWidget* w) {
            shown = true;
            QCOMPARE(w->objectName(), QStringLiteral("FrmFileOS"));
            QCOMPARE(w->windowTitle(), QStringLiteral("Save AS File"));
            // The open project's bare name in the default folder, with the project's title.
            QCOMPARE(child<QLineEdit>(w, "TxtFileName")->text(), QStringLiteral("current"));
            // The label may lack the trailing slash that s.projects has, hence AddBackslash.
            QCOMPARE(AddBackslash(child<QLabel>(w, "LblPathName")->text()), s.projects);
            QCOMPARE(child<QLabel>(w, "LblThema")->text(), st.ProjectTitle.trimmed());
            QCOMPARE(child<QLabel>(w, "Label5")->text(), QStringLiteral("File's Name :"));
            grab(w, "FrmFileOS-save");
            child<QLineEdit>(w, "TxtFileName")->setText(QStringLiteral("beta"));
            child<QPushButton>(w, "CmdΟΚ")->click();
        });
        // The extension .DVF is added to the typed name "beta".
        SaveProjectAsCommand(nullptr, st);
        QVERIFY(shown);
        const QString beta = s.projects + QStringLiteral("beta.DVF");
        QCOMPARE(FileBytes(beta), work);
        QCOMPARE(st.ProjectPath, beta);
        QCOMPARE(st.ProjectFileName, QStringLiteral("beta.DVF"));
        QCOMPARE(st.ProjectName, QStringLiteral("beta"));
        QCOMPARE(st.ProjectFolder, s.projects);
        QCOMPARE(st.DataModified, qint16(0));
        QVERIFY(!st.ProjectFileDate.isEmpty());
        // The saved file goes to the top of the recent files.
        QCOMPARE(ReadRecentFiles().value(0), beta);
        QCOMPARE(saved.count(), 1);
        QVERIFY(s.messages.boxes().isEmpty());

        // Reopen through the list by title: the discard question, then the list.
        QSignalSpy loaded(&ProjectEvents::instance(), &ProjectEvents::projectLoaded);
        // Answers the question about discarding the open project before the list appears.
        s.messages.answerNext(AnswerYes);
        WhenModal([&](QWidget* w) {
            auto* form = qobject_cast<FrmOpenSave*>(w);
            QVERIFY(form);
            grab(w, "FrmOpenSave");
            int index = -1;
            // Searches by file name rather than relying on a row number.
            for (int i = 0; i < form->entries().size(); ++i)
                if (form->entries().at(i).fileName == QLatin1String("beta.DVF"))
                    index = i;
            QVERIFY(index >= 0);
            form->selectEntry(index);
            QCOMPARE(child<QLabel>(w, "LblFileName")->text(), QStringLiteral("beta.DVF"));
            child<QPushButton>(w, "CmdOpenSave")->click();
        });
        // Returns true after loading the chosen file.
        QVERIFY(OpenProjectCommand(nullptr, st));
        QCOMPARE(loaded.count(), 1);
        // The work file now holds beta's bytes.
        QCOMPARE(FileBytes(WorkFilePath()), FileBytes(beta));
        QCOMPARE(st.ProjectPath, beta);
        QCOMPARE(st.DataPresent, qint16(-1));
        QCOMPARE(st.DataModified, qint16(0));

        // And through the recent files.
        WhenModal([&](QWidget* w) {
            auto* form = qobject_cast<FrmRecFiles_S*>(w);
            QVERIFY(form);
            grab(w, "FrmRecFiles_S");
            // Column 0 holds the file name and column 1 the folder.
            QCOMPARE(child<QTableWidget>(w, "fpSpread1")->item(0, 0)->text(), QStringLiteral("beta.DVF"));
            QCOMPARE(child<QTableWidget>(w, "fpSpread1")->item(0, 1)->text(), s.projects);
            // Rows here count from 1: row 1 is beta, shown in table row 0.
            form->setActiveRow(1);
            child<QPushButton>(w, "CmdRecall")->click();
        });
        // Deleted first, so the comparison below proves that the recall wrote it again.
        QFile::remove(WorkFilePath());
        RecentFilesCommand(nullptr, st);
        QCOMPARE(loaded.count(), 2);
        QCOMPARE(FileBytes(WorkFilePath()), FileBytes(beta));
        QCOMPARE(st.OpenedFromRecent, qint16(0));
        QCOMPARE(st.ProjectFileName, QStringLiteral("beta.DVF"));
    }

    void saveAsDeclinedReplaceAndCancelLoseNothing()
    {
        Setup s;
        ProjectState st;
        // The work file Save As will write, in place of beta's older content.
        s.app.write(QStringLiteral("PRNFILE.TMP"), fixture(QStringLiteral("noresults.DVF")));
        const QString existing = s.put(QStringLiteral("beta.DVF"), fixture(QStringLiteral("current.DVF")));
        st.ProjectPath = QStringLiteral("/somewhere/old.DVF");
        st.DataModified = 0;

        // The first of the two answers; the second is queued before the next command.
        s.messages.answerNext(AnswerNo); // "File Exists ... Replace it ?"
        WhenModal([&](QWidget* w) {
            child<QLineEdit>(w, "TxtFileName")->setText(QStringLiteral("beta"));
            child<QPushButton>(w, "CmdΟΚ")->click();
            // After No, the dialog stays open and no status is set.
            QVERIFY(w->isVisible()); // still open after No
            QCOMPARE(st.StatusCode, qint16(0));
            // An empty name is refused too.
            child<QLineEdit>(w, "TxtFileName")->clear();
            // Refused without a message: only one box is counted after the command.
            child<QPushButton>(w, "CmdΟΚ")->click();
            QVERIFY(w->isVisible());
            child<QPushButton>(w, "CmdExit")->click();
        });
        SaveProjectAsCommand(nullptr, st);
        // Only the replace question was shown.
        QCOMPARE(s.messages.boxes().size(), 1);
        QVERIFY(s.messages.boxes().first().text.startsWith(QStringLiteral("!!... File Exists ...!!")));
        QCOMPARE(FileBytes(existing), fixture(QStringLiteral("current.DVF")));
        QCOMPARE(st.ProjectPath, QStringLiteral("/somewhere/old.DVF"));
        QCOMPARE(st.DataModified, qint16(0));

        // Replace confirmed: the new content stands in place of the old.
        s.messages.answerNext(AnswerYes);
        WhenModal([&](QWidget* w) {
            child<QLineEdit>(w, "TxtFileName")->setText(QStringLiteral("beta"));
            child<QPushButton>(w, "CmdΟΚ")->click();
        });
        SaveProjectAsCommand(nullptr, st);
        // Confirmed, beta.DVF now holds the work file's bytes.
        QCOMPARE(FileBytes(existing), fixture(QStringLiteral("noresults.DVF")));
        QCOMPARE(st.ProjectPath, existing);
    }

    void saveAsFailedWriteIsReported()
    {
        Setup s;
        ProjectState st;
        s.app.write(QStringLiteral("PRNFILE.TMP"), fixture(QStringLiteral("current.DVF")));
        QDir().mkpath(s.projects + QStringLiteral("gamma.DVF")); // a folder where the file would go
        st.ProjectPath = QStringLiteral("/p/ALPHA.DVF");
        st.DataModified = -1;
        WhenModal([&](QWidget* w) {
            child<QLineEdit>(w, "TxtFileName")->setText(QStringLiteral("gamma"));
            child<QPushButton>(w, "CmdΟΚ")->click();
        });
        // The write fails because the folder is in the way.
        SaveProjectAsCommand(nullptr, st);
        QCOMPARE(s.messages.boxes().size(), 1);
        QVERIFY(s.messages.boxes().first().text.startsWith(QStringLiteral("!! The Project File could not be written !!")));
        // A failed write leaves path and modified flag as they were, and the folder in the way
        // stays.
        QCOMPARE(st.ProjectPath, QStringLiteral("/p/ALPHA.DVF"));
        QCOMPARE(st.DataModified, qint16(-1));
        QVERIFY(QFileInfo(s.projects + QStringLiteral("gamma.DVF")).isDir());
    }

    void saveAsRefusesWithoutData()
    {
        Setup s;
        ProjectState st;
        bool shown = false;
        WhenModal([&](QWidget* w) {
            shown = true;
            w->close();
        });
        // No PRNFILE.TMP yet: the command refuses with "NO DATA AT ALL" before any dialog.
        SaveProjectAsCommand(nullptr, st);
        s.app.write(QStringLiteral("PRNFILE.TMP"), QByteArray());
        // An empty PRNFILE.TMP gives the second message, "NO DATA PRESENT".
        SaveProjectAsCommand(nullptr, st);
        QCoreApplication::processEvents();
        // No dialog was shown, so the WhenModal check queued above is still pending.
        QVERIFY(!shown);
        QCOMPARE(s.messages.boxes().size(), 2);
        QCOMPARE(s.messages.boxes().at(0).text, QStringLiteral("!!  NO DATA AT ALL  !!"));
        QCOMPARE(s.messages.boxes().at(1).text, QStringLiteral("!!  NO DATA PRESENT  !!"));
        QVERIFY(QDir(s.projects).entryList(QDir::Files).isEmpty());
        // Let the pending check run out without a dialog.
        QDialog dummy;
        // The pending check fires on this dialog instead of one in a later test; the timer rejects
        // it either way.
        QTimer::singleShot(0, &dummy, &QDialog::reject);
        dummy.exec();
    }

    void doubleClickShowsTheVersionBox()
    {
        Setup s;
        ProjectState st;
        st.FilePattern = QStringLiteral("*.DVF");
        FrmFileOS dialog(st);
        QWidget* shownOver = nullptr;
        // Records the parent the version box would be shown over, instead of showing it.
        SetVersionBoxHandler([&](QWidget* parent) { shownOver = parent; });
        QTest::mouseDClick(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // Restores the handler so later tests get the default.
        SetVersionBoxHandler(nullptr);
        QCOMPARE(shownOver, static_cast<QWidget*>(&dialog));
    }

    void nameBoxRefusesSigns()
    {
        Setup s;
        ProjectState st;
        st.DataModified = -1;
        st.FilePattern = QStringLiteral("*.DVF");
        FrmFileOS dialog(st);
        auto* box = child<QLineEdit>(&dialog, "TxtFileName");
        box->clear();
        TypeText(box, QStringLiteral("a.b/c:d\\e-f_g!h&i*j?k"));
        QCOMPARE(box->text(), QStringLiteral("abcde-f_g!h&ijk"));
        Separators().DecimalChar = ',';
        box->clear();
        // The decimal character, and the code page's codes above 230 (small Greek letters
        // from eta on), are refused.
        TypeText(box, QStringLiteral("x,y ΜΕΛΕΤΗ μελέτη"));
        // Trace: ',' is now the decimal character and goes; the spaces, capitals and the accented
        // small letter are kept.
        QCOMPARE(box->text(), QStringLiteral("xy ΜΕΛΕΤΗ εέ"));
    }

    void openModeDialog()
    {
        Setup s;
        s.put(QStringLiteral("ALPHA.DVF"), fixture(QStringLiteral("current.DVF")));
        s.put(QStringLiteral("gamma.dvf"), fixture(QStringLiteral("noresults.DVF")));
        ProjectState st;
        // With this state the dialog comes up for opening: title "Open File" and the pattern in
        // the name box.
        st.DataModified = 0;
        st.FilePattern = QStringLiteral("*.DVF");

        {
            FrmFileOS dialog(st);
            dialog.show();
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Open File"));
            auto* box = child<QLineEdit>(&dialog, "TxtFileName");
            QCOMPARE(box->text(), QStringLiteral("*.DVF"));
            QVERIFY(box->isReadOnly());
            auto* files = child<QListWidget>(&dialog, "FilList");
            // Both ALPHA.DVF and gamma.dvf match the pattern, whatever the case of the extension.
            QCOMPARE(files->count(), 2);
            dialog.ok(); // the pattern in the box: nothing happens
            QVERIFY(dialog.isVisible());
            // A click on the first row fills the name box and the title label from that file.
            QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(0)).center());
            QCOMPARE(box->text(), QStringLiteral("ALPHA.DVF"));
            QCOMPARE(child<QLabel>(&dialog, "LblThema")->text(),
                     QStringLiteral("Ψυκτικοί θάλαμοι Λαχαναγοράς - Cold rooms"));
            grab(&dialog, "FrmFileOS-open");
            // The close box with a file selected takes that file.
            dialog.close();
            // Closing with a file selected counts as a choice and writes its path and title into
            // the state.
            QCOMPARE(dialog.outcome(), FrmFileOS::Outcome::Chosen);
            QCOMPARE(st.ProjectPath, s.projects + QStringLiteral("ALPHA.DVF"));
            QCOMPARE(st.ProjectTitle, QStringLiteral("Ψυκτικοί θάλαμοι Λαχαναγοράς - Cold rooms"));
            QCOMPARE(st.DataModified, qint16(0));
        }
        {
            FrmFileOS dialog(st);
            dialog.show();
            // With only the pattern in the box, closing chooses nothing.
            dialog.close(); // the pattern in the box: nothing chosen
            // "Escape" stands in the path field when nothing was chosen.
            QCOMPARE(st.ProjectPath, QStringLiteral("Escape"));
        }
        {
            FrmFileOS dialog(st);
            dialog.show();
            child<QPushButton>(&dialog, "CmdExit")->click();
            QCOMPARE(dialog.outcome(), FrmFileOS::Outcome::Escape);
            QCOMPARE(st.ProjectPath, QStringLiteral("Escape"));
            QCOMPARE(st.DataModified, qint16(0));
        }
        {
            // Parent folder: one up, and the root stays the root.
            FrmFileOS dialog(st);
            // At the root, going up stays at the root.
            dialog.setCurrentFolder(QStringLiteral("/"));
            dialog.previousPath();
            QCOMPARE(dialog.currentFolder(), QStringLiteral("/"));
            dialog.setCurrentFolder(s.projects);
            dialog.previousPath();
            // One level up from DVFILES/ is the program folder itself.
            QCOMPARE(AddBackslash(dialog.currentFolder()), s.app.path());
            dialog.defaultPath();
            QCOMPARE(AddBackslash(dialog.currentFolder()), s.projects);
        }
    }

    // A list that gets the keyboard focus takes no entry by itself: Enter then opens
    // nothing, and the open dialog keeps its pattern until the user picks a file.
    void listsTakeNothingUntilTheUserPicks()
    {
        Setup s;
        s.put(QStringLiteral("ALPHA.DVF"), fixture(QStringLiteral("current.DVF")));
        s.put(QStringLiteral("BETA.DVF"), fixture(QStringLiteral("noresults.DVF")));
        ProjectState st;
        {
            FrmOpenSave form(st);
            form.show();
            // Focus only works on an active window, hence the wait.
            QVERIFY(QTest::qWaitForWindowActive(&form));
            auto* list = child<QListWidget>(&form, "LstStudies");
            list->setFocus();
            // Focus arrives through the event loop, so the test polls for it.
            QVERIFY2(waitfor::Until([list] { return list->hasFocus(); }), waitfor::Said(QStringLiteral("the project list without the focus")));
            // Gaining the focus selects no row and fills no file name.
            QCOMPARE(list->currentRow(), -1);
            QCOMPARE(child<QLabel>(&form, "LblFileName")->text(), QString());
            // Enter with no row selected opens nothing and leaves the form open.
            QTest::keyClick(list, Qt::Key_Return);
            QVERIFY(form.isVisible());
            QCOMPARE(st.DataPresent, qint16(0));
            // The first arrow key picks the first entry, End the last.
            QTest::keyClick(list, Qt::Key_End);
            // End picks the last of the two rows, row 1.
            QCOMPARE(list->currentRow(), 1);
            QCOMPARE(child<QLabel>(&form, "LblFileName")->text(), QStringLiteral("BETA.DVF"));
            // Clearing the row again, so the next key starts from no selection.
            list->setCurrentRow(-1);
            QTest::keyClick(list, Qt::Key_Down);
            QCOMPARE(list->currentRow(), 0);
            QCOMPARE(child<QLabel>(&form, "LblFileName")->text(), QStringLiteral("ALPHA.DVF"));
        }
        {
            // Open mode again, as in openModeDialog.
            st.DataModified = 0;
            st.FilePattern = QStringLiteral("*.DVF");
            FrmFileOS dialog(st);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            auto* files = child<QListWidget>(&dialog, "FilList");
            files->setFocus();
            QVERIFY2(waitfor::Until([files] { return files->hasFocus(); }), waitfor::Said(QStringLiteral("the file list without the focus")));
            // Focus alone leaves the pattern in the box.
            QCOMPARE(child<QLineEdit>(&dialog, "TxtFileName")->text(), QStringLiteral("*.DVF"));
            // Each Down key moves the selection and fills the name box with that file.
            QTest::keyClick(files, Qt::Key_Down);
            QCOMPARE(child<QLineEdit>(&dialog, "TxtFileName")->text(), QStringLiteral("ALPHA.DVF"));
            QTest::keyClick(files, Qt::Key_Down);
            QCOMPARE(child<QLineEdit>(&dialog, "TxtFileName")->text(), QStringLiteral("BETA.DVF"));
            QCOMPARE(child<QLabel>(&dialog, "LblThema")->text(),
                     QStringLiteral("Ψυκτικοί θάλαμοι Λαχαναγοράς - Cold rooms"));
        }
        {
            FrmFileOS dialog(st);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            // Focus without a key press picks nothing.
            child<QListWidget>(&dialog, "FilList")->setFocus();
            QCoreApplication::processEvents();
            dialog.close(); // nothing picked: nothing chosen
            QCOMPARE(st.ProjectPath, QStringLiteral("Escape"));
        }
    }

    void classicOpenLoadsAndCancelLeavesNoProject()
    {
        Setup s;
        const QString gamma = s.put(QStringLiteral("gamma.dvf"), fixture(QStringLiteral("noresults.DVF")));
        ProjectState st;
        WhenModal([&](QWidget* w) {
            auto* files = child<QListWidget>(w, "FilList");
            QCOMPARE(files->count(), 1);
            // Emitting the signal stands in for a double-click on the one listed file.
            emit files->itemDoubleClicked(files->item(0));
        });
        // The call returns false on this road, yet the file is loaded, as the checks below show.
        QVERIFY(!OpenProjectClassic(nullptr, st));
        QCOMPARE(st.ProjectPath, gamma);
        QCOMPARE(st.ProjectFileName, QStringLiteral("gamma.dvf"));
        QCOMPARE(st.DataPresent, qint16(-1));
        QCOMPARE(st.StatusCode, qint16(0)); // the classic road does not look for missing tubes
        QCOMPARE(ReadRecentFiles().value(0), gamma);

        st.DataPresent = 0;
        // Cancelling from a loaded state clears the path and removes the work file.
        WhenModal([&](QWidget* w) { child<QPushButton>(w, "CmdExit")->click(); });
        QVERIFY(!OpenProjectClassic(nullptr, st));
        QVERIFY(st.ProjectPath.isEmpty());
        QVERIFY(!QFileInfo::exists(WorkFilePath()));
        QCOMPARE(st.DataPresent, qint16(0));
    }

    void projectListOpensEachOfTwinTitlesAndRefusesBrokenFiles()
    {
        Setup s;
        const QString a = s.put(QStringLiteral("A.DVF"), fixture(QStringLiteral("current.DVF")));
        QByteArray other = fixture(QStringLiteral("current.DVF"));
        // The two files then differ only in this byte, so the byte comparison below shows which
        // one was loaded.
        other[470 + 155] = 0x11; // a different capacity, the same title
        const QString b = s.put(QStringLiteral("B.DVF"), other);
        s.put(QStringLiteral("C.DVF"), fixture(QStringLiteral("truncated.DVF")));
        ProjectState st;
        // Each pass opens a fresh form on the same state.
        for (const QString& path : {a, b}) {
            FrmOpenSave form(st);
            // The count includes the truncated C.DVF.
            QCOMPARE(child<QLabel>(&form, "LblNumber")->text(), QStringLiteral("3"));
            // The rows follow file-name order: A before B.
            const int index = path == a ? 0 : 1;
            // Twin titles, told apart by their file names.
            QCOMPARE(child<QListWidget>(&form, "LstStudies")->item(index)->text(),
                     QStringLiteral("Ψυκτικοί θάλαμοι Λαχαναγοράς - Cold rooms   < %1 >")
                         .arg(QFileInfo(path).fileName()));
            form.selectEntry(index);
            form.openSelected();
            QCOMPARE(form.outcome(), FrmOpenSave::Outcome::Loaded);
            // The work file matches the file that was picked, not its twin.
            QCOMPARE(FileBytes(WorkFilePath()), FileBytes(path));
        }
        // The truncated file: refused, the open project untouched.
        const QByteArray before = FileBytes(WorkFilePath());
        const QString pathBefore = st.ProjectPath;
        FrmOpenSave form(st);
        form.selectEntry(2);
        form.openSelected();
        // The load is refused and the outcome tells so.
        QCOMPARE(form.outcome(), FrmOpenSave::Outcome::LoadFailed);
        // The road's text, then the file and the cause.
        const QString text = s.messages.boxes().last().text;
        QVERIFY(text.startsWith(QStringLiteral("... Ελλιπές Σύνολο Αρχείων Μελέτης ...")));
        QVERIFY2(text.contains(QStringLiteral("is not a whole number of records")), qPrintable(text));
        // The work file, path and DataPresent from the last good load stay as they were.
        QCOMPARE(FileBytes(WorkFilePath()), before);
        QCOMPARE(st.ProjectPath, pathBefore);
        QCOMPARE(st.DataPresent, qint16(-1));
    }

    // A title typed with a line break in it (or holding any control byte) keeps its row on
    // one line, the file name beside it in sight; the details show it the same way.
    void aTitleWithALineBreakKeepsItsRowOnOneLine()
    {
        Setup s;
        QVector<SectionRecord> recs;
        const QString alpha = s.put(QStringLiteral("ALPHA.DVF"), fixture(QStringLiteral("current.DVF")));
        QVERIFY(ReadSectionFile(alpha, recs));
        // Every record gets the title, so it reads the same whichever record the list takes it
        // from.
        for (SectionRecord& r : recs)
            r.Thema = QStringLiteral("Cold rooms\nFreezer hall\r\tB");
        QVERIFY(WriteSectionFile(s.projects + QStringLiteral("BROKEN TITLE.DVF"), recs));
        ProjectState st;
        FrmOpenSave form(st);
        form.show();
        auto* list = child<QListWidget>(&form, "LstStudies");
        QCOMPARE(list->count(), 2);
        // Each control byte is written as \x followed by two hex digits.
        const QString row = QStringLiteral("Cold rooms\\x0AFreezer hall\\x0D\\x09B   < BROKEN TITLE.DVF >");
        QCOMPARE(list->item(1)->text(), row);
        // One line high, as the row of a plain title.
        QCOMPARE(list->visualItemRect(list->item(1)).height(), list->visualItemRect(list->item(0)).height());
        // The window title shows the selection without any line break.
        form.selectEntry(1);
        QVERIFY(!form.windowTitle().contains(QLatin1Char('\n')));
        QCOMPARE(child<QLabel>(&form, "LblFileName")->text(), QStringLiteral("BROKEN TITLE.DVF"));
        grab(&form, "FrmOpenSave-linebreak");
        form.openSelected();
        QCOMPARE(form.outcome(), FrmOpenSave::Outcome::Loaded);
    }

    void projectListOfEmptyFolder()
    {
        Setup s;
        ProjectState st;
        FrmOpenSave form(st);
        // The empty folder lists nothing and the count label stays blank, as StudyCountText(0)
        // gives.
        QCOMPARE(child<QListWidget>(&form, "LstStudies")->count(), 0);
        QCOMPARE(child<QLabel>(&form, "LblNumber")->text(), QString());
        // With no row selected nothing loads, and the outcome stays Closed.
        form.openSelected(); // nothing selected: nothing happens
        QCOMPARE(form.outcome(), FrmOpenSave::Outcome::Closed);
        QCOMPARE(st.DataPresent, qint16(0));
    }

    void recentFilesFormMarksMissingAndRemoves()
    {
        Setup s;
        QStringList list;
        for (int i = 1; i <= 5; ++i)
            list << s.put(QStringLiteral("P%1.DVF").arg(i), fixture(QStringLiteral("current.DVF")));
        // gone.DVF is never written, so row 2 points at a missing file.
        list[1] = s.projects + QStringLiteral("gone.DVF");
        QVERIFY(WriteRecentFiles(list));
        ProjectState st;
        {
            FrmRecFiles_S form(st);
            QVERIFY(form.hasEntries());
            // Rows count from 1: row 2 is list.at(1).
            QVERIFY(form.rowMarkedMissing(2));
            QVERIFY(!form.rowMarkedMissing(1));
            QVERIFY(!QFileInfo::exists(list.at(1))); // never created
            QCOMPARE(ReadRecentFiles(), list);       // never thrown away

            // A missing entry cannot be recalled: the message alone (no question about the
            // open project's unsaved data, which stay), nothing cleared.
            s.app.write(QStringLiteral("PRNFILE.TMP"), fixture(QStringLiteral("noresults.DVF")));
            st.DataModified = -1;
            const int boxesBefore = int(s.messages.boxes().size());
            // Selects the missing entry.
            form.setActiveRow(2);
            form.recall();
            QCOMPARE(int(s.messages.boxes().size()), boxesBefore + 1);
            // Cleared so that the later recall loads without a question about unsaved data.
            st.DataModified = 0;
            QVERIFY(s.messages.boxes().last().text.startsWith(QStringLiteral("... Ελλιπές Σύνολο Αρχείων Μελέτης ...")));
            QVERIFY(s.messages.boxes().last().text.contains(QStringLiteral("file not found")));
            QVERIFY(QFileInfo::exists(WorkFilePath()));

            // Ctrl+Delete on it, answered Yes.
            s.messages.answerNext(AnswerYes);
            // Deletes the active row, row 2, after the question naming the file.
            QTest::keyClick(child<QTableWidget>(&form, "fpSpread1"), Qt::Key_Delete, Qt::ControlModifier);
            QVERIFY(s.messages.boxes().last().text.contains(QStringLiteral("gone.DVF")));
            QCOMPARE(ReadRecentFiles().size(), 4);
            QVERIFY(!ReadRecentFiles().contains(list.at(1)));

            // F2 tells name and folder.
            form.setActiveRow(1);
            // F2 on row 1 shows name and folder split by two CR characters.
            QTest::keyClick(child<QTableWidget>(&form, "fpSpread1"), Qt::Key_F2);
            QCOMPARE(s.messages.boxes().last().text,
                     QStringLiteral("File's Name : < P1.DVF >") + QChar(13) + QChar(13)
                         + QStringLiteral("Files' Folder < : ") + s.projects + QStringLiteral(" >"));
        }
        {
            // Recalling row 3 of 4 puts it first, the others in their old order.
            FrmRecFiles_S form(st);
            // After the delete the list is P1, P3, P4, P5; row 3 is P4 (list.at(3)).
            form.setActiveRow(3);
            form.recall();
            QVERIFY(form.recalled());
            // P4 moves to the top; P1, P3 and P5 keep their order behind it.
            QCOMPARE(ReadRecentFiles(), (QStringList{list.at(3), list.at(0), list.at(2), list.at(4)}));
            QCOMPARE(FileBytes(WorkFilePath()), FileBytes(list.at(3)));
        }
    }

    void recentFilesCommandWithoutList()
    {
        Setup s;
        ProjectState st;
        // No list file at all gives this message.
        RecentFilesCommand(nullptr, st);
        QCOMPARE(s.messages.boxes().last().text, QStringLiteral("... No Recent Files found ..."));
        // An empty list file is deleted without a message.
        s.app.write(QStringLiteral("RecentFiles.txt"), QByteArray());
        s.messages.clear();
        RecentFilesCommand(nullptr, st);
        QVERIFY(s.messages.boxes().isEmpty());
        // An empty list file is removed without a message.
        QVERIFY(!QFileInfo::exists(s.app.file(QStringLiteral("RecentFiles.txt"))));
    }

    void copyWindowChecksSpaceAndCopies()
    {
        Setup s;
        // Replaces the real volumes with one of 3000 bytes, all of it free.
        FakeStorage storage;
        storage.volume.root = QStringLiteral("/");
        storage.volume.name = QStringLiteral("/");
        storage.volume.ready = true;
        storage.volume.totalBytes = 3000;
        storage.volume.freeBytes = 3000;
        // Set back to null at the end, since storage goes out of scope with this function.
        SetStorageProvider(&storage);
        s.put(QStringLiteral("A.DVF"), QByteArray(1000, 'a'));
        s.put(QStringLiteral("B.DVF"), QByteArray(3000, 'b'));
        // An empty file, copied in the later steps.
        s.put(QStringLiteral("Z.DVF"), QByteArray());
        const QString dest = s.app.file(QStringLiteral("usb"));
        QDir().mkpath(dest);
        // The copy window appends "NAVO-TELMARO/DVFILES/" to the chosen destination.
        const QString target = dest + QStringLiteral("/NAVO-TELMARO/DVFILES/");
        ProjectState st;
        FrmCopy form(st);
        form.setSourceFolder(s.projects);
        form.setDestinationFolder(dest);
        QCOMPARE(form.destinationPath(), target);
        QCOMPARE(child<QLineEdit>(&form, "TxtTo")->text(), target);
        // CmdFormat stays hidden on this platform.
        QVERIFY(!child<QPushButton>(&form, "CmdFormat")->isVisible());

        // Nothing selected.
        form.copyFiles();
        // Nothing is selected yet, so the copy stops at this message.
        QCOMPARE(s.messages.boxes().last().text, QStringLiteral("... SELECT Files to Copy ...") + QChar(13));

        // Two files of 1000 and 3000 bytes: 4000 bytes needed, more than the volume holds.
        form.selectFiles({QStringLiteral("A.DVF"), QStringLiteral("B.DVF")});
        QCOMPARE(child<QComboBox>(&form, "CboTitles")->count(), 2);
        // A volume smaller than the 4,000 bytes.
        form.copyFiles();
        QCOMPARE(s.messages.boxes().last().title, QStringLiteral("!! ATTENTION : Insufficient space !!"));
        // The window title shows the total of the selection in bytes.
        QVERIFY(form.windowTitle().endsWith(QStringLiteral("  (4000  Bytes)")));
        QVERIFY(!QFileInfo::exists(target));
        // Large enough but too little free space.
        storage.volume.totalBytes = 100000;
        form.copyFiles();
        QCOMPARE(s.messages.boxes().last().text, QStringLiteral("!! RELEASE some space to continue !!") + QChar(13));
        QVERIFY(!QFileInfo::exists(target));
        // Room enough; the question answered No, then Yes.
        storage.volume.freeBytes = 100000;
        // 100000 bytes free now; the copy question is answered No, so nothing is copied and Go
        // stays enabled.
        s.messages.answerNext(AnswerNo);
        form.copyFiles();
        QCOMPARE(s.messages.boxes().last().title, QStringLiteral("!! ATTENTION : FILES' COPY !!"));
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(child<QPushButton>(&form, "CmdGo")->isEnabled());
        s.messages.answerNext(AnswerYes);
        form.copyFiles();
        // Answered Yes, both files are copied in selection order.
        QCOMPARE(form.copiedFiles(), (QStringList{QStringLiteral("A.DVF"), QStringLiteral("B.DVF")}));
        QCOMPARE(FileBytes(target + QStringLiteral("B.DVF")), QByteArray(3000, 'b'));
        QVERIFY(form.failedFiles().isEmpty());
        // The copy that went through says so.
        QCOMPARE(s.messages.boxes().last().title, QStringLiteral("FILES' COPY"));
        QVERIFY(s.messages.boxes().last().text.startsWith(QStringLiteral("... 2 Project File(s) copied into : ...")));
        QVERIFY(child<QPushButton>(&form, "CmdGo")->isEnabled());
        QVERIFY(child<QPushButton>(&form, "CmdCancel")->isEnabled());
        grab(&form, "FrmCopy");

        // A zero total copies without dividing by it; a file that fails is reported.
        QDir().mkpath(target + QStringLiteral("Z.DVF")); // a folder in the way
        // A.DVF copies; Z.DVF meets the folder made in its way and fails.
        form.selectFiles({QStringLiteral("A.DVF"), QStringLiteral("Z.DVF")});
        s.messages.answerNext(AnswerYes);
        form.copyFiles();
        QCOMPARE(form.copiedFiles(), QStringList{QStringLiteral("A.DVF")});
        QCOMPARE(form.failedFiles().size(), 1);
        // The failed entry starts with the file name.
        QVERIFY(form.failedFiles().first().startsWith(QStringLiteral("Z.DVF")));
        QVERIFY(s.messages.boxes().last().text.startsWith(QStringLiteral("!! These Files were NOT copied !!")));

        // Onto itself: skipped, untouched.
        form.setSourceFolder(target);
        // The source is now the destination folder itself.
        form.setDestinationFolder(dest);
        form.selectFiles({QStringLiteral("B.DVF")});
        s.messages.answerNext(AnswerYes);
        form.copyFiles();
        // Copying a file onto itself is skipped and its bytes stay.
        QCOMPARE(form.skippedFiles(), QStringList{QStringLiteral("B.DVF")});
        QCOMPARE(FileBytes(target + QStringLiteral("B.DVF")), QByteArray(3000, 'b'));
        SetStorageProvider(nullptr);
    }

    void copyWindowZeroTotal()
    {
        Setup s;
        FakeStorage storage;
        storage.volume.root = QStringLiteral("/");
        storage.volume.ready = true;
        storage.volume.totalBytes = 10;
        storage.volume.freeBytes = 10;
        SetStorageProvider(&storage);
        // A file of zero bytes, so the total to copy is zero.
        s.put(QStringLiteral("Z.DVF"), QByteArray());
        QDir().mkpath(s.app.file(QStringLiteral("usb")));
        ProjectState st;
        FrmCopy form(st);
        form.setSourceFolder(s.projects);
        form.setDestinationFolder(s.app.file(QStringLiteral("usb")));
        form.selectFiles({QStringLiteral("Z.DVF")});
        s.messages.answerNext(AnswerYes);
        form.copyFiles();
        // The empty file is copied and exists at the destination.
        QCOMPARE(form.copiedFiles(), QStringList{QStringLiteral("Z.DVF")});
        QVERIFY(QFileInfo::exists(form.destinationPath() + QStringLiteral("Z.DVF")));
        SetStorageProvider(nullptr);
    }

    void defaultFolderWindow()
    {
        Setup s;
        ProjectState st;
        FrmFF form(st);
        form.show();
        grab(&form, "FrmFF");
        // Read through the plainText property, whatever the type of the widget.
        QCOMPARE(form.findChild<QWidget*>(QStringLiteral("Txt_OldFolder"))->property("plainText").toString(),
                 s.projects);
        // An empty box does nothing and leaves the window open.
        form.go(); // an empty box: nothing
        QVERIFY(form.isVisible());

        s.app.write(QStringLiteral("plain"), "x");
        // A folder under a plain file cannot be made; the window stays open and the default folder
        // stays.
        form.setNewFolderText(s.app.file(QStringLiteral("plain/sub")));
        form.go();
        QVERIFY(form.isVisible());
        QCOMPARE(s.messages.boxes().last().title, QStringLiteral("A T T E N T I O N"));
        QCOMPARE(s.messages.boxes().last().text, QStringLiteral("Folder creation failed, due to non acceptable Characters"));
        QCOMPARE(DefaultProjectFolder(), s.projects);

        form.setNewFolderText(s.app.file(QStringLiteral("Work")));
        form.go();
        // Success closes the window, records Work/DVFILES/ and creates the ASCII folder under it.
        QVERIFY(!form.isVisible());
        QCOMPARE(DefaultProjectFolder(), s.app.file(QStringLiteral("Work/DVFILES/")));
        QVERIFY(QFileInfo(s.app.file(QStringLiteral("Work/DVFILES/ASCII"))).isDir());
    }
};

// The forms need a full application with widgets, unlike the list tests.
QTEST_MAIN(TestProjectForms)
#include "test_projectforms.moc"
