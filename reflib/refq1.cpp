/*
 * Supplies the refrigerant window's texts and geometry to the editors' common change dialog, and
 * opens that dialog with them.
 */
#include "reflib/refq1.h"

const ChangesDialogLooks& RefChangesLooks()
{
    // Built once on the first call and kept for the program's life, so every call returns the same
    // object by reference.
    static const ChangesDialogLooks looks{
        .Caption = "Changes in Data of < current > Record !!",
        .Width = 9000,
        .Height = 3720,
        .Heading = "YOU HAVE MADE CHANGES IN FOLLOWING DATA",
        .HeadingRect = {120, 120, 8760, 400},
        .HeadingFont = Arial(12, true),
        .ListRect = {120, 600, 8760, 2280},
        .SaveText = "\"SAVE\" ALL CHANGES",
        .SaveRect = {120, 3000, 3400, 495},
        .IgnoreText = "\"IGNORE\" ALL CHANGES",
        .IgnoreRect = {5480, 3000, 3400, 495},
        .ButtonFont = Arial(9, true),
    };
    return looks;
}

QString ShowRefChangesDialog(const QStringList& lines, QWidget* parent)
{
    return AskToStoreChanges(RefChangesLooks(), lines, parent);
}
