#pragma once
// Waits for a state of the windows as the program reaches it: a window active, the focus in a
// form, a window gone. The window system's events that bring such a state may take more than
// one round of events on a loaded machine (a sanitizer build among twice as many tests as
// cores), so a test waits for the state itself, with a bound far above its usual time (a few
// milliseconds), and says what the program showed when it gives up. Header only: the widget
// tests include it.

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace waitfor {

// The bound of a wait for a window or a focus.
constexpr int kStateTimeoutMs = 60000;

// "name (Class)" of a widget, or "nothing".
inline QString Name(const QObject* o)
{
    if (!o)
        return QStringLiteral("nothing");
    const QString cls = QString::fromLatin1(o->metaObject()->className());
    return o->objectName().isEmpty() ? cls : QStringLiteral("%1 (%2)").arg(o->objectName(), cls);
}

// What the program shows now: the active window, the modal window, the focus and the windows
// up, for a check's failure message.
inline QString Shown()
{
    QWidget* focus = QApplication::focusWidget();
    QStringList up;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            up << Name(w);
    return QStringLiteral("active window: %1; modal window: %2; focus: %3%4; focus window: %5; windows up: %6")
        .arg(Name(QApplication::activeWindow()), Name(QApplication::activeModalWidget()), Name(focus),
             focus ? QStringLiteral(" in ") + Name(focus->window()) : QString(),
             Name(QGuiApplication::focusWindow()), up.isEmpty() ? QStringLiteral("none") : up.join(QStringLiteral(", ")));
}

// For a program that a test runs in a process of its own: writes what it shows on its error
// output whenever that changes, so that a test that gives up on it says what it showed last.
inline void TellShownWhenChanged()
{
    static QString last;
    const QString now = Shown();
    if (now == last)
        return;
    last = now;
    std::fprintf(stderr, "shown: %s\n", qPrintable(now));
    std::fflush(stderr);
}

// `what`, then what the program shows: a failure message.
inline QByteArray Said(const QString& what)
{
    return (what.isEmpty() ? Shown() : what + QStringLiteral(": ") + Shown()).toLocal8Bit();
}

// True once `state` holds, the events handled meanwhile; false after `timeoutMs`. The events
// pending now are handled first: what the program has put off (a focus given back once a
// refusal is said) is part of the state it reaches.
template <class State>
bool Until(State state, int timeoutMs = kStateTimeoutMs)
{
    QCoreApplication::processEvents();
    return QTest::qWaitFor(state, timeoutMs);
}

// True once the focus is on `w` itself.
inline bool FocusOn(const QWidget* w, int timeoutMs = kStateTimeoutMs)
{
    return w && Until([w] { return QApplication::focusWidget() == w; }, timeoutMs);
}

// True once the focus is on `w` or on one of its children.
inline bool FocusIn(const QWidget* w, int timeoutMs = kStateTimeoutMs)
{
    return w && Until(
                    [w] {
                        QWidget* f = QApplication::focusWidget();
                        return f && (f == w || w->isAncestorOf(f));
                    },
                    timeoutMs);
}

// True once `window` is the active window.
inline bool Active(QWidget* window, int timeoutMs = kStateTimeoutMs)
{
    return window && QTest::qWaitForWindowActive(window, timeoutMs);
}

} // namespace waitfor
