#pragma once
// The catalogue as the commands open it, and the publications a command's --pub options name.

#include <string>
#include <vector>

class Publication;

/// Opens the catalogue of the database folder `db`; throws the no-data-files message when the
/// folder holds no master file.
void OpenToolCatalogue(const std::string &db);

/// The publication whose short name is `shortName` (any letter case); throws "no publication
/// NAME in DB" when the catalogue has none.
Publication &NamedPublication(const std::string &shortName, const std::string &db);

/// The publications `shortNames` name, in that order, or every publication of the catalogue
/// when the list is empty; throws as NamedPublication for a name the catalogue does not have.
std::vector<Publication *> ChosenPublications(const std::vector<std::string> &shortNames, const std::string &db);
