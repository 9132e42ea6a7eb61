#include "results/resultsscreen.h"

#include "common/helpers.h"
#include "common/mainhelpers.h"
#include "common/ui/formhelpers.h"
#include "common/ui/versionbox.h"
#include "engine/liquidhammer.h"
#include "engine/sidefiles.h"
#include "platform/messages.h"
#include "platform/ui/twips.h"
#include "project/projectstate.h"
#include "project/sectionfile.h"
#include "project/workfile.h"
#include "results/frmdres.h"
#include "results/frmlres.h"
#include "results/frmlres_oldkryon.h"
#include "results/frmsres.h"
#include "results/resultshost.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <qdrawutil.h>

namespace {

QColor Bgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// "MS Sans Serif" of the forms.
QFont SansSerif(double points, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QFont Arial(double points, bool bold)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void Place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(TwipsToPixelsX(left, w), TwipsToPixelsY(top, w), TwipsToPixelsX(width, w), TwipsToPixelsY(height, w));
}

void Colours(QWidget* w, const QColor& text, const QColor& back)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::Base, back);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

const quint32 kYellow = 0x0000FFFF, kNavy = 0x00800000, kGreen = 0x00008000, kRed = 0x000000FF;

// The picture of the closing button: a red cross and the words Close Form & Return.
QPixmap ClosePicture(const QSize& size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const int h = size.height();
    const QRectF cross(4, 4, h - 8, h - 8);
    p.setPen(QPen(Bgr(kRed), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(cross.topLeft(), cross.bottomRight());
    p.drawLine(cross.topRight(), cross.bottomLeft());
    p.setPen(Qt::black);
    p.setFont(Arial(9, true));
    p.drawText(QRectF(h, 0, size.width() - h, h), Qt::AlignCenter, QStringLiteral("Close Form\n& Return"));
    return pm;
}

// The picture near the bottom of every screen: a small drawing of a refrigerant network.
QPixmap NetworkPicture(const QSize& size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(230, 240, 255));
    g.setColorAt(1, QColor(170, 195, 235));
    p.fillRect(pm.rect(), g);
    const int w = size.width(), h = size.height();
    // Compressor, condenser, receiver and three air coolers joined by lines.
    p.setPen(QPen(QColor(20, 60, 140), 3));
    p.drawLine(int(w * 0.12), int(h * 0.5), int(w * 0.88), int(h * 0.5));
    for (double x : {0.45, 0.62, 0.79})
        p.drawLine(int(w * x), int(h * 0.5), int(w * x), int(h * 0.25));
    p.setPen(QPen(QColor(180, 30, 30), 3));
    p.drawLine(int(w * 0.12), int(h * 0.72), int(w * 0.88), int(h * 0.72));
    p.setBrush(QColor(250, 250, 250));
    p.setPen(QPen(Qt::black, 1));
    p.drawEllipse(QPointF(w * 0.1, h * 0.6), h * 0.17, h * 0.17);
    for (double x : {0.45, 0.62, 0.79})
        p.drawRect(QRectF(w * x - h * 0.16, h * 0.08, h * 0.32, h * 0.18));
    p.setFont(Arial(12, true));
    p.setPen(QColor(0, 0, 128));
    p.drawText(QRectF(w * 0.18, h * 0.05, w * 0.2, h * 0.4), Qt::AlignCenter, QStringLiteral("Duvalon"));
    return pm;
}

QWidget* WindowOf(QWidget* form)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return sub;
    return form;
}

bool g_closing = false;

template <class F>
F* LoadScreen(QPointer<F>& slot)
{
    if (slot)
        return slot;
    F* f = new F;
    slot = f;
    if (TheResultsHost().AddChild)
        TheResultsHost().AddChild(f);
    QString error;
    if (!f->Form_Load(&error)) {
        Beep();
        Beep();
        BeepTwice();
        MsgBox(error, MsgExclamation, ResultsMessageTitle());
        CloseResultsScreens();
        return nullptr;
    }
    return f;
}

void Present(ResultsScreen* f)
{
    QWidget* w = WindowOf(f);
    f->show();
    w->show();
    w->raise();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
        if (sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
    f->Form_Activate();
}

void HideScreen(QWidget* from)
{
    if (from)
        WindowOf(from)->hide();
}

} // namespace

ResultsHost& TheResultsHost()
{
    static ResultsHost host;
    return host;
}

ResultsScreens& LoadedResultsScreens()
{
    static ResultsScreens screens;
    return screens;
}

QString ResultsMessageTitle()
{
    return QStringLiteral("Hint : Results");
}

// ---- The window ------------------------------------------------------------------------

ResultsScreen::ResultsScreen(const char* name, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QString::fromLatin1(name));
    setFont(SansSerif(8.25, false));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
}

void ResultsScreen::BuildWindow(int widthTwips, int heightTwips, const QString& frameCaption, int frameLeft,
                                int frameTop, int frameWidth, int frameHeight, const HeaderLayout& l,
                                const QString& label1Text)
{
    setFixedSize(TwipsToPixelsX(widthTwips, this), TwipsToPixelsY(heightTwips, this));
    SSFrame1 = new QGroupBox(frameCaption, this);
    SSFrame1->setObjectName(QStringLiteral("SSFrame1"));
    SSFrame1->setFont(SansSerif(8.25, true));
    Place(SSFrame1, frameLeft, frameTop, frameWidth, frameHeight);

    const QString captions[6] = {label1Text,
                                 QStringLiteral("REFRIGERANT's EVAPORATING TEMPERATURE :"),
                                 QStringLiteral("REFRIGERANT's CONDENSING TEMPERATURE :"),
                                 QStringLiteral("TOTAL CAPACITY :"),
                                 QStringLiteral("EQUIVALENT TEMPERATURE \"DROP\" :"),
                                 QStringLiteral("PIPES's KIND :")};
    QLabel** labels[6] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6};
    auto box = [this](const QString& name) {
        auto* t = new QLineEdit(SSFrame1);
        t->setObjectName(name);
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
        t->setAlignment(Qt::AlignCenter);
        t->setFont(SansSerif(8.25, true));
        return t;
    };
    for (int i = 0; i < 6; ++i) {
        const int top = 360 + 360 * i;
        auto* lab = new QLabel(captions[i], SSFrame1);
        lab->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        lab->setFont(SansSerif(8.25, true));
        lab->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (i == 5)
            Place(lab, l.Row6CaptionLeft, top + 18, l.Row6CaptionWidth, 252);
        else
            Place(lab, l.CaptionLeft, top + 18, l.CaptionWidth, 252);
        *labels[i] = lab;
    }
    Text1 = box(QStringLiteral("Text1"));
    Place(Text1, l.ValueLeft, 360, l.Text1Width, 288);
    QLineEdit** values[3] = {&Text2, &Text3, &Text4};
    QLineEdit** units[4] = {&Text20, &Text30, &Text40, &Text50};
    for (int i = 0; i < 3; ++i) {
        *values[i] = box(QStringLiteral("Text%1").arg(i + 2));
        Place(*values[i], l.ValueLeft, 720 + 360 * i, l.ValueWidth, 288);
    }
    if (l.Label5IsLabel) {
        Lbl5 = new QLabel(SSFrame1);
        Lbl5->setObjectName(QStringLiteral("Lbl5"));
        Lbl5->setFrameShape(QFrame::Box);
        Lbl5->setAlignment(Qt::AlignCenter);
        Lbl5->setFont(SansSerif(8.25, true));
        Colours(Lbl5, Qt::black, Qt::white);
        Place(Lbl5, l.ValueLeft, 1800, 1575, 288);
    } else {
        Text5 = box(QStringLiteral("Text5"));
        Place(Text5, l.ValueLeft, 1800, l.ValueWidth, 288);
    }
    for (int i = 0; i < 4; ++i) {
        *units[i] = box(QStringLiteral("Text%1").arg((i + 2) * 10));
        Place(*units[i], l.UnitLeft, 720 + 360 * i, l.UnitWidth, 288);
    }
    Text6 = box(QStringLiteral("Text6"));
    Place(Text6, l.Text6Left, 2160, l.Text6Width, 288);
}

QLabel* ResultsScreen::MakeTotalsLabel(QWidget* parent, const char* name, quint32 backBgr, int left, int top, int width,
                                       int height)
{
    auto* lab = new QLabel(parent);
    lab->setObjectName(QString::fromLatin1(name));
    lab->setFrameShape(QFrame::Box);
    lab->setAlignment(Qt::AlignCenter);
    lab->setFont(SansSerif(8.25, true));
    Colours(lab, Bgr(kYellow), Bgr(backBgr));
    Place(lab, left, top, width, height);
    return lab;
}

void ResultsScreen::MakeGrid(int left, int top, int width, int height)
{
    fpSpread1 = new QTableWidget(this);
    fpSpread1->setObjectName(QStringLiteral("fpSpread1"));
    fpSpread1->setFont(SansSerif(8.25, false));
    fpSpread1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fpSpread1->setSelectionMode(QAbstractItemView::SingleSelection);
    fpSpread1->setSelectionBehavior(QAbstractItemView::SelectItems);
    fpSpread1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fpSpread1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    fpSpread1->horizontalHeader()->setFont(SansSerif(8.25, false));
    fpSpread1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fpSpread1->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    Place(fpSpread1, left, top, width, height);
}

void ResultsScreen::MakeButtons(int top, int height, const int lefts[3], const int widths[3], const QString& caption1,
                                const QString& caption2)
{
    QPushButton** buttons[3] = {&SSCommand1, &SSCommand2, &SSCommand3};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("SSCommand%1").arg(i + 1));
        b->setFont(Arial(10, true));
        Place(b, lefts[i], top, widths[i], height);
        *buttons[i] = b;
    }
    SSCommand1->setText(caption1);
    SSCommand2->setText(caption2);
    const QSize pic(SSCommand3->width() - 12, SSCommand3->height() - 10);
    SSCommand3->setIcon(QIcon(ClosePicture(pic)));
    SSCommand3->setIconSize(pic);
    connect(SSCommand3, &QPushButton::clicked, this, [] {
        CommandSound();
        CloseResultsScreens();
    });
}

void ResultsScreen::MakeWaitLabel(int left, int top, int width, int height)
{
    LblWait = new QLabel(QStringLiteral("... PLEASE WAIT FOR A WHILE ..."), this);
    LblWait->setObjectName(QStringLiteral("LblWait"));
    LblWait->setAlignment(Qt::AlignCenter);
    LblWait->setFont(SansSerif(9.75, true));
    Colours(LblWait, Bgr(kYellow), Bgr(kRed));
    Place(LblWait, left, top, width, height);
    LblWait->hide();
}

void ResultsScreen::MakeImage(int left, int top, int width, int height)
{
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFrameShape(QFrame::Box);
    Place(Image1, left, top, width, height);
    Image1->setPixmap(NetworkPicture(Image1->size()));
    Image1->setScaledContents(true);
    Image1->installEventFilter(this);
}

void ResultsScreen::MakeBanner(int left, int top, int width, int height)
{
    TxtProg = new QLineEdit(this);
    TxtProg->setObjectName(QStringLiteral("TxtProg(1)"));
    TxtProg->setReadOnly(true);
    TxtProg->setFocusPolicy(Qt::NoFocus);
    TxtProg->setAlignment(Qt::AlignCenter);
    TxtProg->setFont(SansSerif(8.25, true));
    TxtProg->setText(QStringLiteral("< Duvalon Pro > - SOFTWARE FOR THE CALCULATION OF REGRIGERANT PIPING SYSTEM"));
    Colours(TxtProg, Bgr(kYellow), Bgr(kNavy));
    Place(TxtProg, left, top, width, height);
}

void ResultsScreen::OpeningSteps()
{
    ProjectState& st = TheState();
    setWindowTitle(st.ProjectTitle.trimmed());
    RefreshAppFolder(st);
    const qint16 offset = TheResultsHost().ToolbarOffset ? TheResultsHost().ToolbarOffset() : qint16(0);
    CenterFormWithOffsets(this, offset, 0);
}

void ResultsScreen::ShowHeader(const results::HeaderBlock& h)
{
    setWindowTitle(h.Caption);
    Text1->setText(h.Refrigerant);
    Text2->setText(h.EvapTemp);
    Text3->setText(h.CondTemp);
    Text4->setText(h.Capacity);
    if (Lbl5)
        Lbl5->setText(h.Drop);
    if (Text5)
        Text5->setText(h.Drop);
    Text6->setText(h.PipeKind);
    // A unit code outside the table leaves the unit box as it was.
    const QString unitTexts[4] = {h.EvapUnit, h.CondUnit, h.CapacityUnit, h.DropUnit};
    QLineEdit* unitBoxes[4] = {Text20, Text30, Text40, Text50};
    for (int i = 0; i < 4; ++i)
        if (!unitTexts[i].isEmpty())
            unitBoxes[i]->setText(unitTexts[i]);
    for (QLineEdit* b : {Text1, Text2, Text3, Text4, Text5, Text6, Text20, Text30, Text40, Text50})
        if (b)
            b->setCursorPosition(0);
}

void ResultsScreen::ShowGrid(const results::ResultsGrid& g)
{
    const int cols = int(g.Columns.size());
    fpSpread1->clear();
    fpSpread1->setColumnCount(cols);
    fpSpread1->setRowCount(g.RowCount);
    const QFontMetrics hm(fpSpread1->horizontalHeader()->font());
    const QFontMetrics cm(fpSpread1->font());
    // A character of the grid's width unit: a digit of its font and a pixel between.
    const int charWidth = std::max(cm.horizontalAdvance(QLatin1Char('0')), cm.averageCharWidth()) + 1;
    fpSpread1->verticalHeader()->setDefaultSectionSize(cm.height() + 6);
    int lines = 1;
    for (int c = 0; c < cols; ++c) {
        auto* item = new QTableWidgetItem(g.headerText(c, QLatin1Char('\n')));
        fpSpread1->setHorizontalHeaderItem(c, item);
        fpSpread1->setColumnWidth(c, g.Columns[c].Width * charWidth + 4);
        lines = std::max(lines, int(g.Columns[c].HeaderPieces.size()));
    }
    // The header row holds the longest header; the stored height is a floor.
    fpSpread1->horizontalHeader()->setFixedHeight(std::max(g.HeaderHeight, lines * hm.lineSpacing() + 8));
    for (int r = 1; r <= g.RowCount; ++r)
        for (int c = 1; c <= cols; ++c) {
            auto* item = new QTableWidgetItem(g.cell(r, c));
            item->setTextAlignment(Qt::AlignCenter);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            fpSpread1->setItem(r - 1, c - 1, item);
        }
}

void ResultsScreen::Form_Activate()
{
    if (LblWait)
        LblWait->hide();
    if (TheResultsHost().ShowToolbar)
        TheResultsHost().ShowToolbar(false);
    QCoreApplication::processEvents();
    if (TheResultsHost().ShowMenuForm)
        TheResultsHost().ShowMenuForm(false);
    QCoreApplication::processEvents();
}

void ResultsScreen::paintEvent(QPaintEvent* e)
{
    QWidget::paintEvent(e);
    QPainter p(this);
    qDrawShadePanel(&p, rect(), palette(), true, 2);
}

void ResultsScreen::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    update();
}

void ResultsScreen::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        ShowRegisteredVersionBox(this);
    QWidget::mouseDoubleClickEvent(e);
}

bool ResultsScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonDblClick) {
        if (TheResultsHost().ShowCurrentFileData)
            TheResultsHost().ShowCurrentFileData();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ResultsScreen::closeEvent(QCloseEvent* e)
{
    if (g_closing) {
        e->accept();
        return;
    }
    // Closing one screen closes all four.
    e->ignore();
    CloseResultsScreens();
}

void ResultsScreen::CommandSound()
{
    if (TheState().SoundOn == -1)
        PlayCommandSound();
}

void ResultsScreen::ChooseLiquidScreen()
{
    ProjectState& st = TheState();
    CommandSound();
    RefreshAppFolder(st);
    SectionRecord first = SectionRecord::blank();
    QString error;
    bool ok = ReadSectionRecord(WorkFilePath(), 1, first);
    if (!ok)
        error = results::MissingFileMessage(QStringLiteral("PRNFILE.TMP"));
    const qint16 mode = ok ? results::HammerModeFor(first.RefKind) : qint16(0);
    if (ok) {
        st.HammerMode = mode;
        if (mode == -1) {
            if (LblWait) {
                LblWait->show();
                LblWait->raise();
                LblWait->repaint();
            }
            QString why;
            ok = MakeOldGeneralsFile(st, &why) && CalculateLiquidHammer(st, &why);
            // The sizing puts the mode back to 0 when it ends; the liquid screen reads it.
            st.HammerMode = mode;
            if (!ok)
                error = QStringLiteral("!! The results with protection against liquid hammer could not be worked out !!")
                    + (why.isEmpty() ? QString() : QStringLiteral("\n") + why);
        }
    }
    if (!ok) {
        if (LblWait)
            LblWait->hide();
        Beep();
        Beep();
        BeepTwice();
        MsgBox(error, MsgExclamation, ResultsMessageTitle());
        CloseResultsScreens();
        return;
    }
    ShowLiquidScreen(this, mode == -1);
}

// ---- Opening, navigation, closing ----------------------------------------------------------

bool ShowResultsScreens()
{
    return ShowSuctionScreen(nullptr);
}

bool ShowSuctionScreen(QWidget* from)
{
    HideScreen(from);
    FrmSRes* f = LoadScreen(LoadedResultsScreens().S);
    if (f)
        Present(f);
    return f != nullptr;
}

bool ShowDischargeScreen(QWidget* from)
{
    HideScreen(from);
    FrmDRes* f = LoadScreen(LoadedResultsScreens().D);
    if (f)
        Present(f);
    return f != nullptr;
}

bool ShowLiquidScreen(QWidget* from, bool hammer)
{
    HideScreen(from);
    ResultsScreen* f = hammer ? static_cast<ResultsScreen*>(LoadScreen(LoadedResultsScreens().L))
                              : static_cast<ResultsScreen*>(LoadScreen(LoadedResultsScreens().O));
    if (f)
        Present(f);
    return f != nullptr;
}

void CloseResultsScreens()
{
    if (g_closing)
        return;
    g_closing = true;
    ResultsHost& host = TheResultsHost();
    if (host.ShowToolbar)
        host.ShowToolbar(true);
    ResultsScreens& s = LoadedResultsScreens();
    QList<QWidget*> loaded;
    for (QWidget* w : QList<QWidget*>{s.S, s.L, s.O, s.D})
        if (w)
            loaded << w;
    s = ResultsScreens{};
    for (QWidget* w : loaded) {
        QWidget* win = WindowOf(w);
        win->hide();
        win->deleteLater();
    }
    if (host.ShowMenuForm)
        host.ShowMenuForm(true);
    g_closing = false;
}
