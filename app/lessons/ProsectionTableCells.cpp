/*
 * Fills the rows of the prosections browser from the payload each row carries. A row view is made
 * by name, and its updateUI then reads the payload through the accessors and sets texts and
 * picture. The payload is a boost::any, and its stored type decides what an accessor finds: the
 * pointer form of any_cast gives null for another type where the value form would throw. Changing
 * a payload type therefore makes rows stay blank without any error.
 */
#include "app/lessons/ProsectionTableCells.h"

#include "app/base/QRXProperty.h"
#include "imaging/ImageFiles.h"
#include "imaging/cImage.h"
#include "volumeapp/cProsection.h"
#include "volumeapp/cProsectionSeries.h"

namespace Quoravex
{

namespace
{

std::shared_ptr<zopImaging::cImage> thumbnailOrDefault(std::shared_ptr<zopImaging::cImage> thumbnail)
{
    if (thumbnail)
        return thumbnail;
    return zopImaging::loadBundleImage(kDefaultThumbnailName);
}

// The application's background colour, once it has one.
std::optional<zopMath::Color3<float>> applicationBackground()
{
    if (!QRXPropertyStore::hasProperty(QRXProperty::kBackgroundColor))
        return std::nullopt;
    return QRXPropertyStore::getProperty<zopMath::Color3<float>>(QRXProperty::kBackgroundColor);
}

} // namespace

// The pair is tried first, then the bare prosection; both kinds of payload are valid for this row.
ProsectionPtr cProsectionTableCell::prosection() const
{
    if (auto const* pair = boost::any_cast<ProsectionPayload>(&dataObject()))
        return pair->second;
    if (auto const* bare = boost::any_cast<ProsectionPtr>(&dataObject()))
        return *bare;
    return nullptr;
}

SeriesPtr cProsectionTableCell::prosectionSeries() const
{
    auto const* pair = boost::any_cast<ProsectionPayload>(&dataObject());
    return pair ? pair->first : nullptr;
}

// Without a prosection the row keeps whatever it showed before. The background colour is passed on
// even when there is none yet, as an empty optional.
void cProsectionTableCell::updateUI()
{
    auto const shown = prosection();
    if (!shown)
        return;
    setText(shown->getName());
    setDescription(shown->getDescription());
    // The prosection reads its thumbnail from inside its dataset folder only.
    setImage(thumbnailOrDefault(shown->getThumbnail()));
    // The thumbnail stands on the background of the views it was taken from.
    setImageBackgroundColor(applicationBackground());
}

SeriesPtr cProsectionSeriesTableCell::prosectionSeries() const
{
    auto const* pair = boost::any_cast<SeriesPayload>(&dataObject());
    return pair ? pair->first : nullptr;
}

// The pair's second member is the index of the series, so index 2 gives the path "/2/".
zopIO::cPath cProsectionSeriesTableCell::directory() const
{
    auto const* pair = boost::any_cast<SeriesPayload>(&dataObject());
    if (!pair)
        return {};
    return cProsectionsTableListDataSource::seriesPathAt(pair->second);
}

void cProsectionSeriesTableCell::updateUI()
{
    auto const series = prosectionSeries();
    if (!series)
        return;
    setText(series->getName());
    setDescription(series->getDescription());
    setImage(thumbnailOrDefault(series->getThumbnail()));
}

zopIO::cPath cProsectionFolderTableCell::directory() const
{
    auto const* path = boost::any_cast<zopIO::cPath>(&dataObject());
    return path ? *path : zopIO::cPath();
}

// The handler receives the cell itself and can ask it for directory(). An empty answer, or no
// handler, falls back to the last component of the path.
void cProsectionFolderTableCell::updateUI()
{
    if (dataObject().empty())
        return;
    zopCore::cString const shown = mTextDisplayHandler ? mTextDisplayHandler(*this) : zopCore::cString();
    setText(shown.isEmpty() ? directory().getLastComponent() : shown);
}

std::shared_ptr<zopUI::cCustomTableCell> makeProsectionTableCell(zopCore::cString const& name)
{
    if (name == kSeriesCellName)
        return std::make_shared<cProsectionSeriesTableCell>();
    if (name == kFolderCellName)
        return std::make_shared<cProsectionFolderTableCell>();
    if (name == kProsectionCellName)
        return std::make_shared<cProsectionTableCell>();
    return nullptr;
}

} // namespace Quoravex
