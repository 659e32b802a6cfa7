#pragma once
// A result-list listener that records every code it hears, in order.

#include "search_list_notify.h"

#include <algorithm>
#include <vector>

class CodeLog final : public SearchListNotify {
public:
    void Notify(int code) override { codes.push_back(code); }
    bool Heard(int code) const { return std::find(codes.begin(), codes.end(), code) != codes.end(); }
    std::vector<int> codes;
};
