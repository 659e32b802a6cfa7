// scrib-tool's MakeTextCollator (text_collator.h): ICU's collator from the collation module.

#include "tool_collation.h"
#include "tool_module.h"

namespace {

// The collator with the module that made it; the collator goes first.
class LoadedCollator final : public TextCollator {
public:
    LoadedCollator(std::unique_ptr<ToolModule> module, std::unique_ptr<TextCollator> collator)
        : m_module(std::move(module))
        , m_collator(std::move(collator))
    {
    }
    std::string SortKey(std::u16string_view folded) const override { return m_collator->SortKey(folded); }

private:
    std::unique_ptr<ToolModule> m_module;
    std::unique_ptr<TextCollator> m_collator;
};

} // namespace

std::unique_ptr<TextCollator> MakeTextCollator(const std::string &locale)
{
    auto module = std::make_unique<ToolModule>("scrib-tool-collation.so");
    auto *make = reinterpret_cast<decltype(&ScribToolMakeCollator)>(module->Symbol("ScribToolMakeCollator"));
    std::unique_ptr<TextCollator> collator(make(locale.c_str()));
    if (!collator)
        return nullptr;
    return std::make_unique<LoadedCollator>(std::move(module), std::move(collator));
}
