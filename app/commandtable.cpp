#include "app/commandtable.h"

#include "app/shellart.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace {

std::function<void(CommandId, const QString&)>& Observer()
{
    static std::function<void(CommandId, const QString&)> observer;
    return observer;
}

QFont ToolbarTextFont()
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(8);
    f.setBold(true);
    return f;
}

} // namespace

QString CheckName(Check c)
{
    switch (c) {
    case Check::Sections:
        return QStringLiteral("Sections");
    case Check::WorkFile:
        return QStringLiteral("WorkFile");
    case Check::Sound:
        return QStringLiteral("Sound");
    case Check::LockTitle:
        return QStringLiteral("LockTitle");
    case Check::ResultsPresent:
        return QStringLiteral("ResultsPresent");
    case Check::UnsavedWithoutFile:
        return QStringLiteral("UnsavedWithoutFile");
    case Check::RefreshFolder:
        return QStringLiteral("RefreshFolder");
    }
    return QString();
}

const CommandSpec& CommandOf(CommandId id)
{
    for (const CommandSpec& c : CommandTable())
        if (c.id == id)
            return c;
    Q_UNREACHABLE();
    return CommandTable().front();
}

void SetCommandObserver(std::function<void(CommandId, const QString&)> observer)
{
    Observer() = std::move(observer);
}

void RunCommand(CommandId id, QWidget* parent)
{
    const CommandSpec& cmd = CommandOf(id);
    for (Check c : cmd.checks) {
        if (Observer())
            Observer()(id, CheckName(c));
        if (!RunCheck(c))
            return;
    }
    if (Observer())
        Observer()(id, QStringLiteral("steps"));
    if (cmd.steps)
        cmd.steps(parent);
}

QMap<CommandId, QAction*> AddMenuItems(QMenu* menu, std::initializer_list<MenuEntry> entries, QWidget* parent,
                                       bool popup)
{
    QMap<CommandId, QAction*> made;
    for (const MenuEntry& e : entries) {
        if (e.separator) {
            menu->addSeparator()->setObjectName(QString::fromLatin1(e.separator));
            continue;
        }
        const CommandSpec& cmd = CommandOf(e.id);
        const char* name = popup ? cmd.popup.name : cmd.menu.name;
        const char* caption = popup ? cmd.popup.caption : cmd.menu.caption;
        if (!name)
            continue;
        QAction* a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        if (!popup && cmd.menu.key != QKeyCombination())
            a->setShortcut(QKeySequence(cmd.menu.key));
        if (!popup && cmd.menu.checkable) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        if (cmd.steps || !cmd.checks.isEmpty()) {
            const CommandId id = e.id;
            QObject::connect(a, &QAction::triggered, parent, [id, parent] { RunCommand(id, parent); });
        }
        made.insert(e.id, a);
    }
    return made;
}

QMap<CommandId, QWidget*> AddToolbarButtons(QToolBar* bar, std::initializer_list<MenuEntry> entries, QWidget* parent)
{
    QMap<CommandId, QWidget*> made;
    for (const MenuEntry& e : entries) {
        if (e.separator) {
            bar->addSeparator();
            continue;
        }
        const CommandSpec& cmd = CommandOf(e.id);
        if (!cmd.toolbar.name)
            continue;
        QAbstractButton* b = nullptr;
        if (cmd.toolbar.icon) {
            auto* tb = new QToolButton(bar);
            tb->setIcon(ButtonIcon(QString::fromLatin1(cmd.toolbar.icon)));
            tb->setAutoRaise(false);
            b = tb;
        } else {
            auto* pb = new QPushButton(QString::fromUtf8(cmd.toolbar.caption), bar);
            pb->setFont(ToolbarTextFont());
            pb->setAutoDefault(false);
            b = pb;
        }
        b->setObjectName(QString::fromLatin1(cmd.toolbar.name));
        if (cmd.toolbar.tip)
            b->setToolTip(QString::fromUtf8(cmd.toolbar.tip));
        if (cmd.steps || !cmd.checks.isEmpty()) {
            const CommandId id = e.id;
            QObject::connect(b, &QAbstractButton::clicked, parent, [id, parent] { RunCommand(id, parent); });
        }
        bar->addWidget(b);
        made.insert(e.id, b);
    }
    return made;
}
