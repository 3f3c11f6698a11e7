#pragma once

#include "ui/cToolbar.h"

#include <memory>
#include <vector>

namespace zopUI
{

class cImageSet;
class cMenu;

// One segment of a segmented toolbar button: images, tool tip, optional menu.
class cToolbarButtonSegment
{
public:
    cToolbarButtonSegment(std::shared_ptr<cImageSet> images, zopCore::cString toolTip,
                          std::shared_ptr<cMenu> menu = nullptr)
        : mImageSet(std::move(images)), mToolTip(std::move(toolTip)), mMenu(std::move(menu))
    {
    }
    virtual ~cToolbarButtonSegment() = default;

    zopCore::EventBase<bool> enabledChanged;

    bool enabled() const { return mEnabled; }
    void setEnabled(bool enabled);
    std::shared_ptr<cImageSet> imageSet() const { return mImageSet; }
    // The image name of the normal state; empty without images.
    zopCore::cString imageName() const;
    zopCore::cString toolTip() const { return mToolTip; }
    std::shared_ptr<cMenu> secondaryMenu() const { return mMenu; }

private:
    bool mEnabled = true;
    std::shared_ptr<cImageSet> mImageSet;
    zopCore::cString mToolTip;
    std::shared_ptr<cMenu> mMenu;
};

enum SegmentSelectionType : int
{
    kSelectOne = 0,
    kSelectAny = 1
};

// A row of image segments: exactly one selected (kSelectOne) or any number
// (kSelectAny). Selection changes can be vetoed before they happen.
class cToolbarSegmentedButton : public cToolbarItem
{
public:
    using SegmentPtr = std::shared_ptr<cToolbarButtonSegment>;

    explicit cToolbarSegmentedButton(zopCore::cString const& label = {}) : cToolbarItem(label) {}

    zopCore::EventBase<int> selectionTypeChanged;
    zopCore::EventBase<SegmentPtr const&, unsigned long> segmentAdded;
    zopCore::EventBase<SegmentPtr const&, unsigned long> segmentRemoved;
    // (segment, proposed selection, cancel): a listener that sets cancel stops it.
    zopCore::EventBase<SegmentPtr const&, bool, bool&> selectionWillChange;
    zopCore::EventBase<SegmentPtr const&, bool> selectionChanged;

    int selectionType() const { return mSelectionType; }
    void setSelectionType(int type);
    std::vector<SegmentPtr> const& buttons() const { return mSegments; }
    // Index -1 (or past the end) appends. Throws for a segment already added
    // and for one without images.
    void addButton(SegmentPtr const& segment, unsigned long index = static_cast<unsigned long>(-1));
    void removeButton(SegmentPtr const& segment);
    void clearButtons();
    // The segment count when the segment is absent.
    unsigned long indexOfButton(SegmentPtr const& segment) const;
    bool isSelected(SegmentPtr const& segment) const;
    // A null segment with false deselects every segment.
    void setSelected(SegmentPtr const& segment, bool selected);
    unsigned long selectedCount() const { return mSelected.size(); }
    std::vector<SegmentPtr> const& selectedButtons() const { return mSelected; }

private:
    void deselectAll();

    int mSelectionType = kSelectOne;
    std::vector<SegmentPtr> mSegments;
    std::vector<SegmentPtr> mSelected;
};

} // namespace zopUI
