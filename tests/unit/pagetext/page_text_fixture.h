#pragma once
// Page-text fixtures: a database directory holding a w2r.bin made by the writer, and pages
// whose words are given as text.

#include "db_fixture.h"
#include "page_text.h"
#include "page_word_roots.h"

#include <memory>
#include <string>
#include <vector>

/// A page of `width` x 3300 whose words are the blank-separated words of `text`, laid out in
/// lines of up to eight words from the top left, each word 100 x 40 pixels.
PageText TextPage(PageKey key, const std::string &text, std::int32_t width = 2550);

/// A fresh database directory with w2r.bin built from `titles` (one record each) and the
/// default stop list, the word-root table and stop list reset around each test.
class PageTextTest : public DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Writes MAG.DAT (SmallSpec plus a record per title) and w2r.bin into the directory.
    void WriteDatabase(const std::vector<std::string> &titles);

    std::unique_ptr<PageWordRoots> roots;
};
