/*
 * Checks a single cPin from three sides: the events its setters fire, how its label follows a
 * structure and the language, and how it is read from and written to JSON. The event tests attach
 * a PinEventLog and compare the exact order of what it recorded. The structure tests pass a
 * two-language structure to pins read from JSON, and they change the pin class's static language,
 * which outlives a test and so is set again at the end. The JSON tests compare parsed pins with
 * expected values and finish with a round trip.
 */
#include "volumeapp/cPin.h"

#include "morphidex/Languages.h"
#include "morphidex/cStructure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using zopMath::Vector3;
using zopVolumeApp::cPin;
using zopVolumeApp::kPinSetTypeUser3D;

// Records the pin's events in order: "will", "changed", "text:0"/"text:1".
struct PinEventLog
{
    // The callbacks capture this, so a log must stay at the address where it was built for as long
    // as the pin can fire.
    explicit PinEventLog(cPin& pin)
    {
        pin.getWillChangeEvent().connect(this, [this] { events.push_back("will"); });
        pin.getChangedEvent().connect(this, [this] { events.push_back("changed"); });
        pin.getTextVisibilityEvent().connect(this, [this](bool visible)
                                             { events.push_back(visible ? "text:1" : "text:0"); });
    }
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

// A parse error is only an EXPECT, so the test goes on and builds the pin from whatever the parser
// returned; the error text in the output then explains the later failures.
cPin readPin(std::string const& text)
{
    std::string error;
    json11::Json const json = json11::Json::parse(text, error);
    EXPECT_TRUE(error.empty()) << error;
    return cPin(kPinSetTypeUser3D, json);
}

// The structure has id 7, the name "Heart" and, for language 3, the name "Coeur", so a test can
// tell from the label which language was used.
zopMorphidex::StructurePtr makeHeart()
{
    auto heart = std::make_shared<zopMorphidex::cStructure>(7, "Heart", "Heart", 0);
    heart->setName("Coeur", 3);
    return heart;
}

TEST(PinEvents, EqualValueFiresNothingAndChangeFiresOnePair)
{
    cPin pin(kPinSetTypeUser3D, 0, nullptr);
    PinEventLog log(pin);
    // Both values equal what the constructor set, red and hidden, so the setters return without an
    // event. The JSON reader has other defaults: black and visible.
    pin.setColor({1.0f, 0.0f, 0.0f});
    pin.setVisible(false);
    EXPECT_TRUE(log.events.empty());
    pin.setPosition({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(log.events, (Events{"will", "changed"}));
}

TEST(PinEvents, WillChangeSeesOldValueAndChangedSeesNew)
{
    cPin pin(kPinSetTypeUser3D, 0, nullptr);
    std::vector<float> seen;
    // Both listeners read the position through the pin itself, so the result 0 then 4 proves that
    // the value is stored between the two events and not before the first.
    pin.getWillChangeEvent().connect(&seen, [&] { seen.push_back(pin.getPosition().x); });
    pin.getChangedEvent().connect(&seen, [&] { seen.push_back(pin.getPosition().x); });
    pin.setPosition({4.0f, 0.0f, 0.0f});
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 4.0f}));
}

TEST(PinEvents, SetterInsideWillChangeListenerGivesOneChanged)
{
    cPin pin(kPinSetTypeUser3D, 0, nullptr);
    PinEventLog log(pin);
    // This setter runs while setPosition has announced its change but not finished it. It must
    // join the open change: a second "will" would call this listener again, and a second "changed"
    // would report a half-finished state.
    pin.getWillChangeEvent().connect(&pin, [&] { pin.setVisible(true); });
    pin.setPosition({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(log.events, (Events{"will", "changed"}));
    EXPECT_TRUE(pin.isVisible());
    EXPECT_EQ(pin.getPosition().x, 1.0f);
}

TEST(PinEvents, BatchesFoldChangesIntoOnePairEvenWhenEmpty)
{
    cPin pin(kPinSetTypeUser3D, 0, nullptr);
    PinEventLog log(pin);
    // Batches nest by counting. The outer begin opens the change, the first endUpdate only lowers
    // the depth, and "changed" waits for the second one.
    pin.beginUpdate();
    pin.beginUpdate();
    pin.setPosition({1.0f, 0.0f, 0.0f});
    pin.setColor({0.0f, 1.0f, 0.0f});
    pin.endUpdate();
    EXPECT_EQ(log.events, (Events{"will"}));
    pin.endUpdate();
    EXPECT_EQ(log.events, (Events{"will", "changed"}));

    log.events.clear();
    // A batch without any setter still fires both events, so listeners cannot take "changed" as
    // proof that a value differs.
    pin.beginUpdate();
    pin.endUpdate();
    EXPECT_EQ(log.events, (Events{"will", "changed"}));
}

TEST(PinEvents, TextVisibilityFiresAfterThePairAndIsNotHeldBackByABatch)
{
    cPin pin(kPinSetTypeUser3D, 0, nullptr);
    // Done before the log is attached, so that the later call with false is a real change and this
    // one leaves no entry.
    pin.setTextVisible(true);
    PinEventLog log(pin);
    pin.setTextVisible(false);
    EXPECT_EQ(log.events, (Events{"will", "changed", "text:0"}));

    log.events.clear();
    pin.beginUpdate();
    // The text event goes out at once, inside the batch, while "changed" waits for endUpdate; a
    // text listener therefore runs while the pin is still being updated.
    pin.setTextVisible(true);
    EXPECT_EQ(log.events, (Events{"will", "text:1"}));
    pin.endUpdate();
    EXPECT_EQ(log.events, (Events{"will", "text:1", "changed"}));
}

TEST(PinText, DirectionRenewsTextDirectionWithinOnePair)
{
    cPin pin(kPinSetTypeUser3D, 0, nullptr);
    PinEventLog log(pin);
    // One setter changes two values, the direction and the text direction derived from it, yet
    // listeners see one pair. This direction is at right angles to the text normal, so it becomes
    // the text direction unchanged.
    pin.setDirection({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(log.events, (Events{"will", "changed"}));
    EXPECT_EQ(pin.getTextDirection(), (Vector3<float>{1.0f, 0.0f, 0.0f}));

    // Parallel to the text normal: the side fallback (1, 0, 0) crossed with it.
    pin.setDirection({0.0f, 0.0f, 2.0f});
    EXPECT_EQ(pin.getTextDirection(), (Vector3<float>{0.0f, 1.0f, 0.0f}));

    log.events.clear();
    // Passing the current values still fires the pair: unlike setColor or setVisible, this setter
    // does not skip equal input.
    pin.setTextNormal(pin.getTextNormal(), pin.getTextSideFallback());
    EXPECT_EQ(log.events, (Events{"will", "changed"}));
}

TEST(PinCopy, CopyKeepsIdWithoutListenersAndEqualAssignmentFiresNothing)
{
    cPin pin(kPinSetTypeUser3D, 5, nullptr);
    pin.setLabel("Mine");
    PinEventLog log(pin);
    // The copy shares the pin id but starts with no listeners, so changing the copy later cannot
    // reach the log.
    cPin copy(pin);
    EXPECT_TRUE(copy.getPinId() == pin.getPinId());
    EXPECT_TRUE(copy.getChangedEvent().isEmpty());

    // Assignment goes through the same comparison as the setters: equal contents are silent, and
    // one differing colour gives one pair. The listeners of the assigned pin stay connected, which
    // is why the log can see the second assignment.
    pin = copy;
    EXPECT_TRUE(log.events.empty());
    copy.setColor({0.0f, 0.0f, 1.0f});
    pin = copy;
    EXPECT_EQ(log.events, (Events{"will", "changed"}));
    EXPECT_EQ(pin.getColor(), copy.getColor());
}

TEST(PinStructure, FirstStructureOfAnUndecidedPinWritesTheNameInTheLabelLanguage)
{
    // The language belongs to the class, not to the pin, so it has to be chosen before
    // setStructure writes the label and reset at the end for the tests that follow.
    cPin::setLanguage(3);
    cPin pin = readPin(R"({"structureId": 7})");
    EXPECT_EQ(pin.getLabelMode(), zopVolumeApp::kPinLabelUndecided);
    pin.setStructure(makeHeart());
    EXPECT_EQ(pin.getLabelMode(), zopVolumeApp::kPinLabelStructureText);
    EXPECT_EQ(pin.getLabel(), "Coeur");
    // The label is in the chosen language while getText still returns "Heart", so the two must not
    // be used in place of each other.
    EXPECT_EQ(pin.getText(), "Heart");

    pin.setLabel("Heart"); // the English name keeps the structure text
    EXPECT_EQ(pin.getLabelMode(), zopVolumeApp::kPinLabelStructureText);
    pin.setLabel("My note");
    EXPECT_EQ(pin.getLabelMode(), zopVolumeApp::kPinLabelCustom);
    cPin::setLanguage(2);
}

// Every language outside the term database's table holds no names: a pin named
// after its structure takes the English name there rather than an empty label.
TEST(PinStructure, ALanguageWithoutNamesLabelsThePinWithTheEnglishName)
{
    auto const heart = makeHeart();
    cPin::setLanguage(zopMorphidex::kLanguageOther);
    EXPECT_EQ(cPin::getLabelName(*heart), "Heart");
    cPin pin = readPin(R"({"structureId": 7})");
    pin.setStructure(heart);
    EXPECT_EQ(pin.getLabel(), "Heart");
    EXPECT_EQ(pin.getLabelMode(), zopVolumeApp::kPinLabelStructureText);
    cPin::setLanguage(3);
    EXPECT_EQ(cPin::getLabelName(*heart), "Coeur");
    cPin::setLanguage(zopMorphidex::kLanguageEnglish);
}

TEST(PinStructure, SetLabelDecidesAnUndecidedModeOnlyWithAStructure)
{
    struct Case
    {
        bool withStructure;
        char const* label;
        int mode;
    };
    // The last number is the expected mode: 1 when the label equals the structure's name, 0 when
    // it differs, and 2, still undecided, when there is no structure to compare with.
    for (Case const& c : {Case{true, "Heart", 1}, Case{true, "Other", 0}, Case{false, "Heart", 2}})
    {
        cPin pin = readPin(R"({"label": {"name": "x"}})");
        pin.setLabelMode(zopVolumeApp::kPinLabelUndecided);
        if (c.withStructure)
        {
            auto heart = makeHeart();
            pin.setStructure(heart);
            // setStructure can settle the mode by itself, so it is put back to undecided;
            // otherwise setLabel would have nothing left to decide.
            pin.setLabelMode(zopVolumeApp::kPinLabelUndecided);
        }
        pin.setLabel(c.label);
        EXPECT_EQ(pin.getLabelMode(), c.mode) << c.label << " " << c.withStructure;
    }
}

TEST(PinJSON, ReadsEveryFormAndDefault)
{
    cPin plain = readPin("{}");
    EXPECT_FALSE(plain.getPinId().toString().isEmpty());
    // Without an id in the JSON each pin gets a new one, so two pins read from the same text are
    // not equal by id.
    EXPECT_FALSE(plain.getPinId() == readPin("{}").getPinId());
    EXPECT_TRUE(plain.isVisible());
    EXPECT_TRUE(plain.isTextVisible());
    EXPECT_TRUE(plain.isStructureAvailable());
    EXPECT_TRUE(plain.getLabel().isEmpty());
    EXPECT_EQ(plain.getLabelMode(), zopVolumeApp::kPinLabelUndecided);
    EXPECT_EQ(plain.getColor(), (zopMath::Color3<float>{0.0f, 0.0f, 0.0f}));

    EXPECT_EQ(readPin(R"({"identifier": "abc-1"})").getPinId().toString(), "abc-1");
    // When both keys are present "pinId" wins over "identifier". In the same way "id" wins over
    // "structureId" below, unless it is null, which counts as absent.
    EXPECT_EQ(readPin(R"({"pinId": "P", "identifier": "I"})").getPinId().toString(), "P");
    EXPECT_EQ(readPin(R"({"id": 12, "structureId": 99})").getStructureId(), 12);
    EXPECT_EQ(readPin(R"({"id": null, "structureId": 99})").getStructureId(), 99);
    // The id is cut to 16 bits: 70000 - 65536 = 4464. A number far outside the integer range gives
    // 0 instead.
    EXPECT_EQ(readPin(R"({"structureId": 70000})").getStructureId(), 4464);
    EXPECT_EQ(readPin(R"({"structureId": 1e300})").getStructureId(), 0);

    cPin const labelled = readPin(R"({"label": {"name": "Note", "visible": false, "isStructureText": false},
                                      "isStructureAvailable": false})");
    EXPECT_EQ(labelled.getLabel(), "Note");
    EXPECT_FALSE(labelled.isTextVisible());
    EXPECT_FALSE(labelled.isStructureAvailable());
    EXPECT_EQ(labelled.getLabelMode(), zopVolumeApp::kPinLabelCustom);
    EXPECT_TRUE(readPin(R"({"label": {"isStructureText": true}})").isStructureText());

    EXPECT_EQ(readPin(R"({"color": {"red": 255, "green": 128, "blue": 0}})").getColor(),
              readPin(R"({"color": [255, 128, 0]})").getColor());
    EXPECT_EQ(readPin(R"({"position": {"x": 1, "y": 2, "z": 3}})").getPosition(),
              (Vector3<float>{1.0f, 2.0f, 3.0f}));
}

TEST(PinJSON, DirectionIsAQuaternionOnlyForFourNumbers)
{
    // The four numbers are x, y, z, w of a quarter turn about z. The pin's direction is the x axis
    // turned by it, so (1, 0, 0) becomes (0, 1, 0).
    Vector3<float> const turned = readPin(R"({"direction": [0, 0, 0.7071068, 0.7071068]})").getDirection();
    EXPECT_NEAR(turned.x, 0.0f, 1e-5f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.z, 0.0f, 1e-5f);
    EXPECT_EQ(readPin(R"({"direction": [0, 0, 1]})").getDirection(), (Vector3<float>{0.0f, 0.0f, 1.0f}));
    // Four zeros are no rotation at all; the result is the zero vector rather than a division by
    // the zero length.
    EXPECT_EQ(readPin(R"({"direction": [0, 0, 0, 0]})").getDirection(), (Vector3<float>{}));
}

TEST(PinJSON, WritesArrayFormsThatReadBack)
{
    cPin pin(kPinSetTypeUser3D, 9, nullptr);
    pin.setColor({0.5f, 1.0f, 0.0f});
    pin.setPosition({1.5f, -2.0f, 3.0f});
    pin.setDirection({0.0f, 1.0f, 0.0f});
    pin.setLabel("Here");
    pin.setTextVisible(true);

    json11::Json const written = pin.toJSON(true);
    // The whole text is compared, so key order and number format count too. Colour parts are
    // scaled to 255 and cut, not rounded: 0.5 gives 127.5 and is written as 127. The colour is
    // therefore left out of the comparisons after reading back, since 127 / 255 is not 0.5.
    EXPECT_EQ(written.dump(),
              "{\"color\": [127, 255, 0], \"direction\": [0, 1, 0], \"isStructureAvailable\": true, "
              "\"label\": {\"isStructureText\": false, \"name\": \"Here\", \"visible\": true}, "
              "\"pinId\": \"" +
                  pin.getPinId().toString().toStdString() +
                  "\", \"position\": [1.5, -2, 3], \"structureId\": 9}");
    // With false the label is left out completely, and looking up a missing key gives a null
    // value.
    EXPECT_TRUE(pin.toJSON(false)["label"].is_null());

    cPin const back(kPinSetTypeUser3D, written);
    EXPECT_TRUE(back.getPinId() == pin.getPinId());
    EXPECT_EQ(back.getStructureId(), 9);
    EXPECT_EQ(back.getPosition(), pin.getPosition());
    EXPECT_EQ(back.getDirection(), pin.getDirection());
    EXPECT_EQ(back.getLabel(), "Here");
    EXPECT_FALSE(back.isStructureText());
}

} // namespace
