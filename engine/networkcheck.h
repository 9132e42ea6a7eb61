#pragma once
// The check of the suction network's feed links before any sizing. Every fault becomes
// one 60-character line of the error file "ERRFILE.@@@".

#include "engine/enginecontext.h"

// Checks the staged suction network (ctx.Sdr, ctx.Sdx) and the counts of the other
// lines; appends one line per fault to "ERRFILE.@@@" and returns the messages (each
// padded to 60 characters). StatusCode is -1 when a fault was found. Fills ctx.Index
// (four columns) and sets SectionCount.
QStringList CheckSuctionNetwork(EngineContext& ctx);

// A message padded with blanks to 60 characters.
QString ErrorLine(const QString& message);
