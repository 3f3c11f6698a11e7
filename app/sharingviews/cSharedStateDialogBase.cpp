/*
 * Works as a small state machine: setStatus stores a status and renders it as texts and button
 * states, and buttonPressed reads the stored status to decide what a press means. A button
 * therefore changes its role, as OK confirms in one status and retries in another. The work itself
 * is left to the callbacks. The update callback has to be set before kNewerVersion is shown, since
 * the button's visibility is settled at that moment.
 */
#include "app/sharingviews/cSharedStateDialogBase.h"

#include "app/state/cState.h"
#include "core/cNativeLocalization.h"
#include "ui/cClipboard.h"
#include "utilities/cFutureAction.h"

namespace Quoravex
{

namespace
{

zopCore::cString text(int id)
{
    return zopCore::cNativeLocalization::getString(id);
}

// Stands for "leave the title alone" in show(), so 0 cannot serve there as a text id.
constexpr int kKeepTitle = 0;

} // namespace

void cSharedStateDialogBase::show(SharedStateDialogComponent component, int titleText, bool enabled,
                                  bool visible)
{
    if (titleText != kKeepTitle)
        setText(component, text(titleText));
    setEnabled(component, enabled);
    setVisible(component, visible);
}

void cSharedStateDialogBase::showLabels(int title, zopCore::cString const& message)
{
    setText(kTitleLabel, text(title));
    setText(kMessageLabel, message);
}

void cSharedStateDialogBase::setStatus(int status, zopCore::cString const& statusText)
{
    mStatus = status;
    mStatusText = statusText;
    switch (status)
    {
    case kLoading:
    case kSharing:
        showLabels(status == kLoading ? 1037 : 1036, text(542));
        show(kOKButton, 301, false, true);
        show(kCancelButton, 302, false, false);
        show(kUpdateButton, kKeepTitle, false, false);
        break;
    case kLoadFailed:
        showLabels(1037, statusText);
        show(kOKButton, kKeepTitle, false, false);
        // The only button left bears text 301, which OK has in other statuses, yet a press still
        // takes the cancel path: mCancel, then close(false).
        show(kCancelButton, 301, true, true);
        show(kUpdateButton, kKeepTitle, false, false);
        break;
    case kLoadRetry:
    case kShareFailed:
        showLabels(status == kLoadRetry ? 1037 : 1036, statusText);
        show(kOKButton, 486, true, true);
        show(kCancelButton, 302, true, true);
        show(kUpdateButton, kKeepTitle, false, false);
        break;
    case kNewerVersion:
        showLabels(1037, statusText);
        show(kOKButton, 487, true, true);
        show(kCancelButton, 488, true, true);
        show(kUpdateButton, kKeepTitle, bool(mUpdate), bool(mUpdate));
        break;
    case kShared:
        showLabels(1036, statusText);
        show(kOKButton, 301, true, true);
        show(kCancelButton, 544, true, true);
        show(kUpdateButton, kKeepTitle, false, false);
        break;
    case kSharingSeveral:
        showLabels(706, statusText.isEmpty() ? text(542) : statusText);
        show(kOKButton, 301, false, true);
        show(kCancelButton, 302, true, true);
        show(kUpdateButton, kKeepTitle, false, false);
        break;
    default:
        break;
    }
}

void cSharedStateDialogBase::buttonPressed(int component)
{
    switch (component)
    {
    case kOKButton:
        if (mStatus == kLoadFailed || mStatus == kLoadRetry || mStatus == kShareFailed)
        {
            // The status changes before the callback runs, so a status set by the retry itself is
            // not overwritten. For example, kShareFailed (7) becomes kSharing (6), and kLoadRetry
            // (3) becomes kLoading (1).
            setStatus(mStatus == kShareFailed ? kSharing : kLoading, zopCore::cString());
            if (mRetry)
                mRetry();
        }
        else
            close(true);
        break;
    case kCancelButton:
        if (mStatus == kShared)
        {
            zopUI::cClipboard::copyString(mState ? mState->getURI().toString() : zopCore::cString());
            setText(kCancelButton, text(537));
            setEnabled(kCancelButton, false);
            // Leaves before mCancel and close, so the dialog stays open with the button disabled
            // until another status is set.
            break;
        }
        if (mCancel)
            mCancel();
        close(false);
        break;
    case kUpdateButton:
        // Scheduled with its own copy of the callback, which thus does not depend on this dialog's
        // member once the dialog closes.
        if (mUpdate)
            zopUtilities::cFutureAction::schedule(0, Callback(mUpdate));
        close(false);
        break;
    default:
        break;
    }
}

} // namespace Quoravex
