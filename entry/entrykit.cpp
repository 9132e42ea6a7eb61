#include "entry/entrykit.h"

#include "common/helpers.h"
#include "common/mainhelpers.h"
#include "common/ui/formhelpers.h"
#include "common/ui/versionbox.h"
#include "platform/messages.h"
#include "platform/ui/twips.h"
#include "project/forms/formsupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QTimer>
#include <qdrawutil.h>

QFont EntryFont(double points, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void EntryPlace(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(TwipsToPixelsX(left, w), TwipsToPixelsY(top, w), TwipsToPixelsX(width, w),
                   TwipsToPixelsY(height, w));
}

void EntryFixSize(QWidget* w, int width, int height)
{
    w->setFixedSize(TwipsToPixelsX(width, w), TwipsToPixelsY(height, w));
}

void EntryColors(QWidget* w, const QColor& text, const QColor& back)
{
    QPalette pal = w->palette();
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(r, text);
    for (QPalette::ColorRole r : {QPalette::Window, QPalette::Base, QPalette::Button})
        pal.setColor(r, back);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void EntryCenter(QWidget* form)
{
    CenterFormWithOffsets(form, qint16(qRound(ToolbarPanelHeightTwips())));
}

QLineEdit* EntryCaptionBox(QWidget* parent, const char* name, const QString& text)
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setFont(EntryFont(8.25, true));
    box->setAlignment(Qt::AlignCenter);
    box->setCursorPosition(0);
    return box;
}

QLineEdit* EntryValueBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFont(EntryFont(8.25, true));
    box->setAlignment(Qt::AlignCenter);
    return box;
}

void FourBeeps()
{
    Beep();
    Beep();
    BeepTwice();
}

NumberKeyFilter::NumberKeyFilter(QObject* parent, bool minus, bool decimal, bool dropEnter)
    : QObject(parent), m_minus(minus), m_decimal(decimal), m_dropEnter(dropEnter)
{
}

void NumberKeyFilter::install(QLineEdit* box, bool minus, bool decimal, bool dropEnter)
{
    box->installEventFilter(new NumberKeyFilter(box, minus, decimal, dropEnter));
}

bool NumberKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
        return m_dropEnter;
    if (k->key() == Qt::Key_Backspace)
        return false;
    if (k->matches(QKeySequence::Paste))
        return true; // a pasted text could hold any character
    const QString t = k->text();
    if (t.isEmpty() || !t.at(0).isPrint())
        return false;
    for (QChar c : t) {
        const bool ok = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (m_minus && c == QLatin1Char('-'))
                        || (m_decimal && c.unicode() == Separators().DecimalChar);
        if (!ok)
            return true;
    }
    return false;
}

namespace {

class FocusSelector : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            auto* box = static_cast<QLineEdit*>(watched);
            QTimer::singleShot(0, box, [box] { SelectAllText(box); });
        }
        return QObject::eventFilter(watched, event);
    }
};

class DoubleClicker : public QObject
{
public:
    DoubleClicker(QObject* parent, std::function<void()> h) : QObject(parent), m_handler(std::move(h)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            m_handler();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_handler;
};

std::function<void()>& CurrentFileHandler()
{
    static std::function<void()> h;
    return h;
}

} // namespace

void SelectTextOnFocus(QLineEdit* box)
{
    box->installEventFilter(new FocusSelector(box));
}

void OnDoubleClick(QWidget* w, std::function<void()> handler)
{
    w->installEventFilter(new DoubleClicker(w, std::move(handler)));
}

EntryDialog::EntryDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

void EntryDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    qDrawShadePanel(&p, rect(), palette(), true, 2);
}

void EntryDialog::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    update();
}

void EntryDialog::mouseDoubleClickEvent(QMouseEvent*)
{
    ShowRegisteredVersionBox(this);
}

void SetCurrentFileDataHandler(std::function<void()> handler)
{
    CurrentFileHandler() = std::move(handler);
}

void ShowCurrentFileDataFromEntry()
{
    if (CurrentFileHandler())
        CurrentFileHandler()();
}

QWidget* CurrentFilePicture(QWidget* parent, const char* name)
{
    auto* pic = new QLabel(parent);
    pic->setObjectName(QString::fromLatin1(name));
    pic->setPixmap(parent->style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(32, 32));
    pic->setAlignment(Qt::AlignCenter);
    pic->setToolTip(QStringLiteral("Current File Data"));
    OnDoubleClick(pic, [] { ShowCurrentFileDataFromEntry(); });
    return pic;
}
