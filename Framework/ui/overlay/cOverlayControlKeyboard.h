#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "math/Dimension2.h"
#include "math/Rectangle.h"
#include "ui/cInputEventProducers.h"
#include "ui/overlay/cOverlayControlContainer.h"

#include <json11.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace zopUI
{

class cImageButtonImageSet;
class cOverlayControlButton;
class cOverlayControlKeyboardTarget;
class cOverlayControlTextField;

// An on-screen keyboard: key buttons laid out from a JSON keyboard definition
// (its key definitions and one or more key layouts in layout units, scaled to
// the keyboard's size), with Shift, layout switch, Return, Backspace and hide
// keys and an optional preview field above the keys that mirrors the target's
// text. Every key goes out as a typed key event, so that on-screen and
// hardware typing take the same path to the focused text control. For a target
// with secure entry the preview shows dots and keeps no history.
class cOverlayControlKeyboard : public cOverlayControlContainer, public cKeyEventProducer
{
public:
    enum KeyAction : int32_t
    {
        kActionCharacter = 0,
        kActionKeyLayout = 1,
        kActionShift = 2,
        kActionCapsLock = 3,
        kActionEnter = 4,
        kActionBackspace = 5,
        kActionHide = 6
    };
    // Preview field modes: never, always, or as the target asks.
    enum PreviewMode : int32_t
    {
        kPreviewNever = 0,
        kPreviewAlways = 1,
        kPreviewAsTargetAsks = 2
    };
    // The height the preview field adds to the preferred size, and the band it
    // takes above the keys once laid out.
    static constexpr int kPreviewHeight = 38;
    static constexpr int kPreviewBand = 40;

    struct sOCKKey
    {
        zopCore::cString id;
        zopCore::cString character;
        bool allowUpper = true;
        int32_t action = kActionCharacter;
        zopCore::cString layout;
    };
    struct sOCKKeyInstance
    {
        std::shared_ptr<sOCKKey> key;
        zopMath::Rectangle<int> bounds;
    };
    struct sOCKKeyLayout
    {
        zopCore::cString id;
        std::vector<std::shared_ptr<sOCKKey>> defaultState;
        zopMath::Dimension2<int> size;
        std::vector<std::shared_ptr<sOCKKeyInstance>> keys;
    };
    using KeyPtr = std::shared_ptr<sOCKKey>;
    using LayoutPtr = std::shared_ptr<sOCKKeyLayout>;
    using InstancePtr = std::shared_ptr<sOCKKeyInstance>;
    using ButtonPtr = std::shared_ptr<cOverlayControlButton>;

    // Throws for a key or default-state entry that names no defined key, for
    // a definition without layouts and for a layout without an area.
    explicit cOverlayControlKeyboard(json11::Json const& definition);
    ~cOverlayControlKeyboard() override;

    zopCore::EventBase<> mHideRequested;

    bool isFocusable() const override;
    void draw(cOverlayControlRenderer& renderer) override;
    void initialize() override;
    void layoutChildren(cOverlayControlRenderer& renderer, bool recursive) override;

    std::shared_ptr<cOverlayControlKeyboardTarget> const& getKeyboardTarget() const { return mTarget; }
    void setKeyboardTarget(std::shared_ptr<cOverlayControlKeyboardTarget> target);
    int32_t getPreviewFieldMode() const { return mPreviewFieldMode; }
    void setPreviewFieldMode(int32_t mode) { mPreviewFieldMode = mode; }
    zopMath::Dimension2<int> getPreferredSize() const;
    // The largest size of the preferred size's aspect ratio in the available one.
    zopMath::Dimension2<int> fitToSize(zopMath::Dimension2<int> const& available) const;
    zopCore::cString getPreviewText() const;
    void setPreviewText(zopCore::cString const& text);
    void selectKeyLayout(LayoutPtr const& layout);
    // Throws "Invalid KeyLayout id: <id>" when no layout has the identifier.
    void selectKeyLayoutById(zopCore::cString const& id);
    LayoutPtr findKeyLayout(zopCore::cString const& id) const;
    void updateKeyLabels();
    int32_t keyTypeForKey(sOCKKey const& key) const;
    void pressKey(sOCKKey const& key) { sendKeyType(keyTypeForKey(key)); }
    void sendKeyType(int32_t keyType);
    bool isPreviewFieldShown() const;
    bool isLiveUpdate() const;

    zopCore::cString const& getName() const { return mName; }
    std::map<zopCore::cString, KeyPtr> const& getKeys() const { return mKeys; }
    std::vector<LayoutPtr> const& getKeyLayouts() const { return mKeyLayouts; }
    LayoutPtr const& getCurrentLayout() const { return mCurrentLayout; }
    bool isShiftOn() const { return mShiftOn; }
    std::shared_ptr<cOverlayControlTextField> const& getPreviewField() const { return mPreviewField; }
    // The button of one placed key; empty before the buttons are made.
    ButtonPtr getButton(InstancePtr const& instance) const;
    zopMath::Rectangle<int> const& getBackground() const { return mBackground; }

    static int32_t actionOfName(zopCore::cString const& name);
    static zopCore::cString nameOfAction(int32_t action);

private:
    void readKeys(json11::Json const& definitions);
    KeyPtr readKey(json11::Json const& object) const;
    LayoutPtr readLayout(json11::Json const& object) const;
    KeyPtr lookUpKey(zopCore::cString const& id, zopCore::cString const& message,
                     zopCore::cString const& layoutId) const;
    ButtonPtr makeButton(InstancePtr const& instance);
    void keyPressed(sOCKKey const& key);
    void keyToggled(sOCKKey const& key, bool on);
    void previewChanged(zopCore::cString const& text);
    bool isSecureTarget() const;

    bool mButtonsMade = false;
    bool mShiftOn = false;
    zopCore::cString mName;
    std::map<zopCore::cString, KeyPtr> mKeys;
    std::vector<LayoutPtr> mKeyLayouts;
    LayoutPtr mCurrentLayout;
    std::shared_ptr<cOverlayControlTextField> mPreviewField;
    std::map<InstancePtr, ButtonPtr> mButtons;
    std::shared_ptr<cImageButtonImageSet> mEnterImages;
    std::shared_ptr<cImageButtonImageSet> mReturnImages;
    zopMath::Rectangle<int> mBackground{0, 0, 0, 0};
    std::shared_ptr<cOverlayControlKeyboardTarget> mTarget;
    int32_t mPreviewFieldMode = kPreviewAsTargetAsks;
};

} // namespace zopUI
