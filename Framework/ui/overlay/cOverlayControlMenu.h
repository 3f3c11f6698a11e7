#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "ui/overlay/cOverlayControlContainer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zopUI
{

// One row of an overlay menu: a title, or a separator when the title is empty.
// The row follows the pointer (normal, mouse over, pressed) and fires
// `mSelected` when tapped or clicked.
class cOverlayControlMenuItem : public cOverlayControl
{
public:
    enum RowState : int32_t
    {
        kRowNormal = 0,
        kRowMouseOver = 1,
        kRowPressed = 2
    };
    // Padding around the title, on each side.
    static constexpr int kPadding = 8;
    static constexpr int kSeparatorHeight = 4;

    cOverlayControlMenuItem();
    explicit cOverlayControlMenuItem(zopCore::cString text);

    zopCore::EventBase<std::shared_ptr<cOverlayControlMenuItem>> mSelected;
    // Fired by the menu before it shows: listeners may change the enabled
    // state and the title.
    zopCore::EventBase<bool&, zopCore::cString&> mUpdate;

    bool isSeparator() const { return mText.isEmpty(); }
    zopCore::cString getText() const { return mText; }
    void setText(zopCore::cString text) { mText = std::move(text); }
    int32_t getRowState() const { return mRowState; }
    void setRowState(int32_t state);

    void layout(cOverlayControlRenderer& renderer) override;
    void draw(cOverlayControlRenderer& renderer) override;
    void initialize() override;
    void manipulationEnded() override;
    void hitTest(HitTestEventArg const& arg) override;
    void touch(TouchEventArg const& arg) override;
    bool keepsFocusOnTouch() const override { return true; }

private:
    zopCore::cString mText;
    int32_t mRowState = kRowNormal;
};

// A pop-up list of commands: rows stacked top to bottom, all as wide as the
// widest. Choosing a row asks the popup to close, then fires `mItemSelected`.
class cOverlayControlMenu : public cOverlayControlPopupContainer
{
public:
    using ItemPtr = std::shared_ptr<cOverlayControlMenuItem>;
    static constexpr unsigned long kAppend = static_cast<unsigned long>(-1);

    cOverlayControlMenu();
    ~cOverlayControlMenu() override;

    zopCore::EventBase<ItemPtr> mItemSelected;

    // Inserts the row at the index (appends past the end); throws "Duplicate
    // identifier not allowed" for a row the menu holds already.
    void addMenuItem(ItemPtr const& item, unsigned long index = kAppend);
    ItemPtr addMenuItem(zopCore::cString const& text, unsigned long index = kAppend);
    void addSeparator();
    std::vector<ItemPtr> const& getMenuItems() const { return mMenuItems; }
    void removeMenuItem(ItemPtr const& item);
    void removeMenuItemAt(unsigned long index);
    // The row's index, or the row count when the menu does not hold it.
    unsigned long indexOfMenuItem(ItemPtr const& item) const;
    // Lets every row that is not a separator refresh its enabled state and title.
    void updateMenuItems();

    void layout(cOverlayControlRenderer& renderer) override;
    void initialize() override;
    void drawShape(cOverlayControlRenderer& renderer, Rect const& rect, Color const& color,
                   bool filled) override;
    void aboutToDisplay() override { updateMenuItems(); }

private:
    std::vector<ItemPtr> mMenuItems;
};

} // namespace zopUI
