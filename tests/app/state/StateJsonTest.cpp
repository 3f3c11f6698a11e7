/*
 * Reads states from JSON, checks the parts through the getters and compares what outputJSON
 * writes, for the current format, older and newer ones, malformed values and oversized input. Most
 * tests hand parsed JSON straight to the cState constructor; lists of extreme length and numbers
 * that JSON text cannot hold are built directly as json11 objects. Bounds on whole documents are
 * checked through readStateDocument and parseStateDocument, which deal with the text before a
 * cState is made from it. The pin property set by the fixture matters to many checks, because user
 * pins are neither read nor written without it.
 */
#include "JsonText.h"
#include "StateFixture.h"

#include "app/state/StateJSON.h"
#include "app/state/cState.h"
#include "morphidex/cMorphidexStateModelState.h"
#include "volumeapp/cPin.h"

#include <gtest/gtest.h>

#include "core/cExceptionBase.h"
#include "io/JSON.h"
#include "platform/foundation/SystemLog.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

using namespace Quoravex;

namespace
{

// A state in the current format with every part.
std::string const kFullState = R"({
  "identifier": "0A1B-2C3D",
  "version": "3.0",
  "name": "Heart from the front",
  "description": "Pericardium hidden",
  "thumbnail": "0A1B-2C3D.png",
  "url": "https://example.org/share/0A1B-2C3D",
  "created": "03/04/2021_13:05:06:007",
  "product": {"platform": "Mac", "name": "Viewer", "identifier": "org.example.viewer", "version": "6.2"},
  "state": {
    "dataset": {"identifier": "qrm-body", "version": "2.1"},
    "views": "classic:coronal",
    "anatomy": {"visible": [10, 11], "highlighted": [12], "hidden": [13], "pinned": [], "identifiedPins": [10],
                "transforms": {"12": {"translation": {"x": 1, "y": 2, "z": 3},
                                      "rotation": {"angle": 0, "axis": {"x": 0, "y": 0, "z": 1}}}}},
    "3D": {"camera": {"position": {"x": 0, "y": -500, "z": 900}, "target": {"x": 0, "y": 0, "z": 900},
                      "up": {"x": 0, "y": 0, "z": 1}, "viewPlaneDimensions": {"x": 400, "y": 300},
                      "centerOfRotation": {"x": 1, "y": 2, "z": 3}},
           "skinOpacity": 0.5},
    "mpr": {"transform": {"translation": {"x": 5, "y": 6, "z": 7},
                          "rotation": {"angle": 90, "axis": {"x": 0, "y": 0, "z": 1}}},
            "viewWidthMM": 250},
    "planes": {"coronal": {"state": "image", "clipState": "inverted", "rotation": 1.5},
               "sagittal": {"state": "outlined", "clipState": "disabled", "rotation": 0}},
    "userPins": [{"pinId": "5E0D2F9A-0000-4000-8000-000000000001", "structureId": 12,
                  "position": {"x": 1, "y": 2, "z": 3}}],
    "userStructureColors": [{"color": [0, 0, 255, 255], "structures": [13]},
                            {"color": [255, 0, 0, 255], "structures": [12, 14]}],
    "prosection": {"identifier": "Thorax.P1", "version": "1.0",
                   "camera": {"position": {"x": 0, "y": 1000, "z": 0}, "target": {"x": 0, "y": 0, "z": 0},
                              "up": {"x": 0, "y": 0, "z": -1}, "viewPlaneDimensions": {"x": 200, "y": 100}},
                   "pins": [{"structureId": 40, "textVisible": true}]}
  },
  "extraData": {"folder": "Lessons"}
})";

// One trip through cState. Feeding the result in again shows whether the written form is stable,
// which several tests rely on.
json11::Json readAndWrite(json11::Json const& json, int flags = OutputAll)
{
    return cState(json).outputJSON(flags);
}

class StateJsonTest : public StateFixture
{
};

// The output is not compared with the source text as a whole, because reading may bring values
// into another form. The first output serves as the reference for the second, and just the members
// that must keep their exact form are held against the source.
TEST_F(StateJsonTest, CurrentFormatRoundTripsEveryPart)
{
    json11::Json json = parseJson(kFullState);
    cState state(json);
    EXPECT_EQ(kStateReady, state.getStatus());
    EXPECT_EQ("0A1B-2C3D", state.getIdentifier());
    EXPECT_EQ("qrm-body", state.getDatasetReference().getIdentifier());
    EXPECT_EQ(12, state.getUserPinState()->getPins().at(0)->getStructureId());
    EXPECT_EQ(2u, state.getPlanesState()->mPlanes.size());
    EXPECT_EQ("Thorax.P1", state.getProsectionState()->mIdentifier);
    EXPECT_TRUE(state.getProsectionState()->mPins.at(0)->isTextVisible());

    json11::Json written = state.outputJSON(OutputAll);
    // json11 keeps object members sorted by key, so equal content gives equal text and comparing
    // dumps is enough.
    EXPECT_EQ(written.dump(), readAndWrite(written).dump());
    EXPECT_EQ(json["created"], written["created"]);
    EXPECT_EQ(json["product"], written["product"]);
    EXPECT_EQ(json["state"]["views"], written["state"]["views"]);
    EXPECT_EQ(json["state"]["userStructureColors"], written["state"]["userStructureColors"]);
    EXPECT_EQ(json["state"]["prosection"]["pins"], written["state"]["prosection"]["pins"]);
    EXPECT_EQ("image", written["state"]["planes"]["coronal"]["state"].string_value());
    EXPECT_EQ("inverted", written["state"]["planes"]["coronal"]["clipState"].string_value());
}

// Sparse records and odd values are written once as they read back: saving a
// read record again changes nothing.
TEST_F(StateJsonTest, ASavedRecordSavesTheSameAgain)
{
    // The last text claims format 2.0, while a state read from that format reports 3.0 afterwards.
    // Its saved copy must therefore not be converted a second time when it is read.
    char const* const documents[] = {
        R"({"version": "3.0"})",
        R"({"version": "3", "product": {"name": "x"}, "state": {"dataset": {"identifier": "qrm"},
            "prosection": {"identifier": "a"}, "views": []}})",
        R"({"version": "3.0", "thumbnail": "thumbnails/1e9.png", "state": {"dataset": {"identifier": "qrm",
            "version": "1e9"}, "3D": {"camera": {"position": [1e9, 0, 0], "viewPlaneDimensions": [0, 5]},
            "skinOpacity": 1e9}, "mpr": {"viewWidthMM": 1e9}, "planes": {"axial": {"rotation": 1e9}}}})",
        R"({"version": "2.0", "identifier": 7, "thumbnail": [], "state": {"dataset": [], "3D": 1, "mpr": "",
            "userPins": [1], "userStructureColors": [[]], "prosection": {"version": 2, "pins": [{}]}}})",
    };
    for (char const* document : documents)
    {
        // Adds the document to a failure message, since the two dumps would not show which input
        // they came from.
        SCOPED_TRACE(document);
        // The first trip may change the document, for example by filling in or dropping values;
        // from the saved copy on, nothing may change.
        json11::Json const saved = readAndWrite(parseJson(document));
        EXPECT_EQ(saved.dump(), readAndWrite(saved).dump());
    }
}

TEST_F(StateJsonTest, FlagsSelectTheOptionalMembers)
{
    // With no flags set, just the members that do not depend on one remain. The source has every
    // part, so the lists below show that anatomy, userStructureColors and prosection need a flag,
    // as do the name, the description and the other descriptive members.
    json11::Json none = readAndWrite(parseJson(kFullState), 0);
    std::vector<std::string> keys;
    for (auto const& [key, value] : none.object_items())
        keys.push_back(key);
    EXPECT_EQ((std::vector<std::string>{"identifier", "state", "version"}), keys);
    keys.clear();
    for (auto const& [key, value] : none["state"].object_items())
        keys.push_back(key);
    // The keys come out in byte order, which puts "3D" before the names in letters.
    EXPECT_EQ((std::vector<std::string>{"3D", "dataset", "mpr", "planes", "userPins", "views"}), keys);

    // An empty name is left out even when all members are asked for; json11 gives null for a key
    // that is not there.
    cState unnamed;
    unnamed.setName("");
    EXPECT_TRUE(unnamed.outputJSON(OutputAll)["name"].is_null());
}

// One row of the table below: a name for failure messages, the JSON text, and a function that is
// given the state read from it.
struct sReadCase
{
    char const* mName;
    char const* mJson;
    // Checks the record read.
    std::function<void(cState const&)> mCheck;
};

// Gives the view scale of the first plane on this axis, or -1 if there is none, a value no case
// expects, so a missing plane fails the comparison. The state must have a planes part, since the
// pointer is used without a test.
float scaleOf(cState const& state, int axis)
{
    for (auto const& plane : state.getPlanesState()->mPlanes)
        if (plane.mAxis == axis)
            return plane.mViewScale;
    return -1;
}

// Each row holds a reading rule, and ReadsEachCase builds a new state for each, so rows do not
// affect one another. Odd input here falls back instead of failing: a number under "views" leaves
// the state without a view state, and a "created" value without a time is not kept.
sReadCase const kReadCases[] = {
    {"Format2SwapsSagittalAndTransverseScales",
     R"({"version": "2.0", "state": {"planes": {"sagittal": {"rotation": 10}, "transverse": {"rotation": 20}}}})",
     [](cState const& s)
     {
         // In format 2 the two scales trade places when both are given: sagittal is axis 0 and was
         // written with 10, yet it reads 20. With just one of them, as two rows further down,
         // nothing is swapped. The version then reads 3.0, so a saved copy is not swapped back.
         EXPECT_EQ(20, scaleOf(s, 0));
         EXPECT_EQ(10, scaleOf(s, 2));
         EXPECT_EQ("3.0", s.getVersion().toString());
     }},
    {"Format3KeepsScales",
     R"({"version": "3.0", "state": {"planes": {"sagittal": {"rotation": 10}, "transverse": {"rotation": 20}}}})",
     [](cState const& s) { EXPECT_EQ(10, scaleOf(s, 0)); }},
    {"Format2WithOneScaleKeepsIt", R"({"version": "2", "state": {"planes": {"Sagittal": {"rotation": 10}}}})",
     [](cState const& s) { EXPECT_EQ(10, scaleOf(s, 0)); }},
    {"MissingViewPlaneDimensionsFollowTheDistance",
     R"({"version": "3.0", "state": {"3D": {"camera": {"position": {"x": 0, "y": 0, "z": 0},
        "target": [0, 0, 10], "viewPlaneDimensions": {"x": 0, "y": 5}}}}})",
     [](cState const& s)
     {
         // A pair with a zero in it counts as missing, so the 5 is dropped too. Both sides then
         // follow from the distance between position and target, here 10, and come to 2 * 10 *
         // tan(22.5 degrees), about 8.284.
         EXPECT_NEAR(8.284f, s.get3DState()->mCamera.mViewPlaneDimensions.x, 1e-3);
         EXPECT_NEAR(8.284f, s.get3DState()->mCamera.mViewPlaneDimensions.y, 1e-3);
         // The camera names no centre of rotation, so its target, with 10 on z, is used for it.
         EXPECT_EQ(10, s.get3DState()->mCenterOfRotation.z);
     }},
    {"ThumbnailGivesTheIdentifier", R"({"version": "3.0", "thumbnail": "thumbnails/ABCD.png"})",
     [](cState const& s)
     {
         // The folder is cut off the thumbnail, and the name without its extension becomes the
         // identifier. An identifier in the JSON takes precedence, as the next row shows:
         // "abc-def" is used in upper case, and "x.png" is not considered.
         EXPECT_EQ("ABCD.png", s.getThumbnailURI().toString());
         EXPECT_EQ("ABCD", s.getIdentifier());
     }},
    {"IdentifierInUpperCase", R"({"version": "3.0", "identifier": "abc-def", "thumbnail": "x.png"})",
     [](cState const& s) { EXPECT_EQ("ABC-DEF", s.getIdentifier()); }},
    {"VersionOnlyInsideState", R"({"state": {"version": "3.0"}})",
     [](cState const& s) { EXPECT_EQ(kStateReady, s.getStatus()); }},
    {"CreatedWithoutTimeIsNow", R"({"version": "3.0", "created": "03/04/2021"})",
     [](cState const& s) { EXPECT_NE("03/04/2021", s.getCreated().toString().substring(0, 9)); }},
    {"LayoutTextFromView", R"({"version": "3.0", "state": {"view": "3d", "views": ["lesson"]}})",
     [](cState const& s) { EXPECT_EQ(5, s.getViewState()->getViewKind()); }},
    {"LayoutFromViews", R"({"version": "3.0", "state": {"views": [{"name": "3d"}, {"name": "lesson"}]}})",
     [](cState const& s) { EXPECT_EQ(TouchViewType::k3DLesson, s.getViewState()->getTouchViewType()); }},
    {"NoLayout", R"({"version": "3.0", "state": {"views": 5}})",
     [](cState const& s) { EXPECT_EQ(nullptr, s.getViewState()); }},
    {"ViewPlaneScaleIsWrittenUnderRotation",
     R"({"version": "3.0", "state": {"planes": {"coronal": {"state": "filled", "clipState": "enabled"}}}})",
     [](cState const& s)
     {
         // The words of the JSON become numbers: coronal is axis 1, "filled" is draw state 2 and
         // "enabled" is clip state 1.
         auto plane = s.getPlanesState()->mPlanes.at(0);
         EXPECT_EQ(1, plane.mAxis);
         EXPECT_EQ(2, plane.mDrawState);
         EXPECT_EQ(1, plane.mClipState);
     }},
};

TEST_F(StateJsonTest, ReadsEachCase)
{
    for (sReadCase const& readCase : kReadCases)
    {
        // Several rows share the same kind of check, so the row's name is needed to find the one
        // that failed.
        SCOPED_TRACE(readCase.mName);
        readCase.mCheck(cState(parseJson(readCase.mJson)));
    }
}

// A version above the current one makes the state unusable, yet the record must survive being
// saved here. It is written back from the raw JSON, with "future" and "unknown" still in it, and
// the flags no longer select anything: 0 and OutputAll give the same text.
TEST_F(StateJsonTest, NewerFormatIsKeptRawAndWrittenBackUnchanged)
{
    std::string text = R"({"identifier":"X-1","state":{"future":[1,2],"planes":{"sagittal":{"rotation":3}}},)"
                       R"("unknown":{"a":true},"version":"4.0"})";
    cState state(parseJson(text));
    EXPECT_EQ(kStateUnusable, state.getStatus());
    EXPECT_EQ(kStateDetailNewerFormat, state.getStatusDetail());
    EXPECT_EQ("4.0", state.getVersion().toString());
    // The parts that can be read are read all the same, so an unusable state is not necessarily an
    // empty one.
    EXPECT_EQ(3, scaleOf(state, 0));
    EXPECT_EQ(parseJson(text).dump(), state.outputJSON(0).dump());
    EXPECT_EQ(parseJson(text).dump(), state.outputJSON(OutputAll).dump());

    // Here no version is given, neither at the top nor inside "state", where the table above shows
    // that it would have been accepted.
    EXPECT_EQ(kStateUnusable, cState(parseJson(R"({"state": {}})")).getStatus());
}

TEST_F(StateJsonTest, ColoursAreGroupedByColourInOrder)
{
    cState state;
    auto colors = std::make_shared<cCustomColorState>();
    // Structures 10 and 20 share a colour and are written as one entry with the ids in rising
    // order. The entries are ordered by colour, not by id: {0, 0, 255, 255} comes before {255, 0,
    // 0, 255}, although the latter holds the lowest id.
    colors->mColors = {{30, {0, 0, 255, 255}}, {20, {255, 0, 0, 255}}, {10, {255, 0, 0, 255}}};
    state.setCustomColorState(colors);
    EXPECT_EQ(
        R"([{"color": [0, 0, 255, 255], "structures": [30]}, {"color": [255, 0, 0, 255], "structures": [10, 20]}])",
        state.outputJSON(OutputStructureColors)["state"]["userStructureColors"].dump());

    // An id listed under two colours keeps the first colour in colour order.
    cCustomColorState read(parseJson(R"([{"color": [255, 0, 0, 255], "structures": [5]},
                                          {"color": [0, 0, 255, 255], "structures": [5, 6]},
                                          {"color": [255, 0, 0, 255], "structures": [7]}])"));
    EXPECT_EQ((zopMath::Color4<unsigned char>{0, 0, 255, 255}), read.mColors.at(5));
    // The third entry repeats the colour of the first, and its structure 7 is not taken over:
    // entries of the same colour are not merged on reading.
    EXPECT_EQ(0u, read.mColors.count(7));
}

// Outside states: wrong types, unsafe names, ids beyond 16 bits, numbers that
// are not finite and huge lists are skipped, never applied elsewhere.
TEST_F(StateJsonTest, HostileRecordsAreReadSafely)
{
    cState wrongTypes(parseJson(R"({"version": "3.0", "identifier": 5, "name": [1], "state": {"dataset": 3,
        "anatomy": "all", "3D": [], "mpr": {"transform": "x", "viewWidthMM": "wide"}, "planes": [1, 2],
        "userPins": {"a": 1}, "userStructureColors": {"color": 1}, "prosection": 7}})"));
    // Wrong types inside the record do not cost the state its readiness; the version is good, and
    // each bad member falls back on its own.
    EXPECT_EQ(kStateReady, wrongTypes.getStatus());
    // 36 characters is the length of a UUID with its hyphens: the number 5 is not accepted as an
    // identifier, so a new one is made.
    EXPECT_EQ(36, wrongTypes.getIdentifier().length());
    EXPECT_TRUE(wrongTypes.getName().isEmpty());
    // The planes, colour and cross-section checks use the part without testing the pointer: a part
    // of the wrong type must still give an object, with nothing in it.
    EXPECT_TRUE(wrongTypes.getPlanesState()->mPlanes.empty());
    EXPECT_TRUE(wrongTypes.getCustomColorState()->mColors.empty());
    EXPECT_EQ(0, wrongTypes.getMPRState()->mViewWidth);

    cState unsafe(
        parseJson(R"({"version": "3.0", "identifier": "../../x", "thumbnail": "../../../etc/passwd.png",
        "state": {"planes": {"": {"rotation": 1}, "axial": {}, "coronal": {"rotation": 2}}}})"));
    // The identifier with slashes is refused, and the thumbnail provides one instead: its last
    // path component is "passwd.png", which without extension and in upper case gives this text.
    EXPECT_EQ("PASSWD", unsafe.getIdentifier());
    EXPECT_EQ("passwd.png", unsafe.getThumbnailURI().toString());
    // Neither the empty name nor "axial" gives a plane, which leaves coronal, axis 1, at index 0.
    ASSERT_EQ(1u, unsafe.getPlanesState()->mPlanes.size());
    EXPECT_EQ(1, unsafe.getPlanesState()->mPlanes[0].mAxis);
    // "a b" from the thumbnail is not accepted as an identifier because of the space, so a new one
    // of 36 characters is made.
    EXPECT_EQ(36,
              cState(parseJson(R"({"version": "3.0", "thumbnail": "a b.png"})")).getIdentifier().length());
    // Locations are judged once percent-decoded; a plain encoded name stays as given.
    for (auto [location, kept] : {std::pair{"%2e%2e%2fx.png", "x.png"},
                                  {"%2E%2E%5Cx.png", "x.png"},
                                  {"%2e%2e", ""},
                                  {"a%20b.png", "a%20b.png"}})
        EXPECT_EQ(cState(parseJson(std::string(R"({"version": "3.0", "thumbnail": ")") + location + "\"}"))
                      .getThumbnailURI()
                      .toString(),
                  kept)
            << location;

    // Simply cut to 16 bits, 65539 would become structure 3 and 65541 structure 5, and the record
    // would colour or pin a structure it never named. Such entries are dropped one at a time,
    // while their neighbours 3, 4, 8 and 9 stay.
    cState wideIds(parseJson(R"({"version": "3.0", "state": {
        "anatomy": {"visible": [65536, 70000, 3], "transforms": {"65537": {}, "9": {}}},
        "userStructureColors": [{"color": [1, 2, 3, 255], "structures": [65539, -1, 4]}],
        "userPins": [{"structureId": 65541}, {"structureId": 8}],
        "prosection": {"pins": [{"structureId": "65542"}, {"structureId": 70000}, {"structureId": "9"}]}}})"));
    EXPECT_EQ((std::vector<uint16_t>{3}), wideIds.getAnatomyState()->getVisible());
    EXPECT_EQ(1u, wideIds.getAnatomyState()->getTransforms().size());
    EXPECT_EQ(1u, wideIds.getCustomColorState()->mColors.size());
    EXPECT_EQ(1u, wideIds.getCustomColorState()->mColors.count(4));
    ASSERT_EQ(1u, wideIds.getUserPinState()->getPins().size());
    EXPECT_EQ(8, wideIds.getUserPinState()->getPins()[0]->getStructureId());
    ASSERT_EQ(1u, wideIds.getProsectionState()->mPins.size());
    // Ids written as strings are held to the same range: "65542" is dropped and "9" is read as the
    // number.
    EXPECT_EQ(9, wideIds.getProsectionState()->mPins[0]->getStructureId());

    // The parser refuses numbers beyond a double; values built in the program may still be infinite.
    double const infinity = std::numeric_limits<double>::infinity();
    // 1e300 is finite as a double but far beyond the range of a float, so testing the double alone
    // would not be enough; the position has to come out as 0.
    json11::Json::object camera{{"position", json11::Json::array{1e300, 0, 0}},
                                {"viewPlaneDimensions", json11::Json::array{NAN, 1}}};
    json11::Json::object mpr{
        {"transform", json11::Json::object{{"translation", json11::Json::array{infinity, 0, 0}}}},
        {"viewWidthMM", -infinity}};
    json11::Json::object hugeState{
        {"3D", json11::Json::object{{"skinOpacity", infinity}, {"camera", camera}}}, {"mpr", mpr}};
    cState huge(json11::Json::object{{"version", "3.0"}, {"state", hugeState}});
    EXPECT_EQ(0, huge.get3DState()->mSkinOpacity);
    EXPECT_EQ(0, huge.get3DState()->mCamera.mPosition.x);
    // The check asks for a finite number without fixing which one, since the dimensions given are
    // not usable.
    EXPECT_TRUE(std::isfinite(huge.get3DState()->mCamera.mViewPlaneDimensions.x));
    // One infinite coordinate discards the whole transform, while an infinite width just reads as
    // 0.
    EXPECT_FALSE(huge.getMPRState()->mTransform);
    EXPECT_EQ(0, huge.getMPRState()->mViewWidth);

    // Five pins more than allowed: this list is cut to its limit, unlike the lists in the next
    // test, which are refused whole.
    json11::Json::array pins(cPinState::kMaximumPins + 5, json11::Json::object{{"structureId", 1}});
    cState many(
        json11::Json::object{{"version", "3.0"}, {"state", json11::Json::object{{"userPins", pins}}}});
    EXPECT_EQ(cPinState::kMaximumPins, many.getUserPinState()->getPins().size());
}

// Lists past their bound are refused whole, and what stays is kept through a
// save and a read.
TEST_F(StateJsonTest, OverlongListsAreRefused)
{
    json11::Json::array const panes(1000000, json11::Json::object{{"name", "3d"}, {"visible", true}});
    // One entry more than allowed, and each a valid id, so the length is the one reason for a
    // refusal.
    json11::Json::array const ids(kMaximumStateListEntries + 1, 5);
    json11::Json::array const colors(kMaximumStateListEntries + 1,
                                     json11::Json::object{{"color", json11::Json::array{0, 0, 255, 255}},
                                                          {"structures", json11::Json::array{5}}});
    cState state(json11::Json::object{
        {"version", "3.0"},
        {"state", json11::Json::object{{"views", panes},
                                       {"anatomy", json11::Json::object{{"visible", ids}, {"hidden", {6}}}},
                                       {"userStructureColors", colors}}}});
    EXPECT_EQ(kStateReady, state.getStatus());
    // The refusals look different from outside: too many panes leave no view state at all, while
    // too many colours leave a colour state without entries.
    EXPECT_EQ(nullptr, state.getViewState());
    EXPECT_TRUE(state.getCustomColorState()->mColors.empty());
    json11::Json const saved = state.outputJSON(OutputAll);
    EXPECT_TRUE(saved["state"]["views"].is_null());
    // json11 returns an empty list for anything that is not an array, so this holds whether
    // "visible" is written empty or left out.
    EXPECT_EQ(0u, saved["state"]["anatomy"]["visible"].array_items().size());
    EXPECT_EQ(saved.dump(), cState(saved).outputJSON(OutputAll).dump());

    // A list exactly at the bound must still be accepted, which would fail if the limit were
    // tested with "greater or equal".
    json11::Json::array const fewPanes(kMaximumViewPanes, json11::Json::object{{"name", "3d"}});
    cState few(
        json11::Json::object{{"version", "3.0"}, {"state", json11::Json::object{{"views", fewPanes}}}});
    ASSERT_NE(nullptr, few.getViewState());
    EXPECT_EQ(kViewKindTouch, few.getViewState()->getViewKind());
}

// A name or description past its bound is left out with a log line naming it
// (a 50 MiB description once took more than a gigabyte); the rest of the state
// loads, and a text at the bound is kept.
TEST_F(StateJsonTest, OverlongTextsAreLeftOut)
{
    std::vector<std::string> log;
    // The writer has to be in place before the states are built, because the refusals are logged
    // while their constructors read the JSON.
    auto const previous =
        platform::foundation::setSystemLogWriter([&](std::string const& line) { log.push_back(line); });
    // The name is a single byte over the bound and the description is 50 * 2^20 bytes long, so
    // both a narrow and a wide miss are covered.
    cState const hostile(json11::Json::object{{"version", "3.0"},
                                              {"name", std::string(kMaximumStateTextBytes + 1, 'n')},
                                              {"description", std::string(size_t(50) << 20, 'd')},
                                              {"state", json11::Json::object{}}});
    std::string const atBound(kMaximumStateTextBytes, 'd');
    cState const kept(json11::Json::object{
        {"version", "3.0"}, {"name", "Heart"}, {"description", atBound}, {"state", json11::Json::object{}}});
    // Put back before the checks: the lambda refers to the local log, which must not be written to
    // once this test has ended.
    platform::foundation::setSystemLogWriter(previous);
    EXPECT_EQ(kStateReady, hostile.getStatus());
    EXPECT_TRUE(hostile.getName().isEmpty());
    EXPECT_TRUE(hostile.getDescription().isEmpty());
    std::string lines;
    for (std::string const& line : log)
        lines += line + "\n";
    // 1048577 is 1024 * 1024 + 1, the bound plus one, so a change of kMaximumStateTextBytes has to
    // be followed in this text.
    EXPECT_NE(lines.find("\"name\" of 1048577 bytes refused"), std::string::npos) << lines;
    EXPECT_NE(lines.find("\"description\" of 52428800 bytes refused"), std::string::npos) << lines;
    EXPECT_EQ(kept.getName(), "Heart");
    // The text is plain ASCII, so its length in characters equals its size in bytes.
    EXPECT_EQ(kept.getDescription().length(), int(atBound.size()));
}

// A document past the size bound is refused with a message before the parser
// sees it; one with every list at its bound is well under it.
TEST_F(StateJsonTest, OversizedDocumentsAreRefusedBeforeTheyAreParsed)
{
    json11::Json::array const panes(1000000, json11::Json::object{{"name", "3d"}});
    std::string const hostile =
        json11::Json(
            json11::Json::object{{"version", "3.0"}, {"state", json11::Json::object{{"views", panes}}}})
            .dump();
    std::filesystem::path const file =
        std::filesystem::temp_directory_path() /
        ("qrx-state-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".json");
    // The stream is a temporary and is closed at the end of this statement, so the whole text is
    // in the file before it is read.
    std::ofstream(file) << hostile;
    std::string message;
    // Caught by hand because the wording matters and not just the type. Without an exception the
    // message stays empty and the comparison below fails, but the file is still removed first.
    try
    {
        readStateDocument(zopIO::cFile(file.string().c_str()));
    }
    catch (zopCore::cExceptionBase const& error)
    {
        message = error.getMessage().toStdString();
    }
    std::filesystem::remove(file);
    // A pane takes 14 bytes as {"name": "3d"} and 2 for the separator, so a million of them make
    // about 16,000,000 bytes, or 15.3 MiB, which the message rounds up to 16.
    EXPECT_EQ("the state document takes 16 MiB, more than the 8 MiB a state may take", message);
    // The same bound holds for text that is already in memory.
    EXPECT_THROW(parseStateDocument(hostile), zopCore::cExceptionBase);

    // 65535 is the largest 16-bit id and 255 the largest colour component, so each entry takes as
    // many digits as it can and the document comes close to its greatest length.
    json11::Json::array const ids(kMaximumStateListEntries, 65535);
    json11::Json::array const colors(kMaximumStateListEntries,
                                     json11::Json::object{{"color", json11::Json::array{255, 255, 255, 255}},
                                                          {"structures", json11::Json::array{65535}}});
    json11::Json::object anatomy;
    for (char const* key : {"visible", "highlighted", "hidden", "pinned", "identifiedPins"})
        anatomy[key] = ids;
    cState const full(json11::Json::object{
        {"version", "3.0"},
        {"state", json11::Json::object{{"anatomy", anatomy}, {"userStructureColors", colors}}}});
    // Indentation adds line breaks and spaces to the text, so the full state is tried in a longer
    // form than dump would give. An exception from the parser would fail the test.
    json11::Json const document = parseStateDocument(zopIO::formatIndentedJSON(full.outputJSON(OutputAll)));
    // The complete count shows that a list at its bound got through reading, writing and parsing
    // without loss.
    EXPECT_EQ(kMaximumStateListEntries, document["state"]["anatomy"]["hidden"].array_items().size());
}

TEST_F(StateJsonTest, UserPinsFollowThePinFeatures)
{
    // Must come before the state is built, since the property already takes effect while the JSON
    // is read. TearDown removes it, so it need not be switched on again.
    QRXPropertyStore::setProperty(QRXProperty::kPinFeatures, false);
    cState state(parseJson(kFullState));
    EXPECT_EQ(nullptr, state.getUserPinState());
    EXPECT_EQ(nullptr, state.getProsectionState()->mUserPins);
    // Sets a pin state past the reader, to show that writing looks at the property as well and
    // leaves the pins out.
    state.setUserPinState(std::make_shared<cPinState>(zopVolumeApp::kPinSetTypeUser3D));
    EXPECT_TRUE(state.outputJSON(OutputAll)["state"]["userPins"].is_null());
}

TEST_F(StateJsonTest, ProsectionPinsReadByIdentifierOrStructure)
{
    cProsectionState prosection(parseJson(R"({"identifier": "a.b.c", "version": "2",
        "camera": {"position": [0, 0, 0], "target": [0, 0, 10]},
        "pins": [{"pinId": "abc", "structureId": 5}, {"structureId": "17", "textVisible": "TRUE"},
                 {"structureId": true}],
        "userPins": [{"structureId": 3}]})"));
    ASSERT_EQ(3u, prosection.mPins.size());
    EXPECT_EQ("abc", prosection.mPins[0]->getPinId().toString());
    // A pin identifier takes precedence over a structure: the 5 given next to "abc" is ignored,
    // and the structure reads 0.
    EXPECT_EQ(0, prosection.mPins[0]->getStructureId());
    // The structure may be given as a string, and so may the flag, here in upper case.
    EXPECT_EQ(17, prosection.mPins[1]->getStructureId());
    EXPECT_TRUE(prosection.mPins[1]->isTextVisible());
    // true is not a usable structure id, but the pin is kept with structure 0, whereas an id
    // beyond 16 bits costs the whole pin.
    EXPECT_TRUE(prosection.mPins[2]->isVisible());
    EXPECT_EQ(0, prosection.mPins[2]->getStructureId());
    // No dimensions are given, and position and target are again 10 apart, which leads to the same
    // 8.284 as for the 3D camera.
    EXPECT_NEAR(8.284f, prosection.mCamera.mViewPlaneDimensions.y, 1e-3);
    ASSERT_EQ(1u, prosection.mUserPins->getPins().size());
    // The JSON names no normal for the text, so this is the default a user pin gets on reading.
    EXPECT_EQ((zopMath::Vector3<float>{0, 1, 0}), prosection.mUserPins->getPins()[0]->getTextNormal());
}

} // namespace
