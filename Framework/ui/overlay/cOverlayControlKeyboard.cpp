#include "ui/overlay/cOverlayControlKeyboard.h"

#include "core/cExceptionBase.h"
#include "graphics/cFont.h"
#include "graphics/cTextRegion.h"
#include "ui/cKeyType.h"
#include "ui/overlay/cOverlayControlButton.h"
#include "ui/overlay/cOverlayControlKeyboardTarget.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlTextField.h"
#include "uibase/cImageButtonImageSet.h"
#include "uibase/cImageToggleButtonImageSet.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace zopUI
{

namespace
{
constexpr char const* kActionNames[] = {"keyLayout", "shift", "capsLock", "enter", "backspace", "hide"};
constexpr int32_t kReturnKeyType = 25;
constexpr int32_t kBackspaceKeyType = 8;

zopCore::cString stringOf(json11::Json const& value)
{
    return value.is_string() ? zopCore::cString(value.string_value()) : zopCore::cString();
}

int numberAt(json11::Json const& value, size_t index, char const* name)
{
    json11::Json const& member = value.is_array() ? value[index] : value[name];
    return member.is_number() ? static_cast<int>(member.number_value()) : 0;
}

zopMath::Dimension2<int> sizeOf(json11::Json const& value)
{
    return {numberAt(value, 0, "width"), numberAt(value, 1, "height")};
}

zopMath::Rectangle<int> rectangleOf(json11::Json const& value)
{
    return {numberAt(value, 0, "x"), numberAt(value, 1, "y"), numberAt(value, 2, "width"),
            numberAt(value, 3, "height")};
}

json11::Json::array const& listOf(json11::Json const& value)
{
    static json11::Json::array const kEmpty;
    return value.is_array() ? value.array_items() : kEmpty;
}

zopCore::cString quoted(zopCore::cString const& text)
{
    return "\"" + text + "\"";
}

std::shared_ptr<cImageButtonImageSet> keyImages(char const* name)
{
    return cImageButtonImageSet::generateThemedImageSet(name, false);
}

int truncated(float value)
{
    return static_cast<int>(value);
}

// Key label sizes below 5 points become 4.
int fontSize(float size)
{
    return truncated(size) < 5 ? 4 : truncated(size);
}
} // namespace

int32_t cOverlayControlKeyboard::actionOfName(zopCore::cString const& name)
{
    for (int32_t action = kActionKeyLayout; action <= kActionHide; ++action)
        if (name == kActionNames[action - 1])
            return action;
    return kActionCharacter;
}

zopCore::cString cOverlayControlKeyboard::nameOfAction(int32_t action)
{
    return action >= kActionKeyLayout && action <= kActionHide ? zopCore::cString(kActionNames[action - 1])
                                                               : zopCore::cString();
}

cOverlayControlKeyboard::cOverlayControlKeyboard(json11::Json const& definition)
{
    mName = stringOf(definition["name"]);
    readKeys(definition["keyDefinitions"]);
    for (json11::Json const& layout : listOf(definition["keyLayouts"]))
        mKeyLayouts.push_back(readLayout(layout));
    // A keyboard shows one layout at all times, scaled by the layout's area.
    if (mKeyLayouts.empty())
        throw zopCore::cExceptionBase("Keyboard definition has no key layouts");
}

cOverlayControlKeyboard::~cOverlayControlKeyboard()
{
    if (mPreviewField)
        mPreviewField->mTextChanged.disconnect(this);
}

void cOverlayControlKeyboard::readKeys(json11::Json const& definitions)
{
    mKeys.clear();
    for (json11::Json const& entry : listOf(definitions["characters"]))
    {
        auto key = std::make_shared<sOCKKey>();
        key->character = key->id = stringOf(entry);
        mKeys[key->id] = key;
    }
    for (json11::Json const& entry : listOf(definitions["actions"]))
    {
        auto key = std::make_shared<sOCKKey>();
        key->action = actionOfName(stringOf(entry));
        key->id = nameOfAction(key->action);
        mKeys[key->id] = key;
    }
    for (json11::Json const& entry : listOf(definitions["keys"]))
    {
        KeyPtr key = readKey(entry);
        mKeys[key->id] = key;
    }
}

cOverlayControlKeyboard::KeyPtr cOverlayControlKeyboard::readKey(json11::Json const& object) const
{
    auto key = std::make_shared<sOCKKey>();
    if (object["character"].is_string())
        key->character = stringOf(object["character"]);
    if (object["action"].is_string())
    {
        key->action = actionOfName(stringOf(object["action"]));
        key->allowUpper = false;
    }
    if (key->action == kActionCharacter && object["allowUpper"].is_bool())
        key->allowUpper = object["allowUpper"].bool_value();
    if (object["id"].is_string())
        key->id = stringOf(object["id"]);
    else
        key->id = key->action != kActionCharacter ? nameOfAction(key->action) : key->character;
    if (object["layout"].is_string())
        key->layout = stringOf(object["layout"]);
    return key;
}

cOverlayControlKeyboard::KeyPtr cOverlayControlKeyboard::lookUpKey(zopCore::cString const& id,
                                                                   zopCore::cString const& message,
                                                                   zopCore::cString const& layoutId) const
{
    auto found = mKeys.find(id);
    if (found == mKeys.end())
        throw zopCore::cExceptionBase(message + quoted(layoutId) + " : " + quoted(id));
    return found->second;
}

cOverlayControlKeyboard::LayoutPtr cOverlayControlKeyboard::readLayout(json11::Json const& object) const
{
    auto layout = std::make_shared<sOCKKeyLayout>();
    layout->id = stringOf(object["id"]);
    layout->size = sizeOf(object["size"]);
    for (json11::Json const& entry : listOf(object["defaultState"]))
        layout->defaultState.push_back(
            lookUpKey(stringOf(entry), "Unknown key in default state key layout ", layout->id));
    for (json11::Json const& entry : listOf(object["keys"]))
    {
        auto instance = std::make_shared<sOCKKeyInstance>();
        instance->key = lookUpKey(stringOf(entry["key"]), "Unknown key in key layout ", layout->id);
        instance->bounds = rectangleOf(entry["bounds"]);
        layout->keys.push_back(instance);
    }
    // The keys are scaled by the layout's area: an empty one would divide by zero.
    if (layout->size.width <= 0 || layout->size.height <= 0)
        throw zopCore::cExceptionBase("Key layout " + quoted(layout->id) + " has no size");
    return layout;
}

bool cOverlayControlKeyboard::isFocusable() const
{
    return mTarget && mTarget->getShowPreview();
}

void cOverlayControlKeyboard::initialize()
{
    if (mButtonsMade)
        return;
    mPreviewField = std::make_shared<cOverlayControlTextField>(false);
    mPreviewField->setClearButtonMode(1);
    mPreviewField->setClearButtonImageSet(keyImages("UIClearTextIcon"));
    std::weak_ptr<cOverlayControl> weakSelf = shared_from_this();
    mPreviewField->mTextChanged.connect(this,
                                        [this, weakSelf](zopCore::cString const& text)
                                        {
                                            if (weakSelf.lock())
                                                previewChanged(text);
                                        });
    addOverlayControl(mPreviewField);
    for (LayoutPtr const& layout : mKeyLayouts)
        for (InstancePtr const& instance : layout->keys)
        {
            ButtonPtr button = makeButton(instance);
            mButtons[instance] = button;
            addOverlayControl(button);
        }
    mButtonsMade = true;
    selectKeyLayout(mKeyLayouts.front());
}

cOverlayControlKeyboard::ButtonPtr cOverlayControlKeyboard::makeButton(InstancePtr const& instance)
{
    auto button = std::make_shared<cOverlayControlButton>(cOverlayControlButton::kPush, true);
    button->setOption(cOverlayControlButton::kOptionNotFocusable, true);
    button->setVisible(false);
    // The keyboard gives every key its size: a key that sized itself to its
    // label would shrink to the label.
    button->setAutoSize(false);
    sOCKKey const& key = *instance->key;
    switch (key.action)
    {
    case kActionCharacter:
    case kActionKeyLayout:
        button->setText(key.character);
        break;
    case kActionShift:
        button->setKind(cOverlayControlButton::kToggle);
        button->setImageSet(cImageToggleButtonImageSet::generateThemedImageSet("UIShift", false));
        break;
    case kActionCapsLock:
        button->setKind(cOverlayControlButton::kToggle);
        break;
    case kActionEnter:
        mEnterImages = keyImages("UIEnter");
        mReturnImages = keyImages("UIReturn");
        button->setImageSet(mEnterImages);
        break;
    case kActionBackspace:
        button->setImageSet(keyImages("UIBackspace"));
        break;
    case kActionHide:
        button->setImageSet(keyImages("UIHideKeyboard"));
        break;
    default:
        break;
    }
    if (key.action == kActionShift || key.action == kActionEnter || key.action == kActionBackspace ||
        key.action == kActionHide)
    {
        button->setOption(cOverlayControlButton::kOptionFitImage, true);
        button->setOption(cOverlayControlButton::kOptionAlwaysDrawBackground, true);
    }
    // The handlers hold the keyboard weakly: the keyboard owns its buttons.
    std::weak_ptr<cOverlayControl> weakSelf = shared_from_this();
    KeyPtr const heldKey = instance->key;
    if (button->getKind() == cOverlayControlButton::kPush)
        button->clicked.connect(this,
                                [this, weakSelf, heldKey]
                                {
                                    if (auto self = weakSelf.lock())
                                        keyPressed(*heldKey);
                                });
    else
        button->toggled.connect(this,
                                [this, weakSelf, heldKey](bool on)
                                {
                                    if (auto self = weakSelf.lock())
                                        keyToggled(*heldKey, on);
                                });
    return button;
}

cOverlayControlKeyboard::ButtonPtr cOverlayControlKeyboard::getButton(InstancePtr const& instance) const
{
    auto found = mButtons.find(instance);
    return found == mButtons.end() ? nullptr : found->second;
}

void cOverlayControlKeyboard::selectKeyLayout(LayoutPtr const& layout)
{
    for (auto const& [instance, button] : mButtons)
        button->setVisible(false);
    mCurrentLayout = layout;
    if (!layout)
        return;
    for (InstancePtr const& instance : layout->keys)
        if (ButtonPtr button = getButton(instance))
            button->setVisible(true);
    updateKeyLabels();
    // Default keys are pressed once, on this layout's own buttons, the first
    // time the layout shows.
    for (KeyPtr const& key : layout->defaultState)
    {
        auto placed = std::find_if(layout->keys.begin(), layout->keys.end(),
                                   [&key](InstancePtr const& instance) { return instance->key == key; });
        if (placed == layout->keys.end())
            continue;
        if (ButtonPtr button = getButton(*placed))
            button->click();
    }
    layout->defaultState.clear();
    setNeedsLayout();
    repaint();
}

void cOverlayControlKeyboard::selectKeyLayoutById(zopCore::cString const& id)
{
    LayoutPtr layout = findKeyLayout(id);
    if (!layout)
        throw zopCore::cExceptionBase("Invalid KeyLayout id: " + id);
    selectKeyLayout(layout);
}

cOverlayControlKeyboard::LayoutPtr cOverlayControlKeyboard::findKeyLayout(zopCore::cString const& id) const
{
    auto found = std::find_if(mKeyLayouts.begin(), mKeyLayouts.end(),
                              [&id](LayoutPtr const& layout) { return layout->id == id; });
    return found == mKeyLayouts.end() ? nullptr : *found;
}

void cOverlayControlKeyboard::updateKeyLabels()
{
    if (!mCurrentLayout)
        return;
    for (InstancePtr const& instance : mCurrentLayout->keys)
    {
        ButtonPtr button = getButton(instance);
        if (!button)
            continue;
        sOCKKey const& key = *instance->key;
        if (key.action == kActionCharacter && key.allowUpper)
            button->setText(cKeyType::getCharacterText(keyTypeForKey(key)));
        else if (key.action == kActionEnter && mTarget)
            button->setImageSet(mTarget->getReturnKeyKind() != 0 ? mReturnImages : mEnterImages);
        else if (key.action == kActionShift)
            button->setToggled(mShiftOn);
    }
}

int32_t cOverlayControlKeyboard::keyTypeForKey(sOCKKey const& key) const
{
    if (key.action == kActionBackspace)
        return kBackspaceKeyType;
    if (key.action != kActionCharacter)
        return 0;
    int unit = key.character.isEmpty() ? 0 : key.character[0];
    if (mShiftOn && key.allowUpper && unit < 128)
        unit = std::toupper(unit);
    return cKeyType::fromCharacter(unit);
}

void cOverlayControlKeyboard::sendKeyType(int32_t keyType)
{
    if (mPreviewField && mPreviewField->isVisible())
        mPreviewField->setFocused(true);
    else if (mTarget)
        mTarget->activate();
    int32_t const code = cKeyType::getCharacter(keyType);
    fireKeyEvent(cKeyEvent(2, code, cKeyType::fromCharacter(code), 0, true, nullptr), nullptr);
}

void cOverlayControlKeyboard::keyPressed(sOCKKey const& key)
{
    switch (key.action)
    {
    case kActionCharacter:
    case kActionBackspace:
        sendKeyType(keyTypeForKey(key));
        break;
    case kActionKeyLayout:
        // A switch to a layout the definition lacks keeps the current one.
        if (LayoutPtr layout = findKeyLayout(key.layout))
            selectKeyLayout(layout);
        break;
    case kActionEnter:
        sendKeyType(kReturnKeyType);
        break;
    case kActionHide:
        if (!isLiveUpdate() && mTarget)
            mTarget->setText(getPreviewText());
        mHideRequested.fire();
        break;
    default:
        break;
    }
}

void cOverlayControlKeyboard::keyToggled(sOCKKey const& key, bool on)
{
    if (key.action == kActionShift)
        mShiftOn = on;
    updateKeyLabels();
}

void cOverlayControlKeyboard::previewChanged(zopCore::cString const& text)
{
    if (isLiveUpdate() && mTarget)
        mTarget->setText(text);
}

zopCore::cString cOverlayControlKeyboard::getPreviewText() const
{
    return mPreviewField ? mPreviewField->getText() : zopCore::cString();
}

void cOverlayControlKeyboard::setPreviewText(zopCore::cString const& text)
{
    if (mPreviewField)
        mPreviewField->setText(text);
}

bool cOverlayControlKeyboard::isPreviewFieldShown() const
{
    if (mPreviewFieldMode == kPreviewNever)
        return false;
    if (mPreviewFieldMode == kPreviewAlways)
        return true;
    return mTarget && mTarget->getShowPreview();
}

bool cOverlayControlKeyboard::isLiveUpdate() const
{
    if (isPreviewFieldShown())
        return mTarget && mTarget->getLiveUpdate();
    return mTarget != nullptr;
}

bool cOverlayControlKeyboard::isSecureTarget() const
{
    return mTarget && mTarget->isSecureTextEntry();
}

void cOverlayControlKeyboard::setKeyboardTarget(std::shared_ptr<cOverlayControlKeyboardTarget> target)
{
    if (target && target == mTarget)
    {
        if (isPreviewFieldShown() && mTarget->getShowPreview() && mPreviewField)
        {
            mPreviewField->setFocused(true);
            mPreviewField->setCaretPosition(mTarget->getCaretPosition());
        }
        return;
    }
    if (mTarget && !isLiveUpdate())
        mTarget->setText(getPreviewText());
    mTarget = std::move(target);
    if (mPreviewField)
        // The secret of a secure target shows as dots and stays out of the
        // preview's history; the preview forgets it when the target goes.
        mPreviewField->setSecureTextEntry(isSecureTarget());
    if (!mTarget)
    {
        setPreviewText({});
        repaint();
        return;
    }
    setPreviewText(mTarget->getText());
    if (mPreviewField)
    {
        bool const shown = isPreviewFieldShown();
        mPreviewField->setVisible(shown);
        if (shown)
        {
            mPreviewField->setFocused(true);
            mPreviewField->setCaretPosition(mTarget->getCaretPosition());
        }
    }
    if (mTarget->getKeyLayoutId().isEmpty())
        selectKeyLayout(mKeyLayouts.front());
    else
        selectKeyLayoutById(mTarget->getKeyLayoutId());
    setNeedsLayout();
    repaint();
}

zopMath::Dimension2<int> cOverlayControlKeyboard::getPreferredSize() const
{
    if (!mCurrentLayout)
        return {0, 0};
    zopMath::Dimension2<int> size = mCurrentLayout->size;
    if (isPreviewFieldShown())
        size.height += kPreviewHeight;
    return size;
}

zopMath::Dimension2<int> cOverlayControlKeyboard::fitToSize(zopMath::Dimension2<int> const& available) const
{
    zopMath::Dimension2<int> const preferred = getPreferredSize();
    if (preferred.width <= 0 || preferred.height <= 0)
        return {0, 0};
    float const ratio = static_cast<float>(preferred.width) / static_cast<float>(preferred.height);
    if (ratio >= 1.0f)
        return {available.width, truncated(static_cast<float>(available.width) / ratio)};
    return {truncated(static_cast<float>(available.height) * ratio), available.height};
}

void cOverlayControlKeyboard::layoutChildren(cOverlayControlRenderer& renderer, bool recursive)
{
    if (mCurrentLayout && mPreviewField)
    {
        float const w = static_cast<float>(getBounds().width);
        float const h = static_cast<float>(getBounds().height);
        float const lw = static_cast<float>(mCurrentLayout->size.width);
        float const lh = static_cast<float>(mCurrentLayout->size.height);
        int const band = mPreviewField->isVisible() ? kPreviewBand : 0;
        float const s = std::min((h - static_cast<float>(band)) / lh, w / lw);
        int const margin = truncated(2 * s);
        int const big = fontSize(10 * s);
        int const small = fontSize(6 * s);
        int const kw = truncated(lw * s);
        int const kh = truncated(lh * s + static_cast<float>(band));
        int const ox = (getBounds().width - kw) / 2;
        int const oy = (getBounds().height - kh) / 2;
        mBackground = {ox, oy, kw, kh};
        mPreviewField->setBounds({ox + margin, oy + margin, kw - 2 * margin, kPreviewBand - 2 * margin});
        for (auto const& [instance, button] : mButtons)
        {
            zopMath::Rectangle<int> const& b = instance->bounds;
            button->setBounds({truncated(static_cast<float>(b.x) * s) + ox,
                               truncated(static_cast<float>(b.y) * s) + oy + band,
                               truncated(static_cast<float>(b.width) * s),
                               truncated(static_cast<float>(b.height) * s)});
            int const units = button->getText().length();
            if (units == 0)
                continue;
            std::shared_ptr<zopGraphics::cFont> font = button->getTextRegion().getFont();
            font->setSize(units <= 2 ? big : small);
            button->setFont(font);
        }
    }
    cOverlayControlContainer::layoutChildren(renderer, recursive);
}

void cOverlayControlKeyboard::draw(cOverlayControlRenderer& renderer)
{
    if (!mTarget || mTarget->getDrawKeyboardBackground())
    {
        renderer.setColor(getColor(51));
        renderer.fillRect(mBackground.x, mBackground.y, mBackground.width, mBackground.height, 0, false);
    }
    cOverlayControlContainer::draw(renderer);
}

} // namespace zopUI
