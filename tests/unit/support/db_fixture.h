#pragma once
// Small databases for tests, made by the writer.

#include "master_writer.h"
#include "publication.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <string>

/// A publication with two discs (1994, 1995), three issues, two columns and four records.
MasterSpec SmallSpec();

/// Record line helper: the fields in record order.
std::string RecordLine(int number, int year, int month, const std::string &start, const std::string &pages,
    const std::string &title, const std::string &column, const std::string &last, const std::string &first,
    const std::string &call, const std::string &keywords = "");

/// A fresh catalogue and database directory per test: the catalogue is cleared and the
/// database directory points at a new temporary directory.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes a master file into the database directory and adds it to the catalogue.
    Publication &AddPublication(const std::string &fileName, const std::string &bytes);
    Publication &AddPublication(const std::string &fileName, const MasterSpec &spec);

    TempDir dir;
};
