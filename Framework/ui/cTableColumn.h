#pragma once

#include "core/cString.h"
#include "graphics/cTextRegion.h"

#include <memory>
#include <vector>

namespace zopUI
{

class cImageButtonImageSet;
class cImageSet;
class cImageToggleButtonImageSet;

enum class TableColumnType : int
{
    Button = 0,
    CheckBox = 1,
    TriStateCheckBox = 2,
    Text = 3,
    EditableText = 4,
    CustomView = 5
};

// The description of one column of a table: what its cells hold, its header
// and its width. A negative width makes a text column share the space the
// other columns leave.
class cTableColumn
{
public:
    cTableColumn(TableColumnType type, zopCore::cString title, float width,
                 zopGraphics::Alignment alignment = zopGraphics::kAlignLeft)
        : mType(type), mTitle(std::move(title)), mWidth(width), mAlignment(alignment)
    {
    }
    virtual ~cTableColumn() = default;

    TableColumnType type() const { return mType; }
    zopCore::cString headerText() const { return mTitle; }
    void setHeaderText(zopCore::cString const& title) { mTitle = title; }
    float width() const { return mWidth; }
    void setWidth(float width) { mWidth = width; }
    zopGraphics::Alignment textAlignment() const { return mAlignment; }
    void setTextAlignment(zopGraphics::Alignment alignment) { mAlignment = alignment; }
    // A disabled button or toggle cell of this column is not drawn.
    bool hideOnDisabled() const { return mHideOnDisabled; }
    void setHideOnDisabled(bool hide) { mHideOnDisabled = hide; }
    // Toggle and text cells offer the row's context menu when clicked.
    bool checkAlternateContextMenu() const { return mClickable; }
    void setCheckAlternateContextMenu(bool clickable) { mClickable = clickable; }

    // The pictures of the cells, chosen per cell by the data source's image-set
    // index: button columns take button image sets, toggle columns toggle
    // image sets, other columns any. A set of the wrong kind, or none, throws
    // "ImageSet type does not match table column type" and is not added.
    std::vector<std::shared_ptr<cImageSet>> const& imageSets() const { return mImageSets; }
    void clearImageSets() { mImageSets.clear(); }
    void addImageSet(std::shared_ptr<cImageSet> const& images);
    // Set i when it is of that kind; null otherwise.
    std::shared_ptr<cImageButtonImageSet> buttonImageSet(size_t index) const;
    std::shared_ptr<cImageToggleButtonImageSet> toggleButtonImageSet(size_t index) const;

    bool isFillColumn() const
    {
        return (mType == TableColumnType::Text || mType == TableColumnType::EditableText) && mWidth < 0;
    }

private:
    TableColumnType mType;
    zopCore::cString mTitle;
    float mWidth;
    zopGraphics::Alignment mAlignment;
    bool mHideOnDisabled = false;
    bool mClickable = false;
    std::vector<std::shared_ptr<cImageSet>> mImageSets;
};

} // namespace zopUI
