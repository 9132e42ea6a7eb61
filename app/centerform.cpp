/*
 * Converts the main window's panel height from pixels to twips, or gives zero when there is no
 * window or panel.
 */
#include "app/centerform.h"

#include "app/mdifrm.h"
#include "app/shell.h"
#include "common/ui/twips.h"

#include <QToolBar>

qint16 ToolbarOffsetTwips()
{
    MDIFrm* main = Forms().Main;
    if (!main || !main->SSPanelD)
        return 0;
    // A hidden panel uses its size hint.
    const int h = main->SSPanelD->isVisible() ? main->SSPanelD->height() : main->SSPanelD->sizeHint().height();
    return qint16(qRound(PixelsToTwipsY(h, main)));
}
