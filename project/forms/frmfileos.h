#pragma once
// The program's own open and save dialog for project files. DataModified chooses the
// mode when it opens: -1 Save As, 0 Open. It reads and writes no project: it leaves the
// chosen full path in ProjectPath, or "Escape" when cancelled.

#include <QDialog>
#include "project/forms/services.h"

struct ProjectState;
class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;
class DriveListBox;
class FolderListBox;
class FileListBox;

class FrmFileOS : public QDialog
{
    Q_OBJECT
public:
    // How the dialog ended.
    enum class Outcome { Chosen, Escape, TitleList };

    FrmFileOS(const Services& sv, QWidget* parent = nullptr);

    bool saveMode() const { return m_saveMode; }
    Outcome outcome() const { return m_outcome; }

    // The bare name of ProjectPath into ProjectPath and ProjectName.
    void OnlyTheFileName();

    // The folder the dialog shows.
    QString currentFolder() const;
    void setCurrentFolder(const QString& folder);

    // The buttons' actions (also reached through the buttons).
    void ok();
    void cancel();
    void titleList();
    void defaultPath();
    void previousPath();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildControls();
    QString defaultFolder() const;
    void goToDefaultFolder();
    void onNameChanged(const QString& text);
    void onFolderChanged(const QString& path);
    void onDriveChanged(const QString& root);
    void setFocusFlags(int which);
    void finishWith(Outcome outcome);
    QString folderLabelPath() const;
    QString titleOfFile(const QString& path) const;

    Services m_sv;
    ProjectState& m_st;
    bool m_saveMode = false;
    bool m_finished = false;
    Outcome m_outcome = Outcome::Escape;
    QString m_proposedName;

    QFrame* Frame3D1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* LblPathName = nullptr;
    QPushButton* Cmd_DefaultPath = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* TxtFileName = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* CmdPrePath = nullptr;
    QLabel* Label2 = nullptr;
    FileListBox* FilList = nullptr;
    FolderListBox* DirList = nullptr;
    QLabel* Label4 = nullptr;
    DriveListBox* DrvList = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* LblThema = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdClassic = nullptr;
    QPushButton* CmdExit = nullptr;
};
