#pragma once

#include "ui/overlay/cOverlayControl.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zopGraphics
{
class cTextRegion;
}

namespace zopUI
{

// A single-choice box: shows the selected text and a chevron; a tap or the
// Return and arrow keys open the list of all texts right below it as a popup.
class cOverlayControlDropDown : public cOverlayControl
{
public:
    static constexpr unsigned long kNone = static_cast<unsigned long>(-1);

    // The list shown below the box; it draws its rows with the box's text region.
    class cOverlayControlDropDownMenu : public cOverlayControl
    {
    public:
        explicit cOverlayControlDropDownMenu(cOverlayControlDropDown& owner);
        cOverlayControlDropDownMenu(cOverlayControlDropDown& owner, Rect const& bounds);

        void layout(cOverlayControlRenderer& renderer) override;
        void draw(cOverlayControlRenderer& renderer) override;
        void hitTest(HitTestEventArg const& arg) override;
        void touch(TouchEventArg const& arg) override;

        long getHighlighted() const { return mHighlighted; }
        void setHighlighted(long row);
        long rowAt(Point const& point) const;
        // Moves the highlight, wrapping past either end.
        void moveHighlight(int delta);
        void chooseHighlighted();
        // The owner is going away: the list then shows and chooses nothing.
        void detach() { mOwner = nullptr; }

    private:
        float rowHeight() const;
        size_t itemCount() const { return mOwner ? mOwner->getItems().size() : 0; }

        cOverlayControlDropDown* mOwner;
        long mHighlighted = -1;
        zopMath::Dimension2<float> mRowSize{0, 0};
    };

    cOverlayControlDropDown() : cOverlayControlDropDown(Rect{0, 0, 10, 10}) {}
    explicit cOverlayControlDropDown(Rect const& bounds);
    ~cOverlayControlDropDown() override;

    zopCore::EventBase<unsigned long> selectionChanged;

    void draw(cOverlayControlRenderer& renderer) override;
    void focusChanged(bool focused, std::shared_ptr<cOverlayControl> const& other) override;
    int32_t keyEvent(cKeyEvent const& event) override;
    void touch(TouchEventArg const& arg) override;
    bool keepsFocusOnTouch() const override { return true; }

    std::vector<zopCore::cString> const& getItems() const { return mItems; }
    void addItem(zopCore::cString const& item);
    unsigned long getSelectedIndex() const { return mSelectedIndex; }
    void setSelectedIndex(unsigned long index);
    bool isMenuShown();
    void openMenu();
    void closeMenu();
    void toggleMenu();
    std::shared_ptr<cOverlayControlDropDownMenu> const& getMenu() const { return mMenu; }
    zopGraphics::cTextRegion& getTextRegion() const { return *mTextRegion; }

private:
    std::vector<zopCore::cString> mItems;
    unsigned long mSelectedIndex = kNone;
    std::shared_ptr<zopGraphics::cTextRegion> mTextRegion;
    std::shared_ptr<cOverlayControlDropDownMenu> mMenu;
};

} // namespace zopUI
