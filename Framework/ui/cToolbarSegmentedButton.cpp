#include "ui/cToolbarSegmentedButton.h"

#include "core/cExceptionBase.h"
#include "ui/SetterPatterns.h"
#include "uibase/cImageSet.h"

#include <algorithm>

namespace zopUI
{

void cToolbarButtonSegment::setEnabled(bool enabled)
{
    changeProperty(mEnabled, enabled, enabledChanged);
}

zopCore::cString cToolbarButtonSegment::imageName() const
{
    return mImageSet ? mImageSet->getImageName(0) : zopCore::cString();
}

void cToolbarSegmentedButton::setSelectionType(int type)
{
    changeProperty(mSelectionType, type, selectionTypeChanged);
}

void cToolbarSegmentedButton::addButton(SegmentPtr const& segment, unsigned long index)
{
    if (!segment)
        return;
    if (indexOfButton(segment) != mSegments.size())
        throw zopCore::cExceptionBase("Button added twice to ToolbarSegmentedButton");
    if (!segment->imageSet())
        throw zopCore::cExceptionBase("Toolbar Segmented Buttons must have images");
    if (index >= mSegments.size())
        index = mSegments.size();
    mSegments.insert(mSegments.begin() + static_cast<long>(index), segment);
    segmentAdded.fire(segment, index);
}

void cToolbarSegmentedButton::removeButton(SegmentPtr const& segment)
{
    unsigned long const index = indexOfButton(segment);
    if (!segment || index == mSegments.size())
        return;
    mSegments.erase(mSegments.begin() + static_cast<long>(index));
    segmentRemoved.fire(segment, index);
}

void cToolbarSegmentedButton::clearButtons()
{
    while (!mSegments.empty())
        removeButton(mSegments.back());
}

unsigned long cToolbarSegmentedButton::indexOfButton(SegmentPtr const& segment) const
{
    return static_cast<unsigned long>(std::find(mSegments.begin(), mSegments.end(), segment) -
                                      mSegments.begin());
}

bool cToolbarSegmentedButton::isSelected(SegmentPtr const& segment) const
{
    return segment && indexOfButton(segment) != mSegments.size() &&
           std::find(mSelected.begin(), mSelected.end(), segment) != mSelected.end();
}

void cToolbarSegmentedButton::deselectAll()
{
    std::vector<SegmentPtr> const previous = std::move(mSelected);
    mSelected.clear();
    for (SegmentPtr const& segment : previous)
        selectionChanged.fire(segment, false);
}

void cToolbarSegmentedButton::setSelected(SegmentPtr const& segment, bool selected)
{
    if (!segment)
    {
        if (!selected)
            deselectAll();
        return;
    }
    if (indexOfButton(segment) == mSegments.size() || isSelected(segment) == selected)
        return;
    bool cancel = false;
    selectionWillChange.fire(segment, selected, cancel);
    if (cancel)
        return;
    if (selected)
    {
        if (mSelectionType == kSelectOne && !mSelected.empty())
        {
            SegmentPtr const first = mSelected.front();
            mSelected.clear();
            selectionChanged.fire(first, false);
        }
        mSelected.push_back(segment);
    }
    else
    {
        std::erase(mSelected, segment);
    }
    selectionChanged.fire(segment, selected);
}

} // namespace zopUI
