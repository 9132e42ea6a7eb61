#pragma once
// The sizing of the network: the driver over the three line kinds, the risers of the suction
// line and the discharge line (the walk of the suction and liquid lines is engine/linewalk).

#include "engine/enginecontext.h"
#include "engine/linewalk.h"
#include "engine/tubeselect.h"

#include <optional>

// Sizes suction, discharge and liquid lines and works out the network totals. On return
// StatusCode is StatusNoTubeLargeEnough when no tube of the table was large enough for a section.
// Throws CalcFailure when the run cannot go on. The temperatures and the design drop are
// in the calculation's units between the first step and the totals (ctx.Units).
void SizeAllLines(EngineContext& ctx);

// The tube selection and the riser sizing of the run (wrappers that end the run on failure).
// `route`, when given, is the liquid route being sized.
// `allowanceBase`, when given, sizes a liquid section for its route to the receiver
// (SelectionContext::AllowanceBase).
void RunSelectTube(EngineContext& ctx, int kind, CalcRecord& rec, const LiquidRoute& route = {},
                   std::optional<double> allowanceBase = {});
// `oilNotAssured` (when given) is set when an air cooler's riser takes the smallest tube of
// the table although no tube returns the oil at the partial load; `recheckNominal` is the
// section's tube a recheck (ctx.RecheckMode RecheckKeepsTube) takes the riser's size from.
void RunSizeRiser(EngineContext& ctx, int kind, CalcRecord& rec, bool* oilNotAssured = nullptr,
                  const QString& recheckNominal = QString());
