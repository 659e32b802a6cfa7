// Files that change underneath a running program: the next search opens a replaced master file
// again, and searches run while a loop copies the files over and cuts them short end with an
// answer or an error, never with a signal.

#include "catalogue.h"
#include "change_watch.h"
#include "database_directory.h"
#include "page_text_writer.h"
#include "page_word_roots.h"
#include "search_fixture.h"
#include "word_indexer.h"
#include "word_root_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

class ChangedFileTest : public SearchTest { };

// Rewrites `path` in place as cp does: the same file, cut to nothing, then written.
void CopyInPlace(const std::string &bytes, const std::string &path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + at, std::min<std::size_t>(bytes.size() - at, 65536));
        ASSERT_GT(n, 0);
        at += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

// Waits for the watch to see a change made before the call (its helper thread reads the events).
void AwaitGeneration(std::uint64_t before)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ChangeWatch::Instance().Generation() == before && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST_F(ChangedFileTest, TheNextSearchOpensAMasterFileReplacedInPlaceOrByRename)
{
    std::vector<MasterSpec> builds = {
        PublicationSpec("MAG", { Article(1, 1995, 3, "A Yagi antenna"), Article(2, 1994, 3, "Simple dipoles") }),
        PublicationSpec("MAG",
            { Article(1, 1993, 1, "Quad loops"), Article(2, 1994, 2, "A Yagi for six meters"),
                Article(3, 1995, 5, "Yagi stacking"), Article(4, 1995, 6, "More quad loops") }),
    };
    WriteW2R(IndexCatalogues(builds));
    const std::string bytes[] = { BuildMasterFile(builds[0]), BuildMasterFile(builds[1]) };
    const std::string path = dir.File("MAG.DAT");
    const std::vector<std::string> answers[]
        = { { "MAG:A Yagi antenna" }, { "MAG:A Yagi for six meters", "MAG:Yagi stacking" } };

    // First without the watch (every search asks the file system), then with it (a search asks
    // only after a change was seen). Run alone, as ctest runs each test, the first pass is
    // unwatched.
    for (const bool watched : { false, true }) {
        if (watched) {
            ASSERT_TRUE(ChangeWatch::Instance().Enable());
        }
        // As a database set holds its files: the name a link into a folder of their own.
        enum class Change { InPlace, Renamed, InPlaceThroughALink };
        for (const Change change : { Change::InPlace, Change::Renamed, Change::InPlaceThroughALink }) {
            const bool byRename = change == Change::Renamed;
            const bool throughLink = change == Change::InPlaceThroughALink;
            SCOPED_TRACE(std::string(watched ? "watched, " : "")
                + (byRename           ? "renamed over"
                        : throughLink ? "copied in place through a link"
                                      : "copied in place"));
            Catalogue::Instance().Clear();
            std::remove(path.c_str());
            if (throughLink) {
                std::filesystem::create_directories(dir.File("set"));
                dir.Write("set/MAG.DAT", bytes[0]);
                std::filesystem::create_symlink("set/MAG.DAT", path);
            }
            Publication &pub = throughLink ? Catalogue::Instance().Add("MAG.DAT") : AddPublication("MAG.DAT", bytes[0]);
            pub.Enabled = true;
            const std::vector<Publication *> pubs { &pub };
            RecSearch query;
            query.SetTitle("yagi");
            EXPECT_EQ(Titles(query, pubs), answers[0]);

            const std::uint64_t before = ChangeWatch::Instance().Generation();
            if (byRename) {
                dir.Write("MAG.DAT.new", bytes[1]);
                ASSERT_EQ(std::rename(dir.File("MAG.DAT.new").c_str(), path.c_str()), 0);
            } else {
                CopyInPlace(bytes[1], throughLink ? dir.File("set/MAG.DAT") : path);
            }
            if (watched)
                AwaitGeneration(before);
            EXPECT_EQ(Titles(query, pubs), answers[1]);
            query.SetTitle("quad");
            EXPECT_EQ(Titles(query, pubs), (std::vector<std::string> { "MAG:Quad loops", "MAG:More quad loops" }));
        }
    }
}

// An archive rebuilt while the program runs brings a new w2r.bin beside its master files: the
// next search roots its words by the new one, whether it was copied in place (the old table
// would fail every search as changed) or renamed over the old (the old would go on answering).
TEST_F(ChangedFileTest, TheNextSearchLoadsAWordRootFileReplacedInPlaceOrByRename)
{
    for (const bool byRename : { false, true }) {
        SCOPED_TRACE(byRename ? "renamed over" : "copied in place");
        WordRootTable::Reset();
        Catalogue::Instance().Clear();
        std::vector<MasterSpec> first { PublicationSpec("MAG", { Article(1, 1995, 3, "A Yagi antenna") }) };
        std::vector<MasterSpec> second { PublicationSpec(
            "MAG", { Article(1, 1995, 3, "A Yagi antenna"), Article(2, 1995, 4, "Quad loops") }) };
        WriteW2R(IndexCatalogues(first));
        const std::string w2r = IndexCatalogues(second);
        Publication &pub = AddPublication("MAG.DAT", BuildMasterFile(first.front()));
        pub.Enabled = true;
        const std::vector<Publication *> pubs { &pub };
        RecSearch query;
        query.SetTitle("yagi");
        EXPECT_EQ(Titles(query, pubs), std::vector<std::string> { "MAG:A Yagi antenna" });
        bool known = true;
        WordRootTable::Instance().RootOf("quad", &known);
        EXPECT_FALSE(known);

        dir.Write("MAG.DAT.new", BuildMasterFile(second.front()));
        ASSERT_EQ(std::rename(dir.File("MAG.DAT.new").c_str(), dir.File("MAG.DAT").c_str()), 0);
        if (byRename) {
            dir.Write("w2r.bin.new", w2r);
            ASSERT_EQ(std::rename(dir.File("w2r.bin.new").c_str(), dir.File("w2r.bin").c_str()), 0);
        } else {
            CopyInPlace(w2r, dir.File("w2r.bin"));
        }
        query.SetTitle("quad");
        EXPECT_EQ(Titles(query, pubs), std::vector<std::string> { "MAG:Quad loops" });
        WordRootTable::Instance().RootOf("quad", &known);
        EXPECT_TRUE(known);
    }
}

// An archive large enough that copying it takes a while: `records` records of MAG and an index
// of `pages` pages of text.
struct LoopArchive {
    std::string master;
    std::string index;
};

LoopArchive MakeLoopArchive(TempDir &dir, int records, int pages)
{
    std::vector<std::string> lines;
    for (int i = 1; i <= records; ++i)
        lines.push_back(Article(i, 1990 + i % 6, 1 + i % 12,
            "Antenna note " + std::to_string(i) + (i % 97 == 0 ? " balun" : " dipole") + " ladder line"));
    std::vector<MasterSpec> specs { PublicationSpec("MAG", std::move(lines)) };
    for (int year = 1990; year <= 1995; ++year)
        for (int month = 1; month <= 12; ++month)
            specs[0].issues.push_back({ year, month, "MAG", { { 100, 1, 0, "" } } });
    dir.Write("db/w2r.bin", IndexCatalogues(specs));
    LoopArchive archive;
    archive.master = BuildMasterFile(specs[0]);
    dir.Write("db/MAG.DAT", archive.master);
    SetDatabaseDirectory(dir.File("db"));
    PageWordRoots roots;
    std::vector<StoredPage> stored;
    for (int i = 0; i < pages; ++i) {
        PageText page;
        page.key = { 1990 + i % 6, 1 + (i / 6) % 12, 1 + i / 72 };
        page.width = 2550;
        page.height = 3300;
        page.source = { 1000 + i, 1700000000000000000 };
        for (int w = 0; w < 120; ++w)
            page.words.push_back({ w % 53 == 0 ? "balun" : "word" + std::to_string(w % 40),
                { 100 + (w % 8) * 120, 100 + (w / 8) * 60, 100, 40 }, 90 });
        stored.push_back(StorePage(page));
    }
    archive.index = BuildPageTextIndex(std::move(stored), roots);
    dir.Write("db/MAG.ptx", archive.index);
    return archive;
}

// Runs the program and answers its wait status.
int RunTool(const std::vector<std::string> &arguments, const std::string &errFile)
{
    std::vector<char *> argv;
    for (const std::string &a : arguments)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

TEST_F(ChangedFileTest, SearchesWhileALoopCopiesTheFilesOverAndCutsThemShortEndNoProcessBySignal)
{
    const LoopArchive archive = MakeLoopArchive(dir, 20000, 3000);
    const std::string db = dir.File("db");
    std::atomic<bool> stop { false };
    std::thread changer([&] {
        // cp of the originals over the files in use, then each cut to one page, over and over.
        while (!stop.load()) {
            CopyInPlace(archive.master, db + "/MAG.DAT");
            CopyInPlace(archive.index, db + "/MAG.ptx");
            ASSERT_EQ(::truncate((db + "/MAG.DAT").c_str(), 4096), 0);
            ASSERT_EQ(::truncate((db + "/MAG.ptx").c_str(), 4096), 0);
        }
    });
    const std::vector<std::vector<std::string>> searches = {
        { SCRIB_TOOL_PATH, "search", "--db", db, "--title", "balun" },
        { SCRIB_TOOL_PATH, "search", "--db", db, "--text", "balun" },
    };
    int runs = 0;
    std::vector<std::string> signalled;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    while (std::chrono::steady_clock::now() < until) {
        for (const auto &search : searches) {
            const int status = RunTool(search, dir.File("stderr.txt"));
            ++runs;
            if (status < 0 || WIFSIGNALED(status))
                signalled.push_back(search[4] + ": " + (status < 0 ? "did not start" : strsignal(WTERMSIG(status))));
            else
                EXPECT_LE(WEXITSTATUS(status), 1) << search[4];
        }
    }
    stop.store(true);
    changer.join();
    EXPECT_TRUE(signalled.empty()) << signalled.size() << " of " << runs << " runs, the first "
                                   << (signalled.empty() ? "" : signalled.front());
}

} // namespace
