#pragma once
// The last step of a suction or liquid line's walk: the lightest line that holds every route
// (manual 6.4), found from the air coolers toward section 1 and taken from section 1 outward.

#include "engine/linenet.h"

#include <QString>
#include <QVector>

// The oil-return riser of each suction section as the line came to its walk (its size for
// oil return, and its drop), by position: in a tube narrower than that riser the riser takes
// the tube's own size.
struct OilRiser {
    QString Nominal;
    float Inside = 0;
    float Drop = 0;
};
QVector<OilRiser> OilRisersOf(EngineContext& ctx);

// After the narrowing, the lightest line that holds: the tubes (every tube weighed over its
// run, a suction riser's height in its own tube) that keep every route within its budget with
// no section narrower than one that feeds it, a suction section's single riser the widest that
// lifts the oil within its tube (`oil`; a double riser as it is, within the tube), and on the
// liquid line every route within its allowance and the plant's pressure, each less the 2 kPa a
// route through a section that is not an air cooler keeps. A route that the line as it stands
// leaves over a bound is held to what it has. The line is taken where it is lighter than the
// line as it stands (true; `loss` then holds what each row's section loses in its new tube); a
// protected liquid line keeps the tubes of its air coolers or wider ones. With `floor` (a bore by
// position) every suction riser stays as it is and no section is narrower than its floor (nor its
// riser): a suction line sized with a partial load, its full-load tubes the floor.
bool LightestThatHold(EngineContext& ctx, int kind, const linewalk::LineNet& net, const linewalk::LineFigures& line,
                      const QVector<OilRiser>& oil, QVector<TubeTrial>& loss, const QVector<float>* floor = nullptr);
