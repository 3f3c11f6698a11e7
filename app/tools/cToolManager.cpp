/*
 * Turns key events of the main window into tool changes and works out the cursor for the current
 * tool. A typed letter selects a tool through mToolKeys, while modifier keys pressed alone pick a
 * temporary tool through mModifierTools until they are released. Both ways end in setTool, which
 * tells the listeners. The cursor is computed on request from the dataset and the hovered
 * structure, and changes nothing.
 */
#include "app/tools/cToolManager.h"

#include "app/base/HighlightColor.h"
#include "app/base/QRXProperty.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/state/cStateServices.h"
#include "app/uimanager/cUIManager.h"
#include "app/uimanager/cUIServices.h"
#include "core/Number.h"
#include "morphidex/cColorTable.h"
#include "ui/cMouseCursorType.h"
#include "ui/cWindow.h"
#include "volumeapp/cVolumeAppIdentifiableObjectStateModel.h"

namespace Quoravex
{

namespace
{
constexpr int kShift = zopUI::kModifierShift;
constexpr int kOption = zopUI::kModifierOption;
constexpr int kCommand = zopUI::kModifierCommand;

// Key types of letters: upper case A is 118, each next letter two more; the
// lower-case letter follows its upper-case one.
constexpr int kUpperA = 118;
// This gives 118 + 50 + 1 = 169, one above upper-case Z at 168.
constexpr int kLowerZ = kUpperA + 2 * 25 + 1;

constexpr zopUI::KeyType letterKey(char upper)
{
    return static_cast<zopUI::KeyType>(kUpperA + 2 * (upper - 'A'));
}

zopUI::KeyType upperCaseKey(int key)
{
    // Lower-case letters lie at an odd distance from upper-case A: r is 153, 35 away, and becomes
    // R at 152. Other keys pass through unchanged.
    bool const lowerCase = key > kUpperA && key <= kLowerZ && (key - kUpperA) % 2 == 1;
    return static_cast<zopUI::KeyType>(lowerCase ? key - 1 : key);
}

bool isTrue(QRXProperty id)
{
    return QRXPropertyStore::getBoolProperty(id);
}

// A bool property that is true unless set otherwise.
bool isTrueByDefault(QRXProperty id)
{
    return !QRXPropertyStore::hasProperty(id) || isTrue(id);
}

} // namespace

cToolManager::cToolManager()
{
    initialize();
}

cToolManager::~cToolManager()
{
    QRXPropertyStore::removeListeners(this);
}

void cToolManager::initialize()
{
    // The properties are read here once, so a later change to them does not alter the key maps of
    // an existing manager.
    bool const tableGestures = isTrue(QRXProperty::kTableGestures);
    mToolKeys = {{letterKey('R'), kToolRotate},
                 {letterKey('M'), kToolMove},
                 {letterKey('H'), kToolHighlight},
                 {letterKey('D'), kToolDissect}};
    if (isTrueByDefault(QRXProperty::kPinFeatures))
        mToolKeys[letterKey('P')] = kToolPins;
    // The map key holds the exact modifier mask, so Shift and Option held together match neither
    // the Shift entry nor the Option entry.
    mModifierTools = {{{kToolMove, kShift}, kToolRotate}, {{kToolRotate, kShift}, kToolMove}};
    if (!tableGestures)
    {
        for (auto const& [tool, other] :
             {std::pair{kToolDissect, kToolHighlight}, {kToolHighlight, kToolDissect}})
        {
            mModifierTools[{tool, kShift}] = other;
            mModifierTools[{tool, kOption}] = kToolRotate;
            mModifierTools[{tool, kCommand}] = kToolMove;
        }
    }
    // Without a manager yet, the window has to be handed over later through attachToWindow.
    if (auto const manager = cUIServices::get().mUIManager.lock())
        attachToWindow(manager->getMainWindow());
    // Assigned directly, so no change event goes out for the starting tool, which replaces the
    // field's initial value.
    mTool = kToolDissect;
}

void cToolManager::attachToWindow(std::shared_ptr<zopUI::cWindow> const& window)
{
    // A null window leaves the present connection in place, and the same window is not connected a
    // second time.
    if (!window || window == mWindow.lock())
        return;
    mWindow = window;
    // The listener captures this, so its connection is held in a member that does not outlive the
    // manager.
    mWindowConnection = zopCore::cScopedConnection(window, window->keyListeners,
                                                   [this](zopUI::cKeyEvent const& event, int& action)
                                                   { onKeyEvent(event, action); });
}

void cToolManager::setTool(ToolType tool)
{
    if (tool == mTool)
        return;
    // Stored before the event fires, so listeners that call getTool get the new tool.
    mTool = tool;
    mToolChangedEvent.fire(tool);
}

bool cToolManager::handleTypedKey(zopUI::cKeyEvent const& event, int& action)
{
    zopUI::KeyType const key = upperCaseKey(event.getKey());
    auto const found = mToolKeys.find(key);
    if (found == mToolKeys.end())
    {
        // Listeners get the upper-case key, whichever case was typed, and the caller's action by
        // reference, so they can set the outcome themselves.
        mUnhandledKeyEvent.fire(key, action);
        return false;
    }
    setTool(found->second);
    // The key counts as consumed even when its tool was already the current one and setTool fired
    // nothing.
    action = zopUI::kKeyConsumed;
    return true;
}

void cToolManager::onKeyEvent(zopUI::cKeyEvent const& event, int& action)
{
    if (event.getType() == zopUI::kKeyTyped && !event.isRepeat())
        handleTypedKey(event, action);

    int const modifiers = event.getModifiers();
    ToolType target = mTool;
    if (modifiers != 0 && event.getKey() == zopUI::kKeyNone)
    {
        // The lookup starts from the tool in use before the modifiers went down. With dissect
        // current, Shift gives highlight. Adding Option then looks up dissect with both modifiers,
        // finds no entry and stays with highlight.
        ToolType const base = mSavedTool != kToolNone ? mSavedTool : mTool;
        auto const found = mModifierTools.find({base, modifiers});
        if (found != mModifierTools.end())
            target = found->second;
    }

    if (event.getType() == zopUI::kKeyReleased)
    {
        if (mSavedTool != kToolNone && modifiers != 0)
        {
            // Both fields are cleared before setTool fires, so a listener already sees the
            // temporary tool as ended. The first release that carries modifiers restores the saved
            // tool, even if another modifier is still down.
            mHeldModifiers = 0;
            ToolType const saved = mSavedTool;
            mSavedTool = kToolNone;
            setTool(saved);
        }
        return;
    }
    // Ends ordinary keys typed without modifiers (0 equals 0) as well as repeated events for
    // modifiers already held.
    if (modifiers == mHeldModifiers)
        return;
    // Saved only on the step from no modifiers to some; otherwise a second modifier would save the
    // temporary tool in place of the real one.
    if (mHeldModifiers == 0)
        mSavedTool = mTool;
    mHeldModifiers = modifiers;
    setTool(target);
}

zopCore::cString cToolManager::getToolCursorName(ToolType tool, sToolCursorInput const& input)
{
    bool const available = input.mStructure != 0 && (input.mState & 1) != 0;
    switch (tool)
    {
    case kToolHighlight:
        if (!available)
            return "HighlightInvalid";
        // State 7 with the shown colour equal to the tool's colour gives the minus cursor; the
        // same state with another colour gives the plus cursor.
        return (input.mState & 4) != 0 && input.mShownColor == input.mHighlightColor ? "HighlightMinus"
                                                                                     : "HighlightPlus";
    case kToolDissect:
        if (!available)
            return "DissectInvalid";
        // State 3, available and visible, gives the minus cursor; state 1, available but hidden,
        // gives the plus cursor.
        return (input.mState & 2) != 0 ? "DissectMinus" : "DissectPlus";
    case kToolPins:
        return input.mStructure != 0 ? "HighlightPlus" : "HighlightInvalid";
    default:
        return {};
    }
}

int cToolManager::getToolCursor() const
{
    auto const dataset = cStateServices::get().currentDataset();
    // The range test relies on the tools that act on structures lying between kToolHighlight and
    // kToolPins in the enumeration.
    if (!dataset || mTool < kToolHighlight || mTool > kToolPins)
        return zopUI::kCursorArrow;
    auto const states = dataset->getIdentifiableObjectStateModel();
    auto const colors = dataset->getColorTable();
    sToolCursorInput input;
    if (auto const hover = QRXPropertyStore::getProperty<std::shared_ptr<zopCore::Number<int>>>(
            QRXProperty::kHoverStructure))
        input.mStructure = static_cast<uint16_t>(hover->getValue());
    auto const id = static_cast<zopMorphidex::ObjectId>(input.mStructure);
    // Without a state model or a hovered structure the state stays 0, which leads to the invalid
    // cursor.
    if (states && id != 0)
        input.mState = states->getState(id);
    if (colors)
        input.mShownColor = colors->getColor(id, false);
    input.mHighlightColor = highlightToolColor();
    return zopUI::cMouseCursorType::fromName(getToolCursorName(mTool, input));
}

} // namespace Quoravex
