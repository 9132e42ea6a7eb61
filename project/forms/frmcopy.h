#pragma once
// Copying chosen project files from a source folder into "NAVO-TELMARO/DVFILES/" under a
// destination folder on any mounted volume, with the sizes checked first and a progress
// bar while copying.

#include <QDialog>
#include <QStringList>
#include <QVector>
#include "project/forms/services.h"

struct ProjectState;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class DriveListBox;
class FolderListBox;
class FileListBox;
class DLOpbar;

class FrmCopy : public QDialog
{
    Q_OBJECT
public:
    FrmCopy(const Services& sv, QWidget* parent = nullptr);

    QString destinationPath() const { return m_destinationPath; }
    void setSourceFolder(const QString& folder);
    void setDestinationFolder(const QString& folder);
    // Selects the named files of the source list and fills the titles list, as a click does.
    void selectFiles(const QStringList& names);

    // "Go - Copy".
    void copyFiles();

    // Files of the last copy that were not copied, with the reason, and those skipped
    // because source and destination were the same file.
    const QStringList& failedFiles() const { return m_failed; }
    const QStringList& skippedFiles() const { return m_skipped; }
    const QStringList& copiedFiles() const { return m_copied; }

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void fillTitles();
    void onSourceFolderChanged(const QString& path);
    void onDestinationFolderChanged(const QString& path);
    void onDriveChanged(DriveListBox* drives, FolderListBox* folders, const QString& root);
    void CopyMessages(int number);
    void setBusy(bool busy);
    void endCopy();

    Services m_sv;
    ProjectState& m_st;
    QString m_destinationPath;
    QString m_copyPattern = QStringLiteral("*.DVF");
    QVector<qint64> m_fileSizes;
    QStringList m_failed;
    QStringList m_skipped;
    QStringList m_copied;
    QString m_baseCaption;

    QGroupBox* Frame1 = nullptr;
    DriveListBox* DriveList1 = nullptr;
    FolderListBox* DirList1 = nullptr;
    FileListBox* FileList = nullptr;
    QComboBox* CboPattern = nullptr;
    QComboBox* CboTitles = nullptr;
    QGroupBox* Frame2 = nullptr;
    DriveListBox* DriveList2 = nullptr;
    FolderListBox* DirList2 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* TxtFrom = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* TxtTo = nullptr;
    QPushButton* CmdGo = nullptr;
    QPushButton* CmdCancel = nullptr;
    QPushButton* CmdFormat = nullptr;
    QLabel* LblWait = nullptr;
    DLOpbar* DLOpbar1 = nullptr;
    QLabel* LblBarValue = nullptr;
    QLabel* LblPerCent = nullptr;
    QLabel* LblCopyWhat = nullptr;
};
