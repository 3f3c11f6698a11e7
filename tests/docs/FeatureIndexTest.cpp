// The feature index of docs/ARCHITECTURE.md leads a newcomer from a feature to the
// file and function that handle it. These tests keep its doors real: every file it
// names exists, and every name it gives in backticks is found in the files of its row.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

fs::path sourceFolder()
{
    return fs::path(QRX_RESOURCES_DIR).parent_path();
}

std::string fileText(fs::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct sIndexRow
{
    int mLine = 0;
    std::string mFeature;
    std::string mDoors; // the "starts in" and "walk beyond" cells
};

// The rows of the table under "## Feature index", without its header, its rule and
// its bold group titles.
std::vector<sIndexRow> featureIndexRows()
{
    std::istringstream map(fileText(sourceFolder() / "docs" / "ARCHITECTURE.md"));
    std::vector<sIndexRow> rows;
    bool inIndex = false;
    int number = 0;
    for (std::string line; std::getline(map, line);)
    {
        ++number;
        if (line.starts_with("## "))
            inIndex = line == "## Feature index";
        if (!inIndex || !line.starts_with("| ") || line.starts_with("| feature") ||
            line.starts_with("|---") || line.starts_with("| **"))
            continue;
        size_t const first = line.find(" | ");
        if (first == std::string::npos)
            continue;
        rows.push_back({number, line.substr(2, first - 2), line.substr(first + 3)});
    }
    return rows;
}

// A folder of the index is one of the application's (its paths drop "app/"), of the
// framework's (volumeapp/, utilities/ ... under Framework/) or of the project's own
// (platform/toolkit/ ...).
std::vector<fs::path> candidates(std::string const& named)
{
    std::vector<fs::path> found;
    bool const hasExtension = named.ends_with(".cpp") || named.ends_with(".h");
    for (char const* root : {"app", "Framework", ""})
        for (char const* extension : hasExtension ? std::vector<char const*>{""} : std::vector{".cpp", ".h"})
        {
            fs::path const path = sourceFolder() / root / (named + extension);
            if (fs::is_regular_file(path))
                found.push_back(path);
        }
    return found;
}

// A file named without its folder lies beside the row's last file named with one.
std::vector<fs::path> filesOfRow(std::string const& doors, std::vector<std::string>& missing)
{
    static std::regex const pathPattern(R"(\b((?:[a-z]+/)+)?(c?[A-Za-z0-9_]+)(\.cpp|\.h)?\b)");
    std::vector<fs::path> files;
    std::string folder;
    for (std::sregex_iterator match(doors.begin(), doors.end(), pathPattern), end; match != end; ++match)
    {
        std::string const folderPart = (*match)[1];
        std::string const name = (*match)[2];
        std::string const extension = (*match)[3];
        // A file, or a class named with its folder (bookmarks/cFavoritesManager).
        bool const isFile = !extension.empty();
        bool const isClass =
            !folderPart.empty() && name.size() > 1 && name[0] == 'c' && std::isupper(name[1]);
        if (!isFile && !isClass)
            continue;
        if (!folderPart.empty())
            folder = folderPart;
        std::vector<fs::path> const found = candidates(folder + name + extension);
        if (found.empty())
            missing.push_back(folderPart + name + extension);
        for (fs::path const& path : found)
        {
            files.push_back(path);
            // A header's functions are defined in its source, and a source's class declared in its header.
            fs::path sibling = path;
            sibling.replace_extension(path.extension() == ".h" ? ".cpp" : ".h");
            if (fs::is_regular_file(sibling))
                files.push_back(sibling);
        }
    }
    return files;
}

// The names in backticks, each taken by its last part (`c3DScene::pick` is found as
// "pick" and "c3DScene"); a folder in backticks (`volumeapp/`) is no name.
std::vector<std::string> namesOfRow(std::string const& doors)
{
    static std::regex const quoted("`([^`]+)`");
    std::vector<std::string> names;
    for (std::sregex_iterator match(doors.begin(), doors.end(), quoted), end; match != end; ++match)
    {
        std::string const name = (*match)[1];
        if (name.ends_with("/"))
            continue;
        for (size_t start = 0;;)
        {
            size_t const separator = name.find("::", start);
            names.push_back(name.substr(start, separator - start));
            if (separator == std::string::npos)
                break;
            start = separator + 2;
        }
    }
    return names;
}

bool isWordCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The name as a whole word of the text (not the start or end of a longer name).
bool holdsWord(std::string const& text, std::string const& name)
{
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1))
    {
        size_t const end = at + name.size();
        if ((at == 0 || !isWordCharacter(text[at - 1])) &&
            (end == text.size() || !isWordCharacter(text[end])))
            return true;
    }
    return false;
}

bool appearsIn(std::string const& name, std::vector<fs::path> const& files,
               std::map<fs::path, std::string>& texts)
{
    for (fs::path const& file : files)
    {
        auto [entry, added] = texts.try_emplace(file);
        if (added)
            entry->second = fileText(file);
        if (holdsWord(entry->second, name))
            return true;
    }
    return false;
}
} // namespace

TEST(FeatureIndex, EveryFileAndNameItGivesExists)
{
    std::vector<sIndexRow> const rows = featureIndexRows();
    ASSERT_GT(rows.size(), 30u) << "the feature index was not found in docs/ARCHITECTURE.md";
    std::map<fs::path, std::string> texts;
    for (sIndexRow const& row : rows)
    {
        std::vector<std::string> missing;
        std::vector<fs::path> const files = filesOfRow(row.mDoors, missing);
        for (std::string const& file : missing)
            ADD_FAILURE() << "ARCHITECTURE.md:" << row.mLine << " (" << row.mFeature << ") names " << file
                          << ", which is under none of app/, Framework/ and the project's folder";
        EXPECT_FALSE(files.empty()) << "ARCHITECTURE.md:" << row.mLine << " (" << row.mFeature
                                    << ") leads to no file";
        for (std::string const& name : namesOfRow(row.mDoors))
            EXPECT_TRUE(appearsIn(name, files, texts))
                << "ARCHITECTURE.md:" << row.mLine << " (" << row.mFeature << ") gives `" << name
                << "`, found in none of the row's files";
    }
}
