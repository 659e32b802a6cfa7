#pragma once
// PageRecognizer: one Tesseract engine, recognising 8-bit gray page images into words with
// their boxes and confidences. Engines are not shared between threads: each worker of a run
// makes its own. Tesseract's own OpenMP threads must be off for the process (see
// docs/page-text.md: scrib-tool sets OMP_THREAD_LIMIT before libgomp loads); the workers are
// the parallelism.

#include "page_text.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tesseract {
class TessBaseAPI;
}

/// The directory of Tesseract's language files: $TESSDATA_PREFIX when set, else Debian's.
std::string DefaultTessdataDirectory();

/// Throws xmsg naming the file and the package to install when the language data of
/// `language` is not in `tessdata`.
void RequireLanguageData(const std::string &tessdata, const std::string &language);

class PageRecognizer {
public:
    /// Loads the language (RequireLanguageData first). Throws xmsg on failure.
    explicit PageRecognizer(
        const std::string &tessdata = DefaultTessdataDirectory(), const std::string &language = "eng");
    ~PageRecognizer();
    PageRecognizer(const PageRecognizer &) = delete;
    PageRecognizer &operator=(const PageRecognizer &) = delete;

    /// The words of an image of `width` x `height` pixels, rows `stride` bytes apart, at `dpi`
    /// (0: unknown, 300 assumed), in reading order: 8 bits a pixel (0 black, 255 white), or 1
    /// bit, most significant first, 1 white (a bilevel page goes in as it is stored, so
    /// Tesseract has nothing to threshold). Texts are converted to Latin-1; characters it lacks
    /// are dropped, and words left empty with them.
    /// `alternatives`: ask the engine for its runner-up characters, from which uncertain words
    /// get their alternatives (it costs about a tenth more time).
    std::vector<PageWord> Recognize(const std::uint8_t *pixels, std::int32_t width, std::int32_t height,
        std::size_t stride, std::int32_t dpi, int bitsPerPixel = 8, bool alternatives = true);

private:
    std::unique_ptr<tesseract::TessBaseAPI> m_api;
};

/// UTF-8 to Latin-1: typographic quotes and dashes become their ASCII forms, other characters
/// beyond Latin-1 are dropped, and so are malformed bytes.
std::string Utf8ToLatin1(const std::string &text);

/// Utf8ToLatin1 without blanks: a word's text as stored.
std::string Latin1Word(const std::string &utf8);
