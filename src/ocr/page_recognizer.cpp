/*
 * Wraps one Tesseract engine and turns a page raster into a list of Latin-1 words with boxes,
 * confidences and layout flags. The constructor loads the language, after which Recognize can be
 * called for page after page on the same engine. Each call sets the image, walks the result word
 * by word, passes the text through Latin1Word and Utf8ToLatin1, and gives uncertain words
 * alternatives from the engine's symbol choices. The finished list then goes through joining and
 * correction, both of which ask the engine's dictionary about words.
 */
#include "page_recognizer.h"

#include "word_correction.h"
#include "word_fragments.h"
#include "xmsg.h"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

// Converts the engine's choices for each character to Latin-1, keeping their order and scores.
// Null texts are left out, and a character is dropped whole when nothing remains or its first
// choice converts to an empty string.
SymbolChoices SymbolChoicesOf(const std::vector<std::vector<std::pair<const char *, float>>> &choices)
{
    SymbolChoices out;
    for (const auto &symbol : choices) {
        std::vector<std::pair<std::string, float>> options;
        for (const auto &[text, score] : symbol)
            if (text)
                options.emplace_back(Latin1Word(text), score);
        // A choice of nothing (the engine's blank) leads the choices between letters.
        if (!options.empty() && !options.front().first.empty())
            out.push_back(std::move(options));
    }
    return out;
}

} // namespace

std::string DefaultTessdataDirectory()
{
    // A variable that is set but empty counts as not set.
    if (const char *prefix = std::getenv("TESSDATA_PREFIX"); prefix && *prefix)
        return prefix;
    return "/usr/share/tesseract-ocr/5/tessdata";
}

void RequireLanguageData(const std::string &tessdata, const std::string &language)
{
    const std::string file = tessdata + "/" + language + ".traineddata";
    std::error_code ec;
    // The error_code overload does not throw on a file system error; such a path is reported like
    // a missing file, with the same message.
    if (!std::filesystem::is_regular_file(file, ec))
        throw xmsg("Tesseract language data " + file + " not found: install the package tesseract-ocr-" + language);
}

PageRecognizer::PageRecognizer(const std::string &tessdata, const std::string &language)
    : m_api(std::make_unique<tesseract::TessBaseAPI>())
{
    // Checked before Init so that a missing file and a file that will not load give different
    // advice: install or reinstall.
    RequireLanguageData(tessdata, language);
    if (m_api->Init(tessdata.c_str(), language.c_str(), tesseract::OEM_LSTM_ONLY) != 0)
        throw xmsg("Tesseract could not load " + tessdata + "/" + language
            + ".traineddata: reinstall the package tesseract-ocr-" + language);
    m_api->SetPageSegMode(tesseract::PSM_AUTO);
    // Recognition writes nothing of its own: no debug file, no warnings on stderr.
    m_api->SetVariable("debug_file", "/dev/null");
}

PageRecognizer::~PageRecognizer()
{
    if (m_api)
        m_api->End();
}

std::vector<PageWord> PageRecognizer::Recognize(const std::uint8_t *pixels, std::int32_t width, std::int32_t height,
    std::size_t stride, std::int32_t dpi, int bitsPerPixel, bool alternatives)
{
    std::vector<PageWord> words;
    if (width <= 0 || height <= 0)
        return words;
    // Tesseract's "0 bytes a pixel" is the 1-bit form.
    m_api->SetImage(pixels, width, height, bitsPerPixel == 1 ? 0 : 1, static_cast<int>(stride));
    // A resolution of 0 or less means unknown, and 300 is assumed.
    m_api->SetSourceResolution(dpi > 0 ? dpi : 300);
    // The other readings of each character, from which uncertain words get alternatives.
    m_api->SetVariable("lstm_choice_mode", alternatives ? "2" : "0");
    if (m_api->Recognize(nullptr) != 0)
        throw xmsg("Tesseract failed to recognise the page");
    std::unique_ptr<tesseract::ResultIterator> it(m_api->GetIterator());
    if (it) {
        const auto level = tesseract::RIL_WORD;
        // Both flags stay set until a word is kept, so if the first word of a line is dropped, the
        // next one kept carries its line start.
        bool lineStart = true;
        bool blockStart = true;
        do {
            // A line or paragraph whose words all drop out still ends where it ends.
            lineStart = lineStart || it->IsAtBeginningOf(tesseract::RIL_TEXTLINE);
            blockStart = blockStart || it->IsAtBeginningOf(tesseract::RIL_PARA);
            // GetUTF8Text hands over a new[] buffer that the caller must free, hence the array
            // form of unique_ptr.
            std::unique_ptr<char[]> text(it->GetUTF8Text(level));
            // In a do-while loop, continue jumps to the condition, so Next still moves on to the
            // following word.
            if (!text)
                continue;
            int left = 0, top = 0, right = 0, bottom = 0;
            if (!it->BoundingBox(level, &left, &top, &right, &bottom))
                continue;
            PageWord w;
            w.text = Latin1Word(text.get());
            if (w.text.empty())
                continue;
            // Left and top are clamped first because they are the lower bounds for right and
            // bottom; the box stays inside the image and its size is never negative.
            left = std::clamp(left, 0, width);
            top = std::clamp(top, 0, height);
            right = std::clamp(right, left, width);
            bottom = std::clamp(bottom, top, height);
            w.box = { left, top, right - left, bottom - top };
            // Clamped before the cast, as converting a float that is out of range would be
            // undefined. The fraction is cut off: 87.9 becomes 87.
            w.confidence = static_cast<std::uint8_t>(std::clamp(it->Confidence(level), 0.0f, 100.0f));
            w.lineStart = lineStart || blockStart;
            w.blockStart = blockStart;
            lineStart = blockStart = false;
            if (alternatives && w.confidence < kUncertainBelow)
                if (const auto *choices = it->GetBestLSTMSymbolChoices())
                    w.alternatives = DictionaryAlternatives(w.text, SymbolChoicesOf(*choices),
                        [&](const std::string &word) { return m_api->IsValidWord(word.c_str()) != 0; });
            words.push_back(std::move(w));
        } while (it->Next(level));
    }
    // Releases the image and the page's results but keeps the loaded language, so IsValidWord
    // still works in the two passes below.
    m_api->Clear();
    const IsDictionaryWord isWord = [&](const std::string &word) { return m_api->IsValidWord(word.c_str()) != 0; };
    // Joining comes first, so the correction pass sees the joined words instead of their pieces.
    JoinSplitWords(words, isWord);
    CorrectMisreadWords(words, isWord);
    return words;
}

// Removes blanks anywhere in the text, not just at its ends. The result can be empty, and
// Recognize then drops the word.
std::string Latin1Word(const std::string &utf8)
{
    std::string text = Utf8ToLatin1(utf8);
    text.erase(std::remove_if(
                   text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }),
        text.end());
    return text;
}

// Decodes UTF-8 by hand and writes one byte per character, except for the ligatures, which become
// two letters. For example, C3 A9 gives (3 << 6) | 0x29 = 0xE9. Characters without a Latin-1 form
// or a replacement below are left out.
std::string Utf8ToLatin1(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::uint32_t cp = 0;
        std::size_t len = 0;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xe0) == 0xc0) {
            cp = c & 0x1f;
            len = 2;
        } else if ((c & 0xf0) == 0xe0) {
            cp = c & 0x0f;
            len = 3;
        } else if ((c & 0xf8) == 0xf0) {
            cp = c & 0x07;
            len = 4;
        } else {
            ++i; // a stray continuation or invalid byte
            continue;
        }
        // A sequence cut off by the end of the text ends the conversion; what was decoded before
        // it is kept.
        if (i + len > text.size()) {
            break;
        }
        bool ok = true;
        for (std::size_t k = 1; k < len; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            ok = ok && (d & 0xc0) == 0x80;
            cp = (cp << 6) | (d & 0x3f);
        }
        // After a bad sequence only the lead byte is skipped, so a good character behind it
        // survives: C3 41 still gives "A".
        i += ok ? len : 1;
        if (!ok)
            continue;
        switch (cp) {
        case 0x2018:
        case 0x2019:
            out += '\'';
            break;
        case 0x201c:
        case 0x201d:
            out += '"';
            break;
        case 0x2013:
        case 0x2014:
            out += '-';
            break;
        case 0xfb01:
            out += "fi";
            break;
        case 0xfb02:
            out += "fl";
            break;
        default:
            // Control characters are dropped in both ranges, below 0x20 and from 0x7f to 0x9f.
            // Tabs and line breaks therefore vanish here, while the no-break space 0xa0 passes.
            if (cp >= 0x20 && cp <= 0xff && !(cp >= 0x7f && cp < 0xa0))
                out += static_cast<char>(cp);
        }
    }
    return out;
}
