/*
 * Two JSON files, one of structure names and one of part-of relations, are turned into a tree that
 * a table reads by index path. The constructor builds the name and part maps and takes as top rows
 * the structures that are no one's part. Every later query resolves its path to a structure id
 * first, with 0 standing for the root or a row that does not exist. Copies are not stored: they
 * come from dividing the first index by the number of top rows.
 */
#pragma once

// The phantom's anatomy as a part-of tree for outline tests: each structure
// with its parts, the whole tree given a number of times side by side (copies
// after the first are named "<name> (n)"), so that a test can have thousands
// of rows of real anatomy.

#include "json11.hpp"
#include "ui/cTableDataSource.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace ui_test
{

// A file that is missing or malformed gives a null Json, whose arrays read as empty, so the tree
// then has no rows instead of throwing.
inline json11::Json readJson(std::string const& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    return json11::Json::parse(text.str(), error);
}

// The data source records what the table tells it and which rows' texts it
// was asked for.
class cAnatomyTree : public zopUI::cTableTreeDataSource
{
public:
    using IndexPath = zopUI::IndexPath;

    explicit cAnatomyTree(std::string const& resources, size_t copies = 1) : mCopies(copies)
    {
        std::map<int, bool> isPart;
        json11::Json const structures = readJson(resources + "/morphidex.json");
        json11::Json const partOf = readJson(resources + "/part-of.json");
        for (auto const& structure : structures.array_items())
            mNames[structure["id"].int_value()] = structure["name"].string_value();
        for (auto const& relation : partOf["relationships"].array_items())
            for (auto const& part : relation["parts"].array_items())
            {
                // Parts keep the order of the file, while the top rows below follow ascending id,
                // the order of the map.
                mParts[relation["id"].int_value()].push_back(part.int_value());
                isPart[part.int_value()] = true;
            }
        for (auto const& [id, name] : mNames)
            if (!isPart[id])
                mTop.push_back(id);
    }

    bool isEmpty() override { return mTop.empty(); }
    size_t getNumberOfChildren(IndexPath const& row) override
    {
        if (isTop(row))
            return mTop.size() * mCopies;
        return children(row).size();
    }
    zopCore::cString getText(IndexPath const& row, size_t) override
    {
        mAsked.insert(row);
        return name(row).c_str();
    }
    // The state belongs to the structure, not the row: checking a row in one copy shows it checked
    // in every copy.
    bool getCheckState(IndexPath const& row, size_t) override { return mShown[structure(row)]; }
    void setCheckState(bool checked, IndexPath const& row, size_t) override
    {
        mShown[structure(row)] = checked;
        // The row itself is recorded too, since the id alone cannot tell which copy was checked.
        mChecked.push_back(row);
    }
    bool canDropAbove(size_t, zopUI::IndexPathSet const&) override { return true; }
    bool dropAbove(size_t row, zopUI::IndexPathSet const& dragged) override
    {
        mDrops.emplace_back(row, dragged);
        return true;
    }

    std::string name(IndexPath const& row)
    {
        std::string text = mNames[structure(row)];
        // With 3 top rows, first index 4 gives 4 / 3 = 1, the second copy, so the name ends in "
        // (2)". An empty path has no first index to read.
        size_t const copy = row.isEmpty() ? 0 : row.getIndex(0) / mTop.size();
        return copy == 0 ? text : text + " (" + std::to_string(copy + 1) + ")";
    }
    // The rows of one copy of the tree, every row expanded.
    size_t rowsPerCopy()
    {
        size_t rows = 0;
        std::vector<int> pending = mTop;
        while (!pending.empty())
        {
            int const id = pending.back();
            pending.pop_back();
            ++rows;
            pending.insert(pending.end(), mParts[id].begin(), mParts[id].end());
        }
        return rows;
    }

    std::vector<IndexPath> mChecked;
    std::vector<std::pair<size_t, zopUI::IndexPathSet>> mDrops;
    std::set<IndexPath> mAsked;

private:
    static bool isTop(IndexPath const& row) { return row == zopUI::kRootPath || row.isEmpty(); }
    std::vector<int> const& children(IndexPath const& row)
    {
        // The function returns a reference, so the empty answer needs an object that outlives the
        // call.
        static std::vector<int> const none;
        int const id = structure(row);
        return id == 0 ? none : mParts[id];
    }
    int structure(IndexPath const& row)
    {
        // This bound also keeps the modulo below from dividing by zero when there are no top rows.
        if (isTop(row) || row.getIndex(0) >= mTop.size() * mCopies)
            return 0;
        // With 3 top rows, first indices 1 and 4 both lead to the second top structure.
        int id = mTop[row.getIndex(0) % mTop.size()];
        for (size_t level = 1; level < row.size(); ++level)
        {
            std::vector<int> const& parts = mParts[id];
            // An index past the last part gives 0 here, so a stale or invented path reads as a row
            // without children.
            if (row.getIndex(level) >= parts.size())
                return 0;
            id = parts[row.getIndex(level)];
        }
        return id;
    }

    size_t mCopies;
    std::map<int, std::string> mNames;
    std::map<int, std::vector<int>> mParts;
    std::map<int, bool> mShown;
    std::vector<int> mTop;
};

} // namespace ui_test
