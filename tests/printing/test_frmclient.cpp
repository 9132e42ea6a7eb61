// The project-manager list window and its password window, driven by clicks and typing.
#include "printing/clientgate.h"
#include "printing/core/clientlist.h"
#include "printing/frmclient.h"
#include "printing/frmclpass.h"
#include "printing/frmprnr1.h"
#include "project/projectstate.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Answers the password windows that open modally: each step fills the next one shown.
class PasswordDriver : public QObject
{
public:
    // first is typed into the password box; repeat is typed into the repetition box only when that
    // box is visible.
    struct Step {
        QString first;
        QString repeat;
    };
    // A 5 ms timer also fires inside the nested loop of a modal window, which is how steps reach
    // windows opened by blocking calls.
    explicit PasswordDriver(QList<Step> steps) : m_steps(std::move(steps))
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &PasswordDriver::poll);
        m_timer.start();
    }
    int shown() const { return m_shown; }
    // Label1's text of each answered window, in the order they opened.
    QStringList labels;

private:
    void poll()
    {
        auto* box = qobject_cast<FrmCLPass*>(QApplication::activeModalWidget());
        // While a window stays active across several ticks it is answered only once; QPointer
        // clears when the window is destroyed, so a later window at the same address still counts
        // as new.
        if (!box || box == m_last)
            return;
        m_last = box;
        ++m_shown;
        if (m_steps.isEmpty()) {
            box->reject(); // one window more than the test expected: counted and closed
            return;
        }
        labels << box->Label1->text();
        const Step step = m_steps.takeFirst();
        QTest::keyClicks(box->TxtPass, step.first);
        // The repetition box is hidden outside the new-password mode.
        if (box->TxtPassOK->isVisible())
            QTest::keyClicks(box->TxtPassOK, step.repeat);
        QTest::mouseClick(box->CmdOK, Qt::LeftButton);
    }
    QList<Step> m_steps;
    QTimer m_timer;
    QPointer<FrmCLPass> m_last;
    int m_shown = 0;
};

// The constructor body runs after folder is built, so the list is written into the temporary
// folder.
struct ListFixture
{
    explicit ListFixture(const QStringList& names)
    {
        WriteClientList(folder.file("CLIENTS.NAV"), names, ClientListKey());
    }
    // Reads back with the same key; a missing file gives no names.
    QStringList namesOnDisk() const { return ReadClientList(folder.file("CLIENTS.NAV"), ClientListKey()).names; }

    TempProgramFolder folder;
    ProjectState state;
    ClientChoice choice;
};

// Runs `act` once on the first modal window of type T that opens.
template <typename T>
class ModalDriver : public QObject
{
public:
    // Fires on any modal window of type T, including one opened inside a nested loop.
    explicit ModalDriver(std::function<void(T*)> act) : m_act(std::move(act))
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget()); w && !m_done) {
                // m_done is set before act runs, so ticks inside act's own nested loops cannot
                // start it again.
                m_done = true;
                m_act(w);
            }
        });
        m_timer.start();
    }
    bool done() const { return m_done; }

private:
    std::function<void(T*)> m_act;
    QTimer m_timer;
    bool m_done = false;
};

// While it lives, this thread's file access is checked as the user "nobody" would be
// checked: run as root, the tests cannot otherwise keep a file from being read. The
// program folder is opened to every user first.
class AsAnotherUser
{
public:
    explicit AsAnotherUser(const QString& folder)
    {
        // Not run as root: nothing is switched, and ordinary permissions already keep files out.
        if (geteuid() != 0)
            return;
        ::chmod(QFile::encodeName(folder).constData(), 0777);
        setfsgid(65534);
        setfsuid(65534);
        // On Linux, setfsuid returns the previous file-system uid, and an invalid value such as -1
        // changes nothing, so this reads back the uid now in effect.
        m_switched = setfsuid(static_cast<uid_t>(-1)) == 65534;
    }
    ~AsAnotherUser()
    {
        // Restores root's file-system identity, user first and then group, the reverse of the
        // constructor.
        if (geteuid() == 0) {
            setfsuid(0);
            setfsgid(0);
        }
    }
    // Not copyable, so the identity is restored once.
    AsAnotherUser(const AsAnotherUser&) = delete;
    AsAnotherUser& operator=(const AsAnotherUser&) = delete;

private:
    bool m_switched = false;
};

// Makes `name` of the folder a file that cannot be read: a folder in its place, or (`kind`
// "permission") the file `bytes` with no permission for anyone.
bool MakeUnreadable(const TempProgramFolder& folder, const QString& name, const QString& kind, const QByteArray& bytes)
{
    if (kind == QLatin1String("folder"))
        return QDir().mkpath(folder.file(name));
    if (!folder.write(name, bytes))
        return false;
    // Mode 0 leaves no permission bits at all; root would still read the file unless AsAnotherUser
    // is in effect.
    return ::chmod(QFile::encodeName(folder.file(name)).constData(), 0) == 0;
}

// True when `path` cannot be opened for reading now (the permission case needs a user the
// permissions stop).
bool CannotRead(const QString& path)
{
    QFile f(path);
    // The tests use this to skip when nothing stops the current user from reading the file.
    return !f.open(QIODevice::ReadOnly);
}

void Grab(QWidget* w, const char* name)
{
    const QByteArray dir = qgetenv("DUVALON_GRAB_DIR");
    // Screenshots are written only when the variable names a directory, as name.png.
    if (!dir.isEmpty())
        w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name) + QLatin1String(".png"));
}

} // namespace

class TestFrmClient : public QObject
{
    Q_OBJECT
private slots:
    void opensOnTheCurrentNameLaterTwinWins()
    {
        ListFixture f({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C")});
        f.choice.SelectedClient = QStringLiteral("A");
        FrmCLient w(f.state, f.choice);
        QVERIFY(w.listFound());
        // A appears at rows 0 and 2, and the later row 2 is selected.
        QCOMPARE(w.Lst_Names->currentRow(), 2);
        QCOMPARE(w.SSPanel1->text(), QStringLiteral("A"));
        QVERIFY(w.Txt_Pass->text().isEmpty());
        w.show();
        Grab(&w, "FrmCLient");
        // No entry equal to the printed name: the first is selected.
        ClientChoice other;
        other.SelectedClient = QStringLiteral("Nobody");
        FrmCLient w2(f.state, other);
        // With no name equal to the choice, row 0 is selected.
        QCOMPARE(w2.Lst_Names->currentRow(), 0);
    }

    void acceptScenarios_data()
    {
        // road picks the branch below; boxes is the number of messages captured.
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("clientName");
        QTest::addColumn<int>("boxes");
        QTest::newRow("choose, Yes") << "yes" << "B" << "B" << 1;
        QTest::newRow("choose, No empties the panel") << "no" << "" << "" << 1;
        QTest::newRow("after Remove nothing is asked") << "remove" << "A" << "A" << 1; // the removal question only
        QTest::newRow("correcting the current name") << "correct" << "A" << "Z" << 1;
    }
    void acceptScenarios()
    {
        QFETCH(QString, road);
        QFETCH(QString, selected);
        QFETCH(QString, clientName);
        QFETCH(int, boxes);
        ListFixture f({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        f.choice.SelectedClient = QStringLiteral("A");
        MessageCapture messages;
        FrmCLient w(f.state, f.choice);
        w.show();
        // Choosing B and accepting asks one question: Yes makes B the selected and client name,
        // and No leaves both empty.
        if (road == QLatin1String("yes") || road == QLatin1String("no")) {
            w.Lst_Names->setCurrentRow(1);
            messages.answerNext(road == QLatin1String("yes") ? AnswerYes : AnswerNo);
            QTest::mouseClick(w.Cmd_OK, Qt::LeftButton);
        } else if (road == QLatin1String("remove")) {
            w.Lst_Names->setCurrentRow(1); // remove B; A is then selected
            messages.answerNext(AnswerYes);
            QTest::mouseClick(w.Cmd_Del, Qt::LeftButton);
            // The removal is written to disk at once, before Accept.
            QCOMPARE(f.namesOnDisk(), QStringList({QStringLiteral("A"), QStringLiteral("C")}));
            QTest::mouseClick(w.Cmd_OK, Qt::LeftButton);
            QCOMPARE(w.SSPanel1->text(), QStringLiteral("A"));
        } else {
            // The selected entry is the current name: correct it to "Z".
            QTest::mouseClick(w.Cmd_COR, Qt::LeftButton);
            QVERIFY(!w.Txt_Client->isReadOnly());
            QVERIFY(!w.Cmd_Exit->isEnabled());
            w.Txt_Client->selectAll();
            QTest::keyClicks(w.Txt_Client, QStringLiteral("Z"));
            messages.answerNext(AnswerYes);
            QTest::mouseClick(w.Cmd_OK, Qt::LeftButton);
            // The corrected name replaces A in its own row.
            QCOMPARE(f.namesOnDisk(), QStringList({QStringLiteral("Z"), QStringLiteral("B"), QStringLiteral("C")}));
            QCOMPARE(w.SSPanel1->text(), QStringLiteral("Z"));
            QVERIFY(w.Cmd_Exit->isEnabled());
        }
        QCOMPARE(f.choice.SelectedClient, selected);
        QCOMPARE(f.state.ClientName, clientName);
        QCOMPARE(messages.boxes().size(), boxes);
        // Accept resets every edit mode to zero.
        QCOMPARE(w.CorrectMode + w.DeleteMode + w.NewNameMode, 0);
        w.close();
        // At the next opening an empty choice shows the default name.
        if (road == QLatin1String("no")) {
            // An empty choice shows DefaultClientName in the panel.
            FrmCLient again(f.state, f.choice);
            QCOMPARE(again.SSPanel1->text(), DefaultClientName());
        }
    }

    void dragCopyAndCorrectionKeepEveryName()
    {
        ListFixture f({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        // A name that is not in the list, so Copy adds a new entry.
        f.choice.SelectedClient = QStringLiteral("Panel name");
        MessageCapture messages;
        {
            FrmCLient w(f.state, f.choice);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            // Drag C onto A's place.
            QListWidget* list = w.Lst_Names;
            const QPoint from = list->visualItemRect(list->item(2)).center();
            const QPoint to = list->visualItemRect(list->item(0)).center();
            QTest::mousePress(list->viewport(), Qt::LeftButton, {}, from);
            // A press on C and a release on A with no move events between, then a short wait so
            // the window's handling finishes; C moves to row 0 and A and B shift down.
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, to);
            QTest::qWait(20);
            QCOMPARE(list->item(0)->text(), QStringLiteral("C"));
            QCOMPARE(list->currentRow(), 0);
            // Copy the panel's name in, then correct B to "B2".
            QTest::mouseClick(w.Cmd_Copy, Qt::LeftButton);
            // The copied panel name is the fourth entry; B is now at row 2 because of the move.
            QCOMPARE(list->count(), 4);
            list->setCurrentRow(2);
            QCOMPARE(list->currentItem()->text(), QStringLiteral("B"));
            QTest::mouseClick(w.Cmd_COR, Qt::LeftButton);
            w.Txt_Client->selectAll();
            QTest::keyClicks(w.Txt_Client, QStringLiteral("B2"));
            messages.answerNext(AnswerYes);
            QTest::mouseClick(w.Cmd_OK, Qt::LeftButton);
            QTest::mouseClick(w.Cmd_Exit, Qt::LeftButton);
        }
        // The window is destroyed when its block ends; the disk holds the moved order, the
        // correction and the copy at the end.
        QCOMPARE(f.namesOnDisk(), QStringList({QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B2"),
                                               QStringLiteral("Panel name")}));
    }

    void onlyEntryCannotBeRemoved()
    {
        ListFixture f({QStringLiteral("Only")});
        MessageCapture messages;
        FrmCLient w(f.state, f.choice);
        // Delete on the only record is refused with one message and the list keeps its entry.
        QTest::mouseClick(w.Cmd_Del, Qt::LeftButton);
        QCOMPARE(messages.boxes().size(), 1);
        QCOMPARE(messages.boxes().first().text, QStringLiteral("... CANNOT Delete the only Record ...\n"));
        QCOMPARE(w.Lst_Names->count(), 1);
    }

    void nameBoxRefusesThe79thCharacter()
    {
        ListFixture f({QStringLiteral("A")});
        FrmCLient w(f.state, f.choice);
        w.show();
        QTest::mouseClick(w.Cmd_New, Qt::LeftButton);
        // 79 keystrokes leave 78 characters, and the counter label shows that count.
        QTest::keyClicks(w.Txt_Client, QString(79, QLatin1Char('n')));
        QCOMPARE(w.Txt_Client->toPlainText().size(), 78);
        QCOMPARE(w.LblNoChars->text(), QStringLiteral("< 78 > Χαρακτήρες"));
    }

    void passwordChangeVerifiesAndNeverStoresThePassword()
    {
        ListFixture f({QStringLiteral("A"), QStringLiteral("B")});
        MessageCapture messages;
        {
            // No password yet: the existing one is empty, then "Kx9!pw" twice.
            PasswordDriver driver({{QString(), QString()}, {QStringLiteral("Kx9!pw"), QStringLiteral("Kx9!pw")}});
            FrmCLient w(f.state, f.choice);
            w.show();
            QTest::mouseClick(w.Cmd_Lock, Qt::LeftButton);
            QCOMPARE(driver.shown(), 2);
            QCOMPARE(driver.labels.at(1), QStringLiteral("New Password :"));
            QVERIFY(messages.boxes().isEmpty());
            w.close();
        }
        QVERIFY(ClientListHasPassword(f.folder.file("CLIENTS.PWD")));
        // Every file in the program folder is scanned for the plain password.
        QDirIterator it(f.folder.path(), QDir::Files);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains("Kx9!pw"), qPrintable(file.fileName()));
        }
        // A leading or trailing blank makes the password wrong.
        for (const QString& wrong : {QStringLiteral("wrong"), QStringLiteral(" Kx9!pw"), QStringLiteral("Kx9!pw ")}) {
            // A wrong old password is refused and changes nothing; the old password is
            // compared exactly, blanks at its ends included.
            f.choice.TypedPassword.clear(); // the window opened without the password given
            PasswordDriver driver({{wrong, QString()}});
            FrmCLient w(f.state, f.choice);
            QVERIFY(w.Txt_Pass->text().isEmpty());
            w.show();
            messages.clear();
            QTest::mouseClick(w.Cmd_Lock, Qt::LeftButton);
            // Only the existing-password window opens; the invalid password ends the change before
            // any new-password window.
            QCOMPARE(driver.shown(), 1);
            QCOMPARE(messages.boxes().size(), 1);
            QCOMPARE(messages.boxes().last().text, QStringLiteral("!! Invalid Password !!\n"));
            // Accept from an empty password box is refused while the list has a password.
            messages.clear();
            QTest::mouseClick(w.Cmd_OK, Qt::LeftButton);
            QCOMPARE(messages.boxes().size(), 1);
            QCOMPARE(messages.boxes().first().text, QStringLiteral("!! Password is missing !!\n"));
            w.close();
        }
        // After the refused attempts, the first password still verifies.
        QVERIFY(VerifyClientListPassword(f.folder.file("CLIENTS.PWD"), QStringLiteral("Kx9!pw")));
        // The print dialog's test: the right password passes, a wrong one fails quietly.
        {
            PasswordDriver driver({{QStringLiteral("Kx9!pw"), QString()}});
            // The driver answers the authentication window that this call opens.
            QVERIFY(ListPasswordTestPasses(nullptr, f.choice));
        }
        {
            // Two wrong answers are queued, so each of the two calls below can be answered with a
            // wrong password.
            PasswordDriver driver({{QStringLiteral("nope"), QString()}, {QStringLiteral("nope2"), QString()}});
            QVERIFY(!ListPasswordTestPasses(nullptr, f.choice));
            QCOMPARE(CheckListPassword(nullptr, f.choice), 0);
        }
    }

    void unreadableListIsNeverWritten_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder in its place") << "folder";
        QTest::newRow("no read permission") << "permission";
    }
    void unreadableListIsNeverWritten()
    {
        QFETCH(QString, kind);
        TempProgramFolder folder;
        // A list of one record (100 bytes) that this user cannot read.
        QVERIFY(WriteClientList(folder.file("KEEP.NAV"), {QStringLiteral("Ann")}, ClientListKey()));
        const QByteArray before = FileBytes(folder.file("KEEP.NAV"));
        QCOMPARE(before.size(), 100);
        // CLIENTS.NAV is made unreadable, as a directory or as a copy of those bytes with no
        // permission.
        QVERIFY(MakeUnreadable(folder, QStringLiteral("CLIENTS.NAV"), kind, before));
        const QString path = folder.file("CLIENTS.NAV");
        ProjectState state;
        ClientChoice choice;
        MessageCapture messages;
        {
            // The block ends before the permissions are restored below, so the chmod runs with the
            // test's own identity.
            AsAnotherUser other(folder.path());
            if (!CannotRead(path))
                QSKIP("no user here whom the file's permissions keep out");
            FrmCLient w(state, choice);
            QVERIFY(w.listFound());
            // The list counts as found but opens read-only.
            QVERIFY(w.readOnly());
            // The window says which file and why, and offers nothing that would change it.
            QCOMPARE(messages.boxes().size(), 1);
            QVERIFY(messages.boxes().first().text.contains(path));
            QVERIFY(messages.boxes().first().text.contains(QStringLiteral("could not be read: ")));
            w.show();
            Grab(&w, kind == QLatin1String("folder") ? "FrmCLient_unreadable" : "FrmCLient_unreadable_permission");
            for (QPushButton* b : {w.Cmd_OK, w.Cmd_COR, w.Cmd_Del, w.Cmd_New, w.Cmd_Copy, w.Cmd_Lock})
                QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
            QVERIFY(w.Cmd_Exit->isEnabled());
            QTest::mouseClick(w.Cmd_Exit, Qt::LeftButton);
            QVERIFY(!w.isVisible());
        }
        // Still a single message: closing the window attempted no write.
        QCOMPARE(messages.boxes().size(), 1); // no failed write to report either
        if (kind == QLatin1String("folder")) {
            QVERIFY(QFileInfo(path).isDir());
        } else {
            ::chmod(QFile::encodeName(path).constData(), 0644);
            // The file's bytes are unchanged.
            QCOMPARE(FileBytes(path), before);
        }
    }

    void unreadableVerifierKeepsTheGateShut_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder in its place") << "folder";
        QTest::newRow("no read permission") << "permission";
        QTest::newRow("no verifier in it") << "empty";
    }
    void unreadableVerifierKeepsTheGateShut()
    {
        QFETCH(QString, kind);
        TempProgramFolder folder;
        QVERIFY(WriteClientList(folder.file("CLIENTS.NAV"), {QStringLiteral("Ann")}, ClientListKey()));
        const QString pwd = folder.file("CLIENTS.PWD");
        // A file holding only a newline has no verifier in it.
        if (kind == QLatin1String("empty"))
            QVERIFY(folder.write("CLIENTS.PWD", "\n"));
        else
            QVERIFY(MakeUnreadable(folder, QStringLiteral("CLIENTS.PWD"), kind, MakePasswordVerifier(QStringLiteral("pw"))));
        ProjectState state;
        ClientChoice choice;
        MessageCapture messages;
        PasswordDriver driver({{QString(), QString()}});
        // Rejects the list window if it ever opens; list.done() staying false proves it never
        // opened.
        ModalDriver<FrmCLient> list([](FrmCLient* w) { w->reject(); });
        // The identity switch stays in effect to the end of the function.
        AsAnotherUser other(folder.path());
        if (kind == QLatin1String("permission") && !CannotRead(pwd))
            QSKIP("no user here whom the file's permissions keep out");
        // An unreadable or empty verifier still counts as a password, and no text verifies against
        // it, so the gate stays shut.
        QVERIFY(ClientListHasPassword(pwd));
        QVERIFY(!VerifyClientListPassword(pwd, QString()));
        // The print dialog's project-manager button and Shift+Esc: no password window, no
        // list window, no workbook option; a message names the file.
        state.PrintKind = 1;
        state.PrintByExcel = -1;
        FrmPRNR1 d(state, choice);
        d.show();
        QTest::mouseClick(d.Cmd_Client, Qt::LeftButton);
        // Shift+Esc is the second route; the two routes give the two messages checked below.
        QTest::keyClick(&d, Qt::Key_Escape, Qt::ShiftModifier);
        QVERIFY(d.Chk_XL->isHidden());
        QCOMPARE(driver.shown(), 0);
        QVERIFY(!list.done());
        QCOMPARE(messages.boxes().size(), 2);
        for (const MessageCapture::Box& box : messages.boxes())
            QVERIFY2(box.text.contains(pwd) && box.text.contains(QStringLiteral("cannot be read")), qPrintable(box.text));
        // The report route refuses too.
        QCOMPARE(CheckListPassword(nullptr, choice), 0);
        QCOMPARE(driver.shown(), 0);
    }

    void passingTheGateCountsForTheWindow()
    {
        ListFixture f({QStringLiteral("Ann"), QStringLiteral("Bob")});
        QVERIFY(SetClientListPassword(f.folder.file("CLIENTS.PWD"), QStringLiteral("Kx9!pw")));
        MessageCapture messages;
        // Every yes/no question is answered Yes, including the one about choosing a name.
        messages.setYesNoAnswer(AnswerYes);
        // The print dialog's project-manager button: the password, then the list window,
        // where a new name is added and the second name chosen without typing it again.
        PasswordDriver password({{QStringLiteral("Kx9!pw"), QString()}});
        bool passwordShown = false;
        ModalDriver<FrmCLient> list([&](FrmCLient* w) {
            // A non-empty password box means the password typed at the gate was carried into the
            // list window.
            passwordShown = !w->Txt_Pass->text().isEmpty();
            Grab(w, "FrmCLient_after_gate");
            QTest::mouseClick(w->Cmd_New, Qt::LeftButton);
            QTest::keyClicks(w->Txt_Client, QStringLiteral("Cleo"));
            QTest::mouseClick(w->Cmd_OK, Qt::LeftButton);
            // Bob is chosen by selecting row 1 and accepting; no name is typed.
            w->Lst_Names->setCurrentRow(1);
            QTest::mouseClick(w->Cmd_OK, Qt::LeftButton);
            QTest::mouseClick(w->Cmd_Exit, Qt::LeftButton);
        });
        f.state.PrintKind = 1;
        f.state.PrintByExcel = -1;
        FrmPRNR1 d(f.state, f.choice);
        d.show();
        QTest::mouseClick(d.Cmd_Client, Qt::LeftButton);
        // Exactly one password window: the list window does not ask again.
        QCOMPARE(password.shown(), 1);
        QVERIFY(list.done());
        QVERIFY(passwordShown);
        for (const MessageCapture::Box& box : messages.boxes())
            QVERIFY2(!box.text.contains(QStringLiteral("Password is missing")), qPrintable(box.text));
        QCOMPARE(f.namesOnDisk(), QStringList({QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cleo")}));
        // The new name is appended, and the selected name is the one chosen.
        QCOMPARE(f.choice.SelectedClient, QStringLiteral("Bob"));
    }

    void enterOnTheButtonPressesIt_data()
    {
        QTest::addColumn<bool>("newPassword");
        QTest::newRow("existing password") << false;
        QTest::newRow("new password and its repetition") << true;
    }
    void enterOnTheButtonPressesIt()
    {
        QFETCH(bool, newPassword);
        ClientChoice choice;
        MessageCapture messages;
        FrmCLPass box(newPassword ? FrmCLPass::Mode::NewPassword : FrmCLPass::Mode::ExistingPassword, choice);
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        // The window opens with focus in the password box.
        QCOMPARE(QApplication::focusWidget(), box.TxtPass);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("pw 1"));
        // In both modes, Enter moves focus forward and does not accept.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (newPassword) {
            QCOMPARE(QApplication::focusWidget(), box.TxtPassOK);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("pw 1"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QCOMPARE(QApplication::focusWidget(), box.CmdOK);
        QVERIFY(box.isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Enter on the focused OK button accepts and closes the window.
        QVERIFY(!box.isVisible());
        QCOMPARE(box.result(), int(QDialog::Accepted));
        // The typed password keeps its inner blank.
        QCOMPARE(choice.TypedPassword, QStringLiteral("pw 1"));
        QVERIFY(messages.boxes().isEmpty());
    }

    void gatesWithoutAListOrWithoutAPassword()
    {
        TempProgramFolder folder;
        ClientChoice choice;
        choice.TypedPassword = QStringLiteral("stale");
        // Without a list the test fails quietly, and the report route returns 0.
        QVERIFY(!ListPasswordTestPasses(nullptr, choice)); // no list: fails quietly
        QCOMPARE(CheckListPassword(nullptr, choice), 0);   // the report route refuses
        QVERIFY(folder.write("CLIENTS.NAV", QByteArray()));
        // An empty list file gives -1, because an empty list has no password.
        QCOMPARE(CheckListPassword(nullptr, choice), -1); // an empty list has no password
        QVERIFY(WriteClientList(folder.file("CLIENTS.NAV"), {QStringLiteral("A")}, ClientListKey()));
        // A list with no password file passes whatever text was typed before.
        QVERIFY(ListPasswordTestPasses(nullptr, choice)); // a stale typed text never locks the list
    }

    void newPasswordWindowRules()
    {
        ClientChoice choice;
        MessageCapture messages;
        FrmCLPass box(FrmCLPass::Mode::NewPassword, choice);
        box.show();
        QTest::keyClicks(box.TxtPass, QStringLiteral("Abc"));
        QTest::keyClicks(box.TxtPassOK, QStringLiteral("abc"));
        // The comparison is case-sensitive, so Abc and abc conflict; the repetition is cleared and
        // the window stays open.
        QTest::mouseClick(box.CmdOK, Qt::LeftButton);
        QCOMPARE(messages.boxes().last().text, QStringLiteral("... Passwords Conflict ...\n"));
        QVERIFY(box.TxtPassOK->text().isEmpty());
        QVERIFY(box.isVisible());
        Grab(&box, "FrmCLPass_new");
        // Both empty: No keeps the window open.
        box.TxtPass->clear();
        // With both boxes empty, the window asks a question, and No keeps it open.
        messages.answerNext(AnswerNo);
        QTest::mouseClick(box.CmdOK, Qt::LeftButton);
        QVERIFY(box.isVisible());
        QTest::keyClicks(box.TxtPass, QString(21, QLatin1Char('x')));
        // 21 keystrokes leave 20 characters.
        QCOMPARE(box.TxtPass->text().size(), 20);

        ClientChoice typed;
        typed.TypedPassword = QStringLiteral("x");
        FrmCLPass existing(FrmCLPass::Mode::ExistingPassword, typed);
        QCOMPARE(existing.Label1->text(), QStringLiteral("Existing Password (OK if none) :"));
        // Opening in existing-password mode clears any earlier typed password.
        QVERIFY(typed.TypedPassword.isEmpty());
        FrmCLPass auth(FrmCLPass::Mode::Authentication, typed);
        // Authentication mode has its own title and label.
        QCOMPARE(auth.windowTitle(), QStringLiteral("AUTHENTICATION"));
        QCOMPARE(auth.Label1->text(), QStringLiteral("Give Existing Password (OK if none) :"));
        auth.show();
        Grab(&auth, "FrmCLPass_auth");
    }
};

QTEST_MAIN(TestFrmClient)
#include "test_frmclient.moc"
