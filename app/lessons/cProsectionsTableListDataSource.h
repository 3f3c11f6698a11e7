#pragma once

#include "app/datasets/ProsectionPointers.h"
#include "core/EventBase.h"
#include "core/cString.h"
#include "io/cPath.h"
#include "ui/cTableDataSource.h"

#include "boost/any.hpp"

#include <memory>
#include <utility>
#include <vector>

namespace Quoravex
{

// Row payloads: a series with its index, a folder's browser path, a prosection with its series.
using SeriesPayload = std::pair<SeriesPtr, int>;
using ProsectionPayload = std::pair<SeriesPtr, ProsectionPtr>;

bool isSeriesPayload(boost::any const& payload);
bool isPathPayload(boost::any const& payload);
bool isProsectionPayload(boost::any const& payload);

// The rows of the prosections browser: the dataset's prosection series, each
// with its own folder tree, as one hierarchy of browser paths ("/" the series,
// "/<index>/" the top of a series, "/<index>/<folder>/.../" its folders),
// filtered by a search text. Without a filter a folder lists its own
// sub-folders and prosections; with one the search runs over the whole subtree
// (at the root over every series): matching folders first, then prosections.
//
// Main thread only.
class cProsectionsTableListDataSource : public zopUI::cTableListDataSource
{
public:
    using FolderRow = std::pair<SeriesPtr, zopIO::cPath>;
    using ProsectionRow = std::pair<SeriesPtr, ProsectionPtr>;

    cProsectionsTableListDataSource();
    ~cProsectionsTableListDataSource() override;

    zopCore::EventBase<zopIO::cPath const&> directoryChanged;

    void setProsectionSeries(std::vector<SeriesPtr> series);
    std::vector<SeriesPtr> const& getProsectionSeries() const { return mSeries; }
    zopIO::cPath getDirectory() const { return mDirectory; }
    void setDirectory(zopIO::cPath const& directory);
    zopCore::cString getFilterText() const { return mFilterText; }
    void setFilterText(zopCore::cString const& text);

    // The series a browser path lies in; empty for the root and for a path
    // whose index addresses no series.
    SeriesPtr getSeriesForPath(zopIO::cPath const& path) const;
    // "/<index>/"; empty when the series is not in the list.
    zopIO::cPath getSeriesPath(SeriesPtr const& series) const;
    // The browser path of the series at the index: "/<index>/".
    static zopIO::cPath seriesPathAt(size_t index);
    std::vector<FolderRow> const& getFolderRows() const { return mFolderRows; }
    std::vector<ProsectionRow> const& getProsectionRows() const { return mProsectionRows; }

    size_t getNumberOfRows() override;
    zopCore::cString getText(zopUI::IndexPath const& row, size_t column) override;
    zopUI::sDataObject getDataObject(zopUI::IndexPath const& row) override;

private:
    bool listsSeries() const;
    void rebuildRows();
    void addRowsOfSeries(SeriesPtr const& series, zopCore::cString const& filter);

    std::vector<SeriesPtr> mSeries;
    zopIO::cPath mDirectory = zopIO::cPath("/");
    zopCore::cString mFilterText;
    std::vector<FolderRow> mFolderRows;
    std::vector<ProsectionRow> mProsectionRows;
};

} // namespace Quoravex
