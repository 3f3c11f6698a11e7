/*
 * Checks how a view state is read from text and from JSON pane lists, written back, and reduced to
 * bit flags, and checks the fixed product identity. Most tests walk a table: each row builds a
 * state, reads its getters and, where a written form is given, compares toJSON() with that form
 * parsed. Touch views are read from either form but written as a pane list; the other kinds are
 * written as text. The tests share no state, so their order is free.
 */
#include "app/base/cProductIdentity.h"
#include "app/state/cViewState.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quoravex;

namespace
{

// Malformed text fails the test here; otherwise json11's null result would pass for a valid input
// that reads as an all-zero state.
json11::Json parse(std::string const& text)
{
    std::string error;
    json11::Json json = json11::Json::parse(text, error);
    EXPECT_TRUE(error.empty()) << error;
    return json;
}

struct sTextCase
{
    char const* mText;
    int mKind;
    int mArea;
    TouchViewType mType;
    // Uses the same numbering as the areas: "sagittal" gives 4 and "aux-coronal" gives 6, with 0
    // for no expanded pane.
    int mExpanded;
    char const* mWritten; // the JSON written back
};

} // namespace

TEST(ViewStateTest, TextFormsReadAndWriteBack)
{
    // Parts are split at colons and read separately. In "atlas:nowhere" the unknown area becomes 0
    // and the kind 2 stays, so "atlas" is written; in "Classic:coronal" the capital makes the kind
    // 0 while area 3 survives, giving ":coronal". "axial" is accepted but comes back as
    // "transverse".
    sTextCase const cases[] = {
        {"classic:coronal", 3, 3, TouchViewType::kNone, 0, R"("classic:coronal")"},
        {"crossSection:axial", 4, 2, TouchViewType::kNone, 0, R"("crossSection:transverse")"},
        {"full", 1, 0, TouchViewType::kNone, 0, R"("full")"},
        {"3d:prosection", 5, 8, TouchViewType::kNone, 0, R"("3d:prosection")"},
        {"atlas:nowhere", 2, 0, TouchViewType::kNone, 0, R"("atlas")"},
        {"Classic:coronal", 0, 3, TouchViewType::kNone, 0, R"(":coronal")"},
        {"touch:mpr_lesson:aux-coronal", 6, 0, TouchViewType::kMPRLesson, 6,
         R"([{"name": "mpr", "visible": true, "expanded": "aux-coronal"}, {"name": "lesson", "visible": true}])"},
        {"touch:all", 6, 0, TouchViewType::kAll, 0,
         R"([{"name": "3d", "visible": true}, {"name": "mpr", "visible": true}, {"name": "lesson", "visible": true}])"},
        {"touch", 6, 0, TouchViewType::kNone, 0, "[]"},
        {"", 0, 0, TouchViewType::kNone, 0, R"("")"},
    };
    for (sTextCase const& c : cases)
    {
        SCOPED_TRACE(c.mText);
        cViewState const state{json11::Json(c.mText)};
        EXPECT_EQ(state.getViewKind(), c.mKind);
        EXPECT_EQ(state.getArea(), c.mArea);
        EXPECT_EQ(state.getTouchViewType(), c.mType);
        EXPECT_EQ(state.getExpandedArea(), c.mExpanded);
        // Comparing parsed values keeps spacing and key order out of the check, while the order of
        // the panes still counts.
        EXPECT_EQ(state.toJSON(), parse(c.mWritten));
    }
}

// The type depends on which panes are visible, not on their order. A missing "visible" counts as
// shown, but the string "yes" does not, and a later false hides a pane listed earlier. Unknown
// names, names that are not strings and entries that are not objects are skipped; a numeric
// "expanded" gives 0.
TEST(ViewStateTest, APaneListReadsAsTheTouchTemplate)
{
    struct sCase
    {
        char const* mJSON;
        TouchViewType mType;
        int mExpanded;
        bool mProsection;
        bool mAuxMPR;
    } const cases[] = {
        {R"([{"name": "3d"}, {"name": "lesson"}])", TouchViewType::k3DLesson, 0, false, false},
        {R"([{"name": "3d", "visible": false}, {"name": "lesson"}])", TouchViewType::kLesson, 0, false,
         false},
        {R"([{"name": "3d", "visible": "yes"}, {"name": "mpr"}])", TouchViewType::kMPR, 0, false, false},
        {R"([{"name": "3d"}, {"name": "3d", "visible": false}, {"name": "mpr"}])", TouchViewType::kMPR, 0,
         false, false},
        {R"([{"name": "prosection"}, {"name": "auxMPR"}, {"name": "elsewhere"}])", TouchViewType::kMPR, 0,
         true, true},
        {R"([{"name": "mpr", "expanded": "sagittal"}, {"name": "3d"}])", TouchViewType::kMPR3D, 4, false,
         false},
        {R"([{"name": "mpr", "expanded": 4}, {"name": 3}, 7, null])", TouchViewType::kMPR, 0, false, false},
        {R"([])", TouchViewType::kNone, 0, false, false},
    };
    for (auto const& c : cases)
    {
        SCOPED_TRACE(c.mJSON);
        cViewState const state(parse(c.mJSON));
        EXPECT_EQ(state.getViewKind(), kViewKindTouch);
        EXPECT_EQ(state.getTouchViewType(), c.mType);
        EXPECT_EQ(state.getExpandedArea(), c.mExpanded);
        EXPECT_EQ(state.isProsection(), c.mProsection);
        EXPECT_EQ(state.isAuxMPR(), c.mAuxMPR);
    }
}

TEST(ViewStateTest, OtherJSONValuesLeaveEverythingZero)
{
    // The bare number 6 is not taken as a kind, although touch views report kind 6, and an object
    // with a "kind" key is not read either.
    for (char const* text : {"null", "6", "true", R"({"kind": "touch"})"})
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(cViewState(parse(text)), cViewState(0));
    }
}

TEST(ViewStateTest, AProsectionStateAlwaysListsTheProsectionPane)
{
    cViewState state(kViewKindTouch, TouchViewType::k3D, 0);
    state.setProsection(true);
    state.setAuxMPR(true);
    // Panes of the touch type come first, then prosection, then auxMPR; the array comparison fails
    // if this order changes.
    EXPECT_EQ(state.toJSON(),
              parse(R"([{"name": "3d", "visible": true}, {"name": "prosection", "visible": true},
                                        {"name": "auxMPR", "visible": true}])"));
}

TEST(ViewStateTest, ViewFlagsFollowTheTouchTypeAndAuxiliaryPanes)
{
    // Indexed by touch type: type 1 sets bits 8, 4 and 2, types 2 to 4 set two of them, types 5 to
    // 7 one. Type 8 lies past the named types and gives 0, like type 0.
    uint32_t const flags[] = {0, 14, 12, 6, 10, 4, 8, 2, 0};
    for (int type = 0; type <= 8; ++type)
    {
        cViewState state(kViewKindTouch, static_cast<TouchViewType>(type), 0);
        EXPECT_EQ(state.getViewFlags(), flags[type]) << type;
        state.setAuxMPR(true);
        EXPECT_EQ(state.getViewFlags(), flags[type] | 1) << type;
        // The auxiliary bit does not affect the way back: 14 | 1 = 15 still gives type 1. Type 8
        // has no pane bits, so it returns as kNone instead of itself.
        EXPECT_EQ(getTouchViewTypeOfFlags(flags[type] | 1),
                  type == 8 ? TouchViewType::kNone : state.getTouchViewType());
    }
    // Outside the touch kind the flags stay 0, even with a touch type and the auxiliary pane set.
    cViewState other(kViewKindClassic, TouchViewType::kAll, 0);
    other.setAuxMPR(true);
    EXPECT_EQ(other.getViewFlags(), 0u);
}

TEST(ViewStateTest, NamesConvertBothWaysAndOutOfRangeValuesHaveNone)
{
    for (int kind = 1; kind <= 6; ++kind)
        EXPECT_EQ(getViewKindFromName(getViewKindName(kind)), kind);
    for (int area = 1; area <= 8; ++area)
        EXPECT_EQ(getAreaFromName(getAreaName(area)), area);
    for (int type = 1; type <= 7; ++type)
        EXPECT_EQ(getTouchViewTypeFromName(getTouchViewTypeName(static_cast<TouchViewType>(type))),
                  static_cast<TouchViewType>(type));
    // 9 is past the last kind (6), area (8) and touch type (7), so one list serves all three name
    // functions.
    for (int outside : {-1, 0, 9})
    {
        EXPECT_EQ(getViewKindName(outside), "");
        EXPECT_EQ(getAreaName(outside), "");
        EXPECT_EQ(getTouchViewTypeName(static_cast<TouchViewType>(outside)), "");
    }
    // The loops above start from numbers and so never try this second spelling, which reads as the
    // axial area but is not the name written for it.
    EXPECT_EQ(getAreaFromName("axial"), kAreaAxial);
    EXPECT_EQ(getAreaName(kAreaAxial), "transverse");
    EXPECT_EQ(getViewKindFromName("Touch"), 0);
    EXPECT_EQ(getAreaFromName(""), 0);
}

TEST(ProductIdentityTest, TheApplicationPresentsItselfAsQuoravex)
{
    sProductIdentity const& identity = getProductIdentity();
    // Compares addresses, not contents: each call has to return the same object.
    EXPECT_EQ(&identity, &getProductIdentity());
    EXPECT_EQ(identity.mMakerName, "Nolvane");
    EXPECT_EQ(identity.mProductName, "Quoravex");
    EXPECT_EQ(identity.mDisplayName, "Quoravex");
    EXPECT_EQ(identity.mSupportPage.getPath().toString(), "/support/quoravex");
    EXPECT_EQ(identity.mSupportPage.getHost(), identity.mMakerWebsite.getHost());
}
