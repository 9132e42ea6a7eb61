#pragma once
// A check that fails inside an action run on a modal window (a timer's lambda answering a
// dialog) only returns from that lambda: the window stays up, the exec() that opened it never
// returns, and the test would wait for its time-out. Once the running test has failed, these
// close every modal window as it shows, so the test function runs on to its end at once and
// QTest reports the check that failed. Header only: the widget tests include it.

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace modalguard {

// After a failed check of the running test: every modal window up is hidden (a dialog's
// exec() returns when it is hidden, whatever its close event would say). True when one was.
inline bool CloseModalsAfterFailure()
{
    if (!QTest::runningTest() || !QTest::currentTestFailed())
        return false;
    bool closed = false;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !w->isModal())
            continue;
        qInfo("The check above failed while the modal window \"%s\" was up: it is closed.",
              qPrintable(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName()));
        w->hide();
        closed = true;
    }
    return closed;
}

// Keeps watching, for the whole test program, for modal windows left up by a failed check
// (the ones the road's own code opens after the first is closed included).
inline void GuardModalsOnFailure()
{
    static QPointer<QTimer> guard;
    if (guard || !qApp)
        return;
    guard = new QTimer(qApp);
    guard->setInterval(10);
    QObject::connect(guard, &QTimer::timeout, [] { CloseModalsAfterFailure(); });
    guard->start();
}

// Runs `act` on the next modal window of type T once it is up (a dialog a click opens and
// waits on in its exec()).
template <class T>
void OnNextModal(std::function<void(T*)> act)
{
    QTimer::singleShot(0, [act] {
        auto* t = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!t) {
            OnNextModal<T>(act);
            return;
        }
        act(t);
    });
}

} // namespace modalguard
