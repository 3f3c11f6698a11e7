/*
 * Gives file-based tests a folder of their own: the path is taken from the TempFolder member
 * before each test, and the helpers write, read and run commands on files there.
 */
#pragma once

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A fresh temporary folder for one test, removed afterwards.
class cTempFolderTest : public ::testing::Test
{
protected:
    void SetUp() override { mFolder = mTemporary.path(); }

    void writeFile(std::filesystem::path const& path, std::vector<unsigned char> const& bytes) const
    {
        // Opening a stream for writing does not create folders, so missing parents are made first;
        // folders that exist already are no error.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<unsigned char> readFile(std::filesystem::path const& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    }
    // Runs a shell command inside the folder; its exit status.
    int run(std::string const& command) const
    {
        // The quotes keep a folder path with spaces in one piece, and && runs the command only
        // after the cd has worked.
        return std::system(("cd '" + mFolder.string() + "' && " + command).c_str());
    }

    TempFolder mTemporary;
    std::filesystem::path mFolder;
};
