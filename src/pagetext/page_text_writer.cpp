/*
 * Turns stored pages into the bytes of an index file and has them written atomically.
 * BuildPageTextIndex sorts the pages, drops repeated keys and decodes the word blocks to collect
 * the postings of their roots. It then lays out header, page table, word blocks, root table and
 * postings in that order. Block offsets count from the start of the file, posting offsets from the
 * start of the postings. The header is filled in last, when all positions are known.
 */
#include "page_text_writer.h"

#include "byte_cursor.h"
#include "master_writer.h"
#include "page_text_format.h"
#include "xmsg.h"

#include <algorithm>
#include <limits>
#include <map>

namespace fmt = page_text_format;

StoredPage StorePage(const PageText &page, std::uint32_t version)
{
    StoredPage s;
    s.key = page.key;
    s.width = page.width;
    s.height = page.height;
    s.source = page.source;
    // The count comes from the encoder, not from page.words.size(), since words it skips are not
    // in the block and decoding needs the exact number.
    s.block = EncodePageWords(page, &s.wordCount, version);
    return s;
}

std::string BuildPageTextIndex(std::vector<StoredPage> pages, PageWordRoots &roots, std::uint32_t version)
{
    if (version < fmt::kOldestVersion || version > fmt::kVersion)
        throw xmsg("page-text index: no version " + std::to_string(version));
    // Stable, so of two pages with one key the later stays when the run is made unique.
    std::stable_sort(
        pages.begin(), pages.end(), [](const StoredPage &a, const StoredPage &b) { return a.key < b.key; });
    std::vector<StoredPage> unique;
    unique.reserve(pages.size());
    // Equal keys are neighbours after the sort, so comparing with the last kept page is enough: A,
    // B1, B2 leaves A, B2.
    for (auto &p : pages) {
        if (!unique.empty() && unique.back().key == p.key)
            unique.back() = std::move(p);
        else
            unique.push_back(std::move(p));
    }
    if (unique.size() > std::numeric_limits<std::uint32_t>::max())
        throw xmsg("page-text index: too many pages");

    // root -> (page index, hits), page indexes ascending as the pages are visited in order.
    std::map<std::string, std::vector<std::pair<std::uint32_t, std::uint32_t>>> postings;
    std::vector<PageWord> words;
    for (std::uint32_t i = 0; i < unique.size(); ++i) {
        const StoredPage &p = unique[i];
        if (p.width <= 0 || p.height <= 0 || p.width > kMaxPageSide || p.height > kMaxPageSide)
            throw xmsg("page-text index: a page without a valid size");
        // Checks the block and yields the words for the postings; `version` must be the one the
        // block was encoded in.
        if (!DecodePageWords(p.block, p.wordCount, p.width, p.height, words, version))
            throw xmsg("page-text index: a page's word block does not decode");
        auto post = [&](const std::string &root) {
            auto &list = postings[root];
            if (!list.empty() && list.back().first == i)
                ++list.back().second;
            else
                list.emplace_back(i, 1);
        };
        for (const PageWord &w : words) {
            roots.ForEachRoot(w.text, post);
            if (version < 2 || w.confidence >= kUncertainBelow)
                continue;
            // An uncertain word is also posted, with its alternatives, under the marked roots
            // the search matches loosely.
            auto postUncertain
                = [&](const std::string &root) { post(fmt::kUncertainMark + root.substr(0, kPageRootWidth - 1)); };
            // The mark needs a place in the 16-byte field, so the root is cut to 15 bytes first.
            // The reading is counted under its plain root and again under the marked one, the
            // alternatives under marked roots alone.
            roots.ForEachRoot(w.text, postUncertain);
            for (const auto &a : w.alternatives)
                roots.ForEachRoot(a, postUncertain);
        }
    }

    // Zeros hold the header's place so that out.size() gives true file offsets from here on.
    std::string out(fmt::kHeaderSize, '\0');
    out.replace(0, fmt::kMagic.size(), fmt::kMagic);
    const std::uint64_t pageTable = out.size();
    // The table's size is known beforehand, so block offsets can be written before the blocks. An
    // entry below takes 5*4 + 4 + 3*8 + 2*4 = 56 bytes, which kPageEntrySize must match.
    const std::uint64_t blocksStart = pageTable + unique.size() * fmt::kPageEntrySize;
    std::uint64_t blockAt = blocksStart;
    std::string table;
    table.reserve(unique.size() * fmt::kPageEntrySize);
    for (const StoredPage &p : unique) {
        if (p.block.size() > std::numeric_limits<std::uint32_t>::max())
            throw xmsg("page-text index: a page's words exceed 4 GiB");
        for (std::int32_t v : { p.key.year, p.key.month, p.key.ordinal, p.width, p.height })
            AppendU32(table, static_cast<std::uint32_t>(v));
        AppendU32(table, p.wordCount);
        AppendU64(table, static_cast<std::uint64_t>(p.source.fileSize));
        AppendU64(table, static_cast<std::uint64_t>(p.source.modified));
        AppendU64(table, blockAt);
        AppendU32(table, static_cast<std::uint32_t>(p.block.size()));
        AppendU32(table, 0);
        blockAt += p.block.size();
    }
    out += table;
    for (const StoredPage &p : unique)
        out += p.block;

    const std::uint64_t rootTable = out.size();
    std::string postingBytes;
    // The map yields the roots in ascending byte order, so the root table is sorted.
    for (const auto &[root, list] : postings) {
        std::string field = root.substr(0, kPageRootWidth);
        field.resize(kPageRootWidth, '\0');
        out += field;
        const std::uint64_t at = postingBytes.size();
        // Starting at -1 lets the first page go through the same formula as the rest: pages 0, 3,
        // 4 are stored as gaps 0, 2, 0. Pages ascend without repeats, so a gap is never negative.
        std::int64_t prev = -1;
        for (const auto &[page, hits] : list) {
            AppendVarint(postingBytes, static_cast<std::uint64_t>(std::int64_t(page) - prev - 1));
            AppendVarint(postingBytes, hits);
            prev = page;
        }
        const std::uint64_t size = postingBytes.size() - at;
        if (size > std::numeric_limits<std::uint32_t>::max())
            throw xmsg("page-text index: a root's postings exceed 4 GiB");
        AppendU32(out, static_cast<std::uint32_t>(list.size()));
        AppendU32(out, static_cast<std::uint32_t>(size));
        AppendU64(out, at);
    }
    const std::uint64_t postingsAt = out.size();
    out += postingBytes;

    std::string header;
    AppendU32(header, version);
    AppendU32(header, static_cast<std::uint32_t>(unique.size()));
    AppendU64(header, pageTable);
    AppendU32(header, static_cast<std::uint32_t>(postings.size()));
    AppendU32(header, 0);
    AppendU64(header, rootTable);
    AppendU64(header, postingsAt);
    AppendU64(header, postingBytes.size());
    AppendU64(header, out.size());
    // Replaces as many bytes as `header` has, so no offset shifts. kHeaderSize must cover
    // kVersionAt plus these 56 bytes, or the page table would be overwritten.
    out.replace(fmt::kVersionAt, header.size(), header);
    return out;
}

void WritePageTextIndex(const std::string &path, std::vector<StoredPage> pages, PageWordRoots &roots)
{
    // The bytes are complete before writing starts, so a throw while building leaves an existing
    // index as it was.
    WriteFileAtomically(path, BuildPageTextIndex(std::move(pages), roots));
}
