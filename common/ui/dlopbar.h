#pragma once
#include <QWidget>

// The suite's progress bar: a green bar that grows in whole square blocks (each as wide
// as the bar is high) with a thin line at every block boundary. Set Min and Max once, then
// Value as the work advances; every write of Value redraws the bar at once.
class DLOpbar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int BarKind READ BarKind WRITE setBarKind)
    Q_PROPERTY(float Value READ Value WRITE setValue)
    Q_PROPERTY(int Min READ Min WRITE setMin)
    Q_PROPERTY(int Max READ Max WRITE setMax)

public:
    explicit DLOpbar(QWidget* parent = nullptr);

    // The kind of bar: stored, not used by the drawing (every kind draws blocks).
    int BarKind() const { return m_barKind; }
    void setBarKind(int kind) { m_barKind = kind; }

    // The value last written: limited to Max, then the magnitude of its whole part
    // below ("-0.5" gives 1). Writing it redraws the bar.
    float Value() const { return m_value; }
    void setValue(double newValue);

    // The ends of the range: the magnitude of the whole part below the number given.
    // Nothing is redrawn.
    int Min() const { return m_min; }
    void setMin(double newValue);
    int Max() const { return m_max; }
    void setMax(double newValue);

    // Draws the bar for `currentVal` (a fraction of Max - Min when Max > Min, else the
    // value itself as the fraction).
    void BlocksTypeBar(float currentVal);
    // Draws the block boundary lines over the filled part.
    void Chronism();

    // What is drawn: the number of blocks, the width of the green part in pixels (the
    // frame clips what lies beyond it), and whether the green part shows at all.
    int blockCount() const { return m_blocks; }
    int slideWidth() const { return m_blocks * blockSize(); }
    bool slideShown() const { return m_slideShown; }
    // The x positions (pixels) of the boundary lines: the left edge and every boundary
    // between blocks, none at the right end of the last block.
    QList<int> boundaryLines() const;

    // The number of blocks for a frame `frameWidth` wide and blocks `blockHeight` high (any
    // one length unit): frameWidth x fraction / blockHeight rounded to the nearest whole
    // number, halves to even, kept within 0 to 255.
    static int BlockCount(double frameWidth, double blockHeight, double currentVal, qint32 min, qint32 max);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ResetBar();
    int blockSize() const { return qMax(1, height()); }

    int m_barKind = 3;
    float m_value = 0.0f;
    qint32 m_min = 0;
    qint32 m_max = 0;
    int m_blocks = 0;
    bool m_slideShown = false;
};
