/*
 * Asks for a workbook file through the chooser held in a function-local static when one is set, or
 * else through a non-native Qt file dialog set up for saving or opening.
 */
#include "common/ui/workbookdialog.h"

#include <QFileDialog>

namespace {

WorkbookChooser& chooser()
{
    static WorkbookChooser c;
    return c;
}

} // namespace

QString AskWorkbookFile(QWidget* owner, WorkbookDialogKind kind, const QString& folder, const QString& filter)
{
    if (chooser())
        return chooser()(kind, folder, filter);
    QFileDialog dialog(owner, kind == WorkbookDialogKind::Save ? QStringLiteral("Save As") : QStringLiteral("Open"),
                       folder, filter);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ReadOnly, false);
    // A save dialog accepts a name not yet on disk and adds "xlsx" when no suffix is typed; an
    // open dialog takes only an existing file.
    if (kind == WorkbookDialogKind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // A cancelled dialog, or one accepted with no file, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void SetWorkbookChooser(WorkbookChooser c)
{
    chooser() = std::move(c);
}
