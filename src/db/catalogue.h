#pragma once
// The program-wide catalogue of publications, in the order start-up created them, and the
// column table built from it.

#include "publication.h"

#include <memory>
#include <string>
#include <vector>

class Catalogue {
public:
    /// The one catalogue of the program.
    static Catalogue &Instance();

    /// Creates a publication for a master file's bare name and appends it.
    Publication &Add(std::string fileName);
    std::size_t Count() const { return m_publications.size(); }
    bool Empty() const { return m_publications.empty(); }
    Publication &At(std::size_t i) { return *m_publications.at(i); }
    /// The publication after (or before) `pub` in catalogue order, or null.
    Publication *Next(const Publication &pub);
    Publication *Prev(const Publication &pub);
    /// The publication whose short name equals `shortName` (ignoring case), or null.
    Publication *FindByShortName(const std::string &shortName);

    auto begin() { return m_publications.begin(); }
    auto end() { return m_publications.end(); }

    /// Column table: (publication, column name) over every publication, enabled or not, in
    /// catalogue order. Built on first use and never rebuilt; these two move its cursor.
    const std::string *FirstColumn(Publication **pub);
    const std::string *NextColumn(Publication **pub);

    /// Forgets every publication and the column table (tests; the program never removes one).
    void Clear();

private:
    struct ColumnEntry {
        Publication *publication;
        std::string name;
    };
    void BuildColumnTable();

    std::vector<std::unique_ptr<Publication>> m_publications;
    std::vector<ColumnEntry> m_columns;
    bool m_columnsBuilt = false;
    std::size_t m_columnCursor = 0;
};

/// The master files of a database directory: every regular file whose name ends in ".DAT" in
/// any letter case, in case-insensitive name order (then byte order for names equal but for
/// case), so the catalogue is the same on every machine. Empty when the directory is missing.
std::vector<std::string> EnumerateMasterFiles(const std::string &directory);

/// The text shown when a database directory holds no master file.
std::string NoDataFilesMessage(const std::string &directory);

/// Sets the database directory and appends one publication per master file found there, each
/// enabled. Returns the number added; 0 means the caller shows NoDataFilesMessage().
std::size_t OpenCatalogue(const std::string &directory);
