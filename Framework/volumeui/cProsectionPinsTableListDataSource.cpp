/*
 * Keeps its own sorted copy of a prosection's pins and answers the table's rows from it. Order and
 * membership are fixed when the prosection is set, while text and check states are read from the
 * shared pins at each query.
 */
#include "volumeui/cProsectionPinsTableListDataSource.h"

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
        // Sorts the copy, so the pin set's own order stays as it was. Pins with equal text come in
        // no particular order.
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

bool cProsectionPinsTableListDataSource::getCheckState(zopUI::IndexPath const& row, size_t column)
{
    auto const pin = pinAt(row);
    if (!pin)
        return false;
    if (column == kVisibleColumn)
        return pin->isVisible();
    // A hidden pin shows its label as off even while its text flag stays on, so showing the pin
    // again brings the label back.
    if (column == kLabelColumn)
        return pin->isVisible() && pin->isTextVisible();
    return false;
}

void cProsectionPinsTableListDataSource::setCheckState(bool checked, zopUI::IndexPath const& row,
                                                       size_t column)
{
    auto const pin = pinAt(row);
    if (!pin)
        return;
    if (column == kVisibleColumn)
        pin->setVisible(checked);
    else if (column == kLabelColumn)
    {
        // Without this, ticking the label of a hidden pin would leave its box unticked, as
        // getCheckState needs both flags.
        if (checked)
            pin->setVisible(true);
        pin->setTextVisible(checked);
    }
}

} // namespace zopVolumeApp
