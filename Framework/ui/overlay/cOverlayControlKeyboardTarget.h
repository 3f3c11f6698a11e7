#pragma once

#include "core/cString.h"

#include <cstdint>

namespace zopUI
{

// What the on-screen keyboard reads and writes of an overlay text input, and
// how it presents itself for it: the layout to show (empty: the first), the
// return key's images (0 enter, else return), the preview field, whether each
// preview change reaches the target at once, and the keyboard's background.
class cOverlayControlKeyboardTarget
{
public:
    virtual ~cOverlayControlKeyboardTarget() = default;

    virtual zopCore::cString const& getText() const = 0;
    virtual void setText(zopCore::cString const& text) = 0;
    virtual int32_t getCaretPosition() const = 0;
    virtual void setCaretPosition(int32_t position) = 0;
    virtual void activate() = 0;
    // A target that hides its text: the keyboard's preview then hides it too.
    virtual bool isSecureTextEntry() const { return false; }

    zopCore::cString const& getKeyLayoutId() const { return mKeyLayoutId; }
    void setKeyLayoutId(zopCore::cString const& id) { mKeyLayoutId = id; }
    int32_t getReturnKeyKind() const { return mReturnKeyKind; }
    void setReturnKeyKind(int32_t kind) { mReturnKeyKind = kind; }
    bool getShowPreview() const { return mShowPreview; }
    // Without a preview the target must follow every key, so live update
    // comes on with it.
    void setShowPreview(bool show)
    {
        mShowPreview = show;
        if (!show)
            mLiveUpdate = true;
    }
    bool getLiveUpdate() const { return mLiveUpdate; }
    void setLiveUpdate(bool live) { mLiveUpdate = live; }
    bool getDrawKeyboardBackground() const { return mDrawKeyboardBackground; }
    void setDrawKeyboardBackground(bool draw) { mDrawKeyboardBackground = draw; }

private:
    zopCore::cString mKeyLayoutId;
    int32_t mReturnKeyKind = 0;
    bool mShowPreview = true;
    bool mLiveUpdate = false;
    bool mDrawKeyboardBackground = true;
};

} // namespace zopUI
