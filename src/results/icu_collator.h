#pragma once
// ICU's collation for the results list.

#include "text_collator.h"

/// ICU's collator of `locale`, or null when ICU cannot open one.
std::unique_ptr<TextCollator> MakeIcuCollator(const std::string &locale);
