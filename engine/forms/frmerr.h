#pragma once
// The error list of the calculation: the problems that the network check found with the
// section names, listed from the error file, which the form deletes once it has read it.
// WidgetEngineUi: the calculation's user interface in the main program.

#include "engine/engineui.h"

#include <QDialog>
#include <QList>
#include <QPointer>


class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

class FrmErr : public QDialog {
    Q_OBJECT
public:
    // Reads the error file into the list and deletes it.
    explicit FrmErr(const QString& errorFilePath, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    QPushButton* commandButton() const { return m_command; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void commandClicked();

    QGroupBox* m_frame = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_command = nullptr;
};

class WidgetEngineUi : public EngineUi {
public:
    // The waiting labels of the menu form (Label3 to Label6), shown and hidden together;
    // `dialogParent` owns the error list.
    explicit WidgetEngineUi(QList<QLabel*> waitLabels, QWidget* dialogParent = nullptr);
    WidgetEngineUi(QLabel* please, QLabel* wait, QWidget* dialogParent = nullptr);
    // The results button of the menu form and its frame.
    void setResultsWidgets(QWidget* button, QWidget* frame);

    void setWaitLabelsVisible(bool visible) override;
    void beep(int times) override;
    void showErrorList(const QString& errorFilePath) override;
    int showMessage(const QString& text, int style, const QString& title) override;
    void openReport(const QString& path) override;
    void processEvents() override;
    void setResultsButtonVisible(bool visible) override;

private:
    QList<QPointer<QLabel>> m_labels;
    QPointer<QWidget> m_parent;
    QPointer<QWidget> m_resultsButton;
    QPointer<QWidget> m_resultsFrame;
};
