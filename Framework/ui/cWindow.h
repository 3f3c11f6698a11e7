#pragma once

#include "ui/cContainer.h"
#include "ui/cNativeComponent.h"

#include <functional>
#include <optional>

namespace zopImaging
{
class cImage;
}

namespace zopUI
{

class cMenuBar;
class cToolbar;

enum WindowState : int32_t
{
    kWindowNormal = 0,
    kWindowMinimized = 1,
    kWindowZoomed = 2
};

enum WindowPlacement : int32_t
{
    kPlacementNone = 0,
    kPlacementCentered = 1,
    // Centred horizontally, its middle at one third of the height.
    kPlacementUpperThird = 2
};

// The peer of a window: the native window it shows.
class cNativeWindow : public cNativeContainer
{
public:
    using cNativeContainer::cNativeContainer;

    // The usable area of the screen the window is on, in points; none when the
    // window is on no screen.
    virtual std::optional<Bounds> getScreenVisibleFrame() const { return std::nullopt; }
    virtual void disableScreenUpdatesUntilFlush() {}
    virtual void toFront() {}
    // What the window shows, scaled to the width in pixels (its own size at 0
    // or less); null when it cannot be captured.
    virtual std::shared_ptr<zopImaging::cImage> createWindowImage(int width) { return nullptr; }
    // Runs the change inside one animation group and the completion after it.
    virtual void animate(std::function<void()> const& change, std::function<void()> const& completion)
    {
        change();
        completion();
    }
};

// What Escape in a window invokes.
class cCancelHandler
{
public:
    virtual ~cCancelHandler() = default;
    virtual void cancel() = 0;
};

// The top-level container shown in its own native window: title, state, flags,
// focus owner and the placement applied each time it is shown. The native
// window asks before closing through setClosed(true); a listener of
// closedWillChange that sets the value back keeps the window open.
class cWindow : public cContainer
{
public:
    using ImagePtr = std::shared_ptr<zopImaging::cImage>;

    explicit cWindow(zopCore::cString title = {});
    ~cWindow() override;

    zopCore::EventBase<bool> activeChanged;
    zopCore::EventBase<bool&> activeWillChange;
    zopCore::EventBase<ImagePtr const&> backgroundImageChanged;
    zopCore::EventBase<int> backgroundImageScalingChanged;
    zopCore::EventBase<std::shared_ptr<cCancelHandler> const&> cancelHandlerChanged;
    zopCore::EventBase<int> placementChanged;
    zopCore::EventBase<bool> closedChanged;
    zopCore::EventBase<bool&> closedWillChange;
    zopCore::EventBase<bool> closableChanged;
    zopCore::EventBase<bool> documentEditedChanged;
    zopCore::EventBase<std::shared_ptr<cComponent> const&> focusOwnerChanged;
    zopCore::EventBase<bool> fullScreenCapableChanged;
    zopCore::EventBase<bool&> fullScreenCapableWillChange;
    zopCore::EventBase<bool> fullScreenChanged;
    zopCore::EventBase<float> backingScaleFactorChanged;
    // The new menu bar first, the old one second.
    zopCore::EventBase<std::shared_ptr<cMenuBar> const&, std::shared_ptr<cMenuBar> const&> menuBarChanged;
    zopCore::EventBase<bool> resizableChanged;
    zopCore::EventBase<zopCore::cString const&> titleChanged;
    // The new toolbar first, the old one second.
    zopCore::EventBase<std::shared_ptr<cToolbar> const&, std::shared_ptr<cToolbar> const&> toolbarChanged;
    zopCore::EventBase<int> windowStateChanged;
    zopCore::EventBase<int&> windowStateWillChange;

    void setChildrenDisplayable(bool displayable) override;
    virtual void setFocusOwner(std::shared_ptr<cComponent> const& owner);

    bool isActive() const { return mActive; }
    ImagePtr getBackgroundImage() const { return mBackgroundImage; }
    int getBackgroundImageScaling() const { return mBackgroundImageScaling; }
    std::shared_ptr<cCancelHandler> getCancelHandler() const { return mCancelHandler; }
    int getPlacement() const { return mPlacement; }
    std::shared_ptr<cComponent> getRelativeTo() const { return mRelativeTo.lock(); }
    bool isClosed() const { return mClosed; }
    bool isClosable() const { return mClosable; }
    bool isDocumentEdited() const { return mDocumentEdited; }
    bool isFullScreenCapable() const { return mFullScreenCapable; }
    bool isFullScreen() const { return mFullScreen; }
    std::shared_ptr<cComponent> getFocusOwner() const { return mFocusOwner.lock(); }
    int getWindowState() const { return mWindowState; }
    bool isResizable() const { return mResizable; }
    zopCore::cString getTitle() const { return mTitle; }
    // The window's menu bar (also set through cMenuBar::setWindow), kept while
    // it is the window's; empty when none.
    std::shared_ptr<cMenuBar> getMenuBar() const { return mMenuBar; }
    void setMenuBar(std::shared_ptr<cMenuBar> const& bar);
    // The window's toolbar, shown while the window is; empty when none.
    std::shared_ptr<cToolbar> getToolbar() const { return mToolbar; }
    // Detaches the old toolbar (hidden, without a window), then attaches the
    // new one and shows it when the window is shown; fires toolbarChanged.
    void setToolbar(std::shared_ptr<cToolbar> const& toolbar);

    void setActive(bool active);
    void setBackgroundImage(ImagePtr image);
    void setBackgroundImageScaling(int scaling);
    void setCancelHandler(std::shared_ptr<cCancelHandler> handler);
    void setPlacement(int placement);
    void setCenterOnShow() { setPlacement(kPlacementCentered); }
    void setRelativeTo(std::shared_ptr<cComponent> const& component) { mRelativeTo = component; }
    void setClosed(bool closed);
    void setClosable(bool closable);
    void setDocumentEdited(bool edited);
    void setFullScreenCapable(bool capable);
    void setFullScreen(bool fullScreen);
    void setWindowState(int state);
    void setResizable(bool resizable);
    void setTitle(zopCore::cString const& title);

    void disableScreenUpdatesUntilFlush();
    // Screen updates resume with the next flush.
    void enableScreenUpdates() {}
    void toFront();
    void animate(std::function<void()> const& change, std::function<void()> const& completion);

    std::shared_ptr<cNativeWindow> getNativeWindow() const;
    // Moves the window as its placement says, within the reference rectangle.
    void applyPlacement();

private:
    std::optional<Bounds> placementReference() const;

    bool mActive = false;
    ImagePtr mBackgroundImage;
    int mBackgroundImageScaling = 4;
    int mPlacement = kPlacementNone;
    std::weak_ptr<cComponent> mRelativeTo;
    bool mClosed = false;
    bool mClosable = true;
    bool mDocumentEdited = false;
    bool mFullScreenCapable = false;
    bool mFullScreen = false;
    std::weak_ptr<cComponent> mFocusOwner;
    int mWindowState = kWindowNormal;
    bool mResizable = true;
    zopCore::cString mTitle;
    std::shared_ptr<cCancelHandler> mCancelHandler;
    std::shared_ptr<cMenuBar> mMenuBar;
    std::shared_ptr<cToolbar> mToolbar;
};

// The application's document window, with a title-visibility flag and a status
// text.
class cFrame : public cWindow
{
public:
    explicit cFrame(zopCore::cString title = {}) : cWindow(std::move(title)) {}
    ~cFrame() override;

    zopCore::EventBase<bool> titleVisibleChanged;
    zopCore::EventBase<zopCore::cString const&> statusTextChanged;

    std::shared_ptr<cNativeComponent> createNativeComponent() override;

    bool isTitleVisible() const { return mTitleVisible; }
    void setTitleVisible(bool visible);
    zopCore::cString getStatusText() const { return mStatusText; }
    void setStatusText(zopCore::cString const& text);

    // A frame with that title, initialized (its native frame made).
    static std::shared_ptr<cFrame> create(zopCore::cString const& title);

    // The picture of the window from its native frame, scaled to the width
    // (its own size at 0 or less); null without one. The first two values are
    // not used by the capture.
    ImagePtr createWindowImage(int, zopMath::Color4<unsigned char> const&, int width) const;

private:
    bool mTitleVisible = true;
    zopCore::cString mStatusText;
};

} // namespace zopUI
