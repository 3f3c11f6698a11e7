/*
 * Turns the series, a current directory and a search text into the rows of the prosections
 * browser. A change of any of the three goes through rebuildRows, which fills the folder and
 * prosection rows and fires dataReplaced. At the root without a filter both row lists stay empty
 * and the rows come straight from the series. Browser paths carry the series index in front of the
 * path in that series' own tree, so paths are converted in both directions on the way.
 */
#include "app/lessons/cProsectionsTableListDataSource.h"

#include "core/StringToInt.h"
#include "ui/IndexPath.h"
#include "volumeapp/cProsection.h"
#include "volumeapp/cProsectionSeries.h"

namespace Quoravex
{

namespace
{

// The text of a path after its n-th "/" ("" when it has fewer).
std::string textAfterSlash(zopIO::cPath const& path, int n)
{
    // For "/2/Head/Neck/" n = 1 gives "2/Head/Neck/" and n = 2 gives "Head/Neck/".
    std::string const& text = path.text();
    size_t at = std::string::npos;
    for (int i = 0; i < n; ++i)
    {
        at = text.find('/', at == std::string::npos ? 0 : at + 1);
        if (at == std::string::npos)
            return {};
    }
    return text.substr(at + 1);
}

// The part of the path after its n-th slash, as a path from the root.
std::string pathAfterSlash(zopIO::cPath const& path, int n)
{
    // With n = 2 this drops the series index: "/2/Head/" becomes "/Head/". The root "/" has no
    // second slash and stays "/", so a search from the root starts at the top of each tree.
    std::string below = "/";
    below += textAfterSlash(path, n);
    return below;
}

bool containsIgnoringCase(zopCore::cString const& text, zopCore::cString const& filter)
{
    return text.indexOfIgnoreCase(filter) != -1;
}

} // namespace

bool isSeriesPayload(boost::any const& payload)
{
    return payload.type() == typeid(SeriesPayload);
}

bool isPathPayload(boost::any const& payload)
{
    return payload.type() == typeid(zopIO::cPath);
}

bool isProsectionPayload(boost::any const& payload)
{
    return payload.type() == typeid(ProsectionPayload);
}

cProsectionsTableListDataSource::cProsectionsTableListDataSource() = default;

cProsectionsTableListDataSource::~cProsectionsTableListDataSource() = default;

void cProsectionsTableListDataSource::setProsectionSeries(std::vector<SeriesPtr> series)
{
    // The directory is kept, so its index is now read against the new list; an index past the end
    // gives no rows.
    mSeries = std::move(series);
    rebuildRows();
}

void cProsectionsTableListDataSource::setDirectory(zopIO::cPath const& directory)
{
    if (directory == mDirectory)
        return;
    mDirectory = directory;
    // The rows are rebuilt before directoryChanged fires, so its listeners already see those of
    // the new directory.
    rebuildRows();
    directoryChanged.fire(mDirectory);
}

void cProsectionsTableListDataSource::setFilterText(zopCore::cString const& text)
{
    if (text == mFilterText)
        return;
    mFilterText = text;
    rebuildRows();
}

SeriesPtr cProsectionsTableListDataSource::getSeriesForPath(zopIO::cPath const& path) const
{
    std::vector<zopCore::cString> const components = path.getComponents();
    // The first component stands for the root and the second is the series index, so "/2/Head/"
    // gives the series at 2 and "/" gives none.
    if (components.size() < 2)
        return nullptr;
    int const index = zopCore::stringToInt(components[1]);
    if (index < 0 || static_cast<size_t>(index) >= mSeries.size())
        return nullptr;
    return mSeries[static_cast<size_t>(index)];
}

zopIO::cPath cProsectionsTableListDataSource::seriesPathAt(size_t index)
{
    std::string path = "/";
    path += std::to_string(index);
    path += '/';
    return zopIO::cPath(std::move(path));
}

zopIO::cPath cProsectionsTableListDataSource::getSeriesPath(SeriesPtr const& series) const
{
    for (size_t i = 0; i < mSeries.size(); ++i)
        if (mSeries[i] == series)
            return seriesPathAt(i);
    return {};
}

bool cProsectionsTableListDataSource::listsSeries() const
{
    return mDirectory.isRoot() && mFilterText.isEmpty();
}

void cProsectionsTableListDataSource::rebuildRows()
{
    zopCore::cString const filter = mFilterText;
    mFolderRows.clear();
    mProsectionRows.clear();
    if (mDirectory.isRoot() && !filter.isEmpty())
    {
        for (SeriesPtr const& series : mSeries)
            addRowsOfSeries(series, filter);
    }
    else if (!listsSeries())
    {
        if (SeriesPtr const series = getSeriesForPath(mDirectory))
            addRowsOfSeries(series, filter);
    }
    dataReplaced.fire();
}

void cProsectionsTableListDataSource::addRowsOfSeries(SeriesPtr const& series, zopCore::cString const& filter)
{
    // A series without a tree adds no rows but can still be listed at the root.
    auto const& tree = series->getDirectoryTree();
    if (!tree)
        return;
    zopIO::cPath const treePath(pathAfterSlash(mDirectory, 2));
    bool const recursive = !filter.isEmpty();
    std::string const seriesPath = getSeriesPath(series).text();
    for (zopIO::cPath const& folder : tree->getDirectories(treePath, recursive))
    {
        // The tree's own path "/Head/" in the series at 2 becomes "/2/Head/". The filter is
        // matched against the last component, so a folder is not found by the name of its parent.
        zopIO::cPath const browserPath(seriesPath + textAfterSlash(folder, 1));
        if (filter.isEmpty() || containsIgnoringCase(browserPath.getLastComponent(), filter))
            mFolderRows.emplace_back(series, browserPath);
    }
    for (ProsectionPtr const& prosection : tree->getObjects(treePath, recursive))
        if (filter.isEmpty() || containsIgnoringCase(prosection->getName(), filter) ||
            containsIgnoringCase(prosection->getDescription(), filter))
            mProsectionRows.emplace_back(series, prosection);
}

size_t cProsectionsTableListDataSource::getNumberOfRows()
{
    return listsSeries() ? mSeries.size() : mFolderRows.size() + mProsectionRows.size();
}

zopCore::cString cProsectionsTableListDataSource::getText(zopUI::IndexPath const&, size_t)
{
    return {};
}

zopUI::sDataObject cProsectionsTableListDataSource::getDataObject(zopUI::IndexPath const& row)
{
    size_t const index = row.getIndex(0);
    if (listsSeries())
    {
        if (index >= mSeries.size())
            return {};
        SeriesPtr const& series = mSeries[index];
        // The second value comes from the series' address and not its row, so it stays the same
        // when the series moves in the list.
        return {SeriesPayload(series, static_cast<int>(index)), reinterpret_cast<uintptr_t>(series.get())};
    }
    if (index < mFolderRows.size())
    {
        zopIO::cPath const& path = mFolderRows[index].second;
        return {path, zopCore::cString(path.text()).hashCode()};
    }
    // Prosections follow the folders: with 3 folder rows, row 4 is prosection 1. The check above
    // keeps the subtraction from wrapping.
    size_t const prosection = index - mFolderRows.size();
    if (prosection >= mProsectionRows.size())
        return {};
    ProsectionRow const& entry = mProsectionRows[prosection];
    return {ProsectionPayload(entry.first, entry.second), reinterpret_cast<uintptr_t>(entry.second.get())};
}

} // namespace Quoravex
