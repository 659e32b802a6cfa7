#pragma once
// A recognition run over a list of page image files: which pages need recognising (new, or
// their file changed size or modification time), a worker per job each with its own engine,
// and every finished page handed to the store (journaled) on the calling thread. A page that
// cannot be read or recognised is skipped with a message and counted; it never ends the run.

#include "page_text.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class PageTextStore;

struct OcrPageJob {
    PageKey key;
    std::string path; ///< the TIFF path of the page; the JPEG of the same name is tried after it
    std::string name; ///< how messages name the page ("RCM 1995/03 page 12")
};

struct OcrRunCounts {
    std::size_t recognised = 0;
    std::size_t unchanged = 0; ///< held already, from a file of the same size and time
    std::size_t missing = 0; ///< no image file
    std::size_t damaged = 0; ///< the file could not be read or recognised
    std::size_t words = 0; ///< words recognised
};

struct OcrRunOptions {
    unsigned jobs = 1;
    std::string tessdata; ///< empty: DefaultTessdataDirectory()
    std::string language = "eng";
    /// Called on the calling thread after every page (done, total of pages to recognise).
    std::function<void(std::size_t done, std::size_t total)> progress;
    /// Called on the calling thread for every page skipped.
    std::function<void(const std::string &message)> message;
};

/// The size and modification time of a page's image file (the TIFF, else the JPEG of the same
/// name); false when neither exists. `used` receives the path found.
bool PageSourceOf(const std::string &tiffPath, PageSource &source, std::string *used = nullptr);

/// Recognises the pages of `jobs` that `store` needs and adds them to it (it is not
/// committed). Throws xmsg when no engine can be started (missing language data).
OcrRunCounts RunOcr(PageTextStore &store, const std::vector<OcrPageJob> &jobs, const OcrRunOptions &options);

/// Reads a page image through the page readers and recognises it. Throws tiff_except or xmsg.
class PageRecognizer;
PageText RecognizePageFile(PageRecognizer &engine, const std::string &path, const PageKey &key);
