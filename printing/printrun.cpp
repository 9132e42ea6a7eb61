/*
 * Holds the one installed PrintRun pointer, unowned, null until set.
 */
#include "printing/printrun.h"


namespace {
PrintRun* g_run = nullptr;
}

PrintRun::~PrintRun() = default;

PrintRun* CurrentPrintRun()
{
    return g_run;
}

void SetPrintRun(PrintRun* run)
{
    g_run = run;
}
