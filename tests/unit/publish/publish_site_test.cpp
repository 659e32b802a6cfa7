// scrib-tool publish on the sample archive (March 1995 of both publications, with a page-text
// index holding a planted word): the documents against the IIIF schema, every file the
// documents and image services name, a second run, a run after a killed one, and the site in
// a real browser.

#include "catalogue.h"
#include "page_text_index.h"
#include "page_text_writer.h"
#include "temp_dir.h"
#include "tile_plan.h"
#include "tool_run.h"

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const std::string kSample = SCRIB_SAMPLE_DIR;
const std::string kPlanted = "Xylophonics";

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Runs(const std::string &command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// Every file under `root` (but the state files) with its bytes.
std::map<std::string, std::string> Tree(const std::string &root)
{
    std::map<std::string, std::string> files;
    for (const auto &e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            files[fs::relative(e.path(), root).string()] = ReadFile(e.path().string());
    return files;
}

class PublishSiteTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!fs::exists(kSample + "/db/HBT.DAT"))
            return;
        s_dir = new TempDir;
        s_port = FreePort();
        s_base = "http://127.0.0.1:" + std::to_string(s_port) + "/";
        fs::copy(kSample + "/db", s_dir->File("db"));
        // The page-text index of HBT: the planted word on page 24 of March 1995 (ordinal 5).
        OpenCatalogue(s_dir->File("db"));
        PageText page;
        page.key = { 1995, 3, 5 };
        page.width = 2550;
        page.height = 3300;
        page.words = { { kPlanted, { 300, 500, 420, 60 }, 90 }, { "regulators", { 800, 500, 300, 60 }, 90 } };
        PageText cover = page;
        cover.key.ordinal = 1;
        cover.words = { { "Homebrew", { 200, 200, 600, 120 }, 95 } };
        PageWordRoots roots;
        WritePageTextIndex(
            PageTextIndexPath(s_dir->File("db"), "HBT.DAT"), { StorePage(page), StorePage(cover) }, roots);
        s_first = Publish(Site());
    }
    static void TearDownTestSuite()
    {
        if (std::getenv("SCRIB_KEEP_SITE") && s_dir)
            std::system(("cp -r " + s_dir->Path() + " /tmp/kept-site").c_str());
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override
    {
        if (!s_dir)
            GTEST_SKIP() << "no sample archive in " << kSample << " (SCRIB_GENERATE_SAMPLE off)";
        ASSERT_EQ(s_first.exitCode, 0) << s_first.err;
    }

    static std::string Site() { return s_dir->File("site"); }
    static std::string PublishCommand(const std::string &out)
    {
        return std::string(SCRIB_TOOL_PATH) + " publish --db " + s_dir->File("db") + " --config-dir " + kSample
            + "/config --discs " + kSample + "/discs --out " + out + " --base-url " + s_base
            + " --year 1995 --month 3 --jobs 2";
    }
    static ToolRun Publish(const std::string &out) { return RunCommand(PublishCommand(out), s_dir->File("err.txt")); }

    static TempDir *s_dir;
    static int s_port;
    static std::string s_base;
    static ToolRun s_first;
};

TempDir *PublishSiteTest::s_dir = nullptr;
int PublishSiteTest::s_port = 0;
std::string PublishSiteTest::s_base;
ToolRun PublishSiteTest::s_first;

TEST_F(PublishSiteTest, DocumentsPassTheIiifSchema)
{
    // The schema and its checker sit in ../shared beside the clone (or a folder further up).
    std::string validator;
    for (fs::path dir = SCRIB_SOURCE_DIR; !dir.empty() && validator.empty(); dir = dir.parent_path()) {
        if (fs::exists(dir / "shared/iiif/validate.py"))
            validator = (dir / "shared/iiif/validate.py").string();
        if (dir == dir.parent_path())
            break;
    }
    if (validator.empty())
        GTEST_SKIP() << "no shared/iiif/validate.py beside the source tree";
    if (!Runs("python3 -c 'import jsonschema'"))
        GTEST_SKIP() << "python3-jsonschema is not installed (scripts/deps.sh installs it)";
    const ToolRun check = RunCommand("python3 " + validator + " " + Site(), s_dir->File("validate.txt"));
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    // Two manifests, two years, two publications, the archive, two text pages.
    EXPECT_NE(check.out.find("9 valid, 0 invalid"), std::string::npos) << check.out;
}

TEST_F(PublishSiteTest, EveryFileTheDocumentsAndServicesNameIsThere)
{
    const std::regex id("\"id\":\"" + s_base + "([^\"#]*)\"");
    std::size_t services = 0, named = 0;
    for (const auto &[path, bytes] : Tree(Site())) {
        if (path.ends_with("info.json")) {
            ++services;
            std::smatch m;
            const std::regex size("\"width\":([0-9]+),\"height\":([0-9]+)");
            ASSERT_TRUE(std::regex_search(bytes, m, size)) << path;
            const bool png = bytes.find("\"preferredFormats\":[\"png\"]") != std::string::npos;
            const TilePlan plan = PlanTiles(
                { static_cast<std::uint32_t>(std::stoul(m[1])), static_cast<std::uint32_t>(std::stoul(m[2])) }, 512,
                png ? "png" : "jpg");
            const std::string service = Site() + "/" + path.substr(0, path.size() - 9);
            for (const TileFile &t : plan.tiles)
                EXPECT_TRUE(fs::exists(service + t.path)) << service << t.path;
            for (const SizeFile &s : plan.sizeFiles)
                EXPECT_TRUE(fs::exists(service + s.path)) << service << s.path;
            continue;
        }
        if (!path.ends_with(".json") || path.starts_with("."))
            continue;
        for (std::sregex_iterator it(bytes.begin(), bytes.end(), id), end; it != end; ++it) {
            const std::string target = (*it)[1];
            if (target.find("/canvas/") != std::string::npos || target.find("/range/") != std::string::npos)
                continue; // ids of parts of a manifest, never fetched
            ++named;
            const bool service = target.find("/image/") != std::string::npos && target.find('.') == std::string::npos;
            EXPECT_TRUE(fs::exists(Site() + "/" + target + (service ? "/info.json" : "")))
                << path << " names " << target;
        }
    }
    EXPECT_GT(services, 30u);
    EXPECT_GT(named, services);

    // The planted word on its canvas, with its box, and the articles' PDFs behind their ranges.
    const std::string text = ReadFile(Site() + "/HBT/1995/03/text/5.json");
    EXPECT_NE(text.find("\"value\":\"" + kPlanted + "\""), std::string::npos) << text;
    EXPECT_NE(text.find("canvas/5#xywh=300,500,420,60\""), std::string::npos) << text;
    EXPECT_NE(
        ReadFile(Site() + "/HBT/1995/03/text/5.alto.xml").find("CONTENT=\"" + kPlanted + "\""), std::string::npos);
    const std::string manifest = ReadFile(Site() + "/HBT/1995/03/manifest.json");
    EXPECT_NE(manifest.find("\"type\":\"Range\""), std::string::npos);
    EXPECT_NE(manifest.find("/pdf/"), std::string::npos);
    EXPECT_NE(manifest.find("\"label\":{\"none\":[\"Homebrew Technician, March 1995\"]}"), std::string::npos);
    EXPECT_NE(manifest.find("\"navDate\":\"1995-03-01T00:00:00Z\""), std::string::npos);
    const std::string words = ReadFile(Site() + "/HBT/words.json");
    EXPECT_NE(words.find("\"xylophonics\":"), std::string::npos) << words;
    EXPECT_TRUE(fs::exists(Site() + "/mirador/mirador.min.js"));
}

TEST_F(PublishSiteTest, SecondRunWritesNothingAndAKilledRunIsFinishedAsIfNeverKilled)
{
    const ToolRun again = Publish(Site());
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_NE(again.out.find("(0 made,"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find(" 0 PDFs made"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find(" 0 files, 0.0 MB written"), std::string::npos) << again.out;

    // Killed once some pages are done, then run again.
    const std::string other = s_dir->File("killed");
    const std::string script = PublishCommand(other) + " >/dev/null 2>&1 & pid=$!; n=0; while [ ! -d " + other
        + "/.state ] && [ $n -lt 400 ]; do sleep 0.02; n=$((n+1)); done; kill -9 $pid; wait $pid";
    std::system(("bash -c '" + script + "'").c_str());
    ASSERT_TRUE(fs::exists(other + "/.state")) << "the run was not under way";
    ASSERT_FALSE(fs::exists(other + "/index.html")) << "the run ended before it was killed";
    const ToolRun finish = Publish(other);
    ASSERT_EQ(finish.exitCode, 0) << finish.err;
    auto a = Tree(Site()), b = Tree(other);
    std::set<std::string> namesA, namesB;
    for (const auto &f : a)
        namesA.insert(f.first);
    for (const auto &f : b)
        namesB.insert(f.first);
    std::vector<std::string> onlyA, onlyB;
    std::set_difference(namesA.begin(), namesA.end(), namesB.begin(), namesB.end(), std::back_inserter(onlyA));
    std::set_difference(namesB.begin(), namesB.end(), namesA.begin(), namesA.end(), std::back_inserter(onlyB));
    EXPECT_EQ(onlyA, std::vector<std::string>());
    EXPECT_EQ(onlyB, std::vector<std::string>());
    for (const auto &[name, bytes] : a)
        EXPECT_TRUE(bytes == b[name]) << name;
}

// The words of four letters or more that tesseract reads in an image.
std::set<std::string> ReadWords(const std::string &image)
{
    const ToolRun ocr = RunCommand("tesseract " + image + " stdout", image + ".err");
    std::set<std::string> words;
    const std::regex word("[A-Za-z]{4,}");
    for (std::sregex_iterator it(ocr.out.begin(), ocr.out.end(), word), end; it != end; ++it)
        words.insert(it->str());
    return words;
}

std::string UrlEncoded(const std::string &text)
{
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// The site served by python3 -m http.server on 127.0.0.1 and headless Chromium on it, allowed
// no other host. On a two-core machine one browser run of the zoomed-in page took 70-220 s
// (15 s on fifteen cores), so each run may take ten minutes and the server, which stops by
// itself in case the test cannot stop it, an hour.
class ServedSite {
public:
    ServedSite(const std::string &site, int port, const TempDir &dir)
        : m_log(dir.File("server.log"))
        , m_dir(dir)
        , m_port(port)
    {
        const ToolRun start = RunCommand("timeout 3600 python3 -m http.server " + std::to_string(port)
                + " --bind 127.0.0.1 --directory " + site + " >" + m_log + " 2>&1 & echo $!",
            dir.File("server.err"));
        m_pid = std::atoi(start.out.c_str());
        for (int i = 0; i < 100 && ReadFile(m_log).find("Serving HTTP") == std::string::npos; ++i)
            ::usleep(50000);
    }
    ~ServedSite()
    {
        if (m_pid > 0)
            ::kill(m_pid, SIGTERM);
    }
    std::string Url(const std::string &path) const { return "http://127.0.0.1:" + std::to_string(m_port) + "/" + path; }
    std::string Browser(const std::string &what, const std::string &url) const
    {
        const std::string netLog = m_dir.File("net-" + std::to_string(++m_runs) + ".json");
        return "timeout 600 chromium --log-net-log=" + netLog
            + "  --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=1200,900 "
              "--virtual-time-budget=30000 --run-all-compositor-stages-before-draw --disable-background-networking "
              "--disable-features=AutofillServerCommunication --user-data-dir="
            + m_dir.File("chromium") + " --host-resolver-rules='MAP * ~NOTFOUND, EXCLUDE 127.0.0.1' " + what + " '"
            + url + "'";
    }
    std::string Dom(const std::string &url) const
    {
        return RunCommand(Browser("--dump-dom", url), m_dir.File("chromium.err")).out;
    }
    void Screenshot(const std::string &url, const std::string &png) const
    {
        RunCommand(Browser("--screenshot=" + png, url), m_dir.File("chromium.err"));
    }
    std::string Log() const { return ReadFile(m_log); }
    /// The requests the pages made (those of the browser itself have no page's site in their
    /// network isolation key): "N own", then every one to another host.
    std::string PageRequests() const
    {
        const std::string script = "import json, sys\n"
                                   "own = 0\n"
                                   "for f in sys.argv[1:]:\n"
                                   "  for e in json.load(open(f))['events']:\n"
                                   "    p = e.get('params', {})\n"
                                   "    if '127.0.0.1' in p.get('network_isolation_key', '') and 'url' in p:\n"
                                   "      if p['url'].startswith('http://127.0.0.1:'): own += 1\n"
                                   "      else: print(p['url'])\n"
                                   "print(own, 'own')\n";
        m_dir.Write("requests.py", script);
        return RunCommand(
            "python3 " + m_dir.File("requests.py") + " " + m_dir.File("net-*.json"), m_dir.File("requests.err"))
            .out;
    }

private:
    std::string m_log;
    const TempDir &m_dir;
    int m_port;
    int m_pid = -1;
    mutable int m_runs = 0;
};

TEST_F(PublishSiteTest, InABrowserTheIndexListsIssuesMiradorDrawsThemAndTheSearchOpensTheHit)
{
    if (!Runs("command -v chromium") || !Runs("command -v tesseract"))
        GTEST_SKIP() << "chromium or tesseract is not installed (scripts/deps.sh installs them)";
    const ServedSite served(Site(), s_port, *s_dir);
    ASSERT_NE(served.Log().find("Serving HTTP"), std::string::npos) << served.Log();

    const std::string index = served.Dom(served.Url("index.html"));
    EXPECT_NE(index.find("<h2>Radio &amp; Circuit Monthly</h2>"), std::string::npos) << index;
    EXPECT_NE(index.find("<h2>Homebrew Technician</h2>"), std::string::npos) << index;
    EXPECT_NE(index.find(UrlEncoded(s_base + "HBT/1995/03/manifest.json")), std::string::npos) << index;

    // The issue in Mirador: its cover shows the text the viewer shows on it at the size Mirador
    // gives it in this window (about 432 x 557).
    const std::string manifest = UrlEncoded(s_base + "HBT/1995/03/manifest.json");
    served.Screenshot(served.Url("index.html?manifest=" + manifest), s_dir->File("issue.png"));
    const ToolRun render = RunCommand(std::string(SCRIB_TOOL_PATH) + " render " + kSample
            + "/discs/HBT_ARCHIVE/HBT/9503001.TIF --client 432x557 --fit window --out " + s_dir->File("render.png"),
        s_dir->File("render.err"));
    ASSERT_EQ(render.exitCode, 0) << render.err;
    const std::set<std::string> rendered = ReadWords(s_dir->File("render.png"));
    const std::set<std::string> shown = ReadWords(s_dir->File("issue.png"));
    std::vector<std::string> missing;
    std::set_difference(rendered.begin(), rendered.end(), shown.begin(), shown.end(), std::back_inserter(missing));
    EXPECT_GE(rendered.size(), 5u) << ::testing::PrintToString(rendered);
    EXPECT_LE(missing.size(), rendered.size() / 5) << ::testing::PrintToString(missing);
    EXPECT_TRUE(shown.count("Homebrew") && shown.count("Technician")) << ::testing::PrintToString(shown);

    // The search lists the planted word's page with its article; its link opens that canvas zoomed in.
    const std::string hits = served.Dom(served.Url("index.html?pub=HBT&q=" + kPlanted));
    const std::regex link("<li><a href=\"([^\"]*canvas%2F5[^\"]*)\">([^<]*)</a> \\(1 hit\\)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(hits, m, link)) << hits;
    EXPECT_NE(m[2].str().find("page 24, March 1995"), std::string::npos) << m[2];
    EXPECT_NE(m[1].str().find("xywh=300,500,420,60"), std::string::npos) << m[1];
    const std::string href = std::regex_replace(m[1].str(), std::regex("&amp;"), "&");
    const std::string opened = served.Dom(served.Url(href));
    EXPECT_NE(opened.find("5 of 17"), std::string::npos) << opened;
    served.Screenshot(served.Url(href), s_dir->File("hit.png"));

    // Panned to the page's corner at the same zoom: the tiles cut at the page's edges.
    const std::string corner = std::regex_replace(href, std::regex("xywh=[0-9,]+"), "xywh=2400,3200,150,100");
    served.Screenshot(served.Url(corner), s_dir->File("corner.png"));

    // The viewer fetched tiles of the page at its full resolution (region and tile of one size),
    // the edge tiles among them, and nothing it asked for was missing.
    const std::string log = served.Log();
    EXPECT_EQ(log.find(" 404 "), std::string::npos) << log;
    const std::string requests = served.PageRequests();
    EXPECT_TRUE(std::regex_match(requests, std::regex("[1-9][0-9]+ own\n"))) << requests;
    EXPECT_TRUE(std::regex_search(
        log, std::regex("GET /HBT/1995/03/image/5/[0-9]+,[0-9]+,([0-9]+),([0-9]+)/\\1,\\2/0/default.png")))
        << log;
    EXPECT_TRUE(std::regex_search(log, std::regex("GET /HBT/1995/03/image/5/2048,3072,502,228/502,228/0/default.png")))
        << log;
}

} // namespace
