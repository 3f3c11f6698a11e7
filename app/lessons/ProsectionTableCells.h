#pragma once

#include "app/lessons/cProsectionsTableListDataSource.h"
#include "io/cPath.h"
#include "ui/cCustomTableCell.h"

#include <functional>
#include <memory>

namespace Quoravex
{

// The names of the prosections browser's row views.
inline constexpr char kSeriesCellName[] = "ProsectionSeriesTableCellView";
inline constexpr char kFolderCellName[] = "DirectoryTableCellView";
inline constexpr char kProsectionCellName[] = "ProsectionTableCellView";
// The picture of a row whose own thumbnail is missing or unreadable.
inline constexpr char kDefaultThumbnailName[] = "lessons/defaultBookmarkThumbnail";

// A prosection row: its name, description and thumbnail. The payload is a
// (series, prosection) pair or a bare prosection.
class cProsectionTableCell : public zopUI::cCustomTableCell
{
public:
    void updateUI() override;
    // The bare prosection or the pair's second member; empty without a payload.
    ProsectionPtr prosection() const;
    // The pair's series; empty for a bare prosection or without a payload.
    SeriesPtr prosectionSeries() const;
};

// A series row: its title, description and thumbnail. The payload is a
// (series, index) pair.
class cProsectionSeriesTableCell : public zopUI::cCustomTableCell
{
public:
    void updateUI() override;
    // Empty when the payload is missing or of another kind.
    SeriesPtr prosectionSeries() const;
    // "/<index>/"; empty without a payload.
    zopIO::cPath directory() const;
};

// A folder row: the folder's name, or the text of the display handler when it
// gives one. The payload is the folder's browser path.
class cProsectionFolderTableCell : public zopUI::cCustomTableCell
{
public:
    using TextDisplayHandler = std::function<zopCore::cString(cProsectionFolderTableCell const&)>;

    void updateUI() override;
    // Empty without a path payload.
    zopIO::cPath directory() const;
    void setTextDisplayHandler(TextDisplayHandler handler) { mTextDisplayHandler = std::move(handler); }

private:
    TextDisplayHandler mTextDisplayHandler;
};

// Makes the row view of one of the names above; null for another name.
std::shared_ptr<zopUI::cCustomTableCell> makeProsectionTableCell(zopCore::cString const& name);

} // namespace Quoravex
