#pragma once
// The recent files: a grid of file names and folders, newest first, with the subject
// title of the selected entry. Recall opens the project of the active row and moves it
// to the top; Ctrl+Delete (or a double-click on the picture) removes an entry.

#include <QDialog>
#include <QStringList>
#include "project/forms/services.h"

struct ProjectState;
class QLabel;
class QPushButton;
class QTableWidget;

class FrmRecFiles_S : public QDialog
{
    Q_OBJECT
public:
    FrmRecFiles_S(const Services& sv, QWidget* parent = nullptr);

    // False when the list holds no entry at all (the window is then not shown).
    bool hasEntries() const { return !m_entries.isEmpty(); }
    int activeRow() const; // from 1; 0 when none
    void setActiveRow(int row);
    // The row's entry is shown as missing (its file is not there now).
    bool rowMarkedMissing(int row) const;

    void recall();
    void DeleteCurrentFile();
    void showFileInfo();
    bool recalled() const { return m_recalled; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void fillGrid();
    void showTitle(int row);

    Services m_sv;
    ProjectState& m_st;
    QStringList m_entries;
    bool m_recalled = false;

    QLabel* Label1 = nullptr;
    QTableWidget* fpSpread1 = nullptr;
    QLabel* LblThema = nullptr;
    QPushButton* CmdRecall = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* CmdCancel = nullptr;
};

// The Recent Files command.
void ShowRecentFiles(QWidget* parent, const Services& sv);
