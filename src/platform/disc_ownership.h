#pragma once
// The discs the user owns, as the settings record them: machine.ini "<short name>/Disks/<label>".
// A value of that name marks the disc owned, whatever its data or type (the program writes a
// DWORD 1); a disc not owned has no value.

#include <string>

class Registry;

/// Whether the disc `label` of the publication `shortName` is owned. False for names the
/// registry cannot hold.
bool IsDiscOwned(const Registry &registry, const std::string &shortName, const std::string &label);

/// Records the disc as owned (1). False when it could not be stored or the names are invalid.
bool SetDiscOwned(Registry &registry, const std::string &shortName, const std::string &label);
/// Records the disc as not owned (its value removed). False as above.
bool ClearDiscOwned(Registry &registry, const std::string &shortName, const std::string &label);
