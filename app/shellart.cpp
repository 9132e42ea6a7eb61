/*
 * Draws the shell's pictures at run time with QPainter. One plant drawing (compressor, condenser,
 * three air coolers and the coloured suction, discharge and liquid lines) fills both the splash
 * and the logo. The small button pictures are painted onto transparent square pixmaps. ButtonIcon
 * maps each known name to one of these pictures, or to a letter tile in a line colour, at 32
 * pixels, or 48 for the two answer pictures. All geometry is given as fractions of the size asked
 * for, so every picture scales with it.
 */
#include "app/shellart.h"

#include "common/ui/lettertile.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// These line colours are shared by the plant drawing and the button tiles, so a suction tile
// matches the suction pipes; kNavy also forms the logo's gradient edge and colours the letter on
// the data printer picture.
const QColor kNavy(0, 0, 96);
const QColor kSuction(40, 110, 220);
const QColor kDischarge(210, 40, 40);
const QColor kLiquid(30, 150, 60);

// The size is set in pixels, not points, so text follows the pixmap's size rather than the
// screen's resolution.
QFont PictureFont(int pixelSize, bool bold = true)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// A pipe drawn as a thick line with a lighter core, for the pictures.
void DrawPipe(QPainter& p, const QPolygonF& path, const QColor& colour, qreal width)
{
    // The same path is stroked twice: a wide darker stroke for the outline, then a lighter one a
    // third as wide on top. Round caps and joins hide the seams at the bends.
    p.setPen(QPen(colour.darker(140), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(path);
    p.setPen(QPen(colour.lighter(130), width / 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(path);
}

// An air cooler: a box with a fan circle.
void DrawCooler(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(QColor(200, 200, 210), 1.5));
    p.setBrush(QColor(70, 80, 110));
    p.drawRoundedRect(r, 3, 3);
    // The fan circle takes 70% of the box's shorter side and stays centred. Its cross arms reach d
    // / 2.5 each way, so they end inside the circle: a 13 x 12 box gives d = 8.4 and arms 3.36
    // long.
    const qreal d = qMin(r.width(), r.height()) * 0.7;
    QRectF fan(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
    p.setBrush(QColor(150, 190, 230));
    p.drawEllipse(fan);
    p.setPen(QPen(QColor(40, 60, 90), 1.2));
    p.drawLine(fan.center() - QPointF(d / 2.5, 0), fan.center() + QPointF(d / 2.5, 0));
    p.drawLine(fan.center() - QPointF(0, d / 2.5), fan.center() + QPointF(0, d / 2.5));
}

// The plant of the pictures: compressor, condenser and three air coolers, with the
// suction, discharge and liquid lines between them, inside `r`.
void DrawPlant(QPainter& p, const QRectF& r)
{
    const qreal w = r.width(), h = r.height();
    // Maps fractions of the plant rectangle to points: with r at (10, 20), 100 wide and 50 high,
    // at(0.16, 0.30) gives (26, 35).
    auto at = [&](qreal fx, qreal fy) { return QPointF(r.left() + fx * w, r.top() + fy * h); };
    // The pipe width follows the height but never drops below 2 px: h = 54 gives 54 / 28 ≈ 1.93,
    // so 2, while h = 280 gives 10. The suction main is drawn 1.3 times as wide and the liquid
    // branches 0.8 times.
    const qreal pipe = qMax<qreal>(2.0, h / 28.0);

    // Lines first, equipment over them.
    DrawPipe(p, QPolygonF({at(0.16, 0.30), at(0.16, 0.12), at(0.86, 0.12), at(0.86, 0.26)}), kDischarge, pipe);
    DrawPipe(p, QPolygonF({at(0.93, 0.45), at(0.93, 0.88), at(0.30, 0.88)}), kLiquid, pipe);
    DrawPipe(p, QPolygonF({at(0.40, 0.88), at(0.40, 0.70)}), kLiquid, pipe * 0.8);
    DrawPipe(p, QPolygonF({at(0.60, 0.88), at(0.60, 0.70)}), kLiquid, pipe * 0.8);
    DrawPipe(p, QPolygonF({at(0.30, 0.88), at(0.30, 0.70)}), kLiquid, pipe * 0.8);
    DrawPipe(p, QPolygonF({at(0.16, 0.45), at(0.16, 0.55), at(0.70, 0.55)}), kSuction, pipe * 1.3);
    // Each suction drop ends at 0.62, the top of a cooler box, at x 0.34, 0.52 and 0.70, inside
    // the coolers that span 0.28 to 0.41, 0.46 to 0.59 and 0.64 to 0.77.
    DrawPipe(p, QPolygonF({at(0.34, 0.55), at(0.34, 0.62)}), kSuction, pipe);
    DrawPipe(p, QPolygonF({at(0.52, 0.55), at(0.52, 0.62)}), kSuction, pipe);
    DrawPipe(p, QPolygonF({at(0.70, 0.55), at(0.70, 0.62)}), kSuction, pipe);

    // Compressor.
    p.setPen(QPen(QColor(220, 220, 220), 1.5));
    p.setBrush(QColor(110, 110, 130));
    p.drawRoundedRect(QRectF(at(0.08, 0.28), at(0.24, 0.47)), 5, 5);
    // Condenser.
    p.setBrush(QColor(90, 100, 120));
    p.drawRect(QRectF(at(0.80, 0.24), at(0.98, 0.46)));
    p.setPen(QPen(QColor(180, 190, 210), 1));
    // Five fin lines (i = 1 to 5) divide the condenser's height of 0.22 into sixths, so none of
    // them lies on the box's top or bottom edge.
    for (int i = 1; i < 6; ++i) {
        const qreal y = r.top() + h * (0.24 + 0.22 * i / 6.0);
        p.drawLine(QPointF(r.left() + w * 0.81, y), QPointF(r.left() + w * 0.97, y));
    }
    // Air coolers.
    for (qreal fx : {0.28, 0.46, 0.64})
        DrawCooler(p, QRectF(at(fx, 0.62), at(fx + 0.13, 0.74)));
}

QPixmap TransparentPixmap(int size)
{
    // A new QPixmap's content is uninitialised, so every button picture is cleared to transparent
    // first and only the drawn shapes show.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    return pm;
}

QPixmap PagePicture(int size, const QColor& mark)
{
    QPixmap pm = TransparentPixmap(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // The page outline has its top-right corner cut off diagonally, from (0.62, 0.08) to (0.8,
    // 0.26).
    QPainterPath page;
    page.moveTo(s * 0.2, s * 0.08);
    page.lineTo(s * 0.62, s * 0.08);
    page.lineTo(s * 0.8, s * 0.26);
    page.lineTo(s * 0.8, s * 0.92);
    page.lineTo(s * 0.2, s * 0.92);
    page.closeSubpath();
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.setPen(QPen(QColor(150, 150, 150), 1));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(s * 0.3, s * (0.42 + 0.12 * i)), QPointF(s * 0.7, s * (0.42 + 0.12 * i)));
    // An invalid colour, which CopyPicture passes, leaves out the round mark at the cut corner;
    // the "new" button passes a valid one.
    if (mark.isValid()) {
        p.setPen(Qt::NoPen);
        p.setBrush(mark);
        p.drawEllipse(QPointF(s * 0.72, s * 0.22), s * 0.16, s * 0.16);
    }
    return pm;
}

QPixmap FolderPicture(int size, bool withArrow)
{
    QPixmap pm = TransparentPixmap(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(QPen(QColor(140, 100, 0), 1.2));
    p.setBrush(QColor(250, 200, 60));
    QPainterPath folder;
    folder.moveTo(s * 0.08, s * 0.25);
    folder.lineTo(s * 0.38, s * 0.25);
    folder.lineTo(s * 0.46, s * 0.33);
    folder.lineTo(s * 0.92, s * 0.33);
    folder.lineTo(s * 0.92, s * 0.85);
    folder.lineTo(s * 0.08, s * 0.85);
    folder.closeSubpath();
    p.drawPath(folder);
    // The arrow is the only difference between the "open" and "folder" pictures; its pen is a
    // tenth of the size wide.
    if (withArrow) {
        p.setPen(QPen(QColor(0, 90, 0), s / 10.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.3, s * 0.6), QPointF(s * 0.7, s * 0.6));
        p.drawLine(QPointF(s * 0.55, s * 0.48), QPointF(s * 0.7, s * 0.6));
        p.drawLine(QPointF(s * 0.55, s * 0.72), QPointF(s * 0.7, s * 0.6));
    }
    return pm;
}

QPixmap DiskPicture(int size)
{
    QPixmap pm = TransparentPixmap(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(QPen(QColor(20, 30, 80), 1.2));
    p.setBrush(QColor(50, 80, 170));
    p.drawRoundedRect(QRectF(s * 0.12, s * 0.12, s * 0.76, s * 0.76), 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s * 0.25, s * 0.14, s * 0.5, s * 0.3));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(s * 0.3, s * 0.6, s * 0.4, s * 0.26));
    return pm;
}

QPixmap PrinterPicture(int size, const QString& letter, const QColor& colour)
{
    QPixmap pm = TransparentPixmap(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(QPen(QColor(50, 50, 50), 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s * 0.28, s * 0.08, s * 0.44, s * 0.3));
    p.setBrush(QColor(120, 120, 130));
    p.drawRoundedRect(QRectF(s * 0.1, s * 0.34, s * 0.8, s * 0.36), 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s * 0.25, s * 0.6, s * 0.5, s * 0.32));
    p.setPen(colour);
    // The letter is 30% of the picture's size: 9 px at ButtonIcon's 32 px, since int truncates
    // 9.6.
    p.setFont(PictureFont(int(s * 0.3)));
    p.drawText(QRectF(s * 0.25, s * 0.6, s * 0.5, s * 0.32), Qt::AlignCenter, letter);
    return pm;
}

QPixmap ExitPicture(int size)
{
    QPixmap pm = TransparentPixmap(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(QPen(QColor(90, 50, 20), 1.2));
    p.setBrush(QColor(170, 110, 60));
    p.drawRect(QRectF(s * 0.18, s * 0.08, s * 0.44, s * 0.84));
    p.setBrush(QColor(250, 220, 80));
    p.drawEllipse(QPointF(s * 0.52, s * 0.52), s * 0.04, s * 0.04);
    p.setPen(QPen(QColor(200, 0, 0), s / 9.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.62, s * 0.5), QPointF(s * 0.92, s * 0.5));
    p.drawLine(QPointF(s * 0.8, s * 0.38), QPointF(s * 0.92, s * 0.5));
    p.drawLine(QPointF(s * 0.8, s * 0.62), QPointF(s * 0.92, s * 0.5));
    return pm;
}

QPixmap CenterPicture(int size)
{
    QPixmap pm = TransparentPixmap(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(QPen(QColor(0, 0, 120), 1.5));
    p.setBrush(QColor(220, 230, 255));
    p.drawRect(QRectF(s * 0.1, s * 0.1, s * 0.8, s * 0.8));
    p.setBrush(QColor(0, 0, 160));
    p.drawRect(QRectF(s * 0.32, s * 0.32, s * 0.36, s * 0.36));
    p.setPen(QPen(QColor(200, 0, 0), 1.2));
    p.drawLine(QPointF(s * 0.5, s * 0.12), QPointF(s * 0.5, s * 0.88));
    p.drawLine(QPointF(s * 0.12, s * 0.5), QPointF(s * 0.88, s * 0.5));
    return pm;
}

QPixmap SpeakerPicture(int size)
{
    QPixmap pm = TransparentPixmap(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(QPen(QColor(30, 30, 30), 1.2));
    p.setBrush(QColor(90, 90, 90));
    QPolygonF speaker({QPointF(s * 0.12, s * 0.38), QPointF(s * 0.3, s * 0.38), QPointF(s * 0.52, s * 0.18),
                       QPointF(s * 0.52, s * 0.82), QPointF(s * 0.3, s * 0.62), QPointF(s * 0.12, s * 0.62)});
    p.drawPolygon(speaker);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 100, 200), s / 14.0, Qt::SolidLine, Qt::RoundCap));
    // Arc angles are in sixteenths of a degree. Each arc starts at -50° and sweeps 100°, centred
    // on the 3 o'clock direction, so both waves open to the right of the speaker.
    p.drawArc(QRectF(s * 0.42, s * 0.3, s * 0.28, s * 0.4), -50 * 16, 100 * 16);
    p.drawArc(QRectF(s * 0.4, s * 0.16, s * 0.5, s * 0.68), -50 * 16, 100 * 16);
    return pm;
}

QPixmap BookPicture(int size)
{
    QPixmap pm = TransparentPixmap(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(QPen(QColor(60, 0, 0), 1.2));
    p.setBrush(QColor(160, 20, 20));
    p.drawRoundedRect(QRectF(s * 0.18, s * 0.08, s * 0.64, s * 0.84), 2, 2);
    p.setPen(Qt::white);
    p.setFont(PictureFont(int(s * 0.5)));
    p.drawText(QRectF(s * 0.18, s * 0.08, s * 0.64, s * 0.84), Qt::AlignCenter, QStringLiteral("?"));
    return pm;
}

QPixmap CopyPicture(int size)
{
    QPixmap pm = TransparentPixmap(size);
    QPainter p(&pm);
    // The two pages are three-quarters of the size, the second offset by a quarter. At 32 px both
    // are 24 px, drawn at (0, 0) and (8, 8), with the later one on top.
    const QPixmap page = PagePicture(size * 3 / 4, QColor());
    p.drawPixmap(0, 0, page);
    p.drawPixmap(size / 4, size / 4, page);
    return pm;
}

QPixmap AnswerPicture(int size, bool yes)
{
    QPixmap pm = TransparentPixmap(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // One colour drives the darker outline, the lighter fill and the mark: green with a tick for
    // yes, red with a cross for no.
    const QColor c = yes ? QColor(0, 150, 0) : QColor(200, 0, 0);
    p.setPen(QPen(c.darker(150), 1.5));
    p.setBrush(c.lighter(170));
    p.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
    p.setPen(QPen(c, s / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (yes) {
        p.drawPolyline(QPolygonF({QPointF(s * 0.28, s * 0.52), QPointF(s * 0.44, s * 0.68), QPointF(s * 0.72, s * 0.32)}));
    } else {
        p.drawLine(QPointF(s * 0.32, s * 0.32), QPointF(s * 0.68, s * 0.68));
        p.drawLine(QPointF(s * 0.68, s * 0.32), QPointF(s * 0.32, s * 0.68));
    }
    return pm;
}

QPixmap IntroPicture(int size)
{
    QPixmap pm = TransparentPixmap(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(QPen(QColor(80, 60, 20), 1.2));
    p.setBrush(QColor(190, 150, 90));
    p.drawRoundedRect(QRectF(s * 0.14, s * 0.12, s * 0.72, s * 0.82), 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s * 0.22, s * 0.22, s * 0.56, s * 0.64));
    p.setPen(QPen(QColor(0, 0, 150), 1.2));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(s * 0.3, s * (0.34 + 0.13 * i)), QPointF(s * 0.7, s * (0.34 + 0.13 * i)));
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    p.setBrush(QColor(160, 160, 160));
    p.drawRect(QRectF(s * 0.38, s * 0.06, s * 0.24, s * 0.1));
    return pm;
}

} // namespace

QPixmap SplashPicture(const QSize& size)
{
    // The splash is not cleared to transparent because the gradient fill below covers every pixel;
    // the logo does the same with pm.rect().
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width(), h = size.height();
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(0, 0, 70));
    g.setColorAt(1, QColor(0, 70, 110));
    p.fillRect(QRectF(0, 0, w, h), g);

    // The plant sits in a band from 34% to 88% of the height, between the subtitle band, which
    // ends at 27%, and the footer, which starts at 90%.
    DrawPlant(p, QRectF(w * 0.06, h * 0.34, w * 0.88, h * 0.54));

    p.setPen(QColor(255, 255, 0));
    // Text sizes follow the height: the title is 10%, the subtitle 4.5% and the footer 4%. At a
    // height of 300 that gives 30, 13 and 12 px.
    p.setFont(PictureFont(int(h * 0.1)));
    p.drawText(QRectF(0, h * 0.05, w, h * 0.14), Qt::AlignCenter, QStringLiteral("< Duvalon Professional >"));
    p.setPen(QColor(230, 230, 255));
    p.setFont(PictureFont(int(h * 0.045), false));
    p.drawText(QRectF(0, h * 0.19, w, h * 0.08), Qt::AlignCenter,
               QStringLiteral("SOFTWARE FOR THE CALCULATION OF REFRIGERANT PIPING SYSTEM"));
    p.setFont(PictureFont(int(h * 0.04), false));
    p.drawText(QRectF(0, h * 0.9, w, h * 0.08), Qt::AlignCenter,
               QStringLiteral("Suction  -  Discharge  -  Liquid Lines"));
    return pm;
}

QPixmap LogoPicture(const QSize& size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient radius is 70% of the larger side. In a square, the corners lie about 0.71 of
    // the side from the centre, just past the radius, so they take kNavy.
    QRadialGradient g(QPointF(size.width() / 2.0, size.height() / 2.0), qMax(size.width(), size.height()) * 0.7);
    g.setColorAt(0, QColor(20, 60, 120));
    g.setColorAt(1, kNavy);
    p.fillRect(pm.rect(), g);
    DrawPlant(p, QRectF(size.width() * 0.05, size.height() * 0.05, size.width() * 0.9, size.height() * 0.9));
    return pm;
}

QIcon ProgramIcon()
{
    return LetterIcon(QStringLiteral("D"), QColor(0, 60, 150));
}

QIcon ButtonIcon(const QString& name)
{
    // Every button picture is drawn at 32 px except the yes and no pictures, which are drawn at
    // 48.
    const int s = 32;
    // Names are compared exactly, case included; a name not listed falls through to the null QIcon
    // at the end.
    if (name == QLatin1String("new"))
        return QIcon(PagePicture(s, QColor(250, 200, 0)));
    if (name == QLatin1String("open"))
        return QIcon(FolderPicture(s, false));
    if (name == QLatin1String("save"))
        return QIcon(DiskPicture(s));
    if (name == QLatin1String("intro"))
        return QIcon(IntroPicture(s));
    if (name == QLatin1String("suction"))
        return QIcon(LetterTile(QStringLiteral("S"), kSuction, s));
    if (name == QLatin1String("discharge"))
        return QIcon(LetterTile(QStringLiteral("D"), kDischarge, s));
    if (name == QLatin1String("liquid"))
        return QIcon(LetterTile(QStringLiteral("L"), kLiquid, s));
    if (name == QLatin1String("coolers"))
        return QIcon(LetterTile(QStringLiteral("AC"), QColor(90, 90, 140), s));
    if (name == QLatin1String("printdata"))
        return QIcon(PrinterPicture(s, QStringLiteral("D"), kNavy));
    if (name == QLatin1String("printresults"))
        return QIcon(PrinterPicture(s, QStringLiteral("R"), kDischarge));
    if (name == QLatin1String("exit"))
        return QIcon(ExitPicture(s));
    if (name == QLatin1String("center"))
        return QIcon(CenterPicture(s));
    if (name == QLatin1String("sound"))
        return QIcon(SpeakerPicture(s));
    if (name == QLatin1String("copy"))
        return QIcon(CopyPicture(s));
    if (name == QLatin1String("folder"))
        return QIcon(FolderPicture(s, true));
    if (name == QLatin1String("manual"))
        return QIcon(BookPicture(s));
    if (name == QLatin1String("yes"))
        return QIcon(AnswerPicture(48, true));
    if (name == QLatin1String("no"))
        return QIcon(AnswerPicture(48, false));
    return QIcon();
}
