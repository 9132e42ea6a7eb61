#include "tubelib/tubeform.h"

#include "platform/codepage.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

void CenterForm(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = window->frameSize().isValid() && window->isVisible() ? window->frameSize() : window->size();
    window->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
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
