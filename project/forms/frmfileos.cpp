/*
 * Runs the program's open and Save As dialog over a drive list, a folder list, a file list and a
 * name box. The constructor takes its mode from DataModified, reduces ProjectPath to the bare
 * ProjectName, and moves to the default folder. Each folder change refills the file list and
 * resets the name box; typing a name looks up that project's title. OK, Cancel, the title-list
 * button and the close box each write ProjectPath ("Escape" when nothing is chosen) and set
 * m_finished before the dialog ends. The event filter records in ProjectState which of the four
 * controls holds focus.
 */
#include "project/forms/frmfileos.h"

#include "common/helpers.h"
#include "common/mainhelpers.h"
#include "common/ui/formhelpers.h"
#include "common/ui/twips.h"
#include "common/ui/formbase.h"
#include "common/ui/versionbox.h"
#include "platform/codepage.h"
#include "platform/filelookup.h"
#include "platform/messages.h"
#include "project/defaultfolder.h"
#include "project/forms/filewidgets.h"
#include "project/forms/services.h"
#include "project/forms/shellview.h"
#include "project/projectcopy.h"
#include "project/projectlist.h"
#include "project/projectstate.h"
#include "project/recentfiles.h"
#include "project/saveproject.h"
#include "project/workfile.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QValidator>

namespace {

// Characters the name box refuses: the code page's codes below 32 and above 230, the
// signs that cannot stand in a file name or would give it an extension, and the
// decimal character.
bool NameCharAllowed(QChar c)
{
    // The decimal character comes from the Separators setting rather than from a fixed code, so it
    // is checked before the code-page test.
    if (c == QChar(Separators().DecimalChar))
        return false;
    // The character is judged by its code in the code page: anything under 32 or over 230 is
    // refused outright, and the codes listed below are refused too.
    const int code = Cp1253Code(c);
    if (code < 32 || code > 230)
        return false;
    switch (code) {
    case 34: case 35: case 36: case 37:
    case 39: case 40: case 41: case 42: case 43: case 44:
    case 46: case 47:
    case 58: case 59: case 60: case 61: case 62: case 63:
    case 91: case 92: case 93: case 94:
    case 96:
    case 123: case 124: case 125:
    case 127:
        return false;
    default:
        return true;
    }
}

class FileNameValidator : public QValidator
{
public:
    using QValidator::QValidator;
    // Intermediate is never returned, so an edit or paste containing even one refused character is
    // rejected as a whole.
    State validate(QString& input, int&) const override
    {
        for (QChar c : input)
            if (!NameCharAllowed(c))
                return Invalid;
        return Acceptable;
    }
};

} // namespace

FrmFileOS::FrmFileOS(const Services& sv, QWidget* parent)
    : QDialog(parent)
    , m_sv(sv)
    , m_st(sv.state())
{
    setObjectName(QStringLiteral("FrmFileOS"));
    SetTitleBar(this, TitleBar::CloseBox);
    setModal(true);
    // -1 is this state's "true": it selects Save As, and any other value, 0 included, selects
    // Open.
    m_saveMode = m_st.DataModified == -1;
    buildControls();

    // Load.
    if (m_st.ProjectPath != QLatin1String("Escape") && !m_st.ProjectPath.isEmpty()) {
        m_st.ProjectPathCopy = m_st.ProjectPath;
        OnlyTheFileName();
        m_st.ProjectPath = m_st.ProjectPathCopy;
    }
    if (m_saveMode) {
        setWindowTitle(QStringLiteral("Save AS File"));
        TxtFileName->setReadOnly(false);
        // A name is proposed only when a real project path exists; otherwise the Save As name box
        // starts empty.
        if (!m_st.ProjectPath.isEmpty() && m_st.ProjectPath != QLatin1String("Escape"))
            m_proposedName = m_st.ProjectName;
        Label5->setText(QStringLiteral("File's Name :"));
    } else {
        setWindowTitle(QStringLiteral("Open File"));
        TxtFileName->setReadOnly(true);
        Label5->setText(QStringLiteral("File Extension :"));
    }
    // The pattern is set before the first folder move, so the first listing is already filtered.
    FilList->setPattern(m_st.FilePattern);
    goToDefaultFolder();
    if (m_saveMode) {
        TxtFileName->setText(m_proposedName);
        LblThema->setText(m_st.ProjectTitle.trimmed());
    } else {
        TxtFileName->setText(m_st.FilePattern);
        LblThema->clear();
    }
}

void FrmFileOS::buildControls()
{
    // 8820 x 8070 twips with the title bar; the picture frame fills the client area.
    setFixedSize(TwipsToPixelsX(8820 - 120, this), TwipsToPixelsY(8070 - 300, this));
    Frame3D1 = new QFrame(this);
    Frame3D1->setObjectName(QStringLiteral("Frame3D1"));
    Frame3D1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Frame3D1->setGeometry(0, 0, width(), height());

    // Every label is placed in twips inside Frame3D1, not on the dialog itself.
    auto label = [&](const char* name, const QString& text, int l, int t, int wd, int h) {
        auto* lbl = new QLabel(text);
        PlaceControl(lbl, Frame3D1, name, {l, t, wd, h});
        return lbl;
    };

    Label3 = label("Label3", QStringLiteral("< Current > Files Path :"), 120, 120, 8355, 255);
    LblPathName = label("LblPathName", QString(), 120, 360, 8355, 225);
    LblPathName->setAlignment(Qt::AlignCenter);
    LblPathName->setWordWrap(true);
    LblPathName->setStyleSheet(QStringLiteral("color: #000080;"));

    Cmd_DefaultPath = new QPushButton(style()->standardIcon(QStyle::SP_DirHomeIcon), QString());
    PlaceControl(Cmd_DefaultPath, Frame3D1, "Cmd_DefaultPath", {7020, 720, 855, 495});
    Cmd_DefaultPath->setToolTip(QStringLiteral("Original  Folder"));
    Cmd_DefaultPath->setIconSize(QSize(TwipsToPixelsX(300, this), TwipsToPixelsY(300, this)));
    auto* defCaption = label("LblDefaultPath", QStringLiteral("Original  Folder"), 5460, 780, 1500, 255);
    defCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Label5 = label("Label5", QStringLiteral("Files' Extension :"), 120, 840, 4695, 255);
    TxtFileName = new QLineEdit;
    PlaceControl(TxtFileName, Frame3D1, "TxtFileName", {120, 1080, 4695, 288});
    TxtFileName->setValidator(new FileNameValidator(TxtFileName));
    // The event filter only watches FocusIn, to keep the focus flags and to select the name box's
    // text.
    TxtFileName->installEventFilter(this);

    Label6 = label("Label6", QStringLiteral("Previous Path"), 5460, 1380, 2535, 255);
    Label6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CmdPrePath = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogToParent), QString());
    PlaceControl(CmdPrePath, Frame3D1, "CmdPrePath", {7980, 1260, 495, 495});

    Label2 = label("Label2", QStringLiteral("Files' Names :"), 120, 1560, 4635, 255);
    FilList = new FileListBox;
    PlaceControl(FilList, Frame3D1, "FilList", {120, 1800, 4695, 4380});
    FilList->installEventFilter(this);
    DirList = new FolderListBox;
    PlaceControl(DirList, Frame3D1, "DirList", {5100, 1800, 3375, 3690});
    DirList->installEventFilter(this);
    Label4 = label("Label4", QStringLiteral("Discs :"), 5100, 5580, 3375, 255);
    DrvList = new DriveListBox;
    PlaceControl(DrvList, Frame3D1, "DrvList", {5100, 5820, 3375, 315});
    DrvList->installEventFilter(this);
    AttachFormTraits(this, FormTrait::VersionBoxOnDoubleClick);

    Label1 = label("Label1", QStringLiteral("SUBJECT - TITLE OF CURRENT PROJECT"), 120, 6180, 8355, 255);
    QFont underlined = Label1->font();
    underlined.setUnderline(true);
    Label1->setFont(underlined);
    LblThema = label("LblThema", QString(), 120, 6420, 8355, 255);
    LblThema->setStyleSheet(QStringLiteral("color: #800000; font-weight: bold;"));

    CmdOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"));
    PlaceControl(CmdOK, Frame3D1, "CmdΟΚ", {480, 6900, 2535, 735});
    CmdClassic = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QString());
    PlaceControl(CmdClassic, Frame3D1, "CmdClassic", {3960, 6960, 615, 615});
    CmdClassic->setToolTip(QStringLiteral(" List with Project TITLES "));
    CmdClassic->setIconSize(QSize(TwipsToPixelsX(400, this), TwipsToPixelsY(400, this)));
    CmdExit = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"));
    PlaceControl(CmdExit, Frame3D1, "CmdExit", {5460, 6900, 2535, 735});
    for (QPushButton* b : {CmdOK, CmdExit})
        b->setIconSize(QSize(TwipsToPixelsX(360, this), TwipsToPixelsY(360, this)));
    CmdOK->setAutoDefault(false);
    CmdExit->setAutoDefault(false);

    connect(Cmd_DefaultPath, &QPushButton::clicked, this, &FrmFileOS::defaultPath);
    connect(CmdPrePath, &QPushButton::clicked, this, &FrmFileOS::previousPath);
    connect(CmdOK, &QPushButton::clicked, this, &FrmFileOS::ok);
    connect(CmdExit, &QPushButton::clicked, this, &FrmFileOS::cancel);
    connect(CmdClassic, &QPushButton::clicked, this, &FrmFileOS::titleList);
    connect(TxtFileName, &QLineEdit::textChanged, this, &FrmFileOS::onNameChanged);
    connect(TxtFileName, &QLineEdit::returnPressed, this, &FrmFileOS::ok);
    // A click always copies the clicked name into the name box.
    connect(FilList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item)
            TxtFileName->setText(item->text().trimmed());
    });
    // A change of current item copies the name only while the list has focus. Arrow keys therefore
    // update the name box, but refilling the list while focus is elsewhere leaves the box
    // untouched.
    connect(FilList, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item && FilList->hasFocus())
            TxtFileName->setText(item->text().trimmed());
    });
    // A double click both picks the name and confirms it through ok.
    connect(FilList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (item) {
            TxtFileName->setText(item->text().trimmed());
            ok();
        }
    });
    connect(DirList, &FolderListBox::pathChanged, this, &FrmFileOS::onFolderChanged);
    connect(DrvList, &DriveListBox::driveChanged, this, &FrmFileOS::onDriveChanged);
}

void FrmFileOS::OnlyTheFileName()
{
    ::OnlyTheFileName(m_st);
}

QString FrmFileOS::defaultFolder() const
{
    // The recorded default folder; when it is not there, the program's "DVFILES/", else home.
    const QString listed = ProjectListFolder();
    if (!listed.isEmpty())
        return listed;
    return AddBackslash(QDir::homePath());
}

void FrmFileOS::goToDefaultFolder()
{
    setCurrentFolder(defaultFolder());
}

QString FrmFileOS::currentFolder() const
{
    return DirList->path();
}

void FrmFileOS::setCurrentFolder(const QString& folder)
{
    // When the folder is already the cleaned target, the handler is called directly so the lists
    // and boxes are refreshed without a move.
    if (DirList->path() == QDir::cleanPath(folder)) {
        onFolderChanged(DirList->path());
        return;
    }
    // If the folder cannot be set, the home folder is tried; the result of that second attempt is
    // not checked.
    if (!DirList->setPath(folder))
        DirList->setPath(QDir::homePath());
}

QString FrmFileOS::folderLabelPath() const
{
    // The shown path gets its ending added so a typed name can be appended to it directly: for
    // example, "/data/DV" plus "PROJ" gives "/data/DV/PROJ".
    return AddBackslash(LblPathName->text());
}

QString FrmFileOS::titleOfFile(const QString& path) const
{
    return ProjectFileTitle(path);
}

void FrmFileOS::onFolderChanged(const QString& path)
{
    // The drive list follows the folder; the name box is reset to the proposed name in Save As or
    // to the pattern in Open, and then the file list is refilled.
    DrvList->setDriveFor(path);
    if (m_saveMode) {
        TxtFileName->setText(m_proposedName);
        LblThema->setText(m_st.ProjectTitle.trimmed());
    } else {
        TxtFileName->setText(m_st.FilePattern);
        LblThema->clear();
    }
    LblPathName->setText(path.trimmed());
    FilList->setFolder(path);
}

void FrmFileOS::onDriveChanged(const QString& root)
{
    if (!m_saveMode) {
        TxtFileName->setText(m_st.FilePattern);
        LblThema->clear();
    }
    const QString current = DirList->path();
    // A root matching the current folder's volume means nothing new was picked, for instance when
    // setDriveFor echoes the drive back. A different root that is not ready, or that cannot be
    // entered, sends the drive list back to the current folder's drive.
    if (!root.isEmpty() && CurrentStorage().volumeOf(current).root != root) {
        if (!DrvList->driveReady(root) || !DirList->setPath(root))
            DrvList->setDriveFor(current); // a volume that cannot be read: back, silently
    }
}

void FrmFileOS::onNameChanged(const QString& text)
{
    // A name containing '*' is the pattern the box shows in Open mode, so no title is looked up
    // for it.
    if (text.contains(QLatin1Char('*')))
        return;
    if (!m_saveMode) {
        const QString folder = folderLabelPath();
        QString path = folder + text;
        // An empty name leaves only the folder, so the title is cleared instead of being read from
        // a folder.
        if (path == folder) {
            LblThema->clear();
            return;
        }
        // The pattern's extension is added before the title is read; "PROJ" in "/data/" is looked
        // up as "/data/PROJ" with that extension.
        path = WithProjectExtension(path, m_st.FilePattern);
        LblThema->setText(titleOfFile(path));
        return;
    }
    // Save As shows the title of the project being saved, never that of a clicked file.
    if (TxtFileName->hasFocus() || !FilList->hasFocus())
        LblThema->setText(m_st.ProjectTitle.trimmed());
    else
        LblThema->setText(titleOfFile(WorkFilePath()));
}

void FrmFileOS::setFocusFlags(int which)
{
    // The control numbered by which (0 name box, 1 file list, 2 folders, 3 drives) gets -1 and the
    // others get 0; any other number clears all four.
    m_st.FocusNameBox = which == 0 ? -1 : 0;
    m_st.FocusFileList = which == 1 ? -1 : 0;
    m_st.FocusFolderList = which == 2 ? -1 : 0;
    m_st.FocusDriveList = which == 3 ? -1 : 0;
}

bool FrmFileOS::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        if (watched == TxtFileName) {
            setFocusFlags(0);
            // The whole text is selected on focus so that typing replaces it.
            TxtFileName->selectAll();
        } else if (watched == FilList) {
            setFocusFlags(1);
        } else if (watched == DirList) {
            setFocusFlags(2);
        } else if (watched == DrvList) {
            setFocusFlags(3);
        }
    }
    // The event is always passed on; the filter never consumes it.
    return QDialog::eventFilter(watched, e);
}

void FrmFileOS::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    CenterFormWithOffsets(this, qint16(m_sv.shell().toolbarHeightTwips()));
    if (m_saveMode) {
        TxtFileName->setReadOnly(false);
        TxtFileName->setFocus();
        TxtFileName->selectAll();
        LblThema->setText(m_st.ProjectTitle.trimmed());
    } else {
        // In Open mode, the list is refreshed on every show so that files added since construction
        // appear.
        FilList->refresh();
        FilList->setFocus();
    }
}

void FrmFileOS::defaultPath()
{
    goToDefaultFolder();
}

void FrmFileOS::previousPath()
{
    if (m_st.SoundOn == -1)
        PlayCommandSound();
    const QString p = DirList->path();
    // At "/" there is no parent. Otherwise the parent is taken from QFileInfo: "/data/DV" moves to
    // "/data".
    if (p == QLatin1String("/"))
        return;
    DirList->setPath(QFileInfo(p).path());
}

void FrmFileOS::ok()
{
    const QString text = TxtFileName->text();
    // A name box still showing the pattern means no file was picked, so OK does nothing.
    if (text == m_st.FilePattern)
        return;
    if (text.trimmed().isEmpty()) {
        // No name, no file.
        Beep();
        TxtFileName->setFocus();
        return;
    }
    QString candidate = folderLabelPath() + text;
    if (m_saveMode) {
        candidate = WithProjectExtension(candidate, m_st.FilePattern);
        // The file counts as existing when CheckFileExists returns -1 or the path is a regular
        // file. Any status other than StatusReplaceConfirmed is reset to 0, and the dialog stays
        // open on the name box.
        if (CheckFileExists(candidate) == -1 || QFileInfo(candidate).isFile()) {
            ConfirmFileReplace(candidate, m_st.StatusCode);
            if (m_st.StatusCode != StatusReplaceConfirmed) {
                m_st.StatusCode = 0;
                TxtFileName->setFocus();
                return;
            }
        }
    } else {
        // When the exact path is not a file, a case-insensitive match is tried; if none is found,
        // the typed path is kept unchanged.
        if (!QFileInfo(candidate).isFile()) {
            const QString found = FindFileNoCase(candidate);
            if (!found.isEmpty())
                candidate = found;
        }
        m_st.ProjectTitle = LblThema->text().trimmed();
    }
    // Both modes end here. DataModified 0 also means the next dialog built opens in Open mode.
    // completeBaseName drops only the last suffix, so "a.b.ext" gives "a.b".
    m_st.ProjectPath = candidate;
    m_st.DataModified = 0;
    m_st.ProjectName = QFileInfo(candidate).completeBaseName();
    m_sv.shell().hideTitleBoxes();
    m_sv.shell().hideTitleButton();
    if (m_st.SoundOn == -1)
        PlayCommandSound();
    finishWith(Outcome::Chosen);
}

void FrmFileOS::cancel()
{
    m_st.ProjectPath = QStringLiteral("Escape");
    finishWith(Outcome::Escape);
}

void FrmFileOS::titleList()
{
    // Save As has no title list; the button only returns focus to the name box.
    if (m_saveMode) {
        TxtFileName->setFocus();
        return;
    }
    finishWith(Outcome::TitleList);
}

void FrmFileOS::finishWith(Outcome outcome)
{
    m_outcome = outcome;
    // m_finished marks the result as already written, so closeEvent then only passes the event on
    // and does not choose a second time.
    m_finished = true;
    if (outcome == Outcome::TitleList) {
        // The title list takes over; this dialog chooses nothing.
        m_st.ProjectPath = QStringLiteral("Escape");
    }
    // Only Chosen ends as Accepted; Escape and TitleList both end as Rejected.
    done(outcome == Outcome::Chosen ? QDialog::Accepted : QDialog::Rejected);
}

void FrmFileOS::closeEvent(QCloseEvent* e)
{
    if (!m_finished) {
        // The close box: in Open mode a selected file is taken, otherwise nothing is.
        if (!m_saveMode && TxtFileName->text().compare(m_st.FilePattern, Qt::CaseInsensitive) != 0
            && !TxtFileName->text().trimmed().isEmpty()) {
            QString candidate = folderLabelPath() + TxtFileName->text();
            m_st.ProjectTitle = LblThema->text().trimmed();
            m_st.ProjectPath = candidate;
            m_st.DataModified = 0;
            m_outcome = Outcome::Chosen;
        } else {
            m_st.ProjectPath = QStringLiteral("Escape");
            m_outcome = Outcome::Escape;
        }
        m_finished = true;
        e->accept();
        done(m_outcome == Outcome::Chosen ? QDialog::Accepted : QDialog::Rejected);
        return;
    }
    // Once the result is written, the close goes through QDialog's normal handling.
    QDialog::closeEvent(e);
}

void FrmFileOS::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    // Return is swallowed here, so QDialog never treats it as accept. In the name box, Enter
    // reaches ok through returnPressed; in the file list, it picks the current item.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (FilList->hasFocus() && FilList->currentItem()) {
            TxtFileName->setText(FilList->currentItem()->text().trimmed());
            ok();
        }
        return; // Enter never closes the dialog by itself
    }
    QDialog::keyPressEvent(e);
}
