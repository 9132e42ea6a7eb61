#pragma once
// FrmCoolers: the air-cooler capacities, one air cooler at a time; at the end the
// capacities go into the work file and the partial-load form follows.

#include "entry/coolersdata.h"
#include "entry/entrykit.h"
#include "project/projectstate.h"

#include <QVector>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class FrmCoolers : public EntryDialog
{
    Q_OBJECT
public:
    explicit FrmCoolers(const Services& sv, QWidget* parent = nullptr);

    // Builds the list of air coolers and shows the first. False when the work file cannot
    // be used (message shown) or holds no air cooler (message shown); the form then closes
    // without writing anything.
    bool PrepareWalk();
    // The record number of the cooler on screen (the one marked during the walk); 0 when
    // the walk is complete.
    int shownCoolerRecord() const;
    const QVector<CoilRecord>& coils() const { return m_coils; }
    // True after Back has stored the capacities.
    bool stored() const { return m_stored; }

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr;
    NumberEdit* Text3 = nullptr;
    QListWidget* List1 = nullptr;
    QLabel *LblCoolersNow = nullptr, *Label10 = nullptr, *LblCoolersTotal = nullptr;
    QPushButton *SSCmdNext = nullptr, *SSCmdBack = nullptr;
    QFrame *ShapeNEXT = nullptr, *ShapeBACK = nullptr;
    QWidget* Image1 = nullptr;

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void showCooler(int index);
    void setCaption();
    void nextClicked();
    void backClicked();
    void abandonWalk();
    // Esc or the close box before Back: true when the user agrees to leave the walk.
    bool confirmAbandon();

    Services m_sv;
    QVector<CoilRecord> m_coils;
    int m_current = 0; // index of the cooler on screen, from 0
    // What the walk may change, kept to be put back when it is left without Back.
    float m_storedTotal = 0;
    qint16 m_dataModified = 0;
    qint16 m_recalcNeeded = 0;
    bool m_finished = false;
    bool m_stored = false;
};

// The air-cooler walk, modal; then the partial-load form. True when the capacities were
// stored; false when nothing was shown (no work file, no air cooler, message shown) or
// the walk was left without Back.
bool ShowCoolersWalk(QWidget* parent, const Services& sv = Services(TheState()));
