#include "tubelib/tubeform.h"

#include "platform/codepage.h"
#include "platform/ui/twips.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionFrame>
#include <QWidget>

void PlaceTwips(QWidget* w, double left, double top, double width, double height)
{
    w->setGeometry(TwipsToPixelsX(left, w), TwipsToPixelsY(top, w), TwipsToPixelsX(width, w),
                   TwipsToPixelsY(height, w));
}

void CenterForm(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = window->frameSize().isValid() && window->isVisible() ? window->frameSize() : window->size();
    window->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

void DrawSunkenEdge(QWidget* w)
{
    QPainter p(w);
    QStyleOptionFrame opt;
    opt.initFrom(w);
    opt.rect = w->rect();
    opt.lineWidth = 2;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    opt.frameShape = QFrame::Panel;
    w->style()->drawPrimitive(QStyle::PE_Frame, &opt, &p, w);
}

QValidator::State Cp1253Validator::validate(QString& input, int&) const
{
    for (const QChar c : input)
        if (Cp1253Code(c) < 32)
            return Invalid;
    return Acceptable;
}

void LimitToCodePage(QLineEdit* box, int maxLength)
{
    box->setMaxLength(maxLength);
    box->setValidator(new Cp1253Validator(box));
}
