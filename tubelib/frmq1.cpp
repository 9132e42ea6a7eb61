/*
 * Gives the shared changes dialog the tube window's texts and places.
 */
#include "tubelib/frmq1.h"

const ChangesDialogLooks& TubeChangesLooks()
{
    // Built on the first call and shared by every later call.
    static const ChangesDialogLooks looks{
        .Caption = "Data Changes in \"Current\" Record !!",
        .Width = 8400,
        .Height = 3600,
        .Heading = "YOU HAVE MADE THE FOLLOWING CHANGES IN DATA",
        .HeadingRect = {120, 120, 8160, 375},
        .HeadingFont = Arial(11.25, true),
        .ListRect = {120, 600, 8160, 2160},
        .SaveText = "\"SAVE\" CHANGES",
        .SaveRect = {120, 2880, 3000, 495},
        .IgnoreText = "\"IGNORE\" CHANGES",
        .IgnoreRect = {5280, 2880, 3000, 495},
        .ButtonFont = Arial(11.25, true),
    };
    return looks;
}

QString ShowChangesDialog(const QStringList& lines, QWidget* parent)
{
    return AskToStoreChanges(TubeChangesLooks(), lines, parent);
}
