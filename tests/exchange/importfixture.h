/*
 * A gtest fixture for import tests. It builds an empty library "Test" in one scratch folder and
 * keeps the files to import in a second one. The constructor creates the library folder and saves
 * a fresh index before any test body runs. Run hands ImportFiles the chosen paths and options,
 * with Target's folder, library name and open index. Filed then reopens a filed movement by its
 * file number, and Tables flattens it so whole layouts can be compared.
 */
#pragma once

// A scratch library to import into, and the files to import from.

#include "exchange/importer.h"
#include "store/indexfile.h"
#include "store/movementfile.h"
#include "store/paths.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tavrin {

// A file a reader must refuse, and the place its message must name.
struct THostileFile {
    TImportFormat format;
    const char *name;
    std::string bytes;
    const char *place;
};

class Import : public ::testing::Test
{
protected:
    Import()
    {
        std::filesystem::create_directories(LibraryFolder(m_data.path(), "Test"));
        m_index = TIndexFile::CreateNew(IndexFilePath(m_data.path(), "Test"));
        // Saving at once puts the new index on disk, so the library exists before the first import
        // reads it.
        m_index->Save();
    }

    TImportLibrary Target() { return {m_data.path(), "Test", *m_index}; }

    std::string Write(const std::string &name, const std::string &bytes)
    {
        const std::string path = m_files.file(name);
        test::WriteBytes(path, bytes);
        return path;
    }

    TImportOutcome Run(const std::vector<std::string> &paths, TImportOptions options)
    {
        return ImportFiles(paths, options, Target());
    }

    static TImportOptions Format(TImportFormat format, bool individuals = false)
    {
        TImportOptions options;
        options.format = format;
        // Left at its default of false, the options describe a pairs import.
        options.individuals = individuals;
        return options;
    }

    std::unique_ptr<TMovementFile> Filed(int fileNo)
    {
        return TMovementFile::Create(MovementFilePath(m_data.path(), "Test", fileNo));
    }

    // The seats and sets of every round and table.
    static std::vector<tTableRecord> Tables(TMovementFile &movement)
    {
        std::vector<tTableRecord> tables;
        const TMovementRecord header = *movement.GetHeader();
        for (int round = 1; round <= header.Rounds; ++round) {
            for (int table = 1; table <= header.Tables; ++table) {
                const tTableRecord *record = movement.FindTable(round, table);
                // A round and table with no record still gets an entry: pairs -1 and -1, set -1.
                // The list therefore always holds Rounds × Tables entries in round-major order,
                // and a missing table shows up as a difference.
                tables.push_back(record ? *record : tTableRecord{round, table, -1, -1, -1, false});
            }
        }
        return tables;
    }

    test::ScratchFolder m_data;
    test::ScratchFolder m_files;
    std::unique_ptr<TIndexFile> m_index;
};

} // namespace tavrin
