#pragma once
// The results list's collation for scrib-tool: ICU lives in the module scrib-tool-collation.so
// beside the programs, loaded only when a sort runs in a locale with a collation (never in the
// C locale), so the other commands do not load ICU.

#include "text_collator.h"

/// The module's entry point: ICU's collator of `locale`, or null when there is none.
extern "C" TextCollator *ScribToolMakeCollator(const char *locale);
