#pragma once
// Citation formats of the Cite plug-in: RIS (for reference managers) and BibTeX, from the
// fields of one article record. Texts are UTF-8; empty fields are left out.

#include <string>

struct CiteRecord {
    std::string title;
    std::string authorLastName;
    std::string authorFirstName;
    std::string callSign;
    std::string column;
    std::string publication; ///< the publication's title
    std::string shortName; ///< the publication's short name, e.g. "MAG"
    std::string publisher;
    std::string pages; ///< e.g. "45", "45-48", "12-14, 20"
    int year = 0;
    int month = 0; ///< 1..12, or another number for a special issue
    std::string monthName;
    long number = 0; ///< the record number
};

/// One RIS record (type MGZN), lines ending in CR LF, closed by "ER  - ".
std::string RisText(const CiteRecord &record);
/// One BibTeX @article entry with LaTeX specials escaped.
std::string BibTeXText(const CiteRecord &record);
/// The entry key: short name, year and record number, e.g. "MAG1995-123".
std::string BibTeXKey(const CiteRecord &record);
