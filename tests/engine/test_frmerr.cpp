// The error list form and the main program's side of the calculation's interface.

#include "engine/calculate.h"
#include "engine/forms/frmerr.h"
#include "engine/networkcheck.h"
#include "engine/textfiles.h"
#include "enginefixtures.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// Three Qt Test slots, each building its own temporary program folder, so no error file or message
// capture carries over between them.
class TestFrmErr : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsTheFileAndDeletesIt();
    void commandButtonTellsAndCloses();
    void calculationShowsTheListThroughTheMainProgram();
};

namespace {

void writeErrors(const TempProgramFolder& folder, const QStringList& messages)
{
    // Each message becomes one sequential-file line, concatenated in order, so the list's rows
    // follow the order given here.
    QByteArray data;
    for (const QString& m : messages)
        data += SeqLine().text(ErrorLine(m)).bytes();
    // A failed QVERIFY returns only from this helper, so the calling test carries on and fails
    // later at its own checks.
    QVERIFY(folder.write(QStringLiteral("ERRFILE.@@@"), data));
}

} // namespace

void TestFrmErr::listsTheFileAndDeletesIt()
{
    TempProgramFolder folder;
    writeErrors(folder, {QStringLiteral(" Section \u039D\u03BF : 4 does NOT < feed > any Section ! "),
                         QStringLiteral(" Section No : 2 < feeds > ONLY ONE Section ! ")});
    // The constructor alone reads the file and removes it; no show() is needed before the deletion
    // check below.
    FrmErr form(folder.file(QStringLiteral("ERRFILE.@@@")));
    QCOMPARE(form.windowTitle(), QStringLiteral("List of Problems with < Section Names >"));
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("ERRFILE.@@@"))));
    auto* list = form.findChild<QListWidget*>(QStringLiteral("List1"));
    QVERIFY(list);
    QCOMPARE(list->count(), 2);
    // Rows are padded to 60 columns, so the expected text is padded the same way; the non-ASCII
    // message checks that such text survives the round trip.
    QCOMPARE(list->item(0)->text(),
             QStringLiteral(" Section \u039D\u03BF : 4 does NOT < feed > any Section ! ").leftJustified(60));
    QVERIFY(form.findChild<QWidget*>(QStringLiteral("SSFrame1")));
    QVERIFY(form.findChild<QPushButton*>(QStringLiteral("SSCommand1")));

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The screenshot is written to the working folder on every run, replacing the previous one.
    const QString png = QDir::currentPath() + QStringLiteral("/FrmErr.png");
    QVERIFY(form.grab().save(png));
}

void TestFrmErr::commandButtonTellsAndCloses()
{
    TempProgramFolder folder;
    MessageCapture messages;
    writeErrors(folder, {QStringLiteral(" Section No : 1 < feeds > ONLY ONE Section ! ")});
    FrmErr form(folder.file(QStringLiteral("ERRFILE.@@@")));
    form.show();
    QTest::mouseClick(form.commandButton(), Qt::LeftButton);
    QCOMPARE(messages.boxes().size(), 1);
    QCOMPARE(messages.boxes()[0].text, QStringLiteral("... See, also, Air-Coolers Capacities, to Fix Errors ..."));
    QCOMPARE(messages.boxes()[0].title, QStringLiteral("... < Duvalon Professional > ..."));
    QCOMPARE(messages.boxes()[0].style, 64);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Accepted));
}

void TestFrmErr::calculationShowsTheListThroughTheMainProgram()
{
    using namespace enginefx;
    TempProgramFolder folder;
    MessageCapture messages;
    Project p;
    // Section 3 feeds 2, which feeds 1, a chain for which the test expects two listed problems.
    p.Suction = {{1, "COM"}, {2, "1"}, {3, "2", 5, true}};
    QVERIFY(writeProgramFolder(folder, p));
    ProjectState st = stateFor(p);

    QWidget menu;
    QList<QLabel*> labels;
    // Label3 to Label6 alternate "Please" (odd) and "Wait" (even), all hidden, so any that the run
    // shows and fails to hide again is caught.
    for (int i = 3; i <= 6; ++i) {
        auto* l = new QLabel(i % 2 ? QStringLiteral("... Please ...") : QStringLiteral("... Wait ..."), &menu);
        l->setObjectName(QStringLiteral("Label%1").arg(i));
        l->hide();
        labels << l;
    }
    menu.show();
    WidgetEngineUi ui(labels, &menu);

    // The list closes with its window's close box; the run then reports -300.
    int listed = -1;
    bool labelsHidden = false;
    QTimer poll;
    poll.setInterval(10);
    // The run blocks in the modal list's event loop, so only a timer firing inside that loop can
    // inspect and close the form.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* form = qobject_cast<FrmErr*>(QApplication::activeModalWidget());
        if (!form)
            return;
        // Stopped first, so a later tick cannot close another modal window.
        poll.stop();
        listed = form->list()->count();
        labelsHidden = std::none_of(labels.begin(), labels.end(), [](QLabel* l) { return l->isVisible(); });
        form->close();
    });
    poll.start();
    // Returns only after the timer has closed the list.
    CalculateNetwork(st, ui);
    QVERIFY(labelsHidden);
    QCOMPARE(listed, 2);
    QCOMPARE(st.StatusCode, qint16(-300));
    QCOMPARE(messages.beeps(), 5);
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("ERRFILE.@@@"))));
    for (QLabel* l : labels)
        QVERIFY(!l->isVisible());
}

QTEST_MAIN(TestFrmErr)
#include "test_frmerr.moc"
