/*
 * Asks for a new tube material beside the current one. `accept` refuses a blank entry and clears
 * the box. Otherwise it normalises the text, shows it, keeps it in `m_newMaterial` and closes the
 * dialog as accepted. Closing any other way leaves `newMaterial()` empty, which the tube window's
 * material change takes as no change.
 */
#include "tubelib/frmnewmat.h"

#include "common/ui/formhelpers.h"
#include "platform/messages.h"
#include "tubelib/materials.h"
#include "common/ui/formhelpers.h"
#include "tubelib/tubeform.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FrmNewMat::FrmNewMat(const QString& oldMaterial, QWidget* parent)
    : SunkenDialog(parent)
{
    setObjectName(QStringLiteral("FrmNewMat"));
    SetTitleBar(this, TitleBar::CloseBox);
    setWindowTitle(QStringLiteral("NEW TUBES' MATERIAL"));
    setFixedSize(TwipsToPixelsX(5400), TwipsToPixelsY(2820));

    Label1 = new QLabel(QStringLiteral("CURRENT TUBES' MATERIAL"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    PlaceTwips(Label1, 120, 120, 5160, 255);
    LblOldMat = new QLabel(oldMaterial, this);
    LblOldMat->setObjectName(QStringLiteral("LblOldMat"));
    LblOldMat->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    LblOldMat->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    PlaceTwips(LblOldMat, 120, 390, 5160, 330);
    Label3 = new QLabel(QStringLiteral("NEW TUBES' MATERIAL"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    PlaceTwips(Label3, 120, 840, 5160, 255);
    TxtNewMat = new QLineEdit(this);
    TxtNewMat->setObjectName(QStringLiteral("TxtNewMat"));
    // 30, the same limit as the material box of the tube window.
    LimitToCodePage(TxtNewMat, 30);
    PlaceTwips(TxtNewMat, 120, 1110, 5160, 330);
    CmdOK = new QPushButton(QStringLiteral("ACCEPT the NEW TUBES' MATERIAL"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    // Return in the text box presses this button.
    CmdOK->setDefault(true);
    PlaceTwips(CmdOK, 120, 1680, 5160, 480);
    connect(CmdOK, &QPushButton::clicked, this, &FrmNewMat::accept);
    CenterForm(this);
}

void FrmNewMat::accept()
{
    if (TxtNewMat->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("THE NEW TUBES MATERIAL IS UNACCEPTABLE"), MsgStop, QStringLiteral("! ATTENTION !"));
        // A text of spaces alone is cleared, so the next try starts empty.
        TxtNewMat->clear();
        return;
    }
    const QString material = NormaliseMaterialName(TxtNewMat->text());
    TxtNewMat->setText(material);
    m_newMaterial = material;
    // The base accept runs only after `m_newMaterial` is set, so the caller reads it after `exec`
    // returns.
    SunkenDialog::accept();
}
