/*
 * Draws square letter tiles onto transparent pixmaps, and LetterIcon gathers one tile per size
 * into an icon.
 */
#include "common/ui/lettertile.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

QPixmap LetterTile(const QString& text, const QColor& colour, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, colour.lighter(150));
    g.setColorAt(1, colour.darker(120));
    p.setPen(QPen(colour.darker(170), 1.5));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(2, 2, size - 4, size - 4), 5, 5);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Liberation Sans"));
    // Longer text gets a smaller font: at 32 pixels one letter is 19 pixels high (32 * 3 / 5) and
    // two letters are 12 (32 * 2 / 5), in integer division.
    f.setPixelSize(text.size() > 1 ? size * 2 / 5 : size * 3 / 5);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, text);
    return pm;
}

QIcon LetterIcon(const QString& text, const QColor& colour)
{
    QIcon icon;
    for (int s : {16, 32, 48, 64})
        icon.addPixmap(LetterTile(text, colour, s));
    return icon;
}
