#pragma once
// A workbook imported through KANALDEX's window as a user imports it: the window's exchange
// button, the import chosen in its dialog and started, `workbook` the file chosen. Header
// only: the tests that link the tube editor include it.

#include "common/ui/workbookdialog.h"
#include "tubelib/frmtube.h"
#include "tubelib/frmxl_rw.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

inline void ImportThroughTubeWindow(FrmTube& window, const QString& workbook)
{
    InstallTubeExchange();
    SetWorkbookChooser([workbook](WorkbookDialogKind, const QString&, const QString&) { return workbook; });
    QTimer::singleShot(0, [] {
        auto* x = qobject_cast<FrmXL_RW*>(QApplication::activeModalWidget());
        QVERIFY(x);
        QTest::mouseClick(x->Opt2, Qt::LeftButton);
        QTest::mouseClick(x->CmdGo, Qt::LeftButton);
    });
    QTest::mouseClick(window.CmdMakeXL, Qt::LeftButton);
    SetWorkbookChooser({});
}
