#pragma once

#include "core/cString.h"
#include "graphics/cTextRegion.h"

namespace zopUI
{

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
};

} // namespace zopUI
