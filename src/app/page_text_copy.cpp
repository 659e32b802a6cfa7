/*
 * Looks up one page in the publication's word index, optionally narrows the words to a rectangle,
 * and joins them in reading order. Every early return leaves the text empty and puts the reason in
 * the status.
 */
#include "page_text_copy.h"

#include "database_directory.h"
#include "page_text_index.h"
#include "part.h"
#include "publication.h"
#include "word_lines.h"

#include <exception>
#include <filesystem>

PageTextCopy CopyPageText(const Publication &publication, const Part &issue, std::int32_t ordinal,
    const QString &pageName, std::optional<QRect> area)
{
    // One message serves two cases: no index file for the publication, and an index that lacks
    // this page.
    const QString none
        = QStringLiteral("%1 has no text yet: scrib-tool ocr recognises the pages of the archive").arg(pageName);
    const std::string path = PageTextIndexPath(DatabaseDirectory(), publication.FileName());
    // With an error code, exists() reports a failed check as false instead of throwing.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return { std::nullopt, none };
    std::vector<PageWord> words;
    try {
        const PageTextIndex index = PageTextIndex::Open(path);
        const std::optional<std::uint32_t> page = index.FindPage({ issue.Year(), issue.Month(), ordinal });
        if (!page)
            return { std::nullopt, none };
        words = index.Words(*page);
    } catch (const std::exception &e) {
        return { std::nullopt,
            QStringLiteral("The text of %1 cannot be read: %2").arg(pageName, QString::fromLocal8Bit(e.what())) };
    }
    if (area)
        words = WordsInside(words, { area->x(), area->y(), area->width(), area->height() });
    // Checked after the filter, so the rectangle decides which reason is given.
    if (words.empty())
        return { std::nullopt,
            area ? QStringLiteral("No words of %1 lie inside the rectangle").arg(pageName)
                 : QStringLiteral("%1 has no words").arg(pageName) };
    const std::string text = TextInReadingOrder(words);
    // The status counts words, not characters.
    return { QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())),
        QStringLiteral("%1 words of %2 copied").arg(words.size()).arg(pageName) };
}
