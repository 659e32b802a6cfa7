// Fuzzes the page-text index reader (header, page table, root table, then every word block
// and every posting list, and a query over the first roots) and the journal reader.

#include "page_text_index.h"
#include "page_text_journal.h"
#include "page_text_query.h"
#include "xmsg.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    (void)ReadJournal(bytes);
    try {
        const PageTextIndex index = PageTextIndex::FromBytes(bytes, "fuzz.ptx");
        for (std::uint32_t i = 0; i < index.PageCount() && i < 256; ++i) {
            try {
                (void)index.Words(i);
            } catch (const dbxmsg &) {
                // a damaged block; the next may still decode
            }
        }
        std::vector<std::string> roots;
        for (std::uint32_t i = 0; i < index.RootCount() && i < 256; ++i) {
            try {
                (void)index.Postings(index.Root(i));
                if (roots.size() < 3)
                    roots.emplace_back(index.Root(i));
            } catch (const dbxmsg &) {
            }
        }
        try {
            (void)FindPages(index, roots);
        } catch (const dbxmsg &) {
        }
    } catch (const dbxmsg &) {
    }
    return 0;
}
