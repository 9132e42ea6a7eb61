#include "common/ui/formhelpers.h"
#include "common/mainhelpers.h"
#include "common/ui/twips.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QWindow>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>

namespace {

// The end of a box's value: the position after its last character that is not a blank.
// A selection from 0 to here covers a leading blank too (numbers are shown as " 7"), so
// what is typed replaces the whole value and never lands beside a digit left over.
int ValueEnd(const QString& s)
{
    int end = int(s.size());
    while (end > 0 && s.at(end - 1).isSpace())
        --end;
    return end;
}

QScreen* ScreenOf(QWidget* w)
{
    if (w && w->screen())
        return w->screen();
    return QGuiApplication::primaryScreen();
}

} // namespace

void CenterForm(QWidget* window)
{
    QScreen* screen = ScreenOf(window);
    if (!window || !screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = window->frameSize().isValid() && window->isVisible() ? window->frameSize() : window->size();
    window->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

void CenterFormWithOffsets(QWidget* form, qint16 verticalOffset, qint16 horizontalOffset)
{
    if (!form)
        return;
    QWidget* moved = form;
    bool child = false;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form)) {
        child = true;
        moved = sub;
    } else if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        child = true;
        moved = sub;
    }
    QScreen* screen = ScreenOf(form);
    if (!screen)
        return;
    const QSize screenPx = screen->geometry().size();
    const QSize formPx = moved->frameGeometry().size();
    const QPoint twips = CenteredFormPosition(
        PixelsToTwipsX(screenPx.width(), form), PixelsToTwipsY(screenPx.height(), form),
        PixelsToTwipsX(formPx.width(), form), PixelsToTwipsY(formPx.height(), form),
        verticalOffset, horizontalOffset, child,
        form->objectName() == QLatin1String("FrmTitle"));
    QPoint px(TwipsToPixelsX(twips.x(), form), TwipsToPixelsY(twips.y(), form));
    if (child) {
        px.setX(qMax(0, px.x()));
        px.setY(qMax(0, px.y()));
    } else {
        px += screen->geometry().topLeft();
    }
    moved->move(px);
}

void SelectAllText(QWidget* w)
{
    if (!w)
        w = QApplication::focusWidget();
    if (!w)
        return;
    if (auto* combo = qobject_cast<QComboBox*>(w))
        w = combo->lineEdit();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
        spin->selectAll();
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setSelection(0, ValueEnd(edit->text()));
    } else if (auto* text = qobject_cast<QTextEdit*>(w)) {
        QTextCursor c = text->textCursor();
        c.setPosition(0);
        c.setPosition(ValueEnd(text->toPlainText()), QTextCursor::KeepAnchor);
        text->setTextCursor(c);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        QTextCursor c = plain->textCursor();
        c.setPosition(0);
        c.setPosition(ValueEnd(plain->toPlainText()), QTextCursor::KeepAnchor);
        plain->setTextCursor(c);
    }
}

namespace {

// The marks a box carries between losing the focus and getting it back.
constexpr char kLeftByDeactivation[] = "duvalonLeftByDeactivation";
constexpr char kKeysGoOn[] = "duvalonKeysGoOn";

bool MovedByTheUser(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason
           || reason == Qt::ShortcutFocusReason;
}

bool LostToTheWindow(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace

void KeysGoOnInBox(QLineEdit* box, bool on)
{
    if (box && box->property(kKeysGoOn).toBool() != on)
        box->setProperty(kKeysGoOn, on ? QVariant(true) : QVariant());
}

void SelectTextOnFocus(QLineEdit* box, const QEvent* e)
{
    if (!box || (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut))
        return;
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(e)->reason();
    if (e->type() == QEvent::FocusOut) {
        if (LostToTheWindow(reason)) {
            box->setProperty(kLeftByDeactivation, true);
        } else {
            // Left for another box: the next focus-in is an entry.
            box->setProperty(kLeftByDeactivation, QVariant());
            KeysGoOnInBox(box, false);
        }
        return;
    }
    const bool back = (LostToTheWindow(reason) && box->property(kLeftByDeactivation).toBool())
                      || (box->property(kKeysGoOn).toBool() && !MovedByTheUser(reason));
    box->setProperty(kLeftByDeactivation, QVariant());
    if (MovedByTheUser(reason))
        KeysGoOnInBox(box, false);
    if (back)
        return;
    QPointer<QLineEdit> guard(box);
    QTimer::singleShot(0, box, [guard] {
        if (guard && guard->hasFocus())
            SelectAllText(guard);
    });
}

namespace {

class ActivationKeeper : public QObject
{
public:
    using QObject::QObject;
    QPointer<QWidget> main;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::Hide || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        // A window the user was in: a pop-up list or a tool tip never had the activation.
        if (!w->isWindow() || (QApplication::activeWindow() && QApplication::activeWindow() != w))
            return false;
        giveBackLater(w);
        return false;
    }

public:
    // The window system's activation of a window that is no longer shown: a dialog closed
    // before the activation it was shown with came through (a loaded machine, a quick key).
    // The activation is then in no window of the program, and the keys would go nowhere.
    void windowSystemActivated(QWindow* window)
    {
        if (!window || window->isVisible())
            return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == window) {
                giveBackLater(w);
                return;
            }
    }

private:
    void giveBackLater(QWidget* closed)
    {
        QPointer<QWidget> under = closed->parentWidget() ? closed->parentWidget()->window() : nullptr;
        // Once the closing is over: the window system may give the activation back itself.
        QTimer::singleShot(0, this, [this, under] { giveBack(under); });
    }

    void giveBack(QWidget* under)
    {
        // A window still named active once it is hidden holds the activation no more.
        if (const QWidget* active = QApplication::activeWindow(); active && active->isVisible())
            return;
        QWidget* to = QApplication::activeModalWidget();
        if (!to)
            to = under && under->isVisible() ? under : main.data();
        if (to && to->isVisible())
            to->activateWindow();
    }
};

} // namespace

void KeepActivationInProgram(QWidget* mainWindow)
{
    static QPointer<ActivationKeeper> keeper;
    if (!qApp)
        return;
    if (!keeper) {
        keeper = new ActivationKeeper(qApp);
        qApp->installEventFilter(keeper);
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, keeper.data(),
                         [k = keeper.data()](QWindow* w) { k->windowSystemActivated(w); });
    }
    keeper->main = mainWindow;
}

void FocusRefusedBox(QWidget* box)
{
    if (!box)
        return;
    auto focus = [](QWidget* w) {
        w->activateWindow();
        w->setFocus(Qt::OtherFocusReason);
        SelectAllText(w);
    };
    focus(box);
    QPointer<QWidget> guard(box);
    QTimer::singleShot(0, box, [guard, focus] {
        if (guard && guard->isVisible())
            focus(guard);
    });
}

bool SetListBoxExtent(QListWidget* list)
{
    if (!list)
        return false;
    int longest = 0;
    for (int i = 0; i < list->count(); ++i)
        longest = qMax(longest, int(list->item(i)->text().size()));
    const int width = list->fontMetrics().horizontalAdvance(QString(longest + 1, QLatin1Char('W')));
    const int current = list->property("duvalonExtent").toInt();
    if (width <= current)
        return true;
    list->setProperty("duvalonExtent", width);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The list's content width is its widest item: give every item at least that width.
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        const QSize own = list->sizeHintForIndex(list->model()->index(i, 0));
        item->setSizeHint(QSize(qMax(width, own.width()), own.height()));
    }
    return true;
}

void ExtendComboDropDown(QWidget* form, QComboBox* combo)
{
    if (!form || !combo)
        return;
    const int top = combo->mapTo(form, QPoint(0, 0)).y();
    const int total = form->contentsRect().height() - top - 5;
    const int listHeight = total - combo->height();
    int row = combo->view() ? combo->view()->sizeHintForRow(0) : -1;
    if (row <= 0)
        row = combo->fontMetrics().height() + 2;
    combo->setMaxVisibleItems(qMax(1, listHeight / row));
}

int ComboDropDownWidth(const QComboBox* combo)
{
    if (!combo)
        return 0;
    return qMax(combo->width(), combo->view() ? combo->view()->minimumWidth() : 0);
}

bool WidenComboDropDown(QComboBox* combo)
{
    if (!combo || combo->count() == 0)
        return false;
    const QFontMetrics fm(combo->font());
    int needed = 0;
    for (int i = 0; i < combo->count(); ++i)
        needed = qMax(needed, fm.horizontalAdvance(combo->itemText(i)) + 20);
    if (ComboDropDownWidth(combo) > needed)
        return true;
    if (QScreen* screen = ScreenOf(combo))
        needed = qMin(needed, screen->geometry().width() - 20);
    if (!combo->view())
        return false;
    combo->view()->setMinimumWidth(needed);
    return needed > 0;
}

namespace {

// The property in which a fitted widget keeps its own font size.
constexpr char kFitBasePoints[] = "fitTextBasePoints";

// The font size that lets `text` fit `room` pixels, from the widget's own size down to 6.5
// points; the widget keeps its own size in a property, so a later call starts from it.
void FitFont(QWidget* w, const QString& text, int room)
{
    const char* const base = kFitBasePoints;
    if (!w->property(base).isValid())
        w->setProperty(base, w->font().pointSizeF());
    const double own = w->property(base).toDouble();
    QFont f = w->font();
    double points = own;
    if (own > 0) {
        f.setPointSizeF(points);
        while (points > 6.5 && QFontMetrics(f).horizontalAdvance(text) > room) {
            points = qMax(6.5, points - 0.25);
            f.setPointSizeF(points);
        }
    }
    w->setFont(f);
    const bool cut = own > 0 && points < own;
    w->setToolTip(cut || QFontMetrics(f).horizontalAdvance(text) > room ? text : QString());
}

} // namespace

void FitTextToBox(QLineEdit* box)
{
    if (!box)
        return;
    const QMargins m = box->textMargins();
    // The frame and the line edit's own margin of a few pixels each side.
    FitFont(box, box->text(), box->contentsRect().width() - m.left() - m.right() - 8);
}

void FitTextToBox(QComboBox* combo)
{
    if (!combo)
        return;
    // The arrow of the drop-down takes about a line's height at the right.
    const int arrow = combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
    FitFont(combo, combo->currentText(), combo->width() - arrow - 14);
    // The list shows every name in the combo's own size.
    if (combo->view()) {
        QFont listFont = combo->font();
        if (const double own = combo->property(kFitBasePoints).toDouble(); own > 0)
            listFont.setPointSizeF(own);
        combo->view()->setFont(listFont);
    }
}

QString BrowseForFolder(QWidget* owner, const QString& title)
{
    return QFileDialog::getExistingDirectory(owner, title, QString(), QFileDialog::ShowDirsOnly);
}

Qt::WindowFlags TitleBarFlags(TitleBar bar)
{
    // The customize hint makes the flags say exactly which buttons there are; without it
    // Qt and the window manager add their defaults.
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
    flags |= bar == TitleBar::MinimiseAndClose ? Qt::Window : Qt::Dialog;
    if (bar != TitleBar::NoControlBox)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (bar == TitleBar::MinimiseAndClose)
        flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

void SetTitleBar(QWidget* window, TitleBar bar)
{
    if (window)
        window->setWindowFlags(TitleBarFlags(bar) | (window->windowFlags() & Qt::WindowStaysOnTopHint));
}

void RemoveMaximizeBox(QWidget* window)
{
    if (!window)
        return;
    const bool visible = window->isVisible();
    Qt::WindowFlags flags = window->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    flags &= ~Qt::WindowMaximizeButtonHint;
    window->setWindowFlags(flags);
    if (visible)
        window->show();
}

BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}
