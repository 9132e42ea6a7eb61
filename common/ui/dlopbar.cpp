/*
 * The suite's block progress bar. setValue saturates and cleans the number, and BlocksTypeBar
 * works out the block count from the widget's width and height in twips. Chronism then repaints at
 * once and runs pending non-input events, so the bar moves while long work runs on the GUI thread.
 * paintEvent draws a button-coloured field, the green part, a line at each block boundary and a
 * one-pixel border.
 */
#include "common/ui/dlopbar.h"
#include "common/ui/twips.h"

#include <QCoreApplication>
#include <QPainter>
#include <QStyleOptionFrame>
#include <cmath>
#include <limits>

namespace {

// The magnitude of the largest whole number not above v, as a 32-bit integer.
qint32 WholeMagnitude(double v)
{
    // NaN gives 0 and either infinity gives the largest qint32, so the result is never negative.
    if (!std::isfinite(v))
        return std::isnan(v) ? 0 : std::numeric_limits<qint32>::max();
    // Floor first, then the magnitude: 2.7 gives 2, and -0.5 floors to -1 and gives 1. Magnitudes
    // past the qint32 range saturate.
    const double m = std::fabs(std::floor(v));
    return m >= double(std::numeric_limits<qint32>::max()) ? std::numeric_limits<qint32>::max() : qint32(m);
}

const QColor kSlideGreen(0x00, 0x80, 0x00);

} // namespace

DLOpbar::DLOpbar(QWidget* parent)
    : QWidget(parent)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(9);
    setFont(f);
    ResetBar();
}

QSize DLOpbar::sizeHint() const
{
    return QSize(TwipsToPixelsX(2805, this), TwipsToPixelsY(375, this));
}

void DLOpbar::ResetBar()
{
    m_blocks = 0;
    m_slideShown = false;
    update();
}

void DLOpbar::setMin(double newValue)
{
    m_min = WholeMagnitude(newValue);
}

void DLOpbar::setMax(double newValue)
{
    m_max = WholeMagnitude(newValue);
}

void DLOpbar::setValue(double newValue)
{
    // NaN counts as 0. The limit to m_max is applied before the magnitude is taken: with Max 100,
    // 150.4 gives 100.
    double v = std::isnan(newValue) ? 0.0 : newValue;
    if (v > m_max)
        v = m_max;
    m_value = float(WholeMagnitude(v));
    BlocksTypeBar(m_value);
}

int DLOpbar::BlockCount(double frameWidth, double blockHeight, double currentVal, qint32 min, qint32 max)
{
    // The value is divided by the width of the range, without taking Min off first. With equal or
    // reversed ends, the value itself is the fraction.
    const double f = max > min ? currentVal / (double(max) - double(min)) : currentVal;
    if (blockHeight <= 0)
        return 0;
    // Example: a frame 2805 wide with blocks 375 high at value 50 of 0..100 gives f 0.5 and
    // 2805·0.5/375 = 3.74, so 4 blocks.
    const double n = std::nearbyint(frameWidth * f / blockHeight); // halves to the even neighbour
    // Negative, zero and NaN results all give no blocks.
    if (!(n > 0)) // also NaN
        return 0;
    return n > 255 ? 255 : int(n);
}

void DLOpbar::BlocksTypeBar(float currentVal)
{
    // Both lengths are turned into twips, so the ratio is the same at any screen density.
    m_blocks = BlockCount(PixelsToTwipsX(width(), this), PixelsToTwipsY(blockSize(), this),
                          currentVal, m_min, m_max);
    m_slideShown = true;
    Chronism();
}

void DLOpbar::Chronism()
{
    // A hidden bar is not repainted. Leaving user input out lets paints and timers run without
    // letting a click or key act in the middle of the work.
    if (isVisible())
        repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QList<int> DLOpbar::boundaryLines() const
{
    QList<int> xs;
    if (!m_slideShown)
        return xs;
    const int width = slideWidth();
    // One line at each multiple of the block size below the green width: 3 blocks of 25 px give 0,
    // 25 and 50.
    for (int x = 0; x < width; x += blockSize())
        xs << x;
    return xs;
}

void DLOpbar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect all = rect();
    p.fillRect(all, palette().color(QPalette::Button));
    if (m_slideShown && m_blocks > 0) {
        p.save();
        // The green width can be wider than the widget after rounding (up to 255 blocks), so it is
        // clipped to the frame.
        p.setClipRect(all);
        p.fillRect(QRect(0, 0, slideWidth(), all.height()), kSlideGreen);
        p.setPen(palette().color(QPalette::HighlightedText));
        for (int x : boundaryLines())
            p.drawLine(x, 0, x, all.height());
        p.restore();
    }
    // The fixed single border of the frame.
    p.setPen(palette().color(QPalette::Dark));
    // Shrunk by one pixel so the border's right and bottom edges fall inside the widget.
    p.drawRect(all.adjusted(0, 0, -1, -1));
}
