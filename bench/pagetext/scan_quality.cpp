// Scores one set of scan-like pages (bench/pagetext/scan_bench.sh) for this program and for the
// tesseract command line: word recall, character error rate, search recall and false hits,
// CPU time a page. Prints one table row for each.
//
// Usage: scan_quality SET_DIR TRUTH_FILE CLEAN_CLI_DIR
//   SET_DIR holds set.conf (scale, rotate, size, jpeg), pages.tsv (disc label, image file),
//   db/ (the page-text indexes of scrib-tool ocr), cli/LABEL/FILE.tsv (tesseract's TSV) and
//   ours.time / cli.time ("wall user system" of /usr/bin/time).
//
// Words are compared as the index sees them (tokens of the title search, ignoring case), per
// page as multisets, counting the words whose box centre, taken back through the set's scale
// and rotation, lies in a rectangle the sample drew text in. The error rate compares each
// drawn line with the recognised words whose centres lie in it, left to right. The queries are
// 30 words of the set's true text and 30 words of the archive's other pages that occur on none
// of the set's pages; a page found counts as false when neither its true text nor the command
// line's reading of the clean page (which covers running heads and advertisements) has the
// word's root. The command line's words are searched as the index searched before: each root
// on a page matches exactly.

#include "catalogue.h"
#include "page_text_index.h"
#include "page_text_query.h"
#include "page_text_writer.h"
#include "page_word_roots.h"
#include "text_line.h"
#include "word_list.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TruthItem {
    std::string kind;
    WordBox box;
    std::string text;
};

using PageName = std::pair<std::string, std::string>; // disc label, image file (.TIF)

struct SetConf {
    double scale = 1;
    double degrees = 0;
    double width = 0;
    double height = 0;
};

struct Reading {
    std::map<PageName, std::vector<PageWord>> words;
};

std::vector<std::string> Tokens(std::string_view text)
{
    std::vector<std::string> out;
    std::string scratch;
    ForEachToken(text, scratch, [&](std::string_view t) { out.push_back(ToUpperAscii(t)); });
    return out;
}

// Queries are typed as a user types them: the stop list knows words in lower case.
std::string Lower(std::string t)
{
    for (char &c : t)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return t;
}

// The centre of a recognised box in the coordinates of the undamaged page.
std::pair<double, double> TrueCentre(const WordBox &b, const SetConf &c)
{
    double x = b.x + b.width / 2.0;
    double y = b.y + b.height / 2.0;
    if (c.degrees != 0) {
        const double a = -c.degrees * M_PI / 180.0;
        const double cx = c.width / 2.0;
        const double cy = c.height / 2.0;
        const double dx = x - cx;
        const double dy = y - cy;
        x = cx + std::cos(a) * dx - std::sin(a) * dy;
        y = cy + std::sin(a) * dx + std::cos(a) * dy;
    }
    return { x / c.scale, y / c.scale };
}

bool Inside(std::pair<double, double> p, const WordBox &area)
{
    return p.first >= area.x - 4 && p.first <= area.x + area.width + 4 && p.second >= area.y - 4
        && p.second <= area.y + area.height + 4;
}

std::size_t EditDistance(const std::string &a, const std::string &b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diag = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            row[j] = std::min({ row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1) });
            diag = up;
        }
    }
    return row[b.size()];
}

std::string Collapse(const std::string &text)
{
    std::istringstream in(text);
    std::string out, w;
    while (in >> w)
        out += (out.empty() ? "" : " ") + w;
    return out;
}

std::vector<std::string> Cells(const std::string &line)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string cell;
    while (std::getline(in, cell, '\t'))
        out.push_back(cell);
    return out;
}

// tesseract's TSV: level 5 rows are words (left, top, width, height, conf, text from column 6).
std::vector<PageWord> ReadTsv(const std::string &path)
{
    std::vector<PageWord> words;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        const auto c = Cells(line);
        if (c.size() < 12 || c[0] != "5")
            continue;
        PageWord w;
        w.text = c[11];
        w.text.erase(std::remove(w.text.begin(), w.text.end(), ' '), w.text.end());
        if (w.text.empty())
            continue;
        w.box = { std::stoi(c[6]), std::stoi(c[7]), std::stoi(c[8]), std::stoi(c[9]) };
        w.confidence = static_cast<std::uint8_t>(std::clamp(std::stod(c[10]), 0.0, 100.0));
        words.push_back(std::move(w));
    }
    return words;
}

double CpuOf(const std::string &path)
{
    std::ifstream in(path);
    double wall = 0, user = 0, sys = 0;
    in >> wall >> user >> sys;
    return user + sys;
}

std::uint32_t Fnv(const std::string &s)
{
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s)
        h = (h ^ c) * 16777619u;
    return h;
}

// `n` words of `pool` (sorted, distinct), spread by a hash so the choice does not follow the
// alphabet.
std::vector<std::string> Pick(const std::set<std::string> &pool, std::size_t n)
{
    std::vector<std::pair<std::uint32_t, std::string>> keyed;
    for (const auto &w : pool)
        keyed.emplace_back(Fnv(w), w);
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::string> out;
    for (std::size_t i = 0; i < keyed.size() && out.size() < n; ++i)
        out.push_back(keyed[i].second);
    return out;
}

struct Row {
    std::size_t truthWords = 0, matched = 0, lineChars = 0, lineErrors = 0;
    std::size_t wanted = 0, found = 0, falseHits = 0;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: scan_quality SET_DIR TRUTH_FILE CLEAN_CLI_DIR\n");
        return 1;
    }
    const std::string dir = argv[1];
    const std::string name = dir.substr(dir.find_last_of('/') + 1);
    SetConf conf;
    bool jpeg = false;
    {
        std::ifstream in(dir + "/set.conf");
        std::string key;
        while (in >> key) {
            if (key == "scale")
                in >> conf.scale;
            else if (key == "rotate")
                in >> conf.degrees;
            else if (key == "size")
                in >> conf.width >> conf.height;
            else if (key == "jpeg")
                in >> jpeg;
        }
    }
    const std::string db = dir + "/db";
    if (OpenCatalogue(db) == 0) {
        std::fprintf(stderr, "no master files in %s\n", db.c_str());
        return 1;
    }
    std::vector<PageName> pages;
    {
        std::ifstream in(dir + "/pages.tsv");
        std::string line;
        while (std::getline(in, line))
            if (const auto c = Cells(line); c.size() == 2)
                pages.emplace_back(c[0], c[1]);
    }
    const std::set<PageName> inSet(pages.begin(), pages.end());
    std::map<PageName, std::vector<TruthItem>> truth;
    std::set<std::string> otherWords;
    {
        std::ifstream in(argv[2]);
        std::string line;
        while (std::getline(in, line)) {
            const auto c = Cells(line);
            if (c.size() < 8)
                continue;
            const PageName page { c[0], c[1] };
            if (inSet.count(page))
                truth[page].push_back(
                    { c[2], { std::stoi(c[3]), std::stoi(c[4]), std::stoi(c[5]), std::stoi(c[6]) }, c[7] });
            else if (c[2] == "body")
                for (const auto &t : Tokens(c[7]))
                    if (t.size() >= 5
                        && std::all_of(t.begin(), t.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; }))
                        otherWords.insert(Lower(t));
        }
    }

    PageWordRoots roots;
    // Ours: the index as scrib-tool search --text reads it.
    std::vector<std::unique_ptr<PageTextIndex>> indexes;
    std::map<PageName, std::pair<const PageTextIndex *, std::uint32_t>> where;
    Reading ours, cli, cleanCli;
    for (auto &pub : Catalogue::Instance()) {
        try {
            indexes.push_back(
                std::make_unique<PageTextIndex>(PageTextIndex::Open(PageTextIndexPath(db, pub->FileName()))));
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        for (const auto &part : pub->Parts()) {
            const std::string label = pub->DiskLabel(part->Year()).value_or("");
            for (std::int32_t n = 1; n <= part->PageCount(); ++n) {
                const PageName page { label, part->ImageFileName(n) };
                if (!inSet.count(page))
                    continue;
                if (const auto i = indexes.back()->FindPage({ part->Year(), part->Month(), n })) {
                    where[page] = { indexes.back().get(), *i };
                    ours.words[page] = indexes.back()->Words(*i);
                }
            }
        }
    }
    for (const auto &page : pages) {
        cli.words[page] = ReadTsv(dir + "/cli/" + page.first + "/" + page.second + ".tsv");
        cleanCli.words[page] = ReadTsv(std::string(argv[3]) + "/" + page.first + "/" + page.second + ".tsv");
    }

    // Roots on each page: of its true text, and of what may be printed outside it.
    std::map<PageName, std::set<std::string>> trueRoots, printedRoots;
    std::set<std::string> setTokens;
    for (const auto &[page, items] : truth)
        for (const auto &item : items) {
            roots.ForEachRoot(item.text, [&](const std::string &r) { trueRoots[page].insert(r); });
            for (const auto &t : Tokens(item.text))
                if (t.size() >= 4 && std::all_of(t.begin(), t.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; }))
                    setTokens.insert(Lower(t));
        }
    for (const auto &[page, words] : cleanCli.words) {
        printedRoots[page] = trueRoots[page];
        for (const auto &w : words)
            roots.ForEachRoot(w.text, [&](const std::string &r) { printedRoots[page].insert(r); });
    }
    std::set<std::string> absentPool;
    for (const auto &t : otherWords) {
        bool anywhere = false;
        roots.ForEachRoot(t, [&](const std::string &r) {
            for (const auto &[page, rs] : printedRoots)
                anywhere = anywhere || rs.count(r);
        });
        if (!anywhere && !QueryRoots(t, roots).empty())
            absentPool.insert(t);
    }
    std::vector<std::string> present;
    for (const auto &t : Pick(setTokens, setTokens.size())) {
        if (present.size() == 30)
            break;
        if (!QueryRoots(t, roots).empty())
            present.push_back(t);
    }
    const std::vector<std::string> absent = Pick(absentPool, 30);
    const std::vector<std::string> &presentWords = present;

    auto score = [&](const Reading &reading, auto &&search) {
        Row row;
        for (const auto &[page, items] : truth) {
            const auto it = reading.words.find(page);
            const std::vector<PageWord> none;
            const std::vector<PageWord> &words = it == reading.words.end() ? none : it->second;
            std::vector<std::pair<double, double>> centres;
            for (const auto &w : words)
                centres.push_back(TrueCentre(w.box, conf));
            std::map<std::string, int> want, got;
            for (const auto &item : items) {
                for (const auto &t : Tokens(item.text))
                    ++want[t];
                std::vector<std::pair<double, std::string>> inLine;
                for (std::size_t k = 0; k < words.size(); ++k)
                    if (Inside(centres[k], item.box))
                        inLine.emplace_back(centres[k].first, words[k].text);
                std::sort(inLine.begin(), inLine.end());
                std::string read;
                for (const auto &[x, text] : inLine)
                    read += (read.empty() ? "" : " ") + text;
                const std::string expected = Collapse(item.text);
                row.lineChars += expected.size();
                row.lineErrors += EditDistance(expected, read);
            }
            for (std::size_t k = 0; k < words.size(); ++k)
                if (std::any_of(
                        items.begin(), items.end(), [&](const TruthItem &a) { return Inside(centres[k], a.box); }))
                    for (const auto &t : Tokens(words[k].text))
                        ++got[t];
            for (const auto &[t, n] : want) {
                row.truthWords += static_cast<std::size_t>(n);
                row.matched += static_cast<std::size_t>(std::min(n, got.count(t) ? got[t] : 0));
            }
        }
        for (const auto *list : { &presentWords, &absent })
            for (const auto &q : *list) {
                const auto qr = QueryRoots(q, roots);
                const std::set<PageName> found = search(qr);
                for (const auto &page : pages) {
                    const bool onPage = std::all_of(
                        qr.begin(), qr.end(), [&](const std::string &r) { return trueRoots[page].count(r) > 0; });
                    const bool printed = std::all_of(
                        qr.begin(), qr.end(), [&](const std::string &r) { return printedRoots[page].count(r) > 0; });
                    if (onPage) {
                        if (std::getenv("SCAN_VERBOSE") && !found.count(page))
                            std::fprintf(stderr, "missed: %s on %s\n", q.c_str(), page.second.c_str());
                        ++row.wanted;
                        row.found += found.count(page);
                    } else if (!printed && found.count(page)) {
                        ++row.falseHits;
                        if (std::getenv("SCAN_VERBOSE"))
                            std::fprintf(stderr, "false hit: %s on %s\n", q.c_str(), page.second.c_str());
                    }
                }
            }
        return row;
    };

    const Row a = score(ours, [&](const std::vector<std::string> &qr) {
        std::set<PageName> found;
        for (const auto &[page, at] : where)
            for (const Posting &p : FindPages(*at.first, qr)) {
                if (p.page == at.second)
                    found.insert(page);
            }
        return found;
    });
    std::map<PageName, std::set<std::string>> cliRoots;
    for (const auto &[page, words] : cli.words)
        for (const auto &w : words)
            roots.ForEachRoot(w.text, [&](const std::string &r) { cliRoots[page].insert(r); });
    const Row b = score(cli, [&](const std::vector<std::string> &qr) {
        std::set<PageName> found;
        for (const auto &[page, rs] : cliRoots)
            if (std::all_of(qr.begin(), qr.end(), [&](const std::string &r) { return rs.count(r) > 0; }))
                found.insert(page);
        return found;
    });
    const double n = static_cast<double>(pages.size());
    auto print = [&](const char *who, const Row &r, double cpu) {
        std::printf("| %s%s | %s | %zu | %.2f %% | %.2f %% | %.1f %% (%zu/%zu) | %zu | %.2f s |\n", name.c_str(),
            jpeg ? " (gray JPEG)" : "", who, r.truthWords,
            100.0 * double(r.matched) / double(std::max<std::size_t>(1, r.truthWords)),
            100.0 * double(r.lineErrors) / double(std::max<std::size_t>(1, r.lineChars)),
            100.0 * double(r.found) / double(std::max<std::size_t>(1, r.wanted)), r.found, r.wanted, r.falseHits,
            cpu / n);
    };
    print("scrib-tool", a, CpuOf(dir + "/ours.time"));
    print("tesseract CLI", b, CpuOf(dir + "/cli.time"));
    return 0;
}
