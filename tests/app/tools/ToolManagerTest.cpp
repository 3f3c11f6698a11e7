/*
 * Feeds hand-built key events to cToolManager and compares the tool, the change events and the
 * reply with tables of expected values. make() writes the feature properties, builds a manager and
 * connects two listeners that append to the fixture's vectors; send() then delivers an event and
 * returns the reply. Letters go through type() and modifier changes through modifiers(), which
 * send the pairs of events that belong together. The vectors live longer than one manager, so a
 * test that calls make() in a loop clears what it is about to compare.
 */
#include "app/base/QRXProperty.h"
#include "app/tools/cToolManager.h"
#include "ui/cMouseCursorType.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quoravex;

namespace
{

// The three are joined with | into one modifier word, in which 0 means that no modifier is held.
constexpr int kShift = zopUI::kModifierShift;
constexpr int kOption = zopUI::kModifierOption;
constexpr int kCommand = zopUI::kModifierCommand;

// Upper-case letters take every second number from 118: 'A' is 118, 'O' is 118 + 2 * 14 = 146 and
// 'P' is 148. The argument must be upper case; letterKey() converts lower-case letters before it
// calls this.
int upperKey(char letter)
{
    return 118 + 2 * (letter - 'A');
}

// A letter's key type: lower-case letters follow their upper-case one.
int letterKey(char letter)
{
    // 'p' is first turned into 'P', which gives 148, and the added 1 makes it 149.
    return letter >= 'a' ? upperKey(static_cast<char>(letter - 'a' + 'A')) + 1 : upperKey(letter);
}

zopUI::cKeyEvent keyEvent(int type, int key, int modifiers = 0, bool repeat = false)
{
    return zopUI::cKeyEvent(type, 0, key, modifiers, repeat, nullptr);
}

class ToolManagerTest : public ::testing::Test
{
protected:
    ~ToolManagerTest() override
    {
        // The manager goes before the properties it was built with, and removing those keeps one
        // test's settings out of the next.
        mManager.reset();
        for (QRXProperty id : {QRXProperty::kPinFeatures, QRXProperty::kTableGestures})
            QRXPropertyStore::removeProperty(id);
    }
    void make(bool pinFeatures = true, bool tableGestures = false)
    {
        // Both properties are stored before the constructor runs, so a manager built in a loop
        // does not start with the values of the pass before.
        QRXPropertyStore::setProperty(QRXProperty::kPinFeatures, pinFeatures);
        QRXPropertyStore::setProperty(QRXProperty::kTableGestures, tableGestures);
        mManager = std::make_unique<cToolManager>();
        // The connections belong to the manager just built, so they have to be made again each
        // time it is replaced.
        mManager->mToolChangedEvent.connect(this, [this](ToolType tool) { mChanges.push_back(tool); });
        mManager->mUnhandledKeyEvent.connect(this,
                                             [this](zopUI::KeyType key, int&) { mUnhandled.push_back(key); });
    }
    int send(zopUI::cKeyEvent const& event)
    {
        // The reply starts as kKeyPassOn, so this is what comes back when no handler writes to it.
        int action = zopUI::kKeyPassOn;
        mManager->onKeyEvent(event, action);
        return action;
    }
    // A key press as the window delivers it: pressed, then typed.
    int type(char letter, int modifiers = 0)
    {
        // The reply of the pressed event is dropped; the caller gets that of the typed one.
        send(keyEvent(zopUI::kKeyPressed, letterKey(letter), modifiers));
        return send(keyEvent(zopUI::kKeyTyped, letterKey(letter), modifiers));
    }
    // A change of the modifier keys alone: released with the old word, pressed
    // with the new one, each only when its word is not 0.
    void modifiers(int from, int to)
    {
        // From kOption to kOption | kCommand this sends a release carrying kOption, then a press
        // carrying both. From 0 to kShift it sends the press alone.
        if (from != 0)
            send(keyEvent(zopUI::kKeyReleased, 0, from));
        if (to != 0)
            send(keyEvent(zopUI::kKeyPressed, 0, to));
    }

    std::unique_ptr<cToolManager> mManager;
    std::vector<ToolType> mChanges;
    std::vector<int> mUnhandled;
};

TEST_F(ToolManagerTest, StartsWithDissectWithoutAnEvent)
{
    make();
    EXPECT_EQ(mManager->getTool(), kToolDissect);
    EXPECT_TRUE(mChanges.empty());
}

TEST_F(ToolManagerTest, TypedLettersSelectToolsOrPassOn)
{
    struct sRow
    {
        char mLetter;
        bool mPinFeatures;
        ToolType mTool; // tool afterwards
        int mAction;    // reply of the typed event
        int mUnhandled; // key passed on, 0 none
    };
    // Upper and lower case select the same tool. A key passed on is reported by its upper-case
    // type: 'p' is sent as 149 and arrives as 148, 'o' as 147 and arrives as 146.
    sRow const rows[] = {
        {'r', true, kToolRotate, zopUI::kKeyConsumed, 0},
        {'M', true, kToolMove, zopUI::kKeyConsumed, 0},
        {'h', true, kToolHighlight, zopUI::kKeyConsumed, 0},
        {'D', true, kToolDissect, zopUI::kKeyConsumed, 0},
        {'d', true, kToolDissect, zopUI::kKeyConsumed, 0},
        {'p', true, kToolPins, zopUI::kKeyConsumed, 0},
        {'p', false, kToolDissect, zopUI::kKeyPassOn, 148},
        {'o', true, kToolDissect, zopUI::kKeyPassOn, 146},
    };
    for (sRow const& row : rows)
    {
        SCOPED_TRACE(std::string(1, row.mLetter) + (row.mPinFeatures ? " with pins" : " without pins"));
        mChanges.clear();
        mUnhandled.clear();
        make(row.mPinFeatures);
        EXPECT_EQ(type(row.mLetter), row.mAction);
        EXPECT_EQ(mManager->getTool(), row.mTool);
        // A new manager already holds kToolDissect, so a row that ends there must send no change
        // event, even when 'd' was consumed.
        EXPECT_EQ(mChanges.size(), row.mTool == kToolDissect ? 0u : 1u);
        EXPECT_EQ(mUnhandled, row.mUnhandled ? std::vector<int>{row.mUnhandled} : std::vector<int>{});
    }
}

TEST_F(ToolManagerTest, RepeatedTypedKeySelectsNothingAndIsNotPassedOn)
{
    make();
    EXPECT_EQ(send(keyEvent(zopUI::kKeyTyped, letterKey('R'), 0, true)), zopUI::kKeyPassOn);
    // A first press of this letter would reach mUnhandledKeyEvent, so the empty vector below shows
    // that a repeat is held back there too.
    send(keyEvent(zopUI::kKeyTyped, letterKey('O'), 0, true));
    EXPECT_EQ(mManager->getTool(), kToolDissect);
    EXPECT_TRUE(mUnhandled.empty());
}

TEST_F(ToolManagerTest, ModifiersHoldASecondTool)
{
    struct sRow
    {
        char const* mName;
        ToolType mStart;
        bool mTableGestures;
        std::vector<std::pair<int, int>> mSteps; // modifier word changes
        std::vector<ToolType> mChanges;
    };
    // In "option then command" the first press switches to kToolRotate. The step to both modifiers
    // begins with a release, which restores kToolHighlight, and the press of both together then
    // selects nothing, so two changes are expected and not four.
    sRow const rows[] = {
        {"shift on dissect", kToolDissect, false, {{0, kShift}, {kShift, 0}}, {kToolHighlight, kToolDissect}},
        {"shift on dissect, table", kToolDissect, true, {{0, kShift}, {kShift, 0}}, {}},
        {"shift on move", kToolMove, false, {{0, kShift}, {kShift, 0}}, {kToolRotate, kToolMove}},
        {"shift on rotate", kToolRotate, false, {{0, kShift}, {kShift, 0}}, {kToolMove, kToolRotate}},
        {"shift on move, table", kToolMove, true, {{0, kShift}}, {kToolRotate}},
        {"option on highlight",
         kToolHighlight,
         false,
         {{0, kOption}, {kOption, 0}},
         {kToolRotate, kToolHighlight}},
        {"command on dissect",
         kToolDissect,
         false,
         {{0, kCommand}, {kCommand, 0}},
         {kToolMove, kToolDissect}},
        {"option then command",
         kToolHighlight,
         false,
         {{0, kOption}, {kOption, kOption | kCommand}, {kOption | kCommand, 0}},
         {kToolRotate, kToolHighlight}},
        {"shift and option together",
         kToolDissect,
         false,
         {{0, kShift | kOption}, {kShift | kOption, 0}},
         {}},
        {"shift on pins", kToolPins, false, {{0, kShift}, {kShift, 0}}, {}},
    };
    for (sRow const& row : rows)
    {
        SCOPED_TRACE(row.mName);
        make(true, row.mTableGestures);
        mManager->setTool(row.mStart);
        // The change to the starting tool is setup and must not count as a result of the steps.
        mChanges.clear();
        for (auto const& [from, to] : row.mSteps)
            modifiers(from, to);
        EXPECT_EQ(mChanges, row.mChanges);
        // The table row that changes the tool has no release step, so it ends on the held tool.
        // The other rows end on the tool they started with.
        EXPECT_EQ(mManager->getTool(),
                  row.mTableGestures && !row.mChanges.empty() ? row.mChanges.back() : row.mStart);
    }
}

TEST_F(ToolManagerTest, ReleasingAnyKeyEndsTheSpringLoadedTool)
{
    make();
    mManager->setTool(kToolPins);
    // Shift alone does not move the pin tool, so the switch to kToolDissect comes from the typed
    // letter.
    modifiers(0, kShift);
    EXPECT_EQ(type('D', kShift), zopUI::kKeyConsumed);
    EXPECT_EQ(mManager->getTool(), kToolDissect);
    send(keyEvent(zopUI::kKeyReleased, letterKey('D'), kShift));
    EXPECT_EQ(mManager->getTool(), kToolPins);
    mChanges.clear();
    // Releasing D has already brought the pin tool back while shift was down, so this release has
    // nothing left to undo and must send no event.
    modifiers(kShift, 0);
    EXPECT_TRUE(mChanges.empty());
    EXPECT_EQ(mManager->getTool(), kToolPins);
}

TEST_F(ToolManagerTest, CursorNamesFollowToolAndStructureState)
{
    using Color = zopMath::Color4<unsigned char>;
    Color const red = Color::fromBytes(255, 0, 0, 255);
    Color const grey = Color::fromBytes(90, 90, 90, 255);
    struct sRow
    {
        ToolType mTool;
        int mStructure;
        uint8_t mState;
        Color mShown;
        char const* mName;
    };
    // Structure 0 or a clear lowest state bit gives the invalid cursor. For kToolHighlight, state
    // 5 gives minus if the shown colour equals the highlight colour and plus if it differs; for
    // kToolDissect, state 3 gives minus. kToolPins shows plus even in state 7.
    sRow const rows[] = {
        {kToolHighlight, 0, 7, red, "HighlightInvalid"},
        {kToolHighlight, 5, 6, red, "HighlightInvalid"},
        {kToolHighlight, 5, 1, red, "HighlightPlus"},
        {kToolHighlight, 5, 5, red, "HighlightMinus"},
        {kToolHighlight, 5, 5, grey, "HighlightPlus"},
        {kToolDissect, 0, 3, red, "DissectInvalid"},
        {kToolDissect, 5, 3, red, "DissectMinus"},
        {kToolDissect, 5, 1, red, "DissectPlus"},
        {kToolDissect, 5, 2, red, "DissectInvalid"},
        {kToolPins, 5, 7, red, "HighlightPlus"},
        {kToolPins, 0, 7, red, "HighlightInvalid"},
        {kToolMove, 5, 7, red, ""},
        {kToolRotate, 5, 7, red, ""},
    };
    for (sRow const& row : rows)
    {
        sToolCursorInput input;
        input.mStructure = row.mStructure;
        input.mState = row.mState;
        input.mShownColor = row.mShown;
        input.mHighlightColor = red;
        // The state is streamed as an int because a uint8_t would print as a character.
        EXPECT_EQ(cToolManager::getToolCursorName(row.mTool, input).toStdString(), row.mName)
            << row.mTool << " " << row.mStructure << " " << int(row.mState);
    }
}

TEST_F(ToolManagerTest, CursorIsTheArrowWithoutADataset)
{
    make();
    EXPECT_EQ(mManager->getToolCursor(), zopUI::kCursorArrow);
}

} // namespace
