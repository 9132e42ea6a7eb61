/*
 * Implements the base of the four results screens and the free functions that open, switch and
 * close them. The screens live in the LoadedResultsScreens slots as guarded pointers. LoadScreen
 * creates a screen on first use, hands it to the host's AddChild and fills it through Form_Load;
 * it fills the screen again only when the work file's digest differs from FilledFrom. Every
 * navigation first checks through ResultsToShow that the work file still holds current results.
 * Any failure beeps, shows a message and closes all screens together, and g_closing keeps that
 * closing from recursing while the ResultsHost hooks bring back the toolbar and menu form.
 */
#include "results/resultsscreen.h"

#include "common/helpers.h"
#include "common/mainhelpers.h"
#include "common/ui/formhelpers.h"
#include "common/ui/versionbox.h"
#include "engine/liquidhammer.h"
#include "engine/sidefiles.h"
#include "platform/messages.h"
#include "project/projectstate.h"
#include "project/sectionfile.h"
#include "project/workfile.h"
#include "results/frmdres.h"
#include "results/frmlres.h"
#include "results/frmlres_oldkryon.h"
#include "results/frmsres.h"
#include "results/resultshost.h"

#include "platform/regularfile.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>

namespace {


// The picture of the closing button: a red cross and the words Close Form & Return.
QPixmap ClosePicture(const QSize& size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const int h = size.height();
    // The cross fills a square of the picture's height, inset by 4 pixels, and the text takes the
    // width to its right: for a 100×40 picture the cross spans 4 to 36 and the text box starts at
    // x = 40.
    const QRectF cross(4, 4, h - 8, h - 8);
    // kResultsRed is stored in &H00BBGGRR order, hence BgrColor.
    p.setPen(QPen(BgrColor(kResultsRed), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(cross.topLeft(), cross.bottomRight());
    p.drawLine(cross.topRight(), cross.bottomLeft());
    p.setPen(Qt::black);
    p.setFont(ArialFont(9, true));
    p.drawText(QRectF(h, 0, size.width() - h, h), Qt::AlignCenter, QStringLiteral("Close Form\n& Return"));
    return pm;
}

// The picture near the bottom of every screen: a small drawing of a refrigerant network.
QPixmap NetworkPicture(const QSize& size)
{
    // No transparent fill here: the gradient below covers every pixel.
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
    // Coordinates are fractions of the size, so the drawing scales with Image1; the line at half
    // height carries three branches up to the boxes drawn at x = 0.45, 0.62 and 0.79.
    p.drawLine(int(w * 0.12), int(h * 0.5), int(w * 0.88), int(h * 0.5));
    for (double x : {0.45, 0.62, 0.79})
        p.drawLine(int(w * x), int(h * 0.5), int(w * x), int(h * 0.25));
    p.setPen(QPen(QColor(180, 30, 30), 3));
    p.drawLine(int(w * 0.12), int(h * 0.72), int(w * 0.88), int(h * 0.72));
    p.setBrush(QColor(250, 250, 250));
    p.setPen(QPen(Qt::black, 1));
    // The circle's radius follows the height only, so a wide picture keeps it round.
    p.drawEllipse(QPointF(w * 0.1, h * 0.6), h * 0.17, h * 0.17);
    for (double x : {0.45, 0.62, 0.79})
        p.drawRect(QRectF(w * x - h * 0.16, h * 0.08, h * 0.32, h * 0.18));
    p.setFont(ArialFont(12, true));
    p.setPen(QColor(0, 0, 128));
    p.drawText(QRectF(w * 0.18, h * 0.05, w * 0.2, h * 0.4), Qt::AlignCenter, QStringLiteral("Duvalon"));
    return pm;
}

// A screen placed by AddChild sits inside a QMdiSubWindow, and hiding, raising or deleting must
// act on that frame rather than on its content; without a host the screen is its own window.
QWidget* WindowOf(QWidget* form)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return sub;
    return form;
}

// Set while CloseResultsScreens runs: closeEvent then accepts the close as it is, and a nested
// CloseResultsScreens returns at once.
bool g_closing = false;

// The work file as the screens read it: its digest, and whether its results are current
// (ResultsCurrent, the judgement every output asks). Empty when it cannot be read.
QByteArray WorkFileDigest(bool& current)
{
    // current starts false, so every early return reports no current results.
    current = false;
    RegularFile f(WorkFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    // The file must hold at least one whole record and no partial one; otherwise it counts as
    // unreadable and the digest is empty.
    if (bytes.size() < SectionRecord::Size || bytes.size() % SectionRecord::Size != 0)
        return {};
    QVector<SectionRecord> recs;
    recs.reserve(bytes.size() / SectionRecord::Size);
    for (qsizetype at = 0; at < bytes.size(); at += SectionRecord::Size)
        recs << SectionRecord::fromBytes(bytes.constData() + at);
    current = ResultsCurrent(TheState(), recs);
    // The digest covers the raw bytes, so any change to the file makes the screens fill again.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256);
}

// Figures the project no longer holds are shown nowhere: a screen, loaded or not, comes up
// only while the work file holds current results. False, after a message and with every
// screen closed, when it holds none; `digest` is the work file's (empty when it cannot be
// read, which the screen's Load reports).
bool ResultsToShow(QByteArray& digest)
{
    bool current = false;
    digest = WorkFileDigest(current);
    // An unreadable file is let through so that the screen's Load reads it again and reports the
    // missing file itself; only a readable file without current results stops here.
    if (digest.isEmpty() || current)
        return true;
    // The same beep sequence precedes every failure message in this file.
    Beep();
    Beep();
    BeepTwice();
    MsgBox(QStringLiteral("! NO RESULTS !") + QLatin1Char('\n') + NoResultsText(), MsgExclamation,
           ResultsMessageTitle());
    CloseResultsScreens();
    return false;
}

// slot is one of the QPointer members of LoadedResultsScreens; it becomes null by itself when the
// screen is deleted, so a closed screen is built afresh next time.
template <class F>
F* LoadScreen(QPointer<F>& slot)
{
    // Filled from the work file as it now is.
    QByteArray digest;
    if (!ResultsToShow(digest))
        return nullptr;
    // Same digest: the screen already shows this file's figures and is reused without loading
    // again.
    if (slot && slot->FilledFrom == digest)
        return slot;
    F* f = slot;
    // A new screen is stored in its slot before Form_Load, so that CloseResultsScreens on a failed
    // load finds and deletes it too.
    if (!f) {
        f = new F;
        slot = f;
        if (TheResultsHost().AddChild)
            TheResultsHost().AddChild(f);
    }
    // FilledFrom is set before the load; a failed load deletes the screen, so a digest for figures
    // never shown does not survive.
    f->FilledFrom = digest;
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

// Shows the screen and its frame, brings the frame forward and makes it the MDI area's active
// subwindow, then runs the Activate steps.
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

// from is null when the screens are opened from the menu form.
void HideScreen(QWidget* from)
{
    if (from)
        WindowOf(from)->hide();
}

} // namespace

// A function-local static: one host for the program, built on first use, with every hook empty
// until set.
ResultsHost& TheResultsHost()
{
    static ResultsHost host;
    return host;
}

ResultsScreens& LoadedResultsScreens()
{
    // One set of slots for the program, all null at first.
    static ResultsScreens screens;
    return screens;
}

QString ResultsMessageTitle()
{
    return QStringLiteral("Hint : Results");
}

// ---- The window ------------------------------------------------------------------------

ResultsScreen::ResultsScreen(const char* name, QWidget* parent)
    : SunkenForm(parent)
{
    setObjectName(QString::fromLatin1(name));
    setFont(SansSerifFont(8.25));
    // CustomizeWindowHint keeps only the hints listed: a title bar, system menu and close box,
    // with no minimise or maximise buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    AttachFormTraits(this, FormTrait::VersionBoxOnDoubleClick);
}

ControlMap ResultsScreen::BuildScreen(const ScreenLayout& s, std::span<const ControlSpec> own)
{
    // The window's size is fixed from the layout in twips before any control is placed.
    FixSizeTwips(this, s.Width, s.Height);
    const HeaderLayout& l = s.Header;
    const FontSpec bold = SansSerif(8.25, true);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The header rows are generated from these name tables, and TakeControl below looks them up by
    // the same entries.
    static const char* const labels[6] = {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6"};
    static const char* const values[5] = {"Text1", "Text2", "Text3", "Text4", "Text5"};
    static const char* const units[4] = {"Text20", "Text30", "Text40", "Text50"};
    // Row 1's caption comes from the layout (REFRIGERANT : by default); the other five are the
    // same on every screen.
    const char* const captions[6] = {s.Label1, "REFRIGERANT's EVAPORATING TEMPERATURE :",
                                     "REFRIGERANT's CONDENSING TEMPERATURE :", "TOTAL CAPACITY :",
                                     "EQUIVALENT TEMPERATURE \"DROP\" :", "PIPES's KIND :"};
    // The header block: rows of a caption, a value box and a unit box.
    std::vector<ControlSpec> rows;
    rows.push_back({"SSFrame1", ControlKind::GroupBox, s.FrameCaption, s.Frame, bold});
    for (int i = 0; i < 6; ++i) {
        // Rows are 360 twips apart from 360; captions sit 18 twips lower than the boxes of their
        // row. Row 6 (top 2160) has its own narrower caption, 120 + 1812 = 1932 twips by default,
        // ending before Text6 at 2040.
        const int top = 360 + 360 * i;
        const TwipsRect r = i == 5 ? TwipsRect{l.Row6CaptionLeft, top + 18, l.Row6CaptionWidth, 252}
                                   : TwipsRect{l.CaptionLeft, top + 18, l.CaptionWidth, 252};
        rows.push_back({labels[i], ControlKind::Label, captions[i], r, bold, kNoColour, kNoColour, "SSFrame1", right});
    }
    for (int i = 0; i < 5; ++i) {
        // Text1, the refrigerant name, is wider than the other values: 2892 against 1572 twips by
        // default.
        const TwipsRect r{l.ValueLeft, 360 + 360 * i, i == 0 ? l.Text1Width : l.ValueWidth, 288};
        // When Label5IsLabel is set, row 5 holds the bordered label Lbl5 at ValueLeft, top 1800
        // (360 + 360·4), instead of Text5, so Text5 is never created there.
        if (i == 4 && l.Label5IsLabel)
            rows.push_back({"Lbl5", ControlKind::Label, "", {l.ValueLeft, 1800, 1575, 288}, bold, 0x00000000,
                            0x00FFFFFF, "SSFrame1", Qt::AlignCenter, BoxFrame});
        else
            rows.push_back({values[i], ControlKind::LineEdit, "", r, bold, kNoColour, kNoColour, "SSFrame1",
                            Qt::AlignCenter, ReadOnly});
    }
    // Unit boxes go beside rows 2 to 5 (tops 720 to 1800): evaporating and condensing temperature,
    // capacity and drop; row 1 has no unit.
    for (int i = 0; i < 4; ++i)
        rows.push_back({units[i], ControlKind::LineEdit, "", {l.UnitLeft, 720 + 360 * i, l.UnitWidth, 288}, bold,
                        kNoColour, kNoColour, "SSFrame1", Qt::AlignCenter, ReadOnly});
    rows.push_back({"Text6", ControlKind::LineEdit, "", {l.Text6Left, 2160, l.Text6Width, 288}, bold, kNoColour,
                    kNoColour, "SSFrame1", Qt::AlignCenter, ReadOnly});
    // The screen's own controls (totals labels, buttons, picture, banner and any extra label of a
    // screen) follow the header rows, and one BuildControls call builds the whole table.
    rows.insert(rows.end(), own.begin(), own.end());
    const ControlMap map = BuildControls(this, rows);

    // Each control is looked up by its objectName; later code checks SSCommand3, Image1, LblWait,
    // Lbl5 and Text5 for null before use, as not every screen has them.
    TakeControl(map, SSFrame1, "SSFrame1");
    QLabel** labelMembers[6] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6};
    for (int i = 0; i < 6; ++i)
        TakeControl(map, *labelMembers[i], labels[i]);
    QLineEdit** valueMembers[5] = {&Text1, &Text2, &Text3, &Text4, &Text5};
    for (int i = 0; i < 5; ++i)
        TakeControl(map, *valueMembers[i], values[i]);
    TakeControl(map, Lbl5, "Lbl5");
    QLineEdit** unitMembers[4] = {&Text20, &Text30, &Text40, &Text50};
    for (int i = 0; i < 4; ++i)
        TakeControl(map, *unitMembers[i], units[i]);
    TakeControl(map, Text6, "Text6");
    TakeControl(map, LblTotalKryon, "LblTotalKryon");
    TakeControl(map, LblDrop, "LblDrop");
    TakeControl(map, SSCommand1, "SSCommand1");
    TakeControl(map, SSCommand2, "SSCommand2");
    TakeControl(map, SSCommand3, "SSCommand3");
    TakeControl(map, LblWait, "LblWait");
    TakeControl(map, Image1, "Image1");
    TakeControl(map, TxtProg, "TxtProg(1)");
    // No line edit takes the focus: the boxes are read-only displays, so the focus stays on the
    // buttons that Enter presses.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->setFocusPolicy(Qt::NoFocus);

    // The grid.
    fpSpread1 = new QTableWidget(this);
    fpSpread1->setObjectName(QStringLiteral("fpSpread1"));
    fpSpread1->setFont(SansSerifFont(8.25));
    // Cells are read-only and selectable one at a time; fixed header sections keep the widths and
    // heights ShowGrid sets.
    fpSpread1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fpSpread1->setSelectionMode(QAbstractItemView::SingleSelection);
    fpSpread1->setSelectionBehavior(QAbstractItemView::SelectItems);
    fpSpread1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fpSpread1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    fpSpread1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fpSpread1->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    PlaceTwips(fpSpread1, s.Grid);

    // The pictures: the closing button's red cross, the picture near the bottom.
    if (SSCommand3) {
        // The icon is the button's size less 12 × 10 pixels of margin.
        const QSize pic(SSCommand3->width() - 12, SSCommand3->height() - 10);
        SSCommand3->setIcon(QIcon(ClosePicture(pic)));
        SSCommand3->setIconSize(pic);
        // The closing button closes every results screen, not only this one.
        connect(SSCommand3, &QPushButton::clicked, this, [] {
            CommandSound();
            CloseResultsScreens();
        });
    }
    if (Image1) {
        // The picture is drawn at the size the table gave Image1, then scaled with the label.
        Image1->setPixmap(NetworkPicture(Image1->size()));
        Image1->setScaledContents(true);
        // The filter catches double clicks on the picture; see eventFilter.
        Image1->installEventFilter(this);
    }
    // Raised so that the wait label stays above controls created after it, the grid among them.
    if (LblWait)
        LblWait->raise();
    return map;
}

void ResultsScreen::OpeningSteps()
{
    ProjectState& st = TheState();
    // ShowHeader sets the title again later from the header block, which holds the same trimmed
    // project title.
    setWindowTitle(st.ProjectTitle.trimmed());
    RefreshAppFolder(st);
    // Without the host hook the offset is 0 and the screen is centred plainly.
    const qint16 offset = TheResultsHost().ToolbarOffset ? TheResultsHost().ToolbarOffset() : qint16(0);
    CenterFormWithOffsets(this, offset, 0);
}

void ResultsScreen::HideMenuFormAfterLoading()
{
    // Events are processed on both sides of the hide, so the hook acts after the screen's queued
    // events and its own effects are applied before Load returns.
    QCoreApplication::processEvents();
    if (TheResultsHost().ShowMenuForm)
        TheResultsHost().ShowMenuForm(false);
    QCoreApplication::processEvents();
}

void ResultsScreen::ShowHeader(const results::HeaderBlock& h)
{
    setWindowTitle(h.Caption);
    Text1->setText(h.Refrigerant);
    Text2->setText(h.EvapTemp);
    Text3->setText(h.CondTemp);
    Text4->setText(h.Capacity);
    // A screen has either Lbl5 or Text5; the drop goes to whichever exists.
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
    // The cursor at 0 makes a text longer than its box show its start rather than its end.
    for (QLineEdit* b : {Text1, Text2, Text3, Text4, Text5, Text6, Text20, Text30, Text40, Text50})
        if (b)
            b->setCursorPosition(0);
    // A long tube-system name shows whole, in a smaller font.
    FitTextToBox(Text6);
}

void ResultsScreen::ShowGrid(const results::ResultsGrid& g)
{
    const int cols = int(g.Columns.size());
    // clear removes the items and header items of an earlier fill.
    fpSpread1->clear();
    fpSpread1->setColumnCount(cols);
    // RowCount may exceed the rows given; the extra rows stay empty because cell() returns an
    // empty text beyond Rows.
    fpSpread1->setRowCount(g.RowCount);
    const QFontMetrics hm(fpSpread1->horizontalHeader()->font());
    const QFontMetrics cm(fpSpread1->font());
    // A character of the grid's width unit: a digit of its font and a pixel between.
    const int charWidth = std::max(cm.horizontalAdvance(QLatin1Char('0')), cm.averageCharWidth()) + 1;
    fpSpread1->verticalHeader()->setDefaultSectionSize(cm.height() + 6);
    int lines = 1;
    for (int c = 0; c < cols; ++c) {
        // Header pieces are joined with line breaks, one piece per line.
        auto* item = new QTableWidgetItem(g.headerText(c, QLatin1Char('\n')));
        fpSpread1->setHorizontalHeaderItem(c, item);
        fpSpread1->setColumnWidth(c, g.Columns[c].Width * charWidth + 4);
        lines = std::max(lines, int(g.Columns[c].HeaderPieces.size()));
    }
    // The header row holds the longest header; the stored height is a floor.
    fpSpread1->horizontalHeader()->setFixedHeight(std::max(g.HeaderHeight, lines * hm.lineSpacing() + 8));
    // ResultsGrid::cell counts rows and columns from 1, the table from 0.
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
    // The wait label shown by ChooseLiquidScreen goes away once the next screen is active.
    if (LblWait)
        LblWait->hide();
    if (TheResultsHost().ShowToolbar)
        TheResultsHost().ShowToolbar(false);
    QCoreApplication::processEvents();
    if (TheResultsHost().ShowMenuForm)
        TheResultsHost().ShowMenuForm(false);
    QCoreApplication::processEvents();
}

bool ResultsScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonDblClick) {
        if (TheResultsHost().ShowCurrentFileData)
            TheResultsHost().ShowCurrentFileData();
        // The double click is consumed even when no hook is set.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ResultsScreen::keyPressEvent(QKeyEvent* e)
{
    // Plain means no Ctrl, Alt or Shift; the keypad modifier is not in the mask, so the keypad's
    // Enter counts.
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
    if (e->key() == Qt::Key_Escape && plain && SSCommand3) {
        SSCommand3->click();
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && plain) {
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        // The focus must be a visible, enabled button of this screen; otherwise the key goes on to
        // SunkenForm.
        if (button && isAncestorOf(button) && button->isVisible() && button->isEnabled()) {
            button->click();
            return;
        }
    }
    SunkenForm::keyPressEvent(e);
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
    // Sound plays only when SoundOn is -1; any other value stays silent.
    if (TheState().SoundOn == -1)
        PlayCommandSound();
}

void ResultsScreen::ChooseLiquidScreen()
{
    ProjectState& st = TheState();
    CommandSound();
    RefreshAppFolder(st);
    // The work file is checked first; without current results every screen is closed and nothing
    // else happens.
    if (QByteArray digest; !ResultsToShow(digest))
        return;
    // Record 1 of the work file; its refrigerant kind picks the liquid screen.
    SectionRecord first = SectionRecord::blank();
    QString error;
    bool ok = ReadSectionRecord(WorkFilePath(), 1, first);
    if (!ok)
        error = results::MissingFileMessage(QStringLiteral("PRNFILE.TMP"));
    // HammerModeFor gives 0 for the four older refrigerants and -1 for the rest; when the record
    // could not be read, mode is 0 but ok is false, so no screen is chosen.
    const qint16 mode = ok ? results::HammerModeFor(first.RefKind) : qint16(0);
    if (ok) {
        st.HammerMode = mode;
        if (mode == -1) {
            // The label is repainted at once because the sizing runs inside this call, before the
            // event loop runs again.
            if (LblWait) {
                LblWait->show();
                LblWait->raise();
                LblWait->repaint();
            }
            QString why;
            // The old generals file is written first; && skips the hammer sizing when that fails,
            // and why collects the reason.
            ok = MakeOldGeneralsFile(st, &why) && CalculateLiquidHammer(st, &why);
            // The sizing puts the mode back to 0 when it ends; the liquid screen reads it.
            st.HammerMode = mode;
            if (!ok)
                error = QStringLiteral("!! The results with protection against liquid hammer could not be worked out !!")
                    + (why.isEmpty() ? QString() : QStringLiteral("\n") + why);
        }
    }
    // On any failure the wait label is hidden before the message, and every screen closes.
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
    // mode -1 opens FrmLRes, with hammer protection; otherwise FrmLRes_OldKryon.
    ShowLiquidScreen(this, mode == -1);
}

// ---- Opening, navigation, closing ----------------------------------------------------------

bool ShowResultsScreens()
{
    // There is no screen to hide: the suction screen opens first.
    return ShowSuctionScreen(nullptr);
}

bool ShowSuctionScreen(QWidget* from)
{
    // The screen left is hidden before the next one loads; if loading fails, CloseResultsScreens
    // deletes it anyway.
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
    // Both branches are cast to the common base because the two LoadScreen calls return different
    // types.
    ResultsScreen* f = hammer ? static_cast<ResultsScreen*>(LoadScreen(LoadedResultsScreens().L))
                              : static_cast<ResultsScreen*>(LoadScreen(LoadedResultsScreens().O));
    if (f)
        Present(f);
    return f != nullptr;
}

void CloseLoadedResultsScreens()
{
    const ResultsScreens& s = LoadedResultsScreens();
    // With no screen loaded, the toolbar and menu form are left as they are.
    if (s.S || s.D || s.L || s.O)
        CloseResultsScreens();
}

void CloseResultsScreens()
{
    // A call nested in one already running returns at once.
    if (g_closing)
        return;
    g_closing = true;
    ResultsHost& host = TheResultsHost();
    if (host.ShowToolbar)
        host.ShowToolbar(true);
    ResultsScreens& s = LoadedResultsScreens();
    QList<QWidget*> loaded;
    // Pointers are copied out before the slots are cleared, so that the screens can still be
    // reached for deletion.
    for (QWidget* w : QList<QWidget*>{s.S, s.L, s.O, s.D})
        if (w)
            loaded << w;
    // With the slots cleared first, LoadScreen never hands back a screen that is waiting for
    // deletion.
    s = ResultsScreens{};
    for (QWidget* w : loaded) {
        QWidget* win = WindowOf(w);
        win->hide();
        // deleteLater rather than delete: this runs from a click on a button of one of these very
        // screens.
        win->deleteLater();
    }
    if (host.ShowMenuForm)
        host.ShowMenuForm(true);
    g_closing = false;
}
