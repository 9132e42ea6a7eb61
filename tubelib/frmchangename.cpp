/*
 * Builds the rename dialog, fills its list from the systems in `m_folder`, and starts on the
 * system the editor had chosen. `choose` keeps the chosen system's table file in `m_fileName` and
 * shows its name as the old one. `accept` reads the typed name and checks it against that choice:
 * it refuses an empty name, the unchanged name and a name another system has. It then renames the
 * table, reads the list anew, chooses the same file again and flashes the success label. The
 * dialog stays open after a rename, so several names can be changed in one visit.
 */
#include "tubelib/frmchangename.h"

#include "common/ui/formhelpers.h"
#include "platform/messages.h"
#include "tubelib/tubeedits.h"
#include "tubelib/tubeform.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

FrmChangeName::FrmChangeName(const QString& folder, int listIndex, QWidget* parent)
    : SunkenDialog(parent)
    , m_folder(folder)
{
    setObjectName(QStringLiteral("FrmChangeName"));
    SetTitleBar(this, TitleBar::CloseBox);
    setWindowTitle(QStringLiteral("CHANGE NAME OF PIPES TYPE"));
    setFixedSize(TwipsToPixelsX(8760), TwipsToPixelsY(3420));

    CboKind = new QComboBox(this);
    CboKind->setObjectName(QStringLiteral("CboKind"));
    PlaceTwips(CboKind, 120, 120, 8520, 375);
    Label1 = new QLabel(QStringLiteral("OLD PIPES NAME"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    PlaceTwips(Label1, 120, 600, 8520, 255);
    TxtOldName = new QLineEdit(this);
    TxtOldName->setObjectName(QStringLiteral("TxtOldName"));
    TxtOldName->setReadOnly(true);
    PlaceTwips(TxtOldName, 120, 870, 8520, 330);
    Label2 = new QLabel(QStringLiteral("NEW PIPES NAME"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    PlaceTwips(Label2, 120, 1320, 8520, 255);
    TxtNewName = new QLineEdit(this);
    TxtNewName->setObjectName(QStringLiteral("TxtNewName"));
    // The same limit of 78 as the tube window puts on its own name box, TxtKind.
    LimitToCodePage(TxtNewName, 78);
    PlaceTwips(TxtNewName, 120, 1590, 8520, 330);
    CmdOK = new QPushButton(QStringLiteral("ACCEPT THE NAME CHANGE OF CURRENT PIPES SYSTEM"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->setAutoDefault(false);
    PlaceTwips(CmdOK, 120, 2100, 8520, 480);
    LblWhat = new QLabel(QStringLiteral("... Changing Name in Pipes System, Succeeded ..."), this);
    LblWhat->setObjectName(QStringLiteral("LblWhat"));
    LblWhat->setAlignment(Qt::AlignCenter);
    LblWhat->setStyleSheet(QStringLiteral("QLabel { color: #000080; font-weight: bold; }"));
    PlaceTwips(LblWhat, 120, 2760, 8520, 300);
    // Hidden until a rename succeeds; `accept` shows it for a moment.
    LblWhat->hide();

    // Load: the dialog's list in the order of the editor's, on the editor's system.
    if (parent)
        move(parent->frameGeometry().topLeft());
    // The list must be filled before `choose`, which indexes both `m_listing` and the combo box.
    findThisTubeFiles();
    choose(listIndex);
    ExtendComboDropDown(this, CboKind);
    WidenComboDropDown(CboKind);
    connect(CboKind, &QComboBox::activated, this, &FrmChangeName::choose);
    connect(CmdOK, &QPushButton::clicked, this, &FrmChangeName::accept);
}

void FrmChangeName::findThisTubeFiles()
{
    m_listing = ListTubeSystems(m_folder);
    CboKind->clear();
    CboKind->addItems(m_listing.Systems);
}

void FrmChangeName::choose(int index)
{
    m_index = index;
    // `accept` does nothing while this is empty, so an index with no file renames nothing.
    m_fileName = m_listing.fileOfSystem(index);
    CboKind->setCurrentIndex(index);
    // An index outside the list shows no old name rather than reading past `Systems`.
    TxtOldName->setText(index >= 0 && index < m_listing.Systems.size() ? m_listing.Systems[index] : QString());
}

void FrmChangeName::accept()
{
    const QString name = TxtNewName->text().trimmed();
    if (name.isEmpty()) {
        MsgBox(QStringLiteral("NEW NAME IS NOT ACCEPTED"), MsgStop, QStringLiteral("! ATTENTION !"));
        return;
    }
    // Both sides are trimmed, so "PVC" typed over " PVC " counts as no difference.
    if (name == TxtOldName->text().trimmed()) {
        MsgBox(QStringLiteral("NO DIFFERENCE IN NAMES"), MsgInformation, QStringLiteral("! ATTENTION !"));
        return;
    }
    if (m_fileName.isEmpty())
        return;
    // The main program finds a system by its name: two tables of one name cannot both be reached.
    if (TubeSystemNameTaken(ListTubeSystems(m_folder), name, m_fileName)) {
        MsgBox(QStringLiteral("ANOTHER PIPES' SYSTEM HAS THE NAME \"%1\" ALREADY.").arg(name), MsgStop,
               QStringLiteral("! ATTENTION !"));
        return;
    }
    QString error;
    if (!RenameTubeTable(m_folder + m_fileName, name, &error)) {
        MsgBox(error, MsgExclamation, QStringLiteral("! ATTENTION !"));
        return;
    }
    // The renamed system is found again by its file, not by its old index, since its place in the
    // list may differ under the new name.
    const QString file = m_fileName;
    findThisTubeFiles();
    choose(SystemIndexOfFile(m_listing, file));
    LblWhat->show();
    // The timer is tied to the label, so it is dropped if the dialog is destroyed within the 700
    // ms.
    QTimer::singleShot(700, LblWhat, &QWidget::hide);
}
