/*
 * Feeds a table with the pins of one prosection, sorted by text, with a toggle column for the pin
 * and one for its label. setProsection takes a snapshot of the pin list and fires dataReplaced,
 * while visibility is read from the pins on each call, so a change made elsewhere needs only a
 * redraw. Clicks write straight to the pins.
 */
#include "app/lessons/cProsectionPinsTableListDataSource.h"

#include "ui/IndexPath.h"
#include "volumeapp/cPin.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cProsection.h"

#include <algorithm>

namespace zopVolumeApp
{

cProsectionPinsTableListDataSource::cProsectionPinsTableListDataSource() = default;

cProsectionPinsTableListDataSource::~cProsectionPinsTableListDataSource() = default;

void cProsectionPinsTableListDataSource::setProsection(std::shared_ptr<cProsection> prosection)
{
    if (prosection == mProsection)
        return;
    mPins.clear();
    mProsection = std::move(prosection);
    if (mProsection && mProsection->getPinSet())
    {
        mPins = mProsection->getPinSet()->getPins();
        std::sort(mPins.begin(), mPins.end(),
                  [](auto const& a, auto const& b) { return a->getText().compare(b->getText()) < 0; });
    }
    dataReplaced.fire();
}

std::shared_ptr<cPin> cProsectionPinsTableListDataSource::pinAt(zopUI::IndexPath const& row) const
{
    size_t const index = row.getIndex(0);
    return index < mPins.size() ? mPins[index] : nullptr;
}

zopCore::cString cProsectionPinsTableListDataSource::getText(zopUI::IndexPath const& row, size_t)
{
    auto const pin = pinAt(row);
    return pin ? pin->getText() : zopCore::cString();
}

int cProsectionPinsTableListDataSource::getImageSetIndex(zopUI::IndexPath const& row, size_t column)
{
    auto const pin = pinAt(row);
    if (!pin)
        return 0;
    if (column == kVisibleColumn)
        return pin->isVisible() ? 1 : 0;
    // A label counts as shown only while its pin is: a hidden pin whose text flag is set still
    // gives 0.
    if (column == kLabelColumn)
        return pin->isVisible() && pin->isTextVisible() ? 1 : 0;
    return 0;
}

int cProsectionPinsTableListDataSource::buttonClicked(zopUI::IndexPath const& row, size_t column, int)
{
    auto const pin = pinAt(row);
    if (!pin)
        return 1;
    if (column == kVisibleColumn)
        pin->setVisible(getImageSetIndex(row, column) == 0);
    else if (column == kLabelColumn)
    {
        // Clicking the label of a hidden pin gives show = true and turns on both; hiding a label
        // leaves its pin shown.
        bool const show = getImageSetIndex(row, column) == 0;
        if (show)
            pin->setVisible(true);
        pin->setTextVisible(show);
    }
    return 1;
}

} // namespace zopVolumeApp
