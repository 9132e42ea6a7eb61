/*
 * Asks, after a correction of one line, which changed kinds (names, lengths, fitting counts) to
 * carry to the other line. The constructor copies the plan, ticks and enables a box for a kind
 * only when the plan carries that kind, and lists the text of each plan item. "Make the Changes"
 * passes the plan and the three ticks to ChangeLinesAccordingly on the shared project state and
 * closes with accept unless that call fails with a message. "Cancel Changes" closes with reject.
 */
#include "entry/frmwhatuwannado.h"

#include "common/ui/formhelpers.h"
#include "entry/entryformkit.h"
#include "entry/linesdata.h"
#include "common/ui/twips.h"
#include "project/projectstate.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

// The plan is copied into m_plan, so the caller's plan need not outlive the dialog.
FrmWhatUWannaDo::FrmWhatUWannaDo(const CarryPlan& plan, QWidget* parent)
    : QDialog(parent, TitleBarFlags(TitleBar::CloseBox)), m_plan(plan)
{
    setObjectName(QStringLiteral("FrmWhatUWannaDo"));
    setModal(true);
    setWindowTitle(QStringLiteral("! THERE ARE SOME CHANGES !"));
    // The size is given in twips (6600 by 4440) and converted for this widget by EntryTwx and
    // EntryTwy.
    setFixedSize(EntryTwx(6600, this), EntryTwy(4440, this));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 224, 192));
    setPalette(pal);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    EntryPlace(frame, 120, 60, 6360, 4260);

    // Kind 3 gives the suction-line caption (suction replaced from liquid). Every other kind gives
    // the liquid-line caption.
    const int kind = TheState().CurrentLineKind;
    LblChangeLine = new QLabel(kind == 3 ? QStringLiteral("REPLACE SUCTION LINE DATA, ACCORDING TO RELEVANT LIQUID LINE DATA")
                                         : QStringLiteral("REPLACE LIQUID LINE DATA, ACCORDING TO RELEVANT SUCTION LINE DATA"),
                               this);
    LblChangeLine->setObjectName(QStringLiteral("LblChangeLine"));
    LblChangeLine->setFont(EntryArialFont(8.25, true));
    LblChangeLine->setAlignment(Qt::AlignCenter);
    LblChangeLine->setWordWrap(true);
    LblChangeLine->setStyleSheet(QStringLiteral("QLabel { background-color: #000080; color: #ffff00; }"));
    EntryPlace(LblChangeLine, 240, 180, 6120, 480);

    // Only what this correction changed is offered: a kind it did not change cannot be
    // ticked, so a value typed in the other line is never replaced unseen.
    auto check = [this](const char* name, const QString& text, int top, CarryField field) {
        auto* c = new QCheckBox(text, this);
        c->setObjectName(QString::fromLatin1(name));
        c->setFont(EntrySansFont(8.25));
        const bool offered = m_plan.carries(field);
        c->setChecked(offered);
        c->setEnabled(offered);
        EntryPlace(c, 480, top, 5760, 315);
        return c;
    };
    Check1 = check("Check1", QStringLiteral("Replace (Correct) Section Names"), 840, CarryName);
    Check2 = check("Check2", QStringLiteral("Replace (Correct) Section Lengths"), 1200, CarryLength);
    Check3 = check("Check3", QStringLiteral("Replace (Correct) Section pcs of Pipeline accessories"), 1560,
                   CarryFittings);

    LstChanges = new QListWidget(this);
    LstChanges->setObjectName(QStringLiteral("LstChanges"));
    LstChanges->setFont(EntrySansFont(8.25));
    LstChanges->setFocusPolicy(Qt::NoFocus);
    LstChanges->setSelectionMode(QAbstractItemView::NoSelection);
    // There is one row per plan item, in the plan's order. The list takes no focus and no
    // selection, so it only displays.
    for (const CarryItem& item : m_plan.items)
        LstChanges->addItem(item.text);
    EntryPlace(LstChanges, 240, 1980, 6120, 1440);

    CmdGo = new QPushButton(QStringLiteral("Make the Changes"), this);
    CmdGo->setObjectName(QStringLiteral("CmdGo"));
    CmdGo->setFont(EntryArialFont(8.25, true));
    // With auto-default off on both buttons, Enter does not press either choice just because it
    // has focus.
    CmdGo->setAutoDefault(false);
    EntryPlace(CmdGo, 480, 3540, 2640, 495);
    CmdUnload = new QPushButton(QStringLiteral("Cancel Changes"), this);
    CmdUnload->setObjectName(QStringLiteral("CmdUnload"));
    CmdUnload->setFont(EntryArialFont(8.25, true));
    CmdUnload->setAutoDefault(false);
    EntryPlace(CmdUnload, 3480, 3540, 2640, 495);
    connect(CmdGo, &QPushButton::clicked, this, &FrmWhatUWannaDo::CmdGo_Click);
    connect(CmdUnload, &QPushButton::clicked, this, &FrmWhatUWannaDo::CmdUnload_Click);

    CenterFormWithOffsets(this, qint16(EntryToolbarHeightTwips()));
}

void FrmWhatUWannaDo::CmdGo_Click()
{
    QString error;
    // The three ticks are read at the click, so a box the user cleared carries nothing of its
    // kind. Only a false result that comes with a message keeps the dialog open. A false result
    // with an empty message still accepts.
    if (!ChangeLinesAccordingly(TheState(), m_plan, Check1->isChecked(), Check2->isChecked(), Check3->isChecked(),
                                &error)
        && !error.isEmpty()) {
        // Nothing was carried: the choice stays open (a second try, or leave without carrying).
        WorkFileNotWritten(error);
        return;
    }
    accept();
}

void FrmWhatUWannaDo::CmdUnload_Click()
{
    // Cancel ends the dialog with the Rejected result, the same as Esc or the close box.
    reject();
}

void FrmWhatUWannaDo::paintEvent(QPaintEvent*)
{
    // The background is not painted here. It comes from auto-fill with the palette colour set in
    // the constructor.
    EntryDrawSunkenEdge(this);
}
