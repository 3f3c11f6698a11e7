/*
 * Checks which structures a pin's editor may offer and how the pin manager follows locale, label
 * font, current tool, active prosection and undo. The list of related structures is tested on a
 * small anatomy in a table of cases, each marking some objects as missing. The manager tests share
 * a fixture with a fresh manager for each test; changes reach the manager through published
 * properties, tool changes or dataset events. Label style and language are static and the property
 * store is global, so the fixture saves and restores them around the tests.
 */
#include "../../morphidex/MorphidexTestSupport.h"
#include "../state/StateServicesScope.h"
#include "app/base/QRXProperty.h"
#include "app/datasets/cDatasetManager.h"
#include "app/popups/cPinEditorPopup.h"
#include "app/state/cUndoManager.h"
#include "app/tools/cToolManager.h"
#include "app/views/PinRelatedStructures.h"
#include "app/views/cQRXPinManager.h"
#include "core/cNativeLocalization.h"
#include "graphics/cFont.h"
#include "graphics/cTextRegion.h"
#include "math/Color4.h"
#include "ui/cButton.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cPinStateApplier.h"
#include "volumeapp/cProsection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

using namespace Quoravex;
using namespace zopVolumeApp;
using morphidexFixtures::ids;
using Ids = std::vector<zopMorphidex::StructureId>;

// The small anatomy (parts: Body 1 {Head 2, Trunk 3}, Head {Skull 4, Brain 5},
// Trunk {Heart 6, Lungs 7}, Lungs {Lung 8, Lung 9}); every object is present
// except those a case marks missing. Trunk has no object, so it is never present.
struct sRelatedCase
{
    char const* name;
    // Structure ids whose objects are set to state 0 before the search. In this anatomy an
    // object's id is its structure's id plus 100.
    Ids missing;
    zopMorphidex::StructureId structure;
    PinSetType type;
    // Whether the search gives up narrowing and offers the whole database.
    bool all;
    Ids expected; // the whole list for a narrowed case, the first rows for the whole database
};

class RelatedStructuresTest : public testing::TestWithParam<sRelatedCase>
{
protected:
    morphidexFixtures::sDisplayedAnatomy mAnatomy;
};

TEST_P(RelatedStructuresTest, ListsFollowThePartOfHierarchy)
{
    sRelatedCase const& c = GetParam();
    for (auto const id : c.missing)
        mAnatomy.mObjects->setState(zopMorphidex::ObjectId(id + 100), 0);
    // Set by the call. It starts as false, so the cases that expect true prove that the function
    // writes it.
    bool all = false;
    auto const list =
        findRelatedStructures(*mAnatomy.mDatabase, mAnatomy.mModel.get(), c.structure, c.type, all);
    EXPECT_EQ(all, c.all);
    if (!c.all)
    {
        EXPECT_EQ(ids(list), c.expected);
        return;
    }
    // In this case the front rows come on top of the full list and are not taken out of it, so
    // structure 22 appears twice and the size is the database plus one.
    size_t const database = mAnatomy.mDatabase->getStructureList().size();
    EXPECT_EQ(list.size(), database + c.expected.size());
    Ids const listed = ids(list);
    Ids const front(listed.begin(), listed.begin() + long(c.expected.size()));
    EXPECT_EQ(front, c.expected);
    // The rows after the front are ordered by name in language 2, the index the locale test below
    // gives for English. The order of the front rows is checked separately above.
    EXPECT_TRUE(std::is_sorted(list.begin() + long(c.expected.size()), list.end(),
                               [](auto const& a, auto const& b)
                               { return a->getName(2).compare(b->getName(2)) < 0; }));
}

// Three outcomes are covered. No structure, an unknown one or a user prosection pin gives the bare
// database. A present structure gives itself and its missing parts, so 7 with part 8 missing is
// {7, 8}. A missing one climbs to the nearest present whole and adds that whole and its missing
// direct parts. In the last row this is Body with Trunk, sorted by name as 1, 3; Head is present
// and left out, and Lungs is a part of Trunk, not of Body.
INSTANTIATE_TEST_SUITE_P(
    Cases, RelatedStructuresTest,
    testing::Values(sRelatedCase{"NoStructure", {}, 0, kPinSetTypeUser3D, true, {}},
                    sRelatedCase{"UserProsectionPin", {}, 6, kPinSetTypeUserProsection, true, {}},
                    sRelatedCase{"UnknownStructure", {}, 999, kPinSetTypeUser3D, true, {}},
                    // Respiratory system has no object and no whole.
                    sRelatedCase{"NoPresentAncestor", {}, 22, kPinSetTypeUser3D, true, {22}},
                    sRelatedCase{"PresentWithAllPartsPresent", {}, 2, kPinSetTypeUser3D, false, {2}},
                    sRelatedCase{"PresentWithMissingParts", {8}, 7, kPinSetTypeUser3D, false, {7, 8}},
                    // The missing part's whole and its other missing parts, sorted together:
                    // "Lung" before "Lungs"; the pin's own structure only in front.
                    sRelatedCase{"MissingPartOfPresentWhole", {8, 9}, 8, kPinSetTypeUser3D, false, {8, 9, 7}},
                    // Up to Body, past Lungs and Trunk: Body's missing part Trunk, then Body.
                    sRelatedCase{
                        "MissingPartBelowMissingWhole", {7, 8}, 8, kPinSetTypeDataset, false, {8, 1, 3}}),
    [](auto const& testCase) { return std::string(testCase.param.name); });

// The manager with its label style, language and published properties put back
// after each test.
class QRXPinManagerTest : public testing::Test
{
protected:
    // Style and language are saved by the member initializers, which run before this. Making the
    // manager sets the language, so saving them here after it would be too late.
    void SetUp() override { mManager = std::make_shared<cQRXPinManager>(); }
    void TearDown() override
    {
        // The manager reacts to some of these properties, so the fixture lets go of it before they
        // are removed. Style and language come last, so nothing from the steps above stays in
        // them.
        mManager.reset();
        // The whole list is removed after each test, whether or not that test has set them.
        for (QRXProperty id : {QRXProperty::kPinManagerColor, QRXProperty::kUndoManager,
                               QRXProperty::kPinManager, QRXProperty::kLabelFont})
            QRXPropertyStore::removeProperty(id);
        cPinSet::setLabelStyle(mSavedStyle, "EditFavoriteIconTemplate");
        cPin::setLanguage(mSavedLanguage);
    }

    PinPtr addUserPin(std::shared_ptr<cPinSet> const& set)
    {
        auto pin = std::make_shared<cPin>(kPinSetTypeUser3D, 0, nullptr);
        pin->setVisible(true);
        set->addPin(pin);
        return pin;
    }

    // Each call makes a new set and adds it under the same type, so a test can compare a set added
    // early with one added after a change.
    std::shared_ptr<cPinSet> addUserSet()
    {
        auto set = std::make_shared<cPinSet>("User3DPins", kPinSetTypeUser3D,
                                             std::make_shared<cPinStateApplier>(true), nullptr);
        set->setEditIconsAllowed(true);
        mManager->addPinSet(set, kPinSetTypeUser3D);
        return set;
    }

    // A copy, not a reference: the static style changes during a test, and a reference would
    // follow it.
    zopGraphics::cTextRegion mSavedStyle = cPinSet::getLabelStyle();
    int mSavedLanguage = cPin::getLanguage();
    std::shared_ptr<cQRXPinManager> mManager;
};

TEST_F(QRXPinManagerTest, LabelLanguageFollowsTheLocale)
{
    for (auto const& [locale, index] :
         std::vector<std::pair<char const*, int>>{{"en", 2}, {"pt-BR", 6}, {"de", 10}})
    {
        // The scope must surround the manager's construction, because that is when the locale is
        // turned into the language index for all pins.
        morphidexFixtures::cLocaleScope scope(locale);
        cQRXPinManager manager;
        EXPECT_EQ(cPin::getLanguage(), index) << locale;
    }
}

TEST_F(QRXPinManagerTest, LabelStyleAndScaling)
{
    // The manager already exists, so this tests that it follows the property. The colour's alpha
    // of 0.8 comes out as 1: label backgrounds are opaque.
    QRXPropertyStore::setProperty(QRXProperty::kPinManagerColor,
                                  zopMath::Color4<float>(0.4f, 0.4f, 0.4f, 0.8f));
    // Bound by reference to the shared style, so the checks below read what the manager has just
    // written.
    auto const& style = cPinSet::getLabelStyle();
    EXPECT_EQ(style.getBackgroundColor(), zopMath::Color4<float>(0.4f, 0.4f, 0.4f, 1.0f));
    EXPECT_EQ(style.getBorderColor(), zopMath::Color4<float>::kWhite);
    EXPECT_EQ(style.getTextColor(), zopMath::Color4<float>::kWhite);
    // Far distance x text size / near distance.
    auto const set = addUserSet();
    EXPECT_EQ(set->getLabelFontSize(), 120);

    // The size follows the views' label font, which the View menu sets: the
    // font's default size gives the scaling above.
    auto const font = std::make_shared<zopGraphics::cFont>();
    // Size 14 gives the 120 seen before, so the label size is 120 * size / 14, and 28 gives 240.
    font->setSize(14);
    QRXPropertyStore::setProperty(QRXProperty::kLabelFont, font);
    EXPECT_EQ(set->getLabelFontSize(), 120);
    int redraws = 0;
    // Added after the font was published, so the count covers the change of its size alone.
    set->getGraphicsChangedEvent().addListener([&] { ++redraws; });
    font->setSize(28);
    EXPECT_EQ(set->getLabelFontSize(), 240);
    EXPECT_EQ(redraws, 1) << "the views draw the labels again";
    EXPECT_EQ(addUserSet()->getLabelFontSize(), 240) << "a set added later";
}

TEST_F(QRXPinManagerTest, EditIconsShowWhileThePinToolIsCurrent)
{
    auto const tools = std::make_shared<cToolManager>();
    // The tool is chosen before the manager is handed over, so the current tool has to be read at
    // the handover and not just followed from then on.
    tools->setTool(kToolPins);
    mManager->setToolManager(tools);
    auto const set = addUserSet();
    EXPECT_TRUE(set->isEditIconShown());
    tools->setTool(kToolHighlight);
    EXPECT_FALSE(set->isEditIconShown());
    // Handed again: followed, not refused.
    auto const other = std::make_shared<cToolManager>();
    // The icons are hidden at this point, so it takes a tool change in the second tool manager to
    // show them again.
    mManager->setToolManager(other);
    other->setTool(kToolPins);
    EXPECT_TRUE(set->isEditIconShown());
}

TEST_F(QRXPinManagerTest, ProsectionPinSetsFollowTheActiveProsection)
{
    auto const datasets = std::make_shared<cDatasetManager>();
    mManager->setDatasetManager(datasets);
    // An empty model list and a folder that does not exist are enough here, as the test looks at
    // the pin sets and not at any geometry.
    auto const prosection = []
    {
        return std::make_shared<cProsection>(json11::Json::object{{"models", json11::Json::array{}}},
                                             zopIO::cUNCPath("/nonexistent/p/"));
    };
    auto const first = prosection();
    // Events come in pairs, changing with the new and the old prosection, then changed with the
    // new one. They are fired by hand, so no dataset has to be loaded.
    datasets->mProsectionChangingEvent.fire(first, nullptr);
    datasets->mProsectionChangedEvent.fire(first);
    auto const firstUserPins = mManager->getPinSet(kPinSetTypeUserProsection);
    ASSERT_TRUE(firstUserPins);
    EXPECT_EQ(firstUserPins->getName(), "UserProsectionPins");
    EXPECT_TRUE(firstUserPins->areEditIconsAllowed());
    // Marks the first set, so that the empty set found after the switch must be a new one.
    firstUserPins->addPin(std::make_shared<cPin>(kPinSetTypeUserProsection, 0, nullptr));

    auto const second = prosection();
    datasets->mProsectionChangingEvent.fire(second, first);
    datasets->mProsectionChangedEvent.fire(second);
    ASSERT_TRUE(mManager->getPinSet(kPinSetTypeUserProsection));
    // The test still holds the first set, so its address cannot have been used again and the
    // comparison is reliable.
    EXPECT_NE(mManager->getPinSet(kPinSetTypeUserProsection), firstUserPins);
    EXPECT_TRUE(mManager->getPinSet(kPinSetTypeUserProsection)->getPins().empty());

    // A null prosection leaves no active one, and both the user's set and the prosection's own
    // must go.
    datasets->mProsectionChangingEvent.fire(nullptr, second);
    datasets->mProsectionChangedEvent.fire(nullptr);
    EXPECT_FALSE(mManager->getPinSet(kPinSetTypeUserProsection));
    EXPECT_FALSE(mManager->getPinSet(kPinSetTypeProsection));
}

TEST_F(QRXPinManagerTest, EditorReportsOnceForEachClosing)
{
    auto const set = addUserSet();
    auto const pin = addUserPin(set);
    auto const other = addUserPin(set);
    // Collects over the whole test, so a closing that is reported twice shows up as an extra
    // entry.
    std::vector<PinEditAction> actions;
    auto const record = [&actions](PinEditAction action) { actions.push_back(action); };

    mManager->selectPin(pin);
    mManager->showPinEditor(pin, nullptr, {10.7f, 20.2f, 5.0f}, nullptr, record);
    auto popup = mManager->getPinEditorPopup();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->getPin(), pin);
    // The position is cut to whole units, 10.7 to 10 and 20.2 to 20, and becomes a rectangle of
    // size 1 by 1; the third coordinate has no part in it.
    EXPECT_EQ(popup->relativeRect(), zopUI::Bounds(10, 20, 1, 1));
    // Selecting the shown pin again keeps the editor; another pin closes it.
    mManager->selectPin(pin);
    EXPECT_TRUE(actions.empty());
    mManager->selectPin(other);
    EXPECT_EQ(actions, std::vector<PinEditAction>{kPinEditClose});
    EXPECT_FALSE(mManager->getPinEditorPopup());
    // The popup is kept alive by the local pointer after the manager has dropped it. Hiding it
    // again must not report a second closing.
    popup->setDisplayable(false);
    EXPECT_EQ(actions.size(), 1u);

    mManager->showPinEditor(other, nullptr, {}, nullptr, record);
    popup = mManager->getPinEditorPopup();
    // Deleting reports its own action, and the hiding that follows adds no close to it.
    popup->getDeleteButton()->actionEvent.fire();
    popup->setDisplayable(false);
    EXPECT_EQ(actions, (std::vector<PinEditAction>{kPinEditClose, kPinEditDelete}));
}

TEST_F(QRXPinManagerTest, EditorWithoutCallbackClosesQuietly)
{
    auto const pin = addUserPin(addUserSet());
    mManager->showPinEditor(pin, nullptr, {}, nullptr, nullptr);
    // Hiding the popup directly goes through the closing path with an empty callback, which must
    // be checked before it is called. The manager drops its popup all the same.
    EXPECT_NO_THROW(mManager->getPinEditorPopup()->setVisible(false));
    EXPECT_FALSE(mManager->getPinEditorPopup());
}

TEST_F(QRXPinManagerTest, HidingAllPinsIsOneUndoStep)
{
    auto const datasets = std::make_shared<cDatasetManager>();
    mManager->setDatasetManager(datasets);
    // Published as the base class pointer, because the store is given the type cPinManager here
    // and not the derived one.
    QRXPropertyStore::setProperty(QRXProperty::kPinManager, std::shared_ptr<cPinManager>(mManager));
    auto const undo = std::make_shared<cUndoManager>();
    undo->bindDatasetManager(datasets);
    undo->bindPinManager(mManager);
    QRXPropertyStore::setProperty(QRXProperty::kUndoManager, undo);
    cStateServicesScope services;
    services->mUndoManager = undo;
    undo->startRecording();
    auto const set = addUserSet();
    addUserPin(set);
    addUserPin(set);
    // Throws away what adding the two pins may have recorded, so the only step left to undo is the
    // hiding.
    undo->clear();

    // The pins are removed from their set, not just made invisible, so undo has to put them back
    // into it.
    mManager->hideAllPins();
    EXPECT_TRUE(set->getPins().empty());
    EXPECT_EQ(undo->getUndoTitle(), zopCore::cNativeLocalization::getString(1026));
    // One call restores both pins and leaves nothing more to undo, so the two removals were
    // recorded as a single step.
    undo->undo();
    EXPECT_EQ(set->getPins().size(), 2u);
    EXPECT_FALSE(undo->isUndoAvailable());
}

} // namespace
