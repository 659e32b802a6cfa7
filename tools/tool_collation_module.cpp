// scrib-tool-collation.so: ICU's collation for the command line's sorts.

#include "icu_collator.h"
#include "tool_collation.h"

extern "C" __attribute__((visibility("default"))) TextCollator *ScribToolMakeCollator(const char *locale)
{
    return MakeIcuCollator(locale).release();
}
