/*
 * Fills the shared Catalogue and looks publications up in it; the lookups use `db` for their error
 * text alone, so the catalogue must be filled beforehand.
 */
#include "chosen_publications.h"

#include "catalogue.h"
#include "publication.h"
#include "xmsg.h"

void OpenToolCatalogue(const std::string &db)
{
    if (OpenCatalogue(db) == 0)
        throw xmsg(NoDataFilesMessage(db));
}

Publication &NamedPublication(const std::string &shortName, const std::string &db)
{
    Publication *pub = Catalogue::Instance().FindByShortName(shortName);
    if (!pub)
        throw xmsg("no publication " + shortName + " in " + db);
    return *pub;
}

std::vector<Publication *> ChosenPublications(const std::vector<std::string> &shortNames, const std::string &db)
{
    std::vector<Publication *> chosen;
    for (const auto &name : shortNames)
        chosen.push_back(&NamedPublication(name, db));
    // Unknown names have thrown by now, so empty means none were given.
    if (chosen.empty())
        for (auto &pub : Catalogue::Instance())
            chosen.push_back(pub.get());
    return chosen;
}
