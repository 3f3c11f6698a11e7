#pragma once

#include "core/cErrorProducer.h"
#include "core/cString.h"

#include <functional>
#include <memory>

namespace Quoravex
{

class cState;

// What the shared-state dialog shows and how it reacts to its buttons: a status
// number and a text decide the titles, texts, enabled and visible states of five
// components. The platform dialog implements the component operations.
class cSharedStateDialogBase : public zopCore::cErrorProducer
{
public:
    enum SharedStateDialogComponent
    {
        kOKButton = 0,
        kCancelButton = 1,
        kUpdateButton = 2,
        kTitleLabel = 3,
        kMessageLabel = 4,
    };

    // The statuses the shared-state manager sets.
    enum Status
    {
        kNoStatus = 0,
        kLoading = 1,
        kLoadFailed = 2,   // no retry
        kLoadRetry = 3,    // retry offered
        kNewerVersion = 4, // a state of a newer version: open anyway?
        kSharing = 6,
        kShareFailed = 7,
        kShared = 8, // the link is shown
        kSharingSeveral = 9,
    };

    using Callback = std::function<void()>;

    ~cSharedStateDialogBase() override = default;

    // Stores both, then shows them; a status not listed changes no component.
    virtual void setStatus(int status, zopCore::cString const& text);
    virtual bool isDisplayable() const = 0;
    virtual void display() = 0;
    // Ends the dialog: OK (exit status 1) or Cancel (exit status 3).
    virtual void close(bool ok) = 0;
    virtual int runModal() = 0;
    virtual void setText(SharedStateDialogComponent component, zopCore::cString const& text) = 0;
    virtual void setEnabled(SharedStateDialogComponent component, bool enabled) = 0;
    virtual void setVisible(SharedStateDialogComponent component, bool visible) = 0;

    std::shared_ptr<cState> getState() const { return mState; }
    void setState(std::shared_ptr<cState> state) { mState = std::move(state); }
    int getStatus() const { return mStatus; }
    zopCore::cString getStatusText() const { return mStatusText; }
    void setCancelCallback(Callback callback) { mCancel = std::move(callback); }
    void setRetryCallback(Callback callback) { mRetry = std::move(callback); }
    void setUpdateCallback(Callback callback) { mUpdate = std::move(callback); }

    // The reaction to a button (a SharedStateDialogComponent).
    void buttonPressed(int component);

private:
    void show(SharedStateDialogComponent component, int titleText, bool enabled, bool visible);
    void showLabels(int title, zopCore::cString const& message);

    std::shared_ptr<cState> mState;
    int mStatus = kNoStatus;
    zopCore::cString mStatusText;
    Callback mCancel;
    Callback mRetry;
    Callback mUpdate;
};

} // namespace Quoravex
