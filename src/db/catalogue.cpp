/*
 * Holds the publications in the order they were added and hands out raw pointers to them. Opening
 * a directory records it, lists its master files in sorted order and adds one publication for
 * each. The column table is read from the master files at the first FirstColumn call and then
 * walked with a single cursor. FirstColumn must come before NextColumn, which never builds the
 * table and returns null while it is empty.
 */
#include "catalogue.h"

#include "database_directory.h"
#include "text_line.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

Catalogue &Catalogue::Instance()
{
    static Catalogue catalogue;
    return catalogue;
}

Publication &Catalogue::Add(std::string fileName)
{
    // Each publication has its own allocation, so references and the column table's pointers stay
    // valid when the vector grows.
    m_publications.push_back(std::make_unique<Publication>(std::move(fileName)));
    return *m_publications.back();
}

Publication *Catalogue::Next(const Publication &pub)
{
    // Written as i + 1 < size because size - 1 would wrap round for an empty list. The last
    // publication, or one not listed, gives null.
    for (std::size_t i = 0; i + 1 < m_publications.size(); ++i)
        if (m_publications[i].get() == &pub)
            return m_publications[i + 1].get();
    return nullptr;
}

Publication *Catalogue::Prev(const Publication &pub)
{
    for (std::size_t i = 1; i < m_publications.size(); ++i)
        if (m_publications[i].get() == &pub)
            return m_publications[i - 1].get();
    return nullptr;
}

Publication *Catalogue::FindByShortName(const std::string &shortName)
{
    for (auto &p : m_publications)
        if (EqualsNoCase(p->ShortName(), shortName))
            return p.get();
    return nullptr;
}

void Catalogue::BuildColumnTable()
{
    try {
        for (auto &pub : m_publications) {
            MasterFile &f = pub->Master();
            f.EnsureOpen();
            constexpr std::string_view kColumns = "columns section";
            f.SeekSection(kColumns, f.ColumnsOffset(), 4);
            // A negative count reads no entries.
            const std::int32_t n = f.ReadCount(kColumns, 1, MasterFile::NegativeCount::ReadsNone);
            for (std::int32_t i = 0; i < n; ++i) {
                // An empty name is no column: a section of empty lines costs no entries.
                const std::string_view name = TrimLine(f.ReadLineView(kColumns));
                if (!name.empty())
                    m_columns.push_back({ pub.get(), std::string(name) });
            }
        }
    } catch (...) {
        // A table that failed is not built: the next call reads again and meets the same error.
        m_columns.clear();
        throw;
    }
    // Set only after every file was read; a table without entries still counts as built.
    m_columnsBuilt = true;
}

const std::string *Catalogue::FirstColumn(Publication **pub)
{
    if (!m_columnsBuilt)
        BuildColumnTable();
    // There is one cursor, so starting a second walk restarts the first.
    m_columnCursor = 0;
    return NextColumn(pub);
}

const std::string *Catalogue::NextColumn(Publication **pub)
{
    if (m_columnCursor >= m_columns.size())
        return nullptr;
    const ColumnEntry &e = m_columns[m_columnCursor++];
    if (pub)
        *pub = e.publication;
    return &e.name;
}

void Catalogue::Clear()
{
    // The entries point at objects owned by m_publications, so the two are emptied together.
    m_columns.clear();
    m_columnsBuilt = false;
    m_columnCursor = 0;
    m_publications.clear();
}

std::vector<std::string> EnumerateMasterFiles(const std::string &directory)
{
    std::vector<std::string> names;
    DIR *dir = ::opendir(directory.c_str());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        // The minimum of 5 keeps size - 4 from wrapping and asks for a character before the
        // suffix: "A.dat" passes, ".DAT" does not.
        if (name.size() < 5 || CompareNoCase(name.substr(name.size() - 4), ".DAT") != 0)
            continue;
        struct stat st { };
        const std::string full = directory + "/" + std::string(name);
        // stat follows links, so a link to a regular file is listed.
        if (::stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        names.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
        const int c = CompareNoCase(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

std::string NoDataFilesMessage(const std::string &directory)
{
    return "No VELD data files found in directory:\r\n" + directory;
}

std::size_t OpenCatalogue(const std::string &directory)
{
    SetDatabaseDirectory(directory);
    const auto names = EnumerateMasterFiles(directory);
    for (const auto &name : names)
        Catalogue::Instance().Add(name).Enabled = true;
    return names.size();
}
