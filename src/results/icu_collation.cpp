// The results list's collation from ICU in the process (the viewer, the tests, the benchmarks).

#include "icu_collator.h"

std::unique_ptr<TextCollator> MakeTextCollator(const std::string &locale)
{
    return MakeIcuCollator(locale);
}
