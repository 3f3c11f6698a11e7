/*
 * Drives the dialog's base class through a subclass that has no window and records what it is
 * told. One test checks what each status does to the labels and buttons; the others press buttons
 * and watch the callbacks, the status and the closing. The same two buttons change their meaning
 * with the status: OK may retry or confirm, Cancel may cancel or copy the link. The update
 * callback runs later from the main loop, so its test creates an application and runs the loop
 * itself.
 */
#include "app/sharingviews/cSharedStateDialogBase.h"
#include "app/state/cState.h"
#include "core/cApplication.h"
#include "core/cNativeLocalization.h"
#include "platform/foundation/MainLoop.h"
#include "ui/cClipboard.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

using Quoravex::cSharedStateDialogBase;
using Dialog = cSharedStateDialogBase;

std::string text(int id)
{
    return zopCore::cNativeLocalization::getString(id).toStdString();
}

// A component starts out enabled and visible here, so an expected false shows that the dialog
// turned it off.
struct sShown
{
    std::string mText;
    bool mEnabled = true;
    bool mVisible = true;
    bool operator==(sShown const&) const = default;
};

// Keeps what each component shows.
class cComponentDialog : public Dialog
{
public:
    std::map<int, sShown> mShown;
    // Empty until the dialog is closed; false is a close without OK.
    std::optional<bool> mClosedWith;

    bool isDisplayable() const override { return true; }
    void display() override {}
    void close(bool ok) override { mClosedWith = ok; }
    int runModal() override { return 0; }
    void setText(SharedStateDialogComponent component, zopCore::cString const& title) override
    {
        mShown[component].mText = title.toStdString();
    }
    void setEnabled(SharedStateDialogComponent component, bool enabled) override
    {
        mShown[component].mEnabled = enabled;
    }
    void setVisible(SharedStateDialogComponent component, bool visible) override
    {
        mShown[component].mVisible = visible;
    }
};

struct sStatusCase
{
    int mStatus;
    std::string mTitle;
    std::string mMessage;
    sShown mOK;
    sShown mCancel;
    bool mUpdateShown;
};

TEST(SharedStateDialogBase, statusesSetTheComponents)
{
    // When loading failed for good, OK is hidden and Cancel carries text 301, which is OK's text
    // in other rows. While loading or sharing one state the message is text 542, whatever status
    // text was given.
    sStatusCase const cases[] = {
        {Dialog::kLoading, text(1037), text(542), {text(301), false, true}, {text(302), false, false}, false},
        {Dialog::kLoadFailed, text(1037), "why", {"", false, false}, {text(301), true, true}, false},
        {Dialog::kLoadRetry, text(1037), "why", {text(486), true, true}, {text(302), true, true}, false},
        {Dialog::kNewerVersion, text(1037), "why", {text(487), true, true}, {text(488), true, true}, false},
        {Dialog::kSharing, text(1036), text(542), {text(301), false, true}, {text(302), false, false}, false},
        {Dialog::kShareFailed, text(1036), "why", {text(486), true, true}, {text(302), true, true}, false},
        {Dialog::kShared, text(1036), "why", {text(301), true, true}, {text(544), true, true}, false},
        {Dialog::kSharingSeveral, text(706), "why", {text(301), false, true}, {text(302), true, true}, false},
    };
    for (sStatusCase const& entry : cases)
    {
        cComponentDialog dialog;
        dialog.setStatus(entry.mStatus, "why");
        EXPECT_EQ(dialog.getStatus(), entry.mStatus);
        EXPECT_EQ(dialog.mShown[Dialog::kTitleLabel].mText, entry.mTitle) << entry.mStatus;
        EXPECT_EQ(dialog.mShown[Dialog::kMessageLabel].mText, entry.mMessage) << entry.mStatus;
        EXPECT_EQ(dialog.mShown[Dialog::kOKButton], entry.mOK) << entry.mStatus;
        EXPECT_EQ(dialog.mShown[Dialog::kCancelButton], entry.mCancel) << entry.mStatus;
        // No update callback is set in this loop, so the button stays hidden even for a newer
        // version.
        EXPECT_EQ(dialog.mShown[Dialog::kUpdateButton].mVisible, entry.mUpdateShown) << entry.mStatus;
    }

    cComponentDialog dialog;
    dialog.setStatus(5, "kept");
    // This has to come before any lookup, since reading mShown with [] would add an entry and the
    // map would no longer be empty.
    EXPECT_TRUE(dialog.mShown.empty()) << "an unlisted status changes nothing";
    EXPECT_EQ(dialog.getStatusText(), "kept");
    // An empty status text falls back to text 542.
    dialog.setStatus(Dialog::kSharingSeveral, zopCore::cString());
    EXPECT_EQ(dialog.mShown[Dialog::kMessageLabel].mText, text(542));
    // With a callback set before the status, a newer version does show the update button.
    dialog.setUpdateCallback([] {});
    dialog.setStatus(Dialog::kNewerVersion, "newer");
    EXPECT_EQ(dialog.mShown[Dialog::kUpdateButton], (sShown{"", true, true}));
}

TEST(SharedStateDialogBase, buttonsRetryCancelCopyAndUpdate)
{
    cComponentDialog dialog;
    int retries = 0;
    int cancels = 0;
    dialog.setRetryCallback([&] { ++retries; });
    dialog.setCancelCallback([&] { ++cancels; });

    dialog.setStatus(Dialog::kShareFailed, "failed");
    dialog.buttonPressed(Dialog::kOKButton);
    // OK after a failure retries: the status returns to sharing, the callback runs once and the
    // dialog stays open.
    EXPECT_EQ(dialog.getStatus(), Dialog::kSharing);
    EXPECT_EQ(retries, 1);
    EXPECT_FALSE(dialog.mClosedWith);

    dialog.setStatus(Dialog::kLoadRetry, "failed");
    dialog.buttonPressed(Dialog::kCancelButton);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(dialog.mClosedWith, false);

    auto const state = std::make_shared<Quoravex::cState>();
    state->setURI(zopIO::cURI("https://share.example.org/share/abc123", true));
    dialog.setState(state);
    // The cancel above left false here, which would hide whether copying closes the dialog.
    dialog.mClosedWith.reset();
    dialog.setStatus(Dialog::kShared, "link");
    // While a link is shown, Cancel copies it instead. The button then shows text 537 disabled,
    // and the cancel callback is not called, so cancels stays at 1.
    dialog.buttonPressed(Dialog::kCancelButton);
    zopCore::cString copied;
    ASSERT_TRUE(zopUI::cClipboard::pasteString(copied));
    EXPECT_EQ(copied, "https://share.example.org/share/abc123");
    EXPECT_EQ(dialog.mShown[Dialog::kCancelButton], (sShown{text(537), false, true}));
    EXPECT_FALSE(dialog.mClosedWith) << "the dialog stays open after copying";
    dialog.buttonPressed(Dialog::kOKButton);
    EXPECT_EQ(dialog.mClosedWith, true);
    EXPECT_EQ(cancels, 1);
}

TEST(SharedStateDialogBase, updateRunsAfterTheDialogClosed)
{
    zopCore::cApplication::setFactory([] { return std::make_shared<zopCore::cApplication>(); });
    auto const application = zopCore::cApplication::getApplication();
    cComponentDialog dialog;
    int updates = 0;
    dialog.setUpdateCallback([&] { ++updates; });
    dialog.setStatus(Dialog::kNewerVersion, "newer");
    dialog.buttonPressed(Dialog::kUpdateButton);
    EXPECT_EQ(dialog.mClosedWith, false);
    // Pressing alone must not run the callback; it waits for a turn of the main loop, when the
    // dialog has already been closed.
    EXPECT_EQ(updates, 0);
    platform::foundation::MainLoop::main().runUntilIdle();
    EXPECT_EQ(updates, 1);
    zopCore::cApplication::destroyApplication();
    zopCore::cApplication::setFactory(nullptr);
}

} // namespace
