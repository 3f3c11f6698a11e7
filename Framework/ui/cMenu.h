#pragma once

#include "ui/cMenuComponent.h"

namespace zopUI
{

class cComponent;
class cWindow;

// A menu or submenu; also a component's context menu.
class cMenu : public cMenuContainer
{
public:
    explicit cMenu(zopCore::cString title = {});

    // Appends a separator item.
    void addSeparator();

protected:
    std::shared_ptr<cNativeMenuComponent> createNativeMenuComponent() override;
};

// The menu bar of a window.
class cMenuBar : public cMenuContainer
{
public:
    cMenuBar() = default;

    zopCore::EventBase<cWindow*> windowChanged;

    // The window that shows the bar; null while detached. The window names the
    // bar as its menu bar while it shows it.
    cWindow* window() const { return mWindow; }
    void setWindow(cWindow* window);
    // Where the desktop's own Window menu goes, counted from the end of the
    // bar: it is inserted at (number of menus + 1 - location), so 1 puts it
    // last and 2 before the last menu; below 1 appends it.
    int32_t windowMenuLocation() const { return mWindowMenuLocation; }
    void setWindowMenuLocation(int32_t location) { mWindowMenuLocation = location; }

protected:
    std::shared_ptr<cNativeMenuComponent> createNativeMenuComponent() override;

private:
    cWindow* mWindow = nullptr;
    std::weak_ptr<cComponent> mWindowRef;
    int32_t mWindowMenuLocation = 1;
};

} // namespace zopUI
