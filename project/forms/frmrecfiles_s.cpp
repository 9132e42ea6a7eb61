/*
 * Shows the recent-files list as a two-column grid of file names and folders, and reopens or
 * removes its entries. m_entries holds the paths from ReadRecentFiles, and grid row r (from 0)
 * shows m_entries[r]; the methods that take a row count from 1, so activeRow, setActiveRow,
 * showTitle and rowMarkedMissing each shift by one. Recall loads the chosen project into the
 * shared ProjectState, and delete removes an entry; after either change the list is reread and the
 * grid redrawn. Keys pressed in the grid reach the dialog through an event filter, and done()
 * clears OpenedFromRecent however the dialog ends. ShowRecentFiles checks the stored list before
 * building the dialog.
 */
#include "project/forms/frmrecfiles_s.h"

#include "common/helpers.h"
#include "common/ui/formbase.h"
#include "common/ui/formhelpers.h"
#include "common/ui/twips.h"
#include "common/mainhelpers.h"
#include "platform/messages.h"
#include "project/forms/services.h"
#include "project/forms/shellview.h"
#include "project/forms/projectcommands.h"
#include "project/projectload.h"
#include "project/projectstate.h"
#include "project/workfile.h"
#include "project/recentfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

// Keeps a copy of the services and a reference to their ProjectState, which recall and delete
// change in place; that state must outlive the dialog.
FrmRecFiles_S::FrmRecFiles_S(const Services& sv, QWidget* parent)
    : QDialog(parent)
    , m_sv(sv)
    , m_st(sv.state())
{
    setObjectName(QStringLiteral("FrmRecFiles_S"));
    SetTitleBar(this, TitleBar::CloseBox);
    setModal(true);
    setWindowTitle(QStringLiteral("Recent Opened Files   (< F2 > --> File Name & Folder, if the are not fully revealed) "));
    // PlaceControl puts each control at a fixed rectangle in twips rather than through a layout,
    // so the dialog is given a fixed size to match.
    setFixedSize(TwipsToPixelsX(10515 - 120, this), TwipsToPixelsY(8265, this)); // the picture reaches 8175 twips down


    Label1 = new QLabel(QStringLiteral("From the Newest (with No 1), to the Oldest"));
    PlaceControl(Label1, this, "Label1", {180, 60, 10095, 195});
    Label1->setAlignment(Qt::AlignCenter);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    // Two columns, whole-row single selection and no editing make the grid a read-only picker; the
    // name column is twenty 'M' widths wide and the folder column stretches over the rest.
    fpSpread1 = new QTableWidget(0, 2);
    PlaceControl(fpSpread1, this, "fpSpread1", {120, 300, 10275, 6495});
    fpSpread1->setHorizontalHeaderLabels({QStringLiteral("FILE NAME"), QStringLiteral("FOLDER")});
    fpSpread1->setSelectionBehavior(QAbstractItemView::SelectRows);
    fpSpread1->setSelectionMode(QAbstractItemView::SingleSelection);
    fpSpread1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fpSpread1->setColumnWidth(0, fpSpread1->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 20);
    fpSpread1->horizontalHeader()->setStretchLastSection(true);
    // The filter lets the dialog handle Ctrl+Delete, F2, Return and Enter pressed in the grid
    // before the table sees them.
    fpSpread1->installEventFilter(this);

    LblThema = new QLabel;
    PlaceControl(LblThema, this, "LblThema", {120, 6900, 10275, 255});
    LblThema->setStyleSheet(QStringLiteral("color: #000080; font-weight: bold;"));

    CmdRecall = new QPushButton(style()->standardIcon(QStyle::SP_DialogOpenButton), QStringLiteral("Recall"));
    PlaceControl(CmdRecall, this, "CmdRecall", {120, 7380, 2235, 615});
    Image1 = new QLabel;
    PlaceControl(Image1, this, "Image1", {3000, 7260, 4515, 915});
    Image1->setPixmap(style()->standardIcon(QStyle::SP_TrashIcon).pixmap(TwipsToPixelsY(500, this)));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setToolTip(QStringLiteral(" Double-click (or Ctrl+Delete): remove the entry from the list "));
    // The filter turns a double-click on the picture into a delete of the active entry.
    Image1->installEventFilter(this);
    CmdCancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"));
    PlaceControl(CmdCancel, this, "CmdCancel", {8100, 7380, 2235, 615});
    // With autoDefault off, a focused button does not take Enter as a click.
    for (QPushButton* b : {CmdRecall, CmdCancel}) {
        b->setIconSize(QSize(TwipsToPixelsX(360, this), TwipsToPixelsY(360, this)));
        b->setAutoDefault(false);
    }

    connect(CmdRecall, &QPushButton::clicked, this, &FrmRecFiles_S::recall);
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The grid gives rows from 0 while showTitle counts from 1, hence row + 1; with no current
    // cell the row is -1, giving 0, which clears the title label.
    connect(fpSpread1, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { showTitle(row + 1); });
    connect(fpSpread1, &QTableWidget::cellDoubleClicked, this, [this](int, int) { recall(); });

    // Load: the grid from the list; an entry whose file is not there now is marked.
    m_entries = ReadRecentFiles();
    fillGrid();
    showTitle(1);
}

// Redraws all rows from m_entries, with row numbers from 1 in the vertical header. A path that is
// not an existing file now gets both cells in gray italics with a tooltip, and Qt::UserRole set to
// true, which rowMarkedMissing reads back. The first row is made current when the list is not
// empty.
void FrmRecFiles_S::fillGrid()
{
    fpSpread1->clearContents();
    fpSpread1->setRowCount(int(m_entries.size()));
    for (int i = 0; i < m_entries.size(); ++i) {
        QString drive, folder, name;
        // S_FileData splits the stored path into drive, folder and name; the grid shows the folder
        // and the name.
        S_FileData(m_entries.at(i), drive, folder, name);
        auto* nameItem = new QTableWidgetItem(name);
        auto* folderItem = new QTableWidgetItem(folder);
        if (!QFileInfo(m_entries.at(i)).isFile()) {
            for (QTableWidgetItem* item : {nameItem, folderItem}) {
                QFont f = item->font();
                f.setItalic(true);
                item->setFont(f);
                item->setForeground(Qt::gray);
                item->setToolTip(QStringLiteral("File not found"));
                item->setData(Qt::UserRole, true);
            }
        }
        fpSpread1->setItem(i, 0, nameItem);
        fpSpread1->setItem(i, 1, folderItem);
        fpSpread1->setVerticalHeaderItem(i, new QTableWidgetItem(QString::number(i + 1)));
    }
    if (!m_entries.isEmpty())
        fpSpread1->setCurrentCell(0, 0);
}

// row counts from 1; 0, a negative row or one past the end clears the label, otherwise it shows
// ProjectFileTitle for that entry's path.
void FrmRecFiles_S::showTitle(int row)
{
    if (row < 1 || row > m_entries.size()) {
        LblThema->clear();
        return;
    }
    LblThema->setText(ProjectFileTitle(m_entries.at(row - 1)));
}

// Turns the grid's current row into a count from 1, with 0 for none: grid row 2 gives 3, and no
// current row (-1) gives 0.
int FrmRecFiles_S::activeRow() const
{
    const int r = fpSpread1->currentRow();
    return r < 0 ? 0 : r + 1;
}

void FrmRecFiles_S::setActiveRow(int row)
{
    // Row 1 selects grid row 0, always in the first column.
    fpSpread1->setCurrentCell(row - 1, 0);
}

// Reads back the UserRole flag fillGrid sets on missing files; a row out of range has no item and
// answers false.
bool FrmRecFiles_S::rowMarkedMissing(int row) const
{
    const QTableWidgetItem* item = fpSpread1->item(row - 1, 0);
    return item && item->data(Qt::UserRole).toBool();
}

void FrmRecFiles_S::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    CenterFormWithOffsets(this);
    fpSpread1->setFocus();
}

// Probes the file, then asks about unsaved data, then clears and loads; either of the first two
// can return with nothing changed and the dialog still open. After a load attempt the dialog
// closes with accept whether or not the load worked, and only success reorders the list and sets
// m_recalled.
void FrmRecFiles_S::recall()
{
    const int row = activeRow();
    if (row < 1 || row > m_entries.size())
        return;
    const QString path = m_entries.at(row - 1);

    // A file that is not there (or cannot be a project) is refused before anything is asked
    // or cleared: the open project stays as it is.
    if (const ProjectFileProbe probe = ProbeProjectFile(path); probe.layout == ProjectFileLayout::Invalid) {
        ShowLoadFailure(OpenRoad::Recent, path, probe.error);
        // Returning here keeps the dialog open, so the user may pick another entry.
        m_st.StatusCode = StatusFailed;
        return;
    }
    // DataModified of -1 marks unsaved changes; only then is the user asked, and any answer but
    // Yes returns with nothing changed.
    if (m_st.DataModified == -1) {
        Beep();
        Beep();
        BeepTwice();
        const QString text = QStringLiteral("       !! There Are Data that will be Lost !!       ") + QChar(13)
            + QStringLiteral("Are you sure you want to Exit ??");
        if (MsgBox(text, MsgStopYesNo, QStringLiteral("  ! !   ATTENTION   ! ! ")) != AnswerYes)
            return;
    }
    // Set to -1 for the load below; done() puts it back to 0 when the dialog closes.
    m_st.OpenedFromRecent = -1;

    // LoadProjectCore is given the path through the shared state.
    m_st.ProjectPath = path;
    DeleteWorkFiles(m_st);
    ResetProjectGlobals(m_st);
    m_st.FilePattern = QStringLiteral("*.DVF");
    const LoadOutcome loaded = LoadProjectCore(m_st, OpenRoad::Recent);
    // The title boxes and the title button are hidden whether or not the load worked.
    m_sv.shell().hideTitleBoxes();
    m_sv.shell().hideTitleButton();
    if (loaded.ok) {
        ApplyLoadOutcome(m_sv.shell(), m_st, loaded);
        // MakeFirstInStack takes the row counted from 1; the list is then reread so m_entries and
        // the grid follow the new order.
        MakeFirstInStack(row);
        m_entries = ReadRecentFiles();
        fillGrid();
        m_recalled = true;
    }
    // accept runs through done(), so OpenedFromRecent is already 0 when projectLoaded is emitted.
    accept();
    if (loaded.ok)
        Q_EMIT m_sv.events().projectLoaded();
}

// With no valid row the dialog is closed with reject. Otherwise a Yes/No box asks, and the answer
// passes through m_st.Answer as "YES" or "NO", cleared on both paths; on Yes the entry of the row
// (counted from 1) is removed and the grid redrawn from the reread list.
void FrmRecFiles_S::DeleteCurrentFile()
{
    const int row = activeRow();
    if (row < 1 || row > m_entries.size()) {
        reject();
        return;
    }
    QString drive, folder, name;
    S_FileData(m_entries.at(row - 1), drive, folder, name);
    BeepTwice();
    Beep();
    Beep();
    const QString text = QStringLiteral("FILE : ") + QChar(13) + name + QChar(13)
        + QStringLiteral("WILL BE DELETED FROM RECENT FILES LIST !!...") + QChar(13)
        + QStringLiteral("             O.K. to proceed ??             ") + QChar(13);
    const int answer = MsgBox(text, MsgStopYesNo, QStringLiteral("!!  ATTENTION  !!"));
    m_st.Answer = answer == AnswerYes ? QStringLiteral("YES") : QStringLiteral("NO");
    if (m_st.Answer != QLatin1String("YES")) {
        m_st.Answer.clear();
        return;
    }
    m_st.Answer.clear();
    RemoveRecentEntry(row);
    m_entries = ReadRecentFiles();
    // The title text is kept across fillGrid and put back, so whatever the redraw writes there,
    // the label ends with the text it had before the deletion.
    const QString title = LblThema->text();
    fillGrid();
    LblThema->setText(title);
}

// A message with the entry's full name and folder, for text the grid cuts short; nothing is shown
// when either part is empty.
void FrmRecFiles_S::showFileInfo()
{
    const int row = activeRow();
    if (row < 1 || row > m_entries.size())
        return;
    QString drive, folder, name;
    S_FileData(m_entries.at(row - 1), drive, folder, name);
    if (name.isEmpty() || folder.isEmpty())
        return;
    const QString text = QStringLiteral("File's Name : < ") + name + QStringLiteral(" >") + QChar(13) + QChar(13)
        + QStringLiteral("Files' Folder < : ") + folder + QStringLiteral(" >");
    MsgBox(text, MsgInformation, QString());
}

// A double-click on the picture deletes the active entry. In the grid, Ctrl+Delete, F2, Return and
// Enter go to keyPressEvent and are marked handled, so the table does not act on them as well;
// every other event goes on as usual.
bool FrmRecFiles_S::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Image1 && e->type() == QEvent::MouseButtonDblClick) {
        DeleteCurrentFile();
        return true;
    }
    if (watched == fpSpread1 && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier)) || k->key() == Qt::Key_F2
            || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            keyPressEvent(k);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Ctrl+Delete removes, F2 shows the file's name and folder, Return or Enter recalls; every other
// key goes on to QDialog.
void FrmRecFiles_S::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Delete && (e->modifiers() & Qt::ControlModifier)) {
        DeleteCurrentFile();
        return;
    }
    if (e->key() == Qt::Key_F2) {
        showFileInfo();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        recall();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Accept, reject, Escape and the close box all end through done, so OpenedFromRecent is reset to 0
// in this one place for each of them.
void FrmRecFiles_S::done(int r)
{
    m_st.OpenedFromRecent = 0;
    QDialog::done(r);
}

// Checks the stored list file before any window is built: if it is not there, a message; if it is
// empty (0 bytes), it is removed without a word; if it cannot be read, a message and the file is
// kept. If the dialog then reads no entries, the file is removed; otherwise the dialog runs
// modally.
void ShowRecentFiles(QWidget* parent, const Services& sv)
{
    ProjectState& st = sv.state();
    RefreshAppFolder(st);
    const QString path = RecentFilesPath();
    qint16 exists = 0;
    qint32 length = 0;
    GetFileStatus(path, exists, length);
    // The message is shown only when both GetFileStatus and QFileInfo find no file.
    if (exists == 0 && !QFileInfo(path).isFile()) {
        MsgBox(QStringLiteral("... No Recent Files found ..."), MsgInformation, QString());
        return;
    }
    if (QFileInfo(path).size() == 0) {
        QFile::remove(path);
        return;
    }
    if (!QFileInfo(path).isReadable()) {
        // A list that cannot be read now is kept for later, never thrown away.
        MsgBox(QStringLiteral("... No Recent Files found ..."), MsgInformation, QString());
        return;
    }
    FrmRecFiles_S form(sv, parent);
    if (!form.hasEntries()) {
        // A list of blank lines only holds nothing to show.
        QFile::remove(path);
        return;
    }
    form.exec();
}
