#pragma once
// The open and save dialogs of the library editors' workbooks. A cancelled dialog gives "".
// The save dialog asks before a file is replaced and adds ".xlsx" to a name without it.
// Tests put a chooser of their own in place of the dialogs.

#include <QString>

#include <functional>

class QWidget;

enum class WorkbookDialogKind { Save, Open };

using WorkbookChooser = std::function<QString(WorkbookDialogKind kind, const QString& folder, const QString& filter)>;

QString AskWorkbookFile(QWidget* owner, WorkbookDialogKind kind, const QString& folder, const QString& filter);

// Replaces the dialogs (an empty chooser brings them back).
void SetWorkbookChooser(WorkbookChooser chooser);
