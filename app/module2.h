#pragma once
// The command layer is app/commandlayer.h; this name stays for one round of merges.
#include "app/commandlayer.h"
