/*
 * Shows the projects listed for the project folder as a list picked by title, and opens the chosen
 * one in place of the open project. The constructor builds the list, a grid of detail labels and
 * two buttons, then fills m_entries and draws one row per entry, so list row i stands for
 * m_entries[i]. Moving the current row fills the labels through showDetails. A double-click, the
 * Open button or Enter runs openSelected, which checks the file, clears the present project and
 * loads the chosen one into the shared ProjectState. The dialog ends with an Outcome the caller
 * reads afterwards, and keptOpenProject tells the caller whether the open project was left
 * untouched.
 */
#include "project/forms/frmopensave.h"

#include "common/helpers.h"
#include "common/ui/formhelpers.h"
#include "common/ui/twips.h"
#include "platform/codepage.h"
#include "platform/messages.h"
#include "project/forms/filewidgets.h"
#include "project/forms/services.h"
#include "project/forms/shellview.h"
#include "project/forms/projectcommands.h"
#include "project/projectload.h"
#include "project/projectstate.h"
#include "project/workfile.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Caption shown while no entry is selected; showDetails replaces it with an entry's title, and
// openSelected puts it back after a missing file clears the selection.
const QString kCaption = QStringLiteral("Projects by Title");
} // namespace

// Keeps a copy of the services and a reference to their ProjectState, so everything the dialog
// changes (path, pattern, status, modified flag) lands in the state the rest of the program reads;
// that state must outlive the dialog.
FrmOpenSave::FrmOpenSave(const Services& sv, QWidget* parent)
    : QDialog(parent)
    , m_sv(sv)
    , m_st(sv.state())
{
    setObjectName(QStringLiteral("FrmOpenSave"));
    SetTitleBar(this, TitleBar::CloseBox);
    setModal(true);
    setWindowTitle(kCaption);
    // The size is given in twips and turned into pixels by TwipsToPixelsX/Y against this widget.
    resize(TwipsToPixelsX(9000, this), TwipsToPixelsY(7200, this));

    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(frame);
    auto* v = new QVBoxLayout(frame);

    LstStudies = new PickList;
    LstStudies->setObjectName(QStringLiteral("LstStudies"));
    LstStudies->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    LstStudies->setStyleSheet(QStringLiteral("QListWidget { background: #FFFFE0; color: #000080; }"));
    QFont listFont = LstStudies->font();
    listFont.setBold(true);
    LstStudies->setFont(listFont);
    // Stretch factor 1 gives all spare height to the list, while the detail grid and the buttons
    // keep their natural size.
    v->addWidget(LstStudies, 1);

    auto* details = new QGridLayout;
    // A bold caption label made without a parent: it is reparented to the frame once the grid
    // layout holding it is added to the frame's layout.
    auto caption = [](const QString& text) {
        auto* l = new QLabel(text);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    // A sunken value label whose text the user can select with the mouse; the object name lets the
    // label be found by name.
    auto value = [](const char* name) {
        auto* l = new QLabel;
        l->setObjectName(QString::fromLatin1(name));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setStyleSheet(QStringLiteral("color: #800000;"));
        return l;
    };
    LblFilePath = value("LblFilePath");
    LblFileName = value("LblFileName");
    LblFileDate = value("LblFileDate");
    LblFileTime = value("LblFileTime");
    LblNumber = value("LblNumber");
    LblNumber->setAlignment(Qt::AlignCenter);
    LblNumber->setMinimumWidth(TwipsToPixelsX(900, this));
    // Path and file name each take a whole row across the four columns (rows 0 to 3); date and
    // time share row 4, each caption beside its value.
    details->addWidget(caption(QStringLiteral("PATH (FOLDER) OF PROJECT FILE")), 0, 0, 1, 4);
    details->addWidget(LblFilePath, 1, 0, 1, 4);
    details->addWidget(caption(QStringLiteral("PROJECT FILE NAME")), 2, 0, 1, 4);
    details->addWidget(LblFileName, 3, 0, 1, 4);
    details->addWidget(caption(QStringLiteral("DATE OF FILE : ")), 4, 0);
    details->addWidget(LblFileDate, 4, 1);
    details->addWidget(caption(QStringLiteral("TIME OF FILE : ")), 4, 2);
    details->addWidget(LblFileTime, 4, 3);
    v->addLayout(details);

    auto* buttons = new QHBoxLayout;
    CmdOpenSave = new QPushButton(style()->standardIcon(QStyle::SP_DialogOpenButton), QStringLiteral("Open"));
    CmdOpenSave->setObjectName(QStringLiteral("CmdOpenSave"));
    CmdOpenSave->setToolTip(QStringLiteral(" Open the selected Project "));
    CmdClassic = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogListView), QString());
    CmdClassic->setObjectName(QStringLiteral("CmdClassic"));
    CmdClassic->setToolTip(QStringLiteral(" List with Project NAMES "));
    // With autoDefault off, a focused button does not take Enter as a click, so Enter reaches
    // keyPressEvent, which opens only when a row is current.
    for (QPushButton* b : {CmdOpenSave, CmdClassic}) {
        b->setIconSize(QSize(TwipsToPixelsX(400, this), TwipsToPixelsY(400, this)));
        b->setMinimumHeight(TwipsToPixelsY(600, this));
        b->setAutoDefault(false);
    }
    buttons->addWidget(CmdOpenSave);
    buttons->addWidget(CmdClassic);
    buttons->addStretch(1);
    buttons->addWidget(new QLabel(QStringLiteral("Projects :")));
    buttons->addWidget(LblNumber);
    v->addLayout(buttons);

    // currentRowChanged also sends -1 when the list is cleared or the row reset; showDetails
    // ignores that, so the labels keep their last text until cleared by hand.
    connect(LstStudies, &QListWidget::currentRowChanged, this, &FrmOpenSave::showDetails);
    // A double-click anywhere on a row takes the same path as the Open button.
    connect(LstStudies, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { openSelected(); });
    connect(CmdOpenSave, &QPushButton::clicked, this, &FrmOpenSave::openSelected);
    connect(CmdClassic, &QPushButton::clicked, this, &FrmOpenSave::classic);

    // Load: the list is made afresh from the project files of the folder.
    RefreshAppFolder(m_st);
    m_folder = ProjectListFolder();
    m_st.FilePattern = QStringLiteral("*.DVF");
    // m_entries must be filled before fillList, which draws exactly one row per entry in vector
    // order.
    m_entries = MakeCurrentStudiesFile(m_folder);
    fillList();

    // Activate: nothing selected yet.
    LstStudies->setCurrentRow(-1);
    // The path label shows the listed folder until a row is picked; showDetails then puts the
    // entry's own folder there.
    LblFilePath->setText(m_folder);
}

// Rebuilds every row from m_entries, so it must run after any change to the vector to keep row i
// matched with m_entries[i]; the count label and the list's extent are refreshed with it.
void FrmOpenSave::fillList()
{
    LstStudies->clear();
    for (const StudyEntry& e : m_entries) {
        // The file's name beside its title: projects of one title are told apart. Each row is
        // one line whatever the title holds (a line break typed into it is shown as "\x0A").
        const QString title = VisibleName(e.title.trimmed());
        const QString file = VisibleName(e.fileName);
        // For a title "Bridge A" and a file "P1.DVF" the row reads "Bridge A   < P1.DVF >"; a
        // title that is empty after trimming shows the file name alone, and the tooltip then shows
        // the file name too.
        auto* item = new QListWidgetItem(title.isEmpty() ? file : title + QStringLiteral("   < ") + file
                                                                     + QStringLiteral(" >"),
                                         LstStudies);
        item->setToolTip(title.isEmpty() ? file : title);
    }
    LblNumber->setText(StudyCountText(int(m_entries.size())));
    SetListBoxExtent(LstStudies);
}

// Centered only after the base show, then focus goes to the list so arrow keys and Enter act on it
// at once.
void FrmOpenSave::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    CenterFormWithOffsets(this);
    LstStudies->setFocus();
}

// Fills the window title and the detail labels from the entry at the list row; -1 (no current row)
// or an index past the end leaves them as they are. Date and time are wrapped, so "x" is shown as
// " < x > ".
void FrmOpenSave::showDetails(int index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    const StudyEntry& e = m_entries.at(index);
    setWindowTitle(VisibleName(e.title.trimmed()));
    LblFilePath->setText(VisibleName(e.folder.trimmed()));
    LblFileName->setText(VisibleName(e.fileName.trimmed()));
    LblFileDate->setText(QStringLiteral(" < ") + e.date.trimmed() + QStringLiteral(" > "));
    LblFileTime->setText(QStringLiteral(" < ") + e.time.trimmed() + QStringLiteral(" > "));
}

void FrmOpenSave::selectEntry(int index)
{
    // Setting the current row emits currentRowChanged, which runs showDetails just as a click
    // does.
    LstStudies->setCurrentRow(index);
}

// Three ways out: a missing file removes its entry and leaves the dialog open; a file the probe
// calls invalid ends the dialog as LoadFailed with the open project untouched; otherwise the
// present project is cleared and the chosen one loaded, ending as Loaded or LoadFailed.
void FrmOpenSave::openSelected()
{
    const int index = LstStudies->currentRow();
    // With no current row (-1) nothing happens, which also covers Enter pressed with the list
    // empty.
    if (index < 0 || index >= m_entries.size())
        return;
    const QString path = m_entries.at(index).path();

    // A file deleted or moved since the list was made: said before anything is closed, and
    // its entry leaves the list (and "Studies.std"); the user may choose another.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
        Beep();
        Beep();
        MsgBox(QStringLiteral("!! The Project File is no longer there !!") + QChar(13)
                   + QDir::toNativeSeparators(path) + QChar(13)
                   + QStringLiteral("It was deleted or moved since the list was made. Nothing was opened, and "
                                    "nothing was closed: the project that was open stays open. Its entry is taken "
                                    "off the list."),
               MsgExclamation, QStringLiteral("!! ATTENTION !!"));
        // The flag stays true for the rest of the dialog, so OpenProjectCommand keeps the open
        // project even if the user then leaves the list without opening anything.
        m_keptOpenProject = true;
        // Remove, write back, then redraw, so that rows, the stored list and the count agree:
        // removing row 2 of 5 leaves 4 rows, with the old row 3 now row 2.
        m_entries.removeAt(index);
        WriteStudiesFile(m_entries);
        fillList();
        // Resetting the row sends -1, which showDetails ignores, so the title and labels are
        // cleared by hand below; the path label keeps its last text.
        LstStudies->setCurrentRow(-1);
        setWindowTitle(kCaption);
        LblFileName->clear();
        LblFileDate->clear();
        LblFileTime->clear();
        return;
    }
    // A file that cannot be a project is refused before anything is cleared.
    if (const ProjectFileProbe probe = ProbeProjectFile(path); probe.layout == ProjectFileLayout::Invalid) {
        // The probe runs before anything is cleared, so an invalid file ends the dialog with the
        // old project still loaded; StatusFailed in the shared state records the failure for later
        // readers.
        ShowLoadFailure(OpenRoad::ProjectList, path, probe.error);
        m_st.StatusCode = StatusFailed;
        m_keptOpenProject = true;
        m_outcome = Outcome::LoadFailed;
        done(QDialog::Rejected);
        return;
    }

    // From here the present project is taken down: the title boxes are hidden, the work files
    // deleted and the globals reset before the new path is set, so the load starts from a reset
    // state.
    m_sv.shell().hideTitleBoxes();
    m_sv.shell().hideTitleLabel();
    DeleteWorkFiles(m_st);
    ResetProjectGlobals(m_st);
    // DataModified is zeroed before the load and again after it, so a project just opened counts
    // as unchanged whatever the load set.
    m_st.DataModified = 0;
    m_st.ProjectPath = path;
    // LoadProjectFile works from m_st.ProjectPath, set just above.
    const LoadOutcome loaded = LoadProjectFile(m_st);
    m_st.DataModified = 0;
    if (loaded.ok) {
        ApplyLoadOutcome(m_sv.shell(), m_st, loaded);
        m_sv.shell().hideTitleButton();
        m_outcome = Outcome::Loaded;
        // done closes the dialog before projectLoaded is emitted, so listeners see the dialog
        // already finished.
        done(QDialog::Accepted);
        Q_EMIT m_sv.events().projectLoaded();
    } else {
        // keptOpenProject is not set here, because the old project was already cleared above.
        m_outcome = Outcome::LoadFailed;
        done(QDialog::Rejected);
    }
}

// Ends as Rejected with Outcome::Classic; OpenProjectCommand then runs the classic dialog, which
// may lead back to this list.
void FrmOpenSave::classic()
{
    m_outcome = Outcome::Classic;
    done(QDialog::Rejected);
}

// Escape ends the dialog as Closed. Return or Enter opens only when a row is current; any other
// key, and Enter with no row, goes on to QDialog.
void FrmOpenSave::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        m_outcome = Outcome::Closed;
        done(QDialog::Rejected);
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && LstStudies->currentRow() >= 0) {
        openSelected();
        return;
    }
    QDialog::keyPressEvent(e);
}
