#pragma once
// The program-wide database directory, set once at start-up before any file is opened.

#include <string>

void SetDatabaseDirectory(std::string directory);
const std::string &DatabaseDirectory();
