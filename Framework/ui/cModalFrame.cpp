/*
 * Runs a window as a dialog and delivers its exit status, to a callback or to a blocked caller.
 * show and showAndWait move to the main thread and make the frame displayable. An ending operation
 * records its status and closes the window; the closed event then hides the frame. Hiding lets the
 * modal loop return and makes setChildrenDisplayable hand the status to the callback.
 */
#include "ui/cModalFrame.h"

#include "core/cSystem.h"
#include "core/cThreadBoundary.h"
#include "ui/cDialogButton.h"
#include "ui/cKeyEvent.h"
#include "ui/cKeyType.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/cUIApplication.h"

#include <algorithm>

namespace zopUI
{

zopCore::ExitStatus cModalRunner::runModal()
{
    if (mRunning)
        return zopCore::kExitStatusFailure;
    mRunning = true;
    runModalLoop();
    mRunning = false;
    // The frame is looked up only after the loop, as it may have gone meanwhile; the answer is
    // then kExitStatusNone.
    auto const frame = std::dynamic_pointer_cast<cModalFrame>(modalFrame());
    return frame ? frame->exitStatus() : zopCore::kExitStatusNone;
}

cModalFrame::cModalFrame(zopCore::cString title, std::shared_ptr<cWindow> const& parent)
    : cWindow(std::move(title)), mParentWindow(parent)
{
    setResizable(false);
    setRelativeTo(parent);
    // The lambda makes a virtual call, so an override of keyEventPerformed receives the keys
    // without connecting again.
    keyListeners.connect(this,
                         [this](cKeyEvent const& event, int& action) { keyEventPerformed(event, action); });
    closedChanged.connect(this, [this](bool closed) { onClosedChanged(closed); });
}

// Leaves the screen without calling back: nobody waits for a dialog that is
// being destroyed.
cModalFrame::~cModalFrame()
{
    mExitStatus = zopCore::kExitStatusNone;
    keyListeners.disconnect(this);
    closedChanged.disconnect(this);
    // Has to precede setDisplayable(false), because hiding would otherwise reach a callback that
    // is still set.
    mCallback = nullptr;
    setDisplayable(false);
}

std::shared_ptr<cModalFrame> cModalFrame::make(zopCore::cString const& title,
                                               std::shared_ptr<cWindow> const& parent)
{
    auto frame = std::make_shared<cModalFrame>(title, parent);
    frame->initialize();
    return frame;
}

std::shared_ptr<cNativeComponent> cModalFrame::createNativeComponent()
{
    return cNativeComponentFactory::get().createModalFrame(*this);
}

void cModalFrame::setChildrenDisplayable(bool displayable)
{
    // The base runs first, so the children have received the new state before focus is requested
    // or the callback runs.
    cWindow::setChildrenDisplayable(displayable);
    if (displayable)
    {
        // Each display starts afresh. If a dialog ended with OK is shown again and closed by its
        // window button, the cleared flag lets onClosedChanged choose Cancel instead of keeping
        // the old OK.
        mEnding = false;
        if (!mTabOrder.empty())
            mTabOrder.front()->requestFocus();
    }
    else if (mCallback)
    {
        // A copy: the callback may show the frame again with another one.
        auto const callback = mCallback;
        callback(mExitStatus);
    }
}

// Return clicks the default button, which does nothing while it is disabled.
void cModalFrame::keyEventPerformed(cKeyEvent const& event, int& action)
{
    // Other event types of a key are ignored, so that one keystroke does not act twice. Return
    // without a default button leaves the action untouched.
    if (event.getType() != kKeyTyped)
        return;
    if (event.getKey() == kKeyEscape)
        exitCancel();
    else if (event.getKey() == kKeyEnter && mDefaultButton)
    {
        action = kKeyConsumed;
        mDefaultButton->click();
    }
}

void cModalFrame::exitSuccess()
{
    endWith(zopCore::kExitStatusOK);
}

void cModalFrame::exitCancel()
{
    endWith(zopCore::kExitStatusCancel);
}

void cModalFrame::exitError()
{
    endWith(zopCore::kExitStatusFailure);
}

void cModalFrame::endWith(zopCore::ExitStatus status)
{
    // Status and flag must be set before setClosed, whose event runs onClosedChanged: with the
    // flag clear, that would replace the status with Cancel. For exitSuccess the flag is set, OK
    // survives and the frame is hidden.
    mExitStatus = status;
    mEnding = true;
    setClosed(true);
}

// The window button closes without an ending operation: that is a Cancel.
void cModalFrame::onClosedChanged(bool closed)
{
    if (!closed)
        return;
    if (!mEnding)
    {
        mEnding = true;
        mExitStatus = zopCore::kExitStatusCancel;
    }
    setDisplayable(false);
}

std::shared_ptr<cWindow> cModalFrame::parentWindow() const
{
    if (auto parent = mParentWindow.lock())
        return parent;
    // The cast gives null both without an application and for one that is not a cUIApplication;
    // there is then no fallback parent.
    auto const* application =
        dynamic_cast<cUIApplication*>(zopCore::cApplication::existingApplication().get());
    auto main = application ? application->getMainWindow() : nullptr;
    return main.get() == this ? nullptr : main;
}

void cModalFrame::setDisplayOptions(int options)
{
    int const old = mDisplayOptions;
    if (options == old)
        return;
    // Stored before the event fires, so listeners that read displayOptions() already see the new
    // value.
    mDisplayOptions = options;
    displayOptionsChanged.fire(options, old);
}

void cModalFrame::setDefaultButton(ButtonPtr button)
{
    if (button == mDefaultButton)
        return;
    auto old = std::exchange(mDefaultButton, std::move(button));
    defaultButtonChanged.fire(mDefaultButton, old);
}

void cModalFrame::show(Callback callback)
{
    if (!zopCore::cSystem::isMainThread())
    {
        auto self = std::static_pointer_cast<cModalFrame>(shared_from_this());
        // The calling thread waits until the dialog is shown, not until it ends. The shared
        // pointer in the lambda keeps the frame alive for the call.
        zopCore::cThreadBoundary::callInMainThreadWait([self, callback] { self->show(callback); });
        return;
    }
    // Set before showing, so it is in place even if a listener ends the dialog while it is being
    // shown.
    mCallback = std::move(callback);
    setDisplayable(true);
}

zopCore::ExitStatus cModalFrame::showAndWait()
{
    if (!zopCore::cSystem::isMainThread())
    {
        auto self = std::static_pointer_cast<cModalFrame>(shared_from_this());
        auto status = zopCore::kExitStatusNone;
        // The local status can be captured by reference because this call returns only after the
        // lambda has run.
        zopCore::cThreadBoundary::callInMainThreadWait([self, &status] { status = self->showAndWait(); });
        return status;
    }
    setDisplayable(true);
    return wait();
}

zopCore::ExitStatus cModalFrame::wait()
{
    auto const peer = std::dynamic_pointer_cast<cModalRunner>(getNativeComponent());
    // A peer that is no cModalRunner, or no peer, means no blocking: the current status comes back
    // at once, which is OK on a fresh frame.
    return peer ? peer->runModal() : mExitStatus;
}

void cModalFrame::addTabComponent(std::shared_ptr<cComponent> const& component, int index)
{
    // With two entries, index 1 inserts between them, while -1 or 5 appends. The sign is tested
    // first because a negative index would become huge in the cast.
    auto const at = index >= 0 && static_cast<size_t>(index) < mTabOrder.size() ? mTabOrder.begin() + index
                                                                                : mTabOrder.end();
    mTabOrder.insert(at, component);
}

int cModalFrame::indexOfTabComponent(std::shared_ptr<cComponent> const& component) const
{
    auto const found = std::find(mTabOrder.begin(), mTabOrder.end(), component);
    // The -1 for an absent component makes addTabComponent append when it is passed on as an
    // index.
    return found == mTabOrder.end() ? -1 : static_cast<int>(found - mTabOrder.begin());
}

void cModalFrame::disableAutomaticKeyHandling()
{
    // One listener handles both keys, so Return stops clicking the default button too. The closed
    // listener stays, and the window button still ends the dialog.
    keyListeners.disconnect(this);
}

} // namespace zopUI
