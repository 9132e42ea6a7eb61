#pragma once
// The drive, folder and file lists of the project-file forms. A "drive" is a mounted
// volume (through the storage provider, so tests can use a double); the folder list
// shows the path from the root down to the current folder and its subfolders; the file
// list shows the files of a folder that fit a pattern, without regard to case.

#include <QComboBox>
#include <QListWidget>
#include <QString>

class DriveListBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DriveListBox(QWidget* parent = nullptr);
    // Reloads the volumes.
    void refresh();
    // The root (with "/") of the chosen volume.
    QString drive() const;
    // Chooses the volume that holds `path` (without emitting driveChanged).
    void setDriveFor(const QString& path);
    // Whether the volume at `root` is ready.
    bool driveReady(const QString& root) const;
Q_SIGNALS:
    void driveChanged(const QString& root);
};

class FolderListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit FolderListBox(QWidget* parent = nullptr);
    // The current folder, without a trailing "/" (except the root "/").
    QString path() const { return m_path; }
    // Moves to `folder`; false (and nothing changes) when it is not an existing folder.
    bool setPath(const QString& folder);
    void refresh();
Q_SIGNALS:
    void pathChanged(const QString& path);

private:
    void fill();
    void openItem(QListWidgetItem* item);
    QString m_path;
};

// A list that takes no entry by itself: when it gets the keyboard focus without a
// current entry it stays without one (a plain list would make its first entry current,
// and Enter or a close would then take a file the user never picked). The first arrow
// key picks the first entry, End the last.
class PickList : public QListWidget
{
    Q_OBJECT
public:
    explicit PickList(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

class FileListBox : public PickList
{
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);
    void setFolder(const QString& folder);
    void setPattern(const QString& pattern);
    QString folder() const { return m_folder; }
    QString pattern() const { return m_pattern; }
    void refresh();
    // The selected names, in list order.
    QStringList selectedNames() const;

private:
    QString m_folder;
    QString m_pattern = QStringLiteral("*.*");
};
