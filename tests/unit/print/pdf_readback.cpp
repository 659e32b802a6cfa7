/*
 * Runs the poppler command-line tools on a PDF and turns what they print into values that tests
 * can compare. Paths go through Quote into a shell command, and Run hands back the tool's output
 * for parsing by line or by column. Page rendering instead goes through a PGM file in a scratch
 * folder, whose pixels LineWith then scans for dark rows or columns. Nothing here throws on a
 * tool's exit code: a failed tool shows up as an empty or default result.
 */
#include "pdf_readback.h"

#include "tool_run.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Inside single quotes the shell takes everything literally except the quote itself, so each one
// closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string Quote(const std::string &s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string Run(const std::string &command)
{
    return RunCommand(command, "/dev/null").out;
}

// The field must begin the line and include its colon; the padding after it is skipped, so "Pages:
// 8" gives "8".
std::string InfoField(const std::string &pdf, const std::string &field)
{
    std::istringstream lines(Run("pdfinfo " + Quote(pdf)));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(field, 0) == 0) {
            const auto start = line.find_first_not_of(' ', field.size());
            return start == std::string::npos ? std::string() : line.substr(start);
        }
    return {};
}

} // namespace

bool HavePdfTools()
{
    // The parentheses make the redirection cover all four tools, and the && chain fails if one is
    // missing.
    return RunCommand("(pdfinfo -v && pdfimages -v && pdftotext -v && pdftoppm -v) >/dev/null 2>&1", "/dev/null")
               .exitCode
        == 0;
}

int PdfPageCount(const std::string &pdf)
{
    const std::string pages = InfoField(pdf, "Pages:");
    return pages.empty() ? -1 : std::stoi(pages);
}

std::string PdfPageSize(const std::string &pdf)
{
    return InfoField(pdf, "Page size:");
}

std::vector<PdfImage> PdfImages(const std::string &pdf)
{
    std::vector<PdfImage> images;
    std::istringstream lines(Run("pdfimages -list " + Quote(pdf)));
    std::string line;
    std::getline(lines, line); // heading
    std::getline(lines, line); // rule
    while (std::getline(lines, line)) {
        std::istringstream f(line);
        PdfImage im;
        std::string num, type, comp, interp, object, generation;
        // The extraction order is the column order of the listing; columns after yPpi are left
        // unread.
        f >> im.page >> num >> type >> im.width >> im.height >> im.color >> comp >> im.bitsPerComponent >> im.encoding
            >> interp >> object >> generation >> im.xPpi >> im.yPpi;
        // A row that is too short or has text where a number belongs fails the stream and is
        // dropped.
        if (f)
            images.push_back(im);
    }
    return images;
}

std::string PdfInfo(const std::string &pdf, const std::string &field)
{
    return InfoField(pdf, field + ":");
}

PdfBox PdfWordsBox(const std::string &pdf, int page)
{
    const std::string p = std::to_string(page);
    std::istringstream lines(Run("pdftotext -bbox -f " + p + " -l " + p + " " + Quote(pdf) + " -"));
    PdfBox box;
    bool any = false;
    // <word xMin="..." yMin="..." xMax="..." yMax="...">text</word>
    const auto attribute = [](const std::string &line, const char *name) {
        const std::string key = std::string(name) + "=\"";
        const auto at = line.find(key);
        return at == std::string::npos ? 0.0 : std::stod(line.substr(at + key.size()));
    };
    for (std::string line; std::getline(lines, line);) {
        if (line.find("<word ") == std::string::npos)
            continue;
        const PdfBox word { attribute(line, "xMin"), attribute(line, "yMin"), attribute(line, "xMax"),
            attribute(line, "yMax") };
        // The first word replaces the zero box; merging with it would pin xMin and yMin at 0.
        box = any ? PdfBox { std::min(box.xMin, word.xMin), std::min(box.yMin, word.yMin),
            std::max(box.xMax, word.xMax), std::max(box.yMax, word.yMax) }
                  : word;
        any = true;
    }
    return box;
}

std::string PdfText(const std::string &pdf, int page)
{
    const std::string p = std::to_string(page);
    return Run("pdftotext -f " + p + " -l " + p + " " + Quote(pdf) + " -");
}

GrayRender RenderPdfPage(const std::string &pdf, int page, int dpi, const std::string &scratchDir)
{
    const std::string p = std::to_string(page);
    const std::string stem = scratchDir + "/render";
    RunCommand("pdftoppm -gray -singlefile -r " + std::to_string(dpi) + " -f " + p + " -l " + p + " " + Quote(pdf) + " "
            + Quote(stem),
        "/dev/null");
    GrayRender r;
    std::ifstream in(stem + ".pgm", std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> r.width >> r.height >> maxValue;
    // Exactly one whitespace byte separates the header from the pixels; leaving it unread would
    // shift the image by one byte.
    in.get();
    if (!in || magic != "P5" || maxValue != 255 || r.width <= 0 || r.height <= 0)
        return {};
    r.pixels.resize(std::size_t(r.width) * std::size_t(r.height));
    in.read(reinterpret_cast<char *>(r.pixels.data()), static_cast<std::streamsize>(r.pixels.size()));
    std::remove((stem + ".pgm").c_str());
    return r;
}

// The count must exceed minDark, so 0 accepts a single dark pixel. From the end, a width of 600 is
// scanned from column 599 down, and the index returned still counts from the left or top.
int GrayRender::LineWith(bool columns, bool fromEnd, int minDark) const
{
    const int lines = columns ? width : height;
    const int along = columns ? height : width;
    for (int i = 0; i < lines; ++i) {
        const int line = fromEnd ? lines - 1 - i : i;
        int n = 0;
        for (int j = 0; j < along; ++j)
            n += columns ? Dark(line, j) : Dark(j, line);
        if (n > minDark)
            return line;
    }
    return -1;
}
