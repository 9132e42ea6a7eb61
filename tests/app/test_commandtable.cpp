// The command table: every command is reachable from its menu item, its pop-up item and
// its toolbar button, and each way runs the command's checks in the table's order before
// its steps; a failing check ends the command there.

#include "app/commandtable.h"
#include "shellfixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QDialog>
#include <QTimer>
#include <QToolBar>

#include <functional>

Q_DECLARE_METATYPE(CommandId)

namespace {

enum Way { MenuItem, PopupItem, ToolbarButton };

// Runs `action`, closing every modal window that comes up meanwhile.
void WithModalsClosed(const std::function<void()>& action)
{
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        // A dialog is ended as its own buttons would end it (the section editor has no close box).
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->done(QDialog::Rejected);
        else if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(10);
    action();
    closer.stop();
}

QStringList Expected(const CommandSpec& cmd)
{
    QStringList names;
    for (Check c : cmd.checks)
        names << CheckName(c);
    return names << QStringLiteral("steps");
}

} // namespace

class TestCommandTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { ResetShell(&m_endCalls); }
    void cleanup()
    {
        SetCommandObserver({});
        ResetShell();
    }

    void everyWayRunsTheChecksInOrder_data()
    {
        QTest::addColumn<CommandId>("id");
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("name");
        int rows = 0;
        for (const CommandSpec& cmd : CommandTable()) {
            // Items the owning form connects to a step of its own (the automatic-calculation
            // item, the centring button) are not commands of the command layer.
            if (!cmd.steps && cmd.checks.isEmpty())
                continue;
            const std::pair<int, const char*> ways[] = {
                {MenuItem, cmd.menu.name}, {PopupItem, cmd.popup.name}, {ToolbarButton, cmd.toolbar.name}};
            for (const auto& [way, name] : ways) {
                if (!name)
                    continue;
                QTest::newRow(name) << cmd.id << way << QString::fromLatin1(name);
                ++rows;
            }
        }
        QVERIFY(rows >= 30);
    }

    void everyWayRunsTheChecksInOrder()
    {
        QFETCH(CommandId, id);
        QFETCH(int, way);
        QFETCH(QString, name);
        TempProgramFolder folder;
        FrmBsMnu* menu = BringUpMenuForm();
        QVERIFY(menu);
        // Every check passes: sections counted, a work file with results, no problem label.
        QVERIFY(WriteSections(folder, 7, true));
        ProjectState& st = TheState();
        st.SectionCount = st.SectionCount2 = 3;
        MessageCapture capture;

        QStringList seen;
        SetCommandObserver([&seen, id](CommandId ran, const QString& step) {
            if (ran == id)
                seen << step;
        });
        std::function<void()> start;
        if (way == ToolbarButton) {
            auto* button = Forms().Main->SSPanelD->findChild<QAbstractButton*>(name);
            QVERIFY2(button, qPrintable(name));
            start = [button] { button->click(); };
        } else {
            QMenu* owner = way == PopupItem ? menu->mnuPUForm : nullptr;
            QAction* action = owner ? owner->findChild<QAction*>(name) : menu->findChild<QAction*>(name);
            if (action && way == MenuItem && action->parent() == menu->mnuPUForm)
                action = nullptr;
            QVERIFY2(action, qPrintable(name));
            start = [action] { action->trigger(); };
        }
        WithModalsClosed(start);
        QCOMPARE(seen, Expected(CommandOf(id)));
    }

    // The first check that fails ends the command: nothing after it runs.
    void aFailingCheckEndsTheCommand()
    {
        TempProgramFolder folder;
        FrmBsMnu* menu = BringUpMenuForm();
        MessageCapture capture;
        QStringList seen;
        SetCommandObserver([&seen](CommandId, const QString& step) { seen << step; });

        menu->Mnu_Prn_Results->trigger(); // no sections
        QCOMPARE(seen, QStringList{QStringLiteral("Sections")});

        seen.clear();
        TheState().SectionCount = 3;
        menu->SetProblemLabelVisible(true);
        menu->Mnu_Prn_Results->trigger();
        QCOMPARE(seen, (QStringList{QStringLiteral("Sections"), QStringLiteral("ResultsPresent")}));
        QCOMPARE(capture.boxes().last().text, QStringLiteral("! NO RESULTS !"));
    }

    // Each command of the table has its own items: no object name is used twice.
    void itemNamesAreUnique()
    {
        QStringList names;
        for (const CommandSpec& cmd : CommandTable())
            for (const char* n : {cmd.menu.name, cmd.popup.name, cmd.toolbar.name})
                if (n)
                    names << QString::fromLatin1(n);
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    }

private:
    int m_endCalls = 0;
};

QTEST_MAIN(TestCommandTable)
#include "test_commandtable.moc"
