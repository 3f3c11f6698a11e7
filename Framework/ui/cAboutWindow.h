#pragma once

#include "ui/cWindow.h"

#include <memory>

namespace zopUI
{

// What an about window asks of a peer that can show and hide it.
class cAboutWindowPeer
{
public:
    virtual ~cAboutWindowPeer() = default;
    // Makes the window visible, then displayable.
    virtual void showAboutWindow() = 0;
    // Makes the window invisible, then not displayable.
    virtual void hideAboutWindow() = 0;
};

// The borderless window that serves as the splash screen while the program
// starts and as its About window. Centred when shown, never resizable. When
// it hides when inactive, it goes away as soon as another window becomes the
// active one. show and hide may be called from any thread: they run on the
// main thread and return once they ran.
class cAboutWindow : public cWindow
{
public:
    cAboutWindow();

    std::shared_ptr<cNativeComponent> createNativeComponent() override;

    virtual void hide();
    virtual void show();

    bool automaticallyHide() const { return mHidesWhenInactive; }
    void setAutomaticallyHide(bool hide) { mHidesWhenInactive = hide; }
    bool hidesWhenInactive() const { return mHidesWhenInactive; }
    void setHidesWhenInactive(bool hide) { mHidesWhenInactive = hide; }

    // A window of the kind, initialized.
    template <class T, class... Args>
    static std::shared_ptr<T> create(Args&&... args)
    {
        auto window = std::make_shared<T>(std::forward<Args>(args)...);
        window->initialize();
        return window;
    }

private:
    cAboutWindowPeer* aboutPeer() const;

    bool mHidesWhenInactive = true;
};

} // namespace zopUI
