#pragma once
// Every choice of a form reached by the keyboard: the radio buttons of each group (the
// auto-exclusive buttons of one parent) gone through with the arrow keys, as a user does once
// Tab has brought the focus to the group. Header only: the widget tests include it.

#include <QApplication>
#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include "support/waitfor.h"

#include <algorithm>

namespace choicekeys {

// The radio-button groups of `form`: the visible auto-exclusive buttons of each parent, top
// to bottom (then left to right), as they show.
inline QList<QList<QRadioButton*>> RadioGroups(QWidget* form)
{
    QList<QList<QRadioButton*>> groups;
    QList<QWidget*> parents;
    for (QRadioButton* r : form->findChildren<QRadioButton*>()) {
        if (!r->isVisibleTo(form) || !r->autoExclusive())
            continue;
        const qsizetype i = parents.indexOf(r->parentWidget());
        if (i < 0) {
            parents << r->parentWidget();
            groups << QList<QRadioButton*>{r};
        } else {
            groups[i] << r;
        }
    }
    for (auto& g : groups)
        std::sort(g.begin(), g.end(), [](QRadioButton* a, QRadioButton* b) {
            const QPoint pa = a->mapToGlobal(QPoint()), pb = b->mapToGlobal(QPoint());
            return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
    return groups;
}

// The object names of a group, "Opt1|Opt2".
inline QString Names(const QList<QRadioButton*>& group)
{
    QStringList n;
    for (QRadioButton* r : group)
        n << r->objectName();
    return n.join(QLatin1Char('|'));
}

// A key through the window of the focus, as the window system gives it (shortcuts first).
inline void Press(Qt::Key key, Qt::KeyboardModifiers mods = {})
{
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window()->windowHandle())
        QTest::keyClick(focus->window()->windowHandle(), key, mods);
    else if (focus)
        QTest::keyClick(focus, key, mods);
    QApplication::processEvents();
}

// Goes through each group of `form` (shown and active) from its first button: Down chooses each
// next one in order, Up each one before, the focus and the check together (the buttons of a
// group stand one below the other); Tab from the group leaves it and Shift+Tab comes back to
// its chosen button. A button the form keeps disabled is no choice. Each choice is left as it
// was found. What went wrong, one line each; empty when every choice was reached.
inline QStringList RadioGroupFailures(QWidget* form)
{
    QStringList failures;
    for (QList<QRadioButton*> group : RadioGroups(form)) {
        group.removeIf([](QRadioButton* r) { return !r->isEnabled(); });
        if (group.size() < 2)
            continue;
        const QString name = Names(group);
        QRadioButton* was = nullptr;
        for (QRadioButton* r : group)
            if (r->isChecked())
                was = r;
        group.first()->setFocus(Qt::TabFocusReason);
        group.first()->click();
        if (!waitfor::FocusOn(group.first())) {
            failures << name + QStringLiteral(": the first button takes no focus");
            continue;
        }
        for (Qt::Key forward : {Qt::Key_Down}) {
            QStringList reached{group.first()->objectName()};
            for (qsizetype i = 1; i < group.size(); ++i) {
                Press(forward);
                auto* now = qobject_cast<QRadioButton*>(QApplication::focusWidget());
                reached << (now && now->isChecked() ? now->objectName() : QStringLiteral("?"));
            }
            if (reached.join(QLatin1Char('|')) != name)
                failures << name + QStringLiteral(": %1 reaches %2")
                                       .arg(QStringLiteral("Down"),
                                            reached.join(QLatin1Char('|')));
            const Qt::Key back = Qt::Key_Up;
            QStringList backward{group.last()->objectName()};
            for (qsizetype i = 1; i < group.size(); ++i) {
                Press(back);
                auto* now = qobject_cast<QRadioButton*>(QApplication::focusWidget());
                backward.prepend(now && now->isChecked() ? now->objectName() : QStringLiteral("?"));
            }
            if (backward.join(QLatin1Char('|')) != name)
                failures << name + QStringLiteral(": %1 reaches %2")
                                       .arg(QStringLiteral("Up"),
                                            backward.join(QLatin1Char('|')));
        }
        // Tab leaves the group; Shift+Tab comes back to its chosen button.
        Press(Qt::Key_Tab);
        QWidget* after = QApplication::focusWidget();
        if (group.contains(qobject_cast<QRadioButton*>(after)))
            failures << name + QStringLiteral(": Tab stays in the group");
        Press(Qt::Key_Backtab);
        if (QApplication::focusWidget() != group.first())
            failures << name + QStringLiteral(": Shift+Tab comes back to %1")
                                   .arg(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                    : QStringLiteral("nothing"));
        if (was && !was->isChecked()) {
            was->click();
            QApplication::processEvents();
        }
    }
    return failures;
}

} // namespace choicekeys
