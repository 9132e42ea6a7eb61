/*
 * Widgets for the project-file forms that list volumes, a folder path and the files in a folder.
 * DriveListBox fills itself from CurrentStorage().volumes() and keeps each volume's root as the
 * item data. FolderListBox keeps m_path, rebuilds its rows on every move and emits pathChanged
 * only when the folder really differs. FileListBox lists the files of m_folder that match
 * m_pattern, and rebuilds on every setter. PickList keeps a list without a current entry when it
 * gains focus. The widgets do not talk to each other; the form connects their signals.
 */
#include "project/forms/filewidgets.h"

#include "common/helpers.h"
#include "platform/filelookup.h"
#include "project/projectcopy.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStyle>

// ---- DriveListBox ----

DriveListBox::DriveListBox(QWidget* parent)
    : QComboBox(parent)
{
    refresh();
    // activated fires only on a user's choice, never on setCurrentIndex, so driveChanged reports
    // the user's picks only.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) { Q_EMIT driveChanged(drive()); });
}

void DriveListBox::refresh()
{
    const QString current = drive();
    // Signals are blocked while the list is rebuilt. If the root chosen before is no longer
    // listed, the combo stays on the first volume added.
    const QSignalBlocker block(this);
    clear();
    for (const VolumeInfo& v : CurrentStorage().volumes())
        addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), v.name, v.root);
    if (!current.isEmpty()) {
        const int i = findData(current);
        if (i >= 0)
            setCurrentIndex(i);
    }
}

QString DriveListBox::drive() const
{
    return currentData().toString();
}

void DriveListBox::setDriveFor(const QString& path)
{
    const VolumeInfo v = CurrentStorage().volumeOf(path);
    int i = findData(v.root);
    // A volume not in the list, such as one mounted after the last refresh, is appended and
    // labelled with its root when it has no name. An empty root chooses nothing.
    if (i < 0 && !v.root.isEmpty()) {
        addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), v.name.isEmpty() ? v.root : v.name, v.root);
        i = count() - 1;
    }
    if (i >= 0) {
        const QSignalBlocker block(this);
        setCurrentIndex(i);
    }
}

bool DriveListBox::driveReady(const QString& root) const
{
    for (const VolumeInfo& v : CurrentStorage().volumes())
        if (v.root == root)
            return v.ready && QFileInfo(root).isDir();
    // A root that is not among the volumes is judged only by whether it is a folder.
    return QFileInfo(root).isDir();
}

// ---- FolderListBox ----

FolderListBox::FolderListBox(QWidget* parent)
    : QListWidget(parent)
{
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemActivated, this, &FolderListBox::openItem);
}

bool FolderListBox::setPath(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    QString p = QDir::cleanPath(folder);
    // The path is resolved without regard to case, and m_path keeps the spelling found on disk.
    // Asking for the same folder in another case therefore counts as no change, although the rows
    // are still rebuilt.
    const QString found = FindFileNoCase(p);
    if (found.isEmpty() || !QFileInfo(found).isDir())
        return false;
    p = QDir::cleanPath(found);
    const bool changed = p != m_path;
    m_path = p;
    fill();
    if (changed)
        Q_EMIT pathChanged(m_path);
    return true;
}

void FolderListBox::refresh()
{
    fill();
}

void FolderListBox::fill()
{
    clear();
    if (m_path.isEmpty())
        return;
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The path from the root down to the current folder.
    QStringList parts = m_path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString built = QStringLiteral("/");
    int depth = 0;
    auto addLevel = [&](const QString& label, const QString& full, const QIcon& icon, int level) {
        auto* item = new QListWidgetItem(icon, QString(level * 3, QLatin1Char(' ')) + label, this);
        item->setData(Qt::UserRole, full);
        item->setToolTip(full);
        return item;
    };
    QListWidgetItem* current = addLevel(QStringLiteral("/"), built, openIcon, depth);
    for (const QString& part : parts) {
        // Joining this way avoids "//" right after the root.
        built = built == QLatin1String("/") ? built + part : built + QLatin1Char('/') + part;
        current = addLevel(part, built, openIcon, ++depth);
    }
    // Its subfolders.
    const QDir dir(m_path);
    // Subfolders are sorted by name without regard to case.
    const QStringList subs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& sub : subs) {
        const QString full = m_path == QLatin1String("/") ? m_path + sub : m_path + QLatin1Char('/') + sub;
        addLevel(sub, full, closedIcon, depth + 1);
    }
    setCurrentItem(current);
}

void FolderListBox::openItem(QListWidgetItem* item)
{
    // Activating any row, whether an ancestor or a subfolder, moves to the full path stored in its
    // UserRole data.
    if (item)
        setPath(item->data(Qt::UserRole).toString());
}

// ---- PickList ----

PickList::PickList(QWidget* parent)
    : QListWidget(parent)
{
}

void PickList::focusInEvent(QFocusEvent* e)
{
    if (currentIndex().isValid() || !selectionModel()) {
        QListWidget::focusInEvent(e);
        return;
    }
    // The base class makes the first entry current here; that entry is no choice.
    const QSignalBlocker block(this);
    QListWidget::focusInEvent(e);
    // The current index is cleared only when the base call left nothing selected, so a real
    // selection survives.
    if (selectedItems().isEmpty())
        selectionModel()->clearCurrentIndex();
}

void PickList::keyPressEvent(QKeyEvent* e)
{
    // Without a current entry every move would land on the first one.
    if (e->key() == Qt::Key_End && e->modifiers() == Qt::NoModifier && !currentIndex().isValid() && count() > 0) {
        setCurrentRow(count() - 1);
        return;
    }
    QListWidget::keyPressEvent(e);
}

// ---- FileListBox ----

FileListBox::FileListBox(QWidget* parent)
    : PickList(parent)
{
    setUniformItemSizes(true);
}

void FileListBox::setFolder(const QString& folder)
{
    m_folder = folder;
    refresh();
}

void FileListBox::setPattern(const QString& pattern)
{
    m_pattern = pattern;
    refresh();
}

void FileListBox::refresh()
{
    // Each refresh rebuilds the list from scratch, so the selection is lost.
    clear();
    if (m_folder.isEmpty())
        return;
    const QStringList names = ListFilesNoCase(AddBackslash(m_folder), m_pattern);
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(name, this);
        item->setToolTip(name);
    }
}

QStringList FileListBox::selectedNames() const
{
    // The names come in list order, not in the order they were picked.
    QStringList out;
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected())
            out.append(item(i)->text());
    return out;
}
