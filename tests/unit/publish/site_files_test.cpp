// Writing a site's files: one writer at a time, documents written only when they change, a
// linked name holding the same bytes, and nothing but a file replaced.

#include "site_files.h"
#include "temp_dir.h"
#include "xmsg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string Read(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SiteFiles, OneWriterWritesWhatChangedAndLinksEqualFiles)
{
    TempDir dir;
    const std::string root = dir.File("site/deeper");
    SiteFiles site(root);
    EXPECT_THROW(SiteFiles { root }, xmsg); // a second writer of the same site

    EXPECT_TRUE(site.WriteIfChanged("a/b/doc.json", "{}"));
    EXPECT_FALSE(site.WriteIfChanged("a/b/doc.json", "{}"));
    EXPECT_TRUE(site.WriteIfChanged("a/b/doc.json", "{\"x\":1}"));
    EXPECT_EQ(Read(root + "/a/b/doc.json"), "{\"x\":1}");

    site.WriteQuick("img/1/full/max/0/default.png", "PNGBYTES");
    site.LinkQuick("img/1/full/max/0/default.png", "img/1/full/10,10/0/default.png");
    EXPECT_EQ(Read(root + "/img/1/full/10,10/0/default.png"), "PNGBYTES");
    EXPECT_EQ(site.BytesWritten(), 2 + 7 + 8u);
    EXPECT_EQ(site.FilesWritten(), 4u);
    EXPECT_FALSE(std::filesystem::exists(root + "/img/1/full/max/0/default.png.part"));

    // A folder where a file is to go is left alone and named in the error.
    std::filesystem::create_directories(root + "/taken.json");
    EXPECT_THROW(site.WriteQuick("taken.json", "x"), xmsg);
    EXPECT_TRUE(std::filesystem::is_directory(root + "/taken.json"));
    // A file where a folder is to go likewise.
    EXPECT_THROW(site.WriteQuick("a/b/doc.json/inner", "x"), xmsg);
}

} // namespace
