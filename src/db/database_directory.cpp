/*
 * Keeps one directory string for the whole process, empty until the setter is called.
 */
#include "database_directory.h"

namespace {
std::string &Storage()
{
    static std::string directory;
    return directory;
}
} // namespace

void SetDatabaseDirectory(std::string directory)
{
    Storage() = std::move(directory);
}

const std::string &DatabaseDirectory()
{
    return Storage();
}
