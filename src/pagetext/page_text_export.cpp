/*
 * Turns the recognised lines of a page into strings for output, as plain text or as an ALTO
 * document, and touches no file. Both forms take the lines in the order given and rely on
 * blockStart to see where a block begins; no other grouping is stored. Word texts pass through
 * Latin1AsUtf8 on their way out, and in the ALTO form through XML escaping as well.
 */
#include "page_text_export.h"

#include "markup_escape.h"

#include <algorithm>
#include <cstdio>

namespace {

// Text for an attribute or element of XML, as UTF-8 (the word texts hold no control characters).
std::string Xml(const std::string &latin1)
{
    return XmlEscaped(Latin1AsUtf8(latin1));
}

std::string Box(const WordBox &b)
{
    return " HPOS=\"" + std::to_string(b.x) + "\" VPOS=\"" + std::to_string(b.y) + "\" WIDTH=\""
        + std::to_string(b.width) + "\" HEIGHT=\"" + std::to_string(b.height) + "\"";
}

std::string Confidence(std::uint8_t c)
{
    // The 0 to 100 scale becomes 0.00 to 1.00, so 87 is written as 0.87. Even 255, the largest
    // value the type holds, gives just "2.55", well within the buffer.
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", c / 100.0);
    return text;
}

} // namespace

std::string Latin1AsUtf8(const std::string &latin1)
{
    std::string out;
    out.reserve(latin1.size());
    for (char ch : latin1) {
        // Plain char may be signed; without the cast a byte such as 0xe9 could be negative, pass
        // the test below and be copied unconverted.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            // Two bytes carry the upper two and the lower six bits: 0xe9 becomes 0xc3 0xa9.
            out += static_cast<char>(0xc0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return out;
}

std::string PagePlainText(const std::vector<PageLine> &lines, const std::string &newline)
{
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0 && lines[i].blockStart)
            out += newline;
        for (std::size_t k = 0; k < lines[i].words.size(); ++k)
            out += (k ? " " : "") + Latin1AsUtf8(lines[i].words[k].text);
        out += newline;
    }
    return out;
}

std::string PageAlto(const AltoPage &page, const std::vector<PageLine> &lines)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<alto xmlns=\"http://www.loc.gov/standards/alto/ns-v4#\" "
                      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                      "xsi:schemaLocation=\"http://www.loc.gov/standards/alto/ns-v4# "
                      "http://www.loc.gov/alto/v4/alto-4-4.xsd\" SCHEMAVERSION=\"4.4\">\n"
                      "  <Description>\n"
                      "    <MeasurementUnit>pixel</MeasurementUnit>\n"
                      "    <sourceImageInformation>\n"
                      "      <fileName>"
        + Xml(page.imageFile)
        + "</fileName>\n"
          "    </sourceImageInformation>\n"
          "  </Description>\n"
          "  <Layout>\n"
          "    <Page ID=\"P1\" PHYSICAL_IMG_NR=\""
        + std::to_string(page.ordinal) + "\""
        + (page.label.empty() ? "" : " PRINTED_IMG_NR=\"" + Xml(page.label) + "\"") + " WIDTH=\""
        + std::to_string(page.width) + "\" HEIGHT=\"" + std::to_string(page.height)
        + "\">\n"
          "      <PrintSpace"
        + Box({ 0, 0, page.width, page.height }) + ">\n";
    // The counters run through the whole page and are not reset per block or line, so each ID is
    // unique; the letters B, L and S keep the three series apart.
    std::size_t block = 0, line = 0, word = 0;
    bool open = false;
    auto blockBox = [&](std::size_t from) {
        WordBox b = lines[from].box;
        for (std::size_t i = from + 1; i < lines.size() && !lines[i].blockStart; ++i) {
            const WordBox &l = lines[i].box;
            // The right and bottom edges must be taken before x and y move. A box at x 10, width
            // 20, joined with one at x 5, width 10, has its right edge at 30 and becomes x 5,
            // width 25.
            const std::int32_t x1 = std::max(b.x + b.width, l.x + l.width),
                               y1 = std::max(b.y + b.height, l.y + l.height);
            b.x = std::min(b.x, l.x);
            b.y = std::min(b.y, l.y);
            b.width = x1 - b.x;
            b.height = y1 - b.y;
        }
        return b;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The first line opens a block even when it is not marked as a block start, so no TextLine
        // lands outside a TextBlock.
        if (i == 0 || lines[i].blockStart) {
            if (open)
                out += "        </TextBlock>\n";
            out += "        <TextBlock ID=\"B" + std::to_string(++block) + "\"" + Box(blockBox(i)) + ">\n";
            open = true;
        }
        out += "          <TextLine ID=\"L" + std::to_string(++line) + "\"" + Box(lines[i].box) + ">\n";
        for (std::size_t k = 0; k < lines[i].words.size(); ++k) {
            const PageWord &w = lines[i].words[k];
            if (k > 0)
                out += "            <SP/>\n";
            out += "            <String ID=\"S" + std::to_string(++word) + "\" CONTENT=\"" + Xml(w.text) + "\""
                + Box(w.box) + " WC=\"" + Confidence(w.confidence) + "\"";
            if (w.alternatives.empty()) {
                out += "/>\n";
                continue;
            }
            out += ">\n";
            for (const auto &a : w.alternatives)
                out += "              <ALTERNATIVE>" + Xml(a) + "</ALTERNATIVE>\n";
            out += "            </String>\n";
        }
        out += "          </TextLine>\n";
    }
    // Closes the last block; a page without lines opened none and gets an empty PrintSpace.
    if (open)
        out += "        </TextBlock>\n";
    out += "      </PrintSpace>\n"
           "    </Page>\n"
           "  </Layout>\n"
           "</alto>\n";
    return out;
}
