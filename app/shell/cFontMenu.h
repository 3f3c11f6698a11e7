#pragma once

#include "core/cScopedConnection.h"

#include <array>
#include <memory>
#include <vector>

namespace zopGraphics
{
class cFont;
}

namespace zopUI
{
class cMenu;
class cMenuItem;
} // namespace zopUI

namespace Quoravex
{

// The font size menu: radio items for the sizes 12 to 28 in steps of 2, 36
// and 48, checked after the size of the watched font, which takes the chosen
// size and refuses sizes outside the list.
class cFontMenu
{
public:
    explicit cFontMenu(std::shared_ptr<zopUI::cMenu> menu);
    virtual ~cFontMenu();
    cFontMenu(cFontMenu const&) = delete;
    cFontMenu& operator=(cFontMenu const&) = delete;

    // Watches another font (null: nothing changes). A size outside 12 to 48
    // becomes 22.
    void setFont(std::shared_ptr<zopGraphics::cFont> const& font);
    std::shared_ptr<zopGraphics::cFont> getFont() const { return mFont; }

    // The listed size equal to the size, else the listed size just below it
    // within the list's range; 0 outside 12 to 48.
    static int findFontSize(int size);

protected:
    virtual void onFontSizeChanged(int size);
    virtual void onFontSizeChanging(int& size, int oldSize);

private:
    // Listens to the size changes of the font watched now.
    void followFont();
    void onMenuItemSelected(zopUI::cMenuItem const& item);

    static constexpr std::array<int, 11> kSizes = {12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48};
    std::shared_ptr<zopGraphics::cFont> mFont;
    std::shared_ptr<zopUI::cMenu> mMenu;
    // Last, so that they go first: on the watched font and on the menu's items.
    std::vector<zopCore::cScopedConnection> mFontConnections;
    std::vector<zopCore::cScopedConnection> mItemConnections;
};

} // namespace Quoravex
