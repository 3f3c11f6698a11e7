#pragma once

#include "core/ExitStatus.h"
#include "ui/cWindow.h"

#include <functional>
#include <memory>
#include <vector>

namespace zopUI
{

class cDialogButton;
class cKeyEvent;

// What a modal frame's peer adds to its window: the dialog's modal loop.
class cModalRunner
{
public:
    virtual ~cModalRunner() = default;

    // Runs the modal loop until the frame stops being displayable and answers
    // the frame's exit status; answers 2 at once while this peer's loop runs.
    zopCore::ExitStatus runModal();
    bool isRunningModal() const { return mRunning; }

protected:
    // The platform's loop; returns once the frame is no longer displayable.
    // Without a platform there is nothing to wait for.
    virtual void runModalLoop() {}
    // The modal frame; empty once it is gone.
    virtual std::shared_ptr<cComponent> modalFrame() const = 0;

private:
    bool mRunning = false;
};

// The headless peer of a modal frame.
class cNativeModalFrame : public cNativeWindow, public cModalRunner
{
public:
    using cNativeWindow::cNativeWindow;

protected:
    std::shared_ptr<cComponent> modalFrame() const override { return getComponent(); }
};

// A window shown as a dialog, with a callback (show) or by blocking the caller
// (showAndWait), from any thread; the dialog runs on the main thread. It ends
// with an exit status: 1 OK, 3 Cancel, 2 the third way out. Closing it with its
// window button ends it with Cancel. A typed Escape cancels; a typed Return
// clicks the default button. Closing the window takes it off the screen.
class cModalFrame : public cWindow
{
public:
    using Callback = std::function<void(zopCore::ExitStatus)>;
    using ButtonPtr = std::shared_ptr<cDialogButton>;

    cModalFrame(zopCore::cString title, std::shared_ptr<cWindow> const& parent);
    ~cModalFrame() override;

    zopCore::EventBase<int, int> displayOptionsChanged;
    zopCore::EventBase<ButtonPtr const&, ButtonPtr const&> defaultButtonChanged;

    // A frame in a shared pointer, initialized (its peer made).
    static std::shared_ptr<cModalFrame> make(zopCore::cString const& title,
                                             std::shared_ptr<cWindow> const& parent);

    std::shared_ptr<cNativeComponent> createNativeComponent() override;
    void setChildrenDisplayable(bool displayable) override;

    virtual void keyEventPerformed(cKeyEvent const& event, int& action);
    virtual void exitSuccess();
    virtual void exitCancel();
    virtual void exitError();

    void setParentWindow(std::shared_ptr<cWindow> const& parent) { mParentWindow = parent; }
    // The parent window when it still exists, else the application's main
    // window, unless this frame is the main window.
    std::shared_ptr<cWindow> parentWindow() const;
    int displayOptions() const { return mDisplayOptions; }
    void setDisplayOptions(int options);
    ButtonPtr defaultButton() const { return mDefaultButton; }
    void setDefaultButton(ButtonPtr button);
    zopCore::ExitStatus exitStatus() const { return mExitStatus; }
    void setExitStatus(zopCore::ExitStatus status) { mExitStatus = status; }

    // Shows the dialog; the callback gets the exit status when it ends.
    void show(Callback callback);
    // Shows the dialog and answers its exit status once it has ended.
    zopCore::ExitStatus showAndWait();
    zopCore::ExitStatus wait();

    // The dialog's buttons (and other focusable controls) in focus order.
    std::vector<std::shared_ptr<cComponent>> const& tabOrder() const { return mTabOrder; }
    // Inserts before index; an index at or past the end appends.
    void addTabComponent(std::shared_ptr<cComponent> const& component, int index);
    int indexOfTabComponent(std::shared_ptr<cComponent> const& component) const;
    // Escape no longer cancels.
    void disableAutomaticKeyHandling();

protected:
    void endWith(zopCore::ExitStatus status);
    // Whether an ending operation (exitSuccess, exitCancel, exitError) closes
    // the current display, with its status chosen.
    bool isEnding() const { return mEnding; }

private:
    void onClosedChanged(bool closed);

    std::weak_ptr<cWindow> mParentWindow;
    int mDisplayOptions = 0;
    ButtonPtr mDefaultButton;
    zopCore::ExitStatus mExitStatus = zopCore::kExitStatusOK;
    Callback mCallback;
    std::vector<std::shared_ptr<cComponent>> mTabOrder;
    // An ending operation chose the exit status for the current display.
    bool mEnding = false;
};

} // namespace zopUI
