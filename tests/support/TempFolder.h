#pragma once

#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <string>

// A fresh folder for one test, removed with its contents afterwards.
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qrx-test-XXXXXX").string();
        mPath = ::mkdtemp(pattern.data());
    }
    ~TempFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(mPath, error);
    }

    // The folder's path ending in "/", or a path below it.
    std::string path(std::string const& name = {}) const { return mPath + "/" + name; }

    void write(std::string const& name, std::string const& content) const
    {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        std::ofstream(path(name), std::ios::binary) << content;
    }

    std::string read(std::string const& name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string mPath;
};
