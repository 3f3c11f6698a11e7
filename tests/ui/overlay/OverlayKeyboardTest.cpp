#include "ManualClockTest.h"
#include "OverlayTestSupport.h"

#include "core/cExceptionBase.h"
#include "graphics/cFont.h"
#include "graphics/cTextRegion.h"
#include "io/JSON.h"
#include "ui/overlay/cControllerContainer.h"
#include "ui/overlay/cOverlayControlButton.h"
#include "ui/overlay/cOverlayControlKeyboard.h"
#include "ui/overlay/cOverlayControlTextField.h"
#include "ui/overlay/cOverlayController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zopUI;
using zopCore::cString;
using Keyboard = cOverlayControlKeyboard;
using Rect = zopMath::Rectangle<int>;

namespace
{

json11::Json parse(std::string const& text)
{
    return zopIO::parseJSONString(text);
}

// A definition with the given key definitions and one layout of the given
// size showing the given keys (JSON fragments).
json11::Json definition(std::string const& keyDefinitions, std::string const& layoutKeys,
                        std::string const& size = "[500, 200]", std::string const& defaultState = "[]")
{
    return parse(R"({"name": "Test", "keyDefinitions": )" + keyDefinitions +
                 R"(, "keyLayouts": [{"id": "main", "size": )" + size + R"(, "defaultState": )" +
                 defaultState + R"(, "keys": )" + layoutKeys + "}]}");
}

std::string placed(std::vector<std::string> const& keys)
{
    std::string text = "[";
    int x = 0;
    for (auto const& key : keys)
    {
        text += (text.size() > 1 ? "," : "") + std::string(R"({"key": ")") + key + R"(", "bounds": [)" +
                std::to_string(x) + ", 0, 40, 40]}";
        x += 50;
    }
    return text + "]";
}

// A target that records what the keyboard does to it.
class cProbeTarget : public cProbeControl, public cOverlayControlKeyboardTarget
{
public:
    cString text;
    int caret = 0;
    int activations = 0;
    bool secure = false;

    cString const& getText() const override { return text; }
    void setText(cString const& value) override { text = value; }
    int32_t getCaretPosition() const override { return caret; }
    void setCaretPosition(int32_t position) override { caret = position; }
    void activate() override { ++activations; }
    bool isSecureTextEntry() const override { return secure; }
};

// A keyboard in a controller's root over the recording surface, with the
// controller's key routing.
struct KeyboardFixture : cManualClockTest
{
    std::shared_ptr<cRecordingSurface> surface = std::make_shared<cRecordingSurface>();
    std::shared_ptr<cOverlayController> controller = std::make_shared<cOverlayController>();
    std::vector<cKeyEvent> sent;

    KeyboardFixture()
    {
        controller->getRootContainer()->setOverlayController(controller);
        controller->setRenderer(std::make_shared<cOverlayControlRenderer>(surface));
        controller->setSize({1000, 700});
    }

    std::shared_ptr<Keyboard> make(json11::Json const& json)
    {
        controller->initializeOverlayKeyboard(json);
        auto keyboard = controller->getKeyboard();
        keyboard->keyListeners.connect(this, [this](cKeyEvent const& event, int&) { sent.push_back(event); });
        return keyboard;
    }

    static Keyboard::ButtonPtr button(Keyboard& keyboard, size_t index)
    {
        return keyboard.getButton(keyboard.getCurrentLayout()->keys.at(index));
    }
    static void press(Keyboard& keyboard, size_t index) { button(keyboard, index)->click(); }
};

using OverlayKeyboardTest = KeyboardFixture;

std::string characterOf(cKeyEvent const& event)
{
    return std::string(1, static_cast<char>(event.getRawKeyCode()));
}

} // namespace

TEST_F(OverlayKeyboardTest, KeysAreReadAsTheDefinitionSaysAndLaterDefinitionsWin)
{
    Keyboard keyboard(definition(R"({"characters": ["a", 7], "actions": ["shift", "nothing"],
        "keys": [{"id": "a", "character": "b"}, {"character": "q", "action": "shift", "allowUpper": true},
                 {"character": "w"}, {"action": "hide"}, {"character": "x", "allowUpper": false},
                 {"id": "go", "character": "ABC", "action": "keyLayout", "layout": "main"}]})",
                                 placed({"a"})));
    auto const& keys = keyboard.getKeys();
    struct Row
    {
        char const* id;
        char const* character;
        int action;
        bool allowUpper;
    };
    // "a" is replaced by the key object; "q" as a shift key replaced the
    // plain shift; the unknown action and the number give empty identifiers.
    for (Row const& row :
         {Row{"a", "b", Keyboard::kActionCharacter, true}, Row{"shift", "q", Keyboard::kActionShift, false},
          Row{"", "", Keyboard::kActionCharacter, true}, Row{"w", "w", 0, true},
          Row{"hide", "", Keyboard::kActionHide, false}, Row{"x", "x", 0, false},
          Row{"go", "ABC", Keyboard::kActionKeyLayout, false}})
    {
        SCOPED_TRACE(row.id);
        ASSERT_EQ(keys.count(row.id), 1u);
        auto const& key = *keys.at(row.id);
        EXPECT_EQ(key.character, cString(row.character));
        EXPECT_EQ(key.action, row.action);
        EXPECT_EQ(key.allowUpper, row.allowUpper);
    }
    EXPECT_EQ(keys.at("go")->layout, cString("main"));
    EXPECT_EQ(keyboard.getName(), cString("Test"));
    EXPECT_EQ(keys.size(), 7u);
    // Sizes and rectangles read as arrays or objects.
    Keyboard objects(parse(R"({"keyDefinitions": {"characters": ["a"]}, "keyLayouts": [{"id": "o",
        "size": {"width": 300, "height": 100.7}, "keys": [{"key": "a", "bounds": {"x": 1, "y": 2, "width": 3}}]}]})"));
    auto const& layout = *objects.getKeyLayouts().front();
    EXPECT_EQ(layout.size, (zopMath::Dimension2<int>{300, 100}));
    EXPECT_EQ(layout.keys.front()->bounds, (Rect{1, 2, 3, 0}));
    EXPECT_TRUE(objects.getName().isEmpty());
}

TEST_F(OverlayKeyboardTest, FaultyDefinitionsAreRefusedWithAClearMessage)
{
    struct Row
    {
        json11::Json json;
        char const* message;
    };
    for (Row const& row :
         {Row{definition(R"({"characters": ["a"]})", placed({"b"})),
              R"(Unknown key in key layout "main" : "b")"},
          Row{definition(R"({"characters": ["a"]})", placed({"a"}), "[500, 200]", R"(["shift"])"),
              R"(Unknown key in default state key layout "main" : "shift")"},
          // A missing resource parses as null: no layouts to show.
          Row{json11::Json(), "Keyboard definition has no key layouts"},
          Row{definition(R"({"characters": ["a"]})", placed({"a"}), "[500, 0]"),
              R"(Key layout "main" has no size)"}})
    {
        try
        {
            Keyboard keyboard(row.json);
            ADD_FAILURE() << "accepted: " << row.message;
        }
        catch (zopCore::cExceptionBase const& e)
        {
            EXPECT_EQ(std::string(e.what()), row.message);
        }
    }
}

TEST_F(OverlayKeyboardTest, FitsThePreferredAspectRatioIntoTheAvailableSize)
{
    Keyboard wide(definition(R"({"characters": ["a"]})", placed({"a"}), "[1000, 400]"));
    Keyboard tall(definition(R"({"characters": ["a"]})", placed({"a"}), "[400, 1000]"));
    // Before the keyboard has a parent no layout is selected.
    EXPECT_EQ(wide.getPreferredSize(), (zopMath::Dimension2<int>{0, 0}));
    wide.selectKeyLayout(wide.getKeyLayouts().front());
    tall.selectKeyLayout(tall.getKeyLayouts().front());
    wide.setPreviewFieldMode(Keyboard::kPreviewNever);
    tall.setPreviewFieldMode(Keyboard::kPreviewNever);
    EXPECT_EQ(wide.fitToSize({800, 600}), (zopMath::Dimension2<int>{800, 320}));
    EXPECT_EQ(tall.fitToSize({800, 600}), (zopMath::Dimension2<int>{240, 600}));
    wide.setPreviewFieldMode(Keyboard::kPreviewAlways);
    EXPECT_EQ(wide.getPreferredSize(), (zopMath::Dimension2<int>{1000, 438}));
}

TEST_F(OverlayKeyboardTest, ScalesTheLayoutAndTheLabelFontsToItsBounds)
{
    auto keyboard = make(definition(
        R"({"characters": ["a"], "keys": [{"id": "abc", "character": "abc", "action": "keyLayout"}]})",
        R"([{"key": "a", "bounds": [10, 20, 40, 40]},
                                        {"key": "abc", "bounds": [60, 20, 40, 40]}])"));
    keyboard->setPreviewFieldMode(Keyboard::kPreviewAlways);
    auto target = std::make_shared<cProbeTarget>();
    keyboard->setKeyboardTarget(target);
    keyboard->setBounds({0, 0, 1000, 600});
    keyboard->layout(*controller->getRenderer());
    EXPECT_EQ(keyboard->getBackground(), (Rect{0, 80, 1000, 440}));
    EXPECT_EQ(keyboard->getPreviewField()->getBounds(), (Rect{4, 84, 992, 32}));
    EXPECT_EQ(button(*keyboard, 0)->getBounds(), (Rect{20, 160, 80, 80}));
    EXPECT_EQ(button(*keyboard, 0)->getFont()->getSize(), 20);
    EXPECT_EQ(button(*keyboard, 1)->getFont()->getSize(), 12);
    // Below half scale both label sizes are 4.
    keyboard->setBounds({0, 0, 200, 120});
    keyboard->layout(*controller->getRenderer());
    EXPECT_EQ(button(*keyboard, 0)->getFont()->getSize(), 4);
    EXPECT_EQ(button(*keyboard, 1)->getFont()->getSize(), 4);
}

TEST_F(OverlayKeyboardTest, ShiftTypesAndShowsUpperCaseOnlyForKeysThatAllowIt)
{
    auto keyboard =
        make(definition(R"({"characters": ["a"], "actions": ["shift", "backspace"],
        "keys": [{"id": "x", "character": "x", "allowUpper": false}]})",
                        placed({"a", "a", "x", "shift", "backspace"}), "[500, 200]", R"(["shift"])"));
    // The default state pressed Shift the first time the layout showed.
    EXPECT_TRUE(keyboard->isShiftOn());
    EXPECT_TRUE(button(*keyboard, 3)->isToggled());
    EXPECT_EQ(button(*keyboard, 0)->getText(), cString("A"));
    EXPECT_EQ(button(*keyboard, 2)->getText(), cString("x"));
    for (size_t key : {0u, 1u, 2u, 4u})
        press(*keyboard, key);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(characterOf(sent[0]) + characterOf(sent[1]) + characterOf(sent[2]), "AAx");
    EXPECT_EQ(sent[3].getKey(), 8); // Backspace
    for (auto const& event : sent)
    {
        EXPECT_EQ(event.getType(), 2);
        EXPECT_TRUE(event.isRepeat());
    }
    press(*keyboard, 3); // Shift off
    EXPECT_EQ(button(*keyboard, 0)->getText(), cString("a"));
    // Selecting the layout again presses no default key any more.
    keyboard->selectKeyLayout(keyboard->getKeyLayouts().front());
    EXPECT_FALSE(keyboard->isShiftOn());
    press(*keyboard, 1);
    EXPECT_EQ(characterOf(sent.back()), "a");
}

TEST_F(OverlayKeyboardTest, LayoutKeysSwitchLayoutsAndTheDefaultStateUsesTheShownLayout)
{
    // Both layouts place Shift; the second one presses it by default.
    auto keyboard =
        make(parse(R"({"keyDefinitions": {"characters": ["a", "1"], "actions": ["shift"], "keys": [
        {"id": "toNumbers", "character": "123", "action": "keyLayout", "layout": "numbers"},
        {"id": "nowhere", "character": "?", "action": "keyLayout", "layout": "missing"}]},
      "keyLayouts": [
        {"id": "letters", "size": [300, 100], "keys": [{"key": "a", "bounds": [0, 0, 50, 50]},
            {"key": "toNumbers", "bounds": [50, 0, 50, 50]}, {"key": "shift", "bounds": [100, 0, 50, 50]},
            {"key": "nowhere", "bounds": [150, 0, 50, 50]}]},
        {"id": "numbers", "size": [300, 100], "defaultState": ["shift"], "keys": [
            {"key": "1", "bounds": [0, 0, 50, 50]}, {"key": "shift", "bounds": [50, 0, 50, 50]}]}]})"));
    auto letters = keyboard->getKeyLayouts()[0];
    auto numbers = keyboard->getKeyLayouts()[1];
    EXPECT_EQ(keyboard->getCurrentLayout(), letters);
    press(*keyboard, 3); // a layout the definition lacks keeps the current one
    EXPECT_EQ(keyboard->getCurrentLayout(), letters);
    press(*keyboard, 1);
    EXPECT_EQ(keyboard->getCurrentLayout(), numbers);
    EXPECT_TRUE(keyboard->isShiftOn());
    EXPECT_TRUE(button(*keyboard, 1)->isToggled());
    EXPECT_TRUE(button(*keyboard, 0)->isVisible());
    EXPECT_FALSE(keyboard->getButton(letters->keys[0])->isVisible());
    EXPECT_THROW(keyboard->selectKeyLayoutById("missing"), zopCore::cExceptionBase);
    keyboard->selectKeyLayoutById("letters");
    EXPECT_EQ(keyboard->getCurrentLayout(), letters);
    EXPECT_TRUE(keyboard->getButton(letters->keys[2])->isToggled());
}

TEST_F(OverlayKeyboardTest, PreviewModesDecideWhereTheTypingGoes)
{
    auto keyboard = make(definition(R"({"characters": ["a", "b"], "actions": ["hide", "enter"]})",
                                    placed({"a", "b", "hide", "enter"})));
    // A target that asks for no preview gets every key at once.
    auto direct = std::make_shared<cProbeTarget>();
    direct->setShowPreview(false);
    keyboard->setKeyboardTarget(direct);
    EXPECT_FALSE(keyboard->isPreviewFieldShown());
    EXPECT_FALSE(keyboard->getPreviewField()->isVisible());
    EXPECT_TRUE(keyboard->isLiveUpdate());
    press(*keyboard, 0);
    EXPECT_EQ(direct->activations, 1);
    EXPECT_EQ(sent.size(), 1u);
    press(*keyboard, 3);
    EXPECT_EQ(sent.back().getRawKeyCode(), 13);

    // A target with the defaults: typing goes into the preview, the target
    // gets the text when the keyboard hides.
    auto field = std::make_shared<cOverlayControlTextField>(Rect{10, 10, 200, 30}, false);
    controller->addOverlayControl(field);
    field->setText("x");
    keyboard->setKeyboardTarget(field);
    EXPECT_TRUE(keyboard->getPreviewField()->isVisible());
    EXPECT_EQ(keyboard->getPreviewText(), cString("x"));
    keyboard->getPreviewField()->setCaretPosition(1);
    controller->getRootContainer()->setFocusedControl(keyboard);
    press(*keyboard, 0);
    press(*keyboard, 1);
    EXPECT_EQ(keyboard->getPreviewText(), cString("xab"));
    EXPECT_EQ(field->getText(), cString("x"));
    int hides = 0;
    keyboard->mHideRequested.connect(this, [&hides] { ++hides; });
    press(*keyboard, 2);
    EXPECT_EQ(field->getText(), cString("xab"));
    EXPECT_EQ(hides, 1);

    // Changing the target also hands the pending text over.
    keyboard->setKeyboardTarget(field);
    keyboard->getPreviewField()->setCaretPosition(3);
    press(*keyboard, 1);
    keyboard->setKeyboardTarget(direct);
    EXPECT_EQ(field->getText(), cString("xabb"));
    keyboard->mHideRequested.disconnect(this);
}

TEST_F(OverlayKeyboardTest, EnterKeysShowTheImagesTheTargetAsksFor)
{
    auto keyboard = make(definition(R"({"characters": ["a"], "actions": ["enter"]})", placed({"enter"})));
    auto enter = button(*keyboard, 0);
    auto const enterImages = enter->getImageSet();
    ASSERT_NE(enterImages, nullptr); // the shipped "UIEnter" image
    auto box = std::make_shared<cProbeTarget>();
    box->setReturnKeyKind(1);
    keyboard->setKeyboardTarget(box);
    auto const returnImages = enter->getImageSet();
    ASSERT_NE(returnImages, nullptr);
    EXPECT_NE(returnImages, enterImages);
    keyboard->setKeyboardTarget(std::make_shared<cProbeTarget>());
    EXPECT_EQ(enter->getImageSet(), enterImages);
}

TEST_F(OverlayKeyboardTest, ASecureTargetsSecretIsNeverShownInThePreview)
{
    auto keyboard = make(definition(R"({"characters": ["a"]})", placed({"a"})));
    auto secret = std::make_shared<cProbeTarget>();
    secret->secure = true;
    secret->text = "hunter";
    keyboard->setKeyboardTarget(secret);
    auto preview = keyboard->getPreviewField();
    EXPECT_TRUE(preview->isSecureTextEntry());
    EXPECT_EQ(preview->getUndoHistorySize(), 1u);
    keyboard->setKeyboardTarget(std::make_shared<cProbeTarget>());
    EXPECT_FALSE(preview->isSecureTextEntry());
    EXPECT_EQ(secret->text, cString("hunter"));
    keyboard->setKeyboardTarget(nullptr);
    EXPECT_TRUE(keyboard->getPreviewText().isEmpty());
}

TEST_F(OverlayKeyboardTest, TheControllerShowsTheKeyboardForTextTargetsAndHidesItForOthers)
{
    controller->loadOverlayKeyboard(); // the shipped "KeyboardLayouts.json"
    auto keyboard = controller->getKeyboard();
    ASSERT_NE(keyboard, nullptr);
    ASSERT_GE(keyboard->getKeyLayouts().size(), 2u);
    EXPECT_EQ(keyboard->getKeyLayouts()[0]->id, cString("english"));
    EXPECT_EQ(keyboard->getKeyLayouts()[1]->id, cString("numeric"));
    auto field = std::make_shared<cOverlayControlTextField>(Rect{10, 10, 200, 30}, false);
    auto other = std::make_shared<cOverlayControlButton>(Rect{300, 10, 80, 30}, 0, false);
    controller->addOverlayControl(field);
    controller->addOverlayControl(other);

    field->setFocused(true); // keyboard support is off
    EXPECT_EQ(controller->indexOfOverlayControl(keyboard), controller->getOverlayControls().size());
    controller->setKeyboardEnabled(true);
    other->setFocused(true);
    field->setFocused(true);
    ASSERT_EQ(controller->indexOfOverlayControl(keyboard), controller->getOverlayControls().size() - 1);
    EXPECT_EQ(keyboard->getKeyboardTarget().get(), static_cast<cOverlayControlKeyboardTarget*>(field.get()));
    // Centred at the bottom of the view, 16 narrower than the fitted width
    // and 8 above the bottom edge.
    zopMath::Dimension2<int> const fitted = keyboard->fitToSize({1000, 700});
    EXPECT_EQ(keyboard->getBounds(), (Rect{(1000 - (fitted.width - 16)) / 2, 700 - fitted.height - 8,
                                           fitted.width - 16, fitted.height}));

    // Typing on the keyboard reaches the preview field, which the keyboard
    // holds: its focus changes nothing.
    keyboard->getPreviewField()->setFocused(true);
    EXPECT_EQ(controller->indexOfOverlayControl(keyboard), controller->getOverlayControls().size() - 1);
    auto const& keys = keyboard->getCurrentLayout()->keys;
    auto keyOf = [&keys](char const* id)
    { return *std::find_if(keys.begin(), keys.end(), [id](auto const& key) { return key->key->id == id; }); };
    for (char const* id : {"shift", "h", "shift", "i"})
        keyboard->getButton(keyOf(id))->click();
    EXPECT_EQ(keyboard->getPreviewText(), cString("Hi"));
    keyboard->getButton(keyOf("hide"))->click();
    EXPECT_EQ(field->getText(), cString("Hi"));
    EXPECT_EQ(controller->indexOfOverlayControl(keyboard), controller->getOverlayControls().size());

    // Focusing another kind of control hides it; the hide key works also
    // while keyboard support is off.
    field->setFocused(true);
    EXPECT_LT(controller->indexOfOverlayControl(keyboard), controller->getOverlayControls().size());
    other->setFocused(true);
    EXPECT_EQ(controller->indexOfOverlayControl(keyboard), controller->getOverlayControls().size());
    field->setFocused(true);
    controller->setKeyboardEnabled(false);
    keyboard->getButton(keyOf("hide"))->click();
    EXPECT_EQ(controller->indexOfOverlayControl(keyboard), controller->getOverlayControls().size());
    EXPECT_EQ(keyboard->getKeyboardTarget(), nullptr);
}

TEST_F(OverlayKeyboardTest, OptionsStartAtTheirDefaultsAndPreviewOffForcesLiveUpdate)
{
    cProbeTarget target;
    EXPECT_TRUE(target.getKeyLayoutId().isEmpty());
    EXPECT_EQ(target.getReturnKeyKind(), 0);
    EXPECT_TRUE(target.getShowPreview());
    EXPECT_FALSE(target.getLiveUpdate());
    EXPECT_TRUE(target.getDrawKeyboardBackground());
    target.setShowPreview(false);
    EXPECT_TRUE(target.getLiveUpdate());
    target.setShowPreview(true);
    EXPECT_TRUE(target.getLiveUpdate());
    target.setShowPreview(false);
    target.setLiveUpdate(false);
    EXPECT_FALSE(target.getLiveUpdate());
    EXPECT_FALSE(target.getShowPreview());
}
