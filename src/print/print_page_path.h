#pragma once
// The path of a page file on a drive, formed as the drive list forms it: the root without its
// trailing "/", then exactly one "/", then the database's relative name with its "\" turned
// into "/". The name is Latin-1 in the database and UTF-8 in the file system.

#include <string>

std::string PrintPagePath(const std::string &root, const std::string &relativeName);
