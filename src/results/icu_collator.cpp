/*
 * Wraps an ICU collator so that text becomes byte strings whose plain comparison gives the
 * locale's order. The factory opens the collator and passes it to the wrapper, which owns it and
 * closes it when destroyed.
 */
#include "icu_collator.h"

#include <unicode/ucol.h>

#include <cstdint>

namespace {

class IcuCollator final : public TextCollator {
public:
    explicit IcuCollator(UCollator *collator)
        : m_collator(collator)
    {
    }
    ~IcuCollator() override { ucol_close(m_collator); }
    // A copy would close the same collator twice.
    IcuCollator(const IcuCollator &) = delete;
    IcuCollator &operator=(const IcuCollator &) = delete;

    std::string SortKey(std::u16string_view folded) const override
    {
        const UChar *units = folded.data();
        const auto length = static_cast<std::int32_t>(folded.size());
        // Sort keys rarely exceed three bytes a unit: one call in the usual case.
        std::string bytes(static_cast<std::size_t>(length) * 3 + 32, '\0');
        auto *out = reinterpret_cast<std::uint8_t *>(bytes.data());
        // ICU returns the length the key needs, terminating zero included, even when the buffer is
        // too small. Ten units get 62 bytes; a longer key takes a second call at its exact size.
        std::int32_t needed = ucol_getSortKey(m_collator, units, length, out, static_cast<std::int32_t>(bytes.size()));
        if (needed > static_cast<std::int32_t>(bytes.size())) {
            bytes.resize(static_cast<std::size_t>(needed));
            out = reinterpret_cast<std::uint8_t *>(bytes.data());
            needed = ucol_getSortKey(m_collator, units, length, out, needed);
        }
        bytes.resize(static_cast<std::size_t>(needed > 0 ? needed - 1 : 0)); // without its terminating zero
        return bytes;
    }

private:
    UCollator *m_collator;
};

} // namespace

std::unique_ptr<TextCollator> MakeIcuCollator(const std::string &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator *collator = ucol_open(locale.c_str(), &status);
    // Warnings, such as a fallback to the default locale, do not count as failure.
    if (U_FAILURE(status)) {
        if (collator)
            ucol_close(collator);
        return nullptr;
    }
    return collator ? std::make_unique<IcuCollator>(collator) : nullptr;
}
