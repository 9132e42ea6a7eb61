/*
 * Runs the dialog that changes the default folder for saving and opening projects. The constructor
 * lays out the controls in twips and shows the recorded folder read-only in the yellow box. A new
 * folder comes from Browse or, once the check box is ticked, from typing in the green box. Go
 * passes that text to ApplyNewDefaultFolder, and its outcome decides whether the dialog stays open
 * or closes.
 */
#include "project/forms/frmff.h"

#include "common/ui/formbase.h"
#include "common/ui/formhelpers.h"
#include "common/ui/twips.h"
#include "platform/messages.h"
#include "project/defaultfolder.h"
#include "project/forms/services.h"
#include "project/forms/shellview.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

FrmFF::FrmFF(const Services& sv, QWidget* parent)
    : QDialog(parent)
    , m_sv(sv)
{
    setObjectName(QStringLiteral("FrmFF"));
    SetTitleBar(this, TitleBar::CloseBox);
    setWindowTitle(QStringLiteral("Changing the Default Save/Open File Path"));
    // The twips sizes are the outer size; 120 and 300 are taken off for the border and title bar,
    // as in the open/save dialog.
    setFixedSize(TwipsToPixelsX(8670 - 120, this), TwipsToPixelsY(2490 - 300, this));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 192, 128)); // &H0080C0FF&
    setPalette(pal);

    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The sunken panel is placed in pixels, inset 2 on every side, while the controls are placed
    // in twips.
    frame->setGeometry(2, 2, width() - 4, height() - 4);

    // Both folder boxes are built read-only; only the new-folder box is made editable later,
    // through setTyping.
    auto box = [](const QColor& background) {
        auto* b = new QPlainTextEdit;
        b->setReadOnly(true);
        b->setTabChangesFocus(true);
        b->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        b->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: black; font-weight: bold; }")
                             .arg(background.name()));
        return b;
    };

    Label1 = new QLabel(QStringLiteral("Current Default Folder, for Saving/Opening Files"));
    PlaceControl(Label1, this, "Label1", {120, 90, 8310, 255});
    Label1->setAlignment(Qt::AlignCenter);
    Txt_OldFolder = box(QColor(255, 255, 0));
    PlaceControl(Txt_OldFolder, this, "Txt_OldFolder", {120, 360, 8250, 420});

    Label2 = new QLabel(QStringLiteral("New Default Folder, for Saving/Opening Files"));
    PlaceControl(Label2, this, "Label2", {120, 840, 8310, 255});
    Label2->setAlignment(Qt::AlignCenter);
    Txt_NewFolder = box(QColor(0, 255, 0));
    PlaceControl(Txt_NewFolder, this, "Txt_NewFolder", {120, 1110, 7680, 420});
    Cmd_NewFolder = new QPushButton(QStringLiteral("..."));
    PlaceControl(Cmd_NewFolder, this, "Cmd_NewFolder", {7860, 1110, 510, 420});
    Cmd_NewFolder->setToolTip(QStringLiteral(" Browse ... "));

    Check1 = new QCheckBox(QStringLiteral("Write New Default Folder."));
    PlaceControl(Check1, this, "Check1", {120, 1620, 4000, 300});
    Cmd_Go = new QPushButton(QStringLiteral("!! Go !!"));
    PlaceControl(Cmd_Go, this, "Cmd_Go", {6060, 1590, 2310, 380});
    QFont goFont = Cmd_Go->font();
    goFont.setBold(true);
    Cmd_Go->setFont(goFont);
    // With autoDefault off, neither button becomes the default when it takes focus, so Enter does
    // not press Go or Browse by itself.
    Cmd_Go->setAutoDefault(false);
    Cmd_NewFolder->setAutoDefault(false);

    connect(Check1, &QCheckBox::toggled, this, &FrmFF::setTyping);
    connect(Cmd_NewFolder, &QPushButton::clicked, this, &FrmFF::browse);
    connect(Cmd_Go, &QPushButton::clicked, this, &FrmFF::go);

    // Load: the current default folder.
    Txt_OldFolder->setPlainText(ReadDefaultFolderItem().trimmed());
}

void FrmFF::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Below the menu form's top and a little right of its left edge.
    if (const std::optional<QPoint> menu = m_sv.shell().menuFormTopLeft()) {
        const QPoint topLeft = *menu;
        move(topLeft.x() + TwipsToPixelsX(100, this), topLeft.y() + TwipsToPixelsY(1200, this));
    } else {
        CenterFormWithOffsets(this);
    }
}

void FrmFF::setTyping(bool on)
{
    // When typing is switched off, focus moves to the browse button so it does not stay in a box
    // that no longer takes keys.
    Txt_NewFolder->setReadOnly(!on);
    if (on)
        Txt_NewFolder->setFocus();
    else
        Cmd_NewFolder->setFocus();
}

QString FrmFF::newFolderText() const
{
    return Txt_NewFolder->toPlainText();
}

void FrmFF::setNewFolderText(const QString& text)
{
    Txt_NewFolder->setPlainText(text);
}

void FrmFF::browse()
{
    // Whatever BrowseForFolder returns replaces the box text, even while typing is off.
    Txt_NewFolder->setPlainText(BrowseForFolder(this, QStringLiteral("Select a Folder")));
}

void FrmFF::go()
{
    // Nothing leaves the box and the dialog as they are. Any other status first writes the
    // outcome's text back into the box. Failed then keeps the dialog open with the text selected
    // for retyping; only the remaining case closes it.
    const NewFolderOutcome out = ApplyNewDefaultFolder(newFolderText());
    if (out.status == NewFolderStatus::Nothing)
        return;
    Txt_NewFolder->setPlainText(out.boxText);
    if (out.status == NewFolderStatus::Failed) {
        MsgBox(QStringLiteral("Folder creation failed, due to non acceptable Characters"), MsgStop,
               QStringLiteral("A T T E N T I O N"));
        Txt_NewFolder->setFocus();
        Txt_NewFolder->selectAll();
        return;
    }
    close();
}
