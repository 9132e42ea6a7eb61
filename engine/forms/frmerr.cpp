/*
 * FrmErr is a modal, fixed-size dialog that fills its list from the error file's lines, removes
 * that file, and closes through its single button after an information message. Double-clicking
 * the group box shows the version box. WidgetEngineUi carries out the engine's interface calls
 * with widgets. It shows and hides the wait labels, runs FrmErr modally, shows messages, and opens
 * reports with a fallback message. It also pumps events and toggles the results button and its
 * frame, which setResultsWidgets must supply beforehand or the toggle does nothing.
 */
#include "engine/forms/frmerr.h"

#include "common/ui/formhelpers.h"
#include "common/ui/formbase.h"
#include "common/ui/versionbox.h"
#include "platform/messages.h"
#include "platform/ui/desktop.h"
#include "common/ui/twips.h"

#include <QApplication>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// The picture of the button: a tick and "O.K." on the button's face.
QPixmap commandPicture()
{
    // The pixmap is 131 by 32, matching the icon size set on the button, and is filled transparent
    // so that only the tick and the text show.
    QPixmap pm(131, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen tick(QColor(0, 128, 0), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(tick);
    p.drawPolyline(QPolygon({QPoint(22, 17), QPoint(30, 25), QPoint(44, 8)}));
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(16);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0, 0, 128));
    p.drawText(QRect(52, 0, 75, 32), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("O.K."));
    return pm;
}

} // namespace

FrmErr::FrmErr(const QString& errorFilePath, QWidget* parent)
    : QDialog(parent, TitleBarFlags(TitleBar::CloseBox))
{
    setObjectName(QStringLiteral("FrmErr"));
    setWindowTitle(QStringLiteral("List of Problems with < Section Names >"));
    setModal(true);
    // The size is fixed because every child is placed in twips converted for this widget; a resize
    // would leave them in place.
    setFixedSize(TwipsToPixelsX(5760, this), TwipsToPixelsY(3870, this));

    m_frame = new QGroupBox(QStringLiteral("- !!  PROBLEMS WITH THE < SECTION NAMES >  !! "), this);
    m_frame->setObjectName(QStringLiteral("SSFrame1"));
    m_frame->setGeometry(TwipsToPixels(TwipsRect{120, 60, 5535, 3675}, this));
    QFont frameFont(QStringLiteral("DejaVu Sans"));
    frameFont.setPointSize(8);
    frameFont.setBold(true);
    m_frame->setFont(frameFont);
    // The frame covers most of the dialog, so this filter is what lets a double click there reach
    // eventFilter.
    m_frame->installEventFilter(this);

    m_list = new QListWidget(m_frame);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setGeometry(TwipsToPixels(TwipsRect{120, 360, 5295, 2205}, this));
    QFont listFont(QStringLiteral("DejaVu Sans"));
    listFont.setPointSize(8);
    listFont.setBold(false);
    m_list->setFont(listFont);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_command = new QPushButton(m_frame);
    m_command->setObjectName(QStringLiteral("SSCommand1"));
    m_command->setGeometry(TwipsToPixels(TwipsRect{1620, 2880, 2175, 615}, this));
    m_command->setIcon(QIcon(commandPicture()));
    m_command->setIconSize(QSize(131, 32));
    m_command->setToolTip(QStringLiteral("Close the list"));
    connect(m_command, &QPushButton::clicked, this, &FrmErr::commandClicked);

    // The problems, in file order; the file is deleted once listed.
    for (const QString& line : ReadErrorFile(errorFilePath))
        m_list->addItem(line);
    // The file is removed even when it held no lines, so a second form on the same path finds
    // nothing to list.
    QFile::remove(errorFilePath);

    CenterFormWithOffsets(this);
    AttachFormTraits(this, FormTrait::VersionBoxOnDoubleClick);
}

void FrmErr::commandClicked()
{
    MsgBox(QStringLiteral("... See, also, Air-Coolers Capacities, to Fix Errors ..."), MsgInformation,
           QStringLiteral("... < Duvalon Professional > ..."));
    // The message box runs to completion first; accept() then ends the exec() in showErrorList.
    accept();
}

void FrmErr::paintEvent(QPaintEvent* e)
{
    QDialog::paintEvent(e);
    QPainter p(this);
    QStyleOptionFrame opt;
    opt.initFrom(this);
    opt.rect = rect();
    opt.lineWidth = 2;
    opt.midLineWidth = 0;
    // A sunken frame two pixels wide is drawn over the whole rectangle after the base painting, so
    // it lies on top.
    opt.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_Frame, &opt, &p, this);
}

void FrmErr::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // The frame is drawn from rect(), so any change of size needs a repaint.
    update();
}

bool FrmErr::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_frame && e->type() == QEvent::MouseButtonDblClick) {
        ShowRegisteredVersionBox(this);
        // Returning true keeps the double click from reaching the group box itself.
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------

WidgetEngineUi::WidgetEngineUi(QList<QLabel*> waitLabels, QWidget* dialogParent)
    : m_parent(dialogParent)
{
    // QPointer turns a label deleted elsewhere into null, and setWaitLabelsVisible skips it.
    for (QLabel* l : waitLabels)
        m_labels << QPointer<QLabel>(l);
}

WidgetEngineUi::WidgetEngineUi(QLabel* please, QLabel* wait, QWidget* dialogParent)
    : WidgetEngineUi(QList<QLabel*>{please, wait}, dialogParent)
{
}

void WidgetEngineUi::setResultsWidgets(QWidget* button, QWidget* frame)
{
    m_resultsButton = button;
    m_resultsFrame = frame;
}

void WidgetEngineUi::setWaitLabelsVisible(bool visible)
{
    for (const QPointer<QLabel>& l : m_labels) {
        if (!l)
            continue;
        l->setVisible(visible);
        // The repaint is immediate because the caller may keep calculating without returning to
        // the event loop.
        l->repaint();
    }
}

void WidgetEngineUi::beep(int times)
{
    for (int i = 0; i < times; ++i)
        Beep();
}

void WidgetEngineUi::showErrorList(const QString& errorFilePath)
{
    setWaitLabelsVisible(false);
    // The form lives on the stack and exec() blocks; a null m_parent gives a dialog without a
    // parent.
    FrmErr form(errorFilePath, m_parent);
    form.exec();
}

int WidgetEngineUi::showMessage(const QString& text, int style, const QString& title)
{
    return MsgBox(text, style, title);
}

void WidgetEngineUi::openReport(const QString& path)
{
    // When the desktop cannot open the report, the message names the file and its native path,
    // with lines split by \r.
    if (!OpenWithDesktop(path))
        MsgBox(QStringLiteral("The report < %1 > cannot be opened here.\rIt is kept in the program folder:\r%2")
                   .arg(QFileInfo(path).fileName(), QDir::toNativeSeparators(path)),
               MsgExclamation, QStringLiteral("!! ATTENTION !!"));
}

void WidgetEngineUi::processEvents()
{
    // Paints and timers run, while clicks and key presses wait until the calculation returns to
    // the loop.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WidgetEngineUi::setResultsButtonVisible(bool visible)
{
    // Either pointer is null until setResultsWidgets sets it or after its widget is deleted, and
    // then it is skipped.
    if (m_resultsButton)
        m_resultsButton->setVisible(visible);
    if (m_resultsFrame)
        m_resultsFrame->setVisible(visible);
}
