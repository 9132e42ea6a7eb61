/*
 * A modal dialog that copies selected project files from a source folder to a destination folder.
 * The source side has drive, folder, pattern and file lists; each change of selection rebuilds
 * CboTitles, whose count copyFiles uses as "files chosen". Go runs copyFiles in order: it sums the
 * sizes, checks the destination volume's space, asks for confirmation through m_st.Answer, then
 * copies each file with CopyProjectFile while the bar and labels advance. endCopy then reports the
 * result. m_copied, m_skipped and m_failed carry the results from copyFiles to endCopy, and m_st
 * is program state reached through Services.
 */
#include "project/forms/frmcopy.h"

#include "common/helpers.h"
#include "common/mainhelpers.h"
#include "common/systemhelpers.h"
#include "common/ui/dlopbar.h"
#include "common/ui/formbase.h"
#include "common/ui/formhelpers.h"
#include "common/ui/twips.h"
#include "platform/messages.h"
#include "project/forms/filewidgets.h"
#include "project/forms/services.h"
#include "project/forms/shellview.h"
#include "project/projectcopy.h"
#include "project/projectlist.h"
#include "project/projectstate.h"
#include "project/recentfiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <climits>


namespace {

const QString kCopyCaption = QStringLiteral("Αντιγραφή Αρχείων Μελετών, από ένα < Drive : Directory >, σε ένα άλλο");

// The copy runs on the GUI thread, so the labels and bar repaint only when events are processed
// here.
void LetEventsRun()
{
    QCoreApplication::processEvents();
}

} // namespace

FrmCopy::FrmCopy(const Services& sv, QWidget* parent)
    : QDialog(parent)
    , m_sv(sv)
    , m_st(sv.state())
{
    setObjectName(QStringLiteral("FrmCopy"));
    SetTitleBar(this, TitleBar::CloseBox);
    setModal(true);
    m_baseCaption = QStringLiteral("Copy Projects Files from a  < Source Path >, to a < Destination Path >");
    setWindowTitle(m_baseCaption);
    // The size is fixed and given in twips, so it follows the screen's resolution.
    setFixedSize(TwipsToPixelsX(11145 - 120, this), TwipsToPixelsY(7095 - 300, this));


    auto* edge = new QFrame(this);
    edge->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The sunken border sits 2 pixels inside each edge; a fixed geometry is enough because the
    // dialog cannot be resized.
    edge->setGeometry(2, 2, width() - 4, height() - 4);

    // Source.
    Frame1 = new QGroupBox(QStringLiteral(" Source Path (From) "));
    PlaceControl(Frame1, this, "Frame1", {120, 60, 6360, 4740});
    DriveList1 = new DriveListBox;
    PlaceControl(DriveList1, Frame1, "DriveList1", {120, 300, 2900, 315});
    DirList1 = new FolderListBox;
    PlaceControl(DirList1, Frame1, "DirList1", {120, 720, 2900, 3840});
    CboPattern = new QComboBox;
    PlaceControl(CboPattern, Frame1, "CboPattern", {3180, 300, 3060, 315});
    FileList = new FileListBox;
    PlaceControl(FileList, Frame1, "FileList", {3180, 720, 3060, 3360});
    // Several files can be picked with Shift or Ctrl, and each change of selection reruns
    // fillTitles.
    FileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    CboTitles = new QComboBox;
    PlaceControl(CboTitles, Frame1, "CboTitles", {3180, 4200, 3060, 315});
    CboTitles->setToolTip(QStringLiteral(" Titles of the selected Projects "));

    // Destination.
    Frame2 = new QGroupBox(QStringLiteral(" Destination Path (To) "));
    PlaceControl(Frame2, this, "Frame2", {6600, 60, 4305, 4740});
    DriveList2 = new DriveListBox;
    PlaceControl(DriveList2, Frame2, "DriveList2", {120, 300, 4065, 315});
    DirList2 = new FolderListBox;
    PlaceControl(DirList2, Frame2, "DirList2", {120, 720, 4065, 3840});

    Label1 = new QLabel(QStringLiteral("Copy From "));
    PlaceControl(Label1, this, "Label1", {120, 4920, 1200, 285});
    TxtFrom = new QLineEdit;
    PlaceControl(TxtFrom, this, "TxtFrom", {1320, 4890, 9585, 315});
    Label2 = new QLabel(QStringLiteral("Copy To "));
    PlaceControl(Label2, this, "Label2", {120, 5310, 1200, 285});
    TxtTo = new QLineEdit;
    PlaceControl(TxtTo, this, "TxtTo", {1320, 5280, 9585, 315});
    for (QLineEdit* box : {TxtFrom, TxtTo})
        box->setReadOnly(true);

    CmdGo = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("Go"));
    PlaceControl(CmdGo, this, "CmdGo", {120, 5760, 1800, 615});
    CmdGo->setToolTip(QStringLiteral(" Go - Copy "));
    CmdCancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"));
    PlaceControl(CmdCancel, this, "CmdCancel", {9105, 5760, 1800, 615});
    CmdCancel->setToolTip(QStringLiteral(" UnDo - Cancel "));
    CmdFormat = new QPushButton(QStringLiteral("Format Drive A:\\"));
    PlaceControl(CmdFormat, this, "CmdFormat", {2040, 5760, 1800, 615});
    CmdFormat->hide(); // formatting a diskette is not offered here
    // With auto-default off, Enter in a list does not press a button.
    for (QPushButton* b : {CmdGo, CmdCancel, CmdFormat})
        b->setAutoDefault(false);

    LblWait = new QLabel(QStringLiteral("... Please Wait ..."));
    PlaceControl(LblWait, this, "LblWait", {4200, 5640, 2835, 285});
    LblWait->setAlignment(Qt::AlignCenter);
    LblWait->setStyleSheet(QStringLiteral("background: red; color: yellow; font-weight: bold;"));
    LblWait->hide();
    DLOpbar1 = new DLOpbar;
    DLOpbar1->setBarKind(0);
    PlaceControl(DLOpbar1, this, "DLOpbar1", {4200, 6000, 2835, 195});
    DLOpbar1->hide();
    LblBarValue = new QLabel;
    PlaceControl(LblBarValue, this, "LblBarValue", {4200, 6240, 2835, 255});
    LblBarValue->setAlignment(Qt::AlignCenter);
    LblBarValue->hide();
    LblPerCent = new QLabel;
    PlaceControl(LblPerCent, this, "LblPerCent", {7140, 5820, 1980, 495});
    QFont big = LblPerCent->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.8);
    LblPerCent->setFont(big);
    LblPerCent->hide();
    LblCopyWhat = new QLabel;
    PlaceControl(LblCopyWhat, this, "LblCopyWhat", {120, 6480, 10785, 255});
    LblCopyWhat->hide();

    connect(CmdGo, &QPushButton::clicked, this, &FrmCopy::copyFiles);
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FileList, &QListWidget::itemSelectionChanged, this, &FrmCopy::fillTitles);
    connect(DirList1, &FolderListBox::pathChanged, this, &FrmCopy::onSourceFolderChanged);
    connect(DirList2, &FolderListBox::pathChanged, this, &FrmCopy::onDestinationFolderChanged);
    connect(DriveList1, &DriveListBox::driveChanged, this,
            [this](const QString& root) { onDriveChanged(DriveList1, DirList1, root); });
    connect(DriveList2, &DriveListBox::driveChanged, this,
            [this](const QString& root) { onDriveChanged(DriveList2, DirList2, root); });
    connect(CboPattern, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        // Activations are ignored while the constructor sets up (FormLoading -1). Index 0, the
        // only entry, resets the pattern to "*.DVF" before the file list is refilled.
        if (m_st.FormLoading == -1)
            return;
        if (index == 0)
            m_copyPattern = QStringLiteral("*.DVF");
        FileList->setPattern(m_copyPattern);
        FileList->setFolder(DirList1->path());
        DirList1->refresh();
    });

    // Load.
    m_st.FormLoading = -1;
    CboPattern->addItem(QStringLiteral("Σωλήνες Kryon : *.DVF"));
    CboPattern->setCurrentIndex(0);
    m_copyPattern = QStringLiteral("*.DVF");
    FileList->setPattern(m_copyPattern);
    QString source = ProjectListFolder();
    // Without a project-list folder, the source starts in the home folder.
    if (source.isEmpty())
        source = QDir::homePath();
    setSourceFolder(source);
    setDestinationFolder(QDir::homePath());
    m_st.FormLoading = 0;
}

void FrmCopy::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The dialog is centred with an offset of half the toolbar height less 100 twips, and the main
    // toolbar is hidden while it shows; hideEvent shows it again.
    CenterFormWithOffsets(this, qint16(qRound(m_sv.shell().toolbarHeightTwips() / 2.0 - 100)));
    m_sv.shell().setToolbarVisible(false);
}

void FrmCopy::hideEvent(QHideEvent* e)
{
    m_sv.shell().setToolbarVisible(true);
    QDialog::hideEvent(e);
}

void FrmCopy::setSourceFolder(const QString& folder)
{
    // setPath emits pathChanged only when the folder changes, so the same folder calls the handler
    // directly to refill the lists. A folder that cannot be opened falls back to the home folder.
    if (DirList1->path() == QDir::cleanPath(folder))
        onSourceFolderChanged(DirList1->path());
    else if (!DirList1->setPath(folder))
        DirList1->setPath(QDir::homePath());
}

void FrmCopy::setDestinationFolder(const QString& folder)
{
    if (DirList2->path() == QDir::cleanPath(folder))
        onDestinationFolderChanged(DirList2->path());
    else if (!DirList2->setPath(folder))
        DirList2->setPath(QDir::homePath());
}

void FrmCopy::onSourceFolderChanged(const QString& path)
{
    DriveList1->setDriveFor(path);
    FileList->setFolder(path);
    // The From box stays empty when no file in the folder matches the pattern.
    TxtFrom->setText(FileList->count() > 0 ? path : QString());
}

void FrmCopy::onDestinationFolderChanged(const QString& path)
{
    DriveList2->setDriveFor(path);
    TxtTo->setText(CopyDestinationFolder(path));
    // The trimmed box text is the destination that copyFiles and endCopy use.
    m_destinationPath = TxtTo->text().trimmed();
}

void FrmCopy::onDriveChanged(DriveListBox* drives, FolderListBox* folders, const QString& root)
{
    const QString current = folders->path();
    // Choosing the drive that already holds the current folder does nothing.
    if (root.isEmpty() || CurrentStorage().volumeOf(current).root == root)
        return;
    // The drive combo goes back to the current folder's volume, so the two lists never disagree.
    if (!drives->driveReady(root) || !folders->setPath(root)) {
        drives->setDriveFor(current);
        MsgBox(QStringLiteral("... Drive is empty !!"), MsgPlain, QStringLiteral("Duvalon"));
    }
}

void FrmCopy::selectFiles(const QStringList& names)
{
    // Signals are blocked so fillTitles runs once after all the selections, not once per item.
    const QSignalBlocker block(FileList);
    FileList->clearSelection();
    for (int i = 0; i < FileList->count(); ++i)
        if (names.contains(FileList->item(i)->text()))
            FileList->item(i)->setSelected(true);
    fillTitles();
}

void FrmCopy::fillTitles()
{
    // An empty file list leaves the titles and caption as they were. Otherwise there is one title
    // per selected file, in list order.
    if (FileList->count() == 0)
        return;
    CboTitles->clear();
    setWindowTitle(kCopyCaption);
    CmdFormat->hide();
    const QString folder = AddBackslash(DirList1->path());
    for (const QString& name : FileList->selectedNames())
        CboTitles->addItem(ProjectFileTitle(folder + name));
    if (CboTitles->count() > 0)
        CboTitles->setCurrentIndex(0);
    WidenComboDropDown(CboTitles);
}

// Number 1 means the volume is too small, 2 means too little free space, 3 asks and stores "YES"
// or "NO" in m_st.Answer, and 5 means nothing is selected. Any other number only beeps. The
// default button for the question is the second, No.
void FrmCopy::CopyMessages(int number)
{
    BeepTwice();
    const QChar cr(13);
    switch (number) {
    case 1:
        MsgBox(QStringLiteral("!! Target Drive space, IS SMALL : CHANGE Drive !!") + cr, MsgStop,
               QStringLiteral("!! ATTENTION : Insufficient space !!"));
        break;
    case 2:
        MsgBox(QStringLiteral("!! RELEASE some space to continue !!") + cr, MsgStop,
               QStringLiteral("!!   ATTENTION : Insufficient space  !!"));
        break;
    case 3: {
        const int answer = MsgBox(QStringLiteral("... Ready to Copy Files  ...") + cr
                                      + QStringLiteral("   O.K. to proceed ?? ...   ") + cr,
                                  MsgYesNo + MsgQuestion + MsgDefaultButton2,
                                  QStringLiteral("!! ATTENTION : FILES' COPY !!"));
        m_st.Answer = answer == AnswerYes ? QStringLiteral("YES") : QStringLiteral("NO");
        break;
    }
    case 5:
        MsgBox(QStringLiteral("... SELECT Files to Copy ...") + cr, MsgStop, QStringLiteral("!! ATTENTION !!"));
        break;
    default:
        break;
    }
}

void FrmCopy::setBusy(bool busy)
{
    CmdGo->setEnabled(!busy);
    CmdCancel->setEnabled(!busy);
}

void FrmCopy::copyFiles()
{
    m_failed.clear();
    m_skipped.clear();
    m_copied.clear();
    if (CboTitles->count() == 0) {
        CopyMessages(5);
        return;
    }
    LblWait->show();

    // The selected files and their total size.
    const QString folder = AddBackslash(DirList1->path());
    QStringList sources;
    m_fileSizes.clear();
    qint64 total = 0;
    for (const QString& name : FileList->selectedNames()) {
        const QString path = folder + name;
        sources.append(path);
        // A negative size counts as 0. m_fileSizes runs in step with sources by index.
        const qint64 size = qMax<qint64>(0, QFileInfo(path).size());
        m_fileSizes.append(size);
        total += size;
    }
    setWindowTitle(kCopyCaption + QStringLiteral("  (") + GroupedNumber(total) + QStringLiteral("  Bytes)"));
    CmdFormat->hide();

    const VolumeInfo volume = CurrentStorage().volumeOf(m_destinationPath);
    // Space is checked against the destination volume before the user is asked anything.
    switch (CheckCopySpace(volume, total)) {
    case SpaceCheck::VolumeTooSmall:
        LblWait->hide();
        CopyMessages(1);
        return;
    case SpaceCheck::NotEnoughFree:
        LblWait->hide();
        CopyMessages(2);
        return;
    case SpaceCheck::Ok:
        break;
    }

    LblWait->hide();
    CopyMessages(3);
    // Any answer but YES cancels. Answer is cleared on both paths so no old reply carries into the
    // next run.
    if (m_st.Answer != QLatin1String("YES")) {
        m_st.Answer.clear();
        LetEventsRun();
        setBusy(false);
        return;
    }
    m_st.Answer.clear();
    LblWait->show();
    LetEventsRun();
    setBusy(true);
    LblWait->setText(QStringLiteral("... Παρακαλώ, Περιμένετε ..."));

    // The bar counts in bytes, or in larger steps when the total passes its range.
    const qint64 scale = total > INT_MAX ? total / INT_MAX + 1 : 1;
    DLOpbar1->setMin(0);
    DLOpbar1->setMax(double(total / scale));
    LblBarValue->clear();
    LblBarValue->show();
    LblPerCent->show();
    LblCopyWhat->show();

    qint64 done = 0;
    for (int j = 0; j < sources.size(); ++j) {
        const QString& source = sources.at(j);
        const QString name = QFileInfo(source).fileName();
        DLOpbar1->show();
        // The progress moves before file j is copied, so the bar counts the file being copied as
        // done.
        done += m_fileSizes.at(j);
        DLOpbar1->setValue(double(done / scale));
        LblBarValue->setText(BarValueText(done, total));
        LblPerCent->setText(PercentText(done, total));
        LblCopyWhat->setText(QStringLiteral("Αντιγραφή του : ") + name);
        LetEventsRun();
        WaitSeconds(0.1f);

        QString error;
        CopyFileStatus status = CopyProjectFile(source, m_destinationPath, &error);
        // The destination folder is made only when the first copy finds it missing. A made value
        // other than -1 ends the whole run here, without endCopy and without a report.
        if (status == CopyFileStatus::NoFolder) {
            qint16 made = 0;
            CreateFolderPath(m_destinationPath, made);
            if (made != -1) {
                LblWait->hide();
                setBusy(false);
                return;
            }
            // The copy is retried once. A second NoFolder is recorded as a failure with its own
            // text, since CopyProjectFile may give no error text for it.
            status = CopyProjectFile(source, m_destinationPath, &error); // once only
            if (status == CopyFileStatus::NoFolder)
                error = QStringLiteral("the destination folder is not there");
        }
        switch (status) {
        case CopyFileStatus::Copied:
            m_copied.append(name);
            break;
        case CopyFileStatus::SkippedSame:
            m_skipped.append(name);
            break;
        case CopyFileStatus::NoFolder:
        case CopyFileStatus::Failed:
            m_failed.append(name + QStringLiteral(" : ") + error);
            break;
        }
    }

    // The bar is set full, and the 300 ms pause lets the final state show before the controls are
    // hidden.
    DLOpbar1->setValue(double(total / scale));
    LetEventsRun();
    QThread::msleep(300);
    endCopy();
}

void FrmCopy::endCopy()
{
    m_fileSizes.clear();
    DLOpbar1->hide();
    LblBarValue->hide();
    LblPerCent->hide();
    LblWait->hide();
    LblCopyWhat->hide();
    setBusy(false);
    LetEventsRun();
    // The destination list is refreshed so the new files' folders show.
    DirList2->refresh();

    // Failures and skips take priority over the success message: both kinds are listed, with a
    // stop icon when anything failed and an information icon when files were only skipped.
    if (!m_failed.isEmpty() || !m_skipped.isEmpty()) {
        const QChar cr(13);
        QString text;
        if (!m_failed.isEmpty())
            text += QStringLiteral("!! These Files were NOT copied !!") + cr + m_failed.join(cr) + cr;
        if (!m_skipped.isEmpty())
            text += QStringLiteral("... Source and Destination are the same File (not copied) ...") + cr
                + m_skipped.join(cr) + cr;
        BeepTwice();
        MsgBox(text, m_failed.isEmpty() ? MsgInformation : MsgStop, QStringLiteral("!! ATTENTION : FILES' COPY !!"));
    } else if (!m_copied.isEmpty()) {
        // A copy that went through says so, and where the files are now.
        MsgBox(QStringLiteral("... %1 Project File(s) copied into : ...").arg(m_copied.size()) + QChar(13)
                   + QDir::toNativeSeparators(m_destinationPath) + QChar(13) + m_copied.join(QChar(13)),
               MsgInformation, QStringLiteral("FILES' COPY"));
    }
}
