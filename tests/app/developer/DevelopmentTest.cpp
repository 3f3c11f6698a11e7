/*
 * Exercises the developer tools through the menu items they attach to. The tools find their items
 * in a menu directory published in the global property store, and get their file dialogs and
 * questions from two callbacks passed to the constructor. The fixture supplies scripted versions
 * of both, so a test publishes a directory, fires an item and then reads which dialogs were asked
 * for. Since flags, menus and the Display IDs setting live in that shared store, each test has to
 * leave it as it was.
 */
#include "../../morphidex/MorphidexTestSupport.h"
#include "app/base/QRXProperty.h"
#include "app/base/cMenuItemDirectory.h"
#include "app/developer/cDevelopment.h"
#include "io/JSON.h"
#include "ui/cFileChooser.h"
#include "ui/cMenuItem.h"
#include "utilities/cExtensionFileFilter.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cPinStateApplier.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Quoravex::QRXProperty;
using Quoravex::QRXPropertyStore;

// These strings serve both as item titles and as the identifiers the tools look up, so they must
// match the tools' spelling exactly.
std::vector<std::string> const kDevelopmentItems = {"Open Pins",
                                                    "Save Pins",
                                                    "Convert GLTF to Pins",
                                                    "Convert GLTF to Pins (Multiple)",
                                                    "Display Pins",
                                                    "Add Identifier to Pins",
                                                    "Display Scene Graph"};

// The Develop menu's items by identifier.
class cDevelopMenus : public Quoravex::cMenuItemDirectory
{
public:
    cDevelopMenus()
    {
        for (auto const& name : kDevelopmentItems)
            mItems[name] = std::make_shared<zopUI::cMenuItem>(name.c_str(), zopUI::kMenuItemNormal);
        for (char const* name : {"Output Current Alpha State", "Output Morphidex Translations"})
            mItems[name] = std::make_shared<zopUI::cMenuItem>(name, zopUI::kMenuItemNormal);
        // The only check item, because its mark has to mirror a property; the others are plain
        // commands.
        mItems["Display IDs"] = std::make_shared<zopUI::cMenuItem>("Display IDs", zopUI::kMenuItemCheck);
    }
    // An unknown identifier gives null, whereas choose and item use at() and throw, so a misspelt
    // name in a test fails loudly.
    std::shared_ptr<zopUI::cMenuItem> findMenuItem(zopCore::cString const& identifier) const override
    {
        auto const found = mItems.find(identifier.toStdString());
        return found == mItems.end() ? nullptr : found->second;
    }
    // Fires the selection event directly, without any user interface. On an item that nobody
    // listens to this does nothing, which is how the tests tell wired items from unwired ones.
    void choose(std::string const& name) const
    {
        auto const& item = *mItems.at(name);
        item.selected.fire(item);
    }
    std::shared_ptr<zopUI::cMenuItem> item(std::string const& name) const { return mItems.at(name); }

private:
    std::map<std::string, std::shared_ptr<zopUI::cMenuItem>> mItems;
};

// A file dialog that records how it was shown; it accepts with the chosen file
// when given one and is refused otherwise.
class cScriptedChooser : public zopUI::cFileChooser
{
public:
    // The log is held by reference because a new chooser is made for each dialog, while the record
    // must last for the whole test. The chosen path is copied when the chooser is made.
    explicit cScriptedChooser(std::vector<std::string>& shown, std::string chosen = {})
        : mShown(shown), mChosen(std::move(chosen))
    {
    }
    zopCore::ExitStatus showOpenDialog(zopUI::cComponent*) override { return record("open"); }
    zopCore::ExitStatus showSaveAsDialog(zopUI::cComponent*, zopIO::cUNCPath const& suggested) override
    {
        // A save dialog must open without a suggested path.
        EXPECT_TRUE(suggested.toString().isEmpty());
        return record("save");
    }
    zopCore::ExitStatus showDirectoryDialog(zopCore::cString const& title, zopUI::cComponent*) override
    {
        return record("folder " + title.toStdString());
    }

private:
    // Builds one line from the kind of dialog, the first extension and description of each filter,
    // and "several" when multiple selection is on. An open dialog for JSON files with multiple
    // selection gives "open json (JSON Files) several". The line is stored before the outcome is
    // decided, so refused dialogs are recorded too.
    zopCore::ExitStatus record(std::string kind)
    {
        for (auto const& filter : filters())
            kind += " " + filter->extensions().front().toStdString() + " (" +
                    filter->description().toStdString() + ")";
        if (multiSelectEnabled())
            kind += " several";
        mShown.push_back(kind);
        if (mChosen.empty())
            return zopCore::kExitStatusCancel;
        // Only reached with a path to return; the caller reads the selection after seeing the OK
        // status.
        setSelectedFiles({zopIO::cFile(mChosen.c_str())});
        return zopCore::kExitStatusOK;
    }
    std::vector<std::string>& mShown;
    std::string mChosen;
};

class DevelopmentTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // The tools go first, so their listeners are detached before the properties they watch are
        // removed.
        mDevelopment.reset();
        for (auto id : {QRXProperty::kMenuManager, QRXProperty::kDevelopmentFeatures,
                        QRXProperty::kDebugOptions, QRXProperty::kDisplayIDs})
            QRXPropertyStore::removeProperty(id);
    }
    // Both flags are set after construction because the constructor clears the development flag.
    // The new tools are built before the old ones are released, so call TearDown before starting a
    // second time in one test.
    void start(bool development, bool debug)
    {
        // The callback reads mChosen each time a dialog is made, so a test may set it before or
        // after start.
        mDevelopment = std::make_unique<Quoravex::cDevelopment>(
            [this] { return std::make_shared<cScriptedChooser>(mShown, mChosen); },
            [this](zopCore::cString const& headline, zopCore::cString const&, int)
            {
                mQuestions.push_back(headline.toStdString());
                return 2;
            });
        mDevelopment->setDevelopmentEnabled(development);
        QRXPropertyStore::setProperty(QRXProperty::kDebugOptions, debug);
    }
    void publish(std::shared_ptr<cDevelopMenus> const& menus)
    {
        // The pointer is converted to the interface type first, so that the stored value has the
        // directory type and not that of the test class.
        QRXPropertyStore::setProperty(QRXProperty::kMenuManager,
                                      std::shared_ptr<Quoravex::cMenuItemDirectory>(menus));
    }

    std::unique_ptr<Quoravex::cDevelopment> mDevelopment;
    std::vector<std::string> mShown;
    std::vector<std::string> mQuestions;
    // The file every dialog accepts with; empty: every dialog is refused.
    std::string mChosen;
};

} // namespace

// A flag left in the store from before must not survive the constructor. Afterwards the setter has
// to write the property again, not just a member.
TEST_F(DevelopmentTest, ConstructionClearsTheDevelopmentFlag)
{
    QRXPropertyStore::setProperty(QRXProperty::kDevelopmentFeatures, true);
    start(false, false);
    EXPECT_FALSE(mDevelopment->isDevelopmentEnabled());
    EXPECT_FALSE(mDevelopment->isDebugEnabled());
    mDevelopment->setDevelopmentEnabled(true);
    EXPECT_TRUE(QRXPropertyStore::getBoolProperty(QRXProperty::kDevelopmentFeatures));
}

// Which items the flags wire: each dialog-opening item shows its dialog.
TEST_F(DevelopmentTest, FlagsDecideWhichItemsAreWired)
{
    struct sCase
    {
        bool mDevelopment;
        bool mDebug;
        std::vector<std::string> mDialogs;
    };
    // The order follows the order in which the items are fired in the loop below, not their order
    // in the menu. The debug entries come last there, so the combined case is simply the first
    // list followed by the second.
    std::vector<std::string> const development = {
        "open json (Pin File)", "save json (Pin File)", "open gltf (GLTF File)",
        "folder Select GLTF Root Directory", "open json (JSON Files) several"};
    std::vector<std::string> const debug = {"save txt (Text Files)", "save tsv (Tab Separated Files)"};
    std::vector<std::string> both = development;
    both.insert(both.end(), debug.begin(), debug.end());
    for (sCase const& test : {sCase{false, false, {}}, sCase{true, false, development},
                              sCase{false, true, debug}, sCase{true, true, both}})
    {
        SCOPED_TRACE(testing::Message() << "development " << test.mDevelopment << ", debug " << test.mDebug);
        // mChosen stays empty, so every dialog is refused: each item records its dialog and stops
        // there, without a question being asked.
        start(test.mDevelopment, test.mDebug);
        auto const menus = std::make_shared<cDevelopMenus>();
        publish(menus);
        mShown.clear();
        for (char const* item :
             {"Open Pins", "Save Pins", "Convert GLTF to Pins", "Convert GLTF to Pins (Multiple)",
              "Add Identifier to Pins", "Output Current Alpha State", "Output Morphidex Translations"})
            menus->choose(item);
        EXPECT_EQ(mShown, test.mDialogs);
        EXPECT_TRUE(mQuestions.empty()) << "a refused dialog is no failure";
        // Resets the tools and the store between cases. The framework calls it once more after the
        // last one, so it must cope with tools and properties that are already gone.
        TearDown();
    }
}

TEST_F(DevelopmentTest, MenusPublishedBeforeTheToolsAreWiredToo)
{
    QRXPropertyStore::setProperty(QRXProperty::kDebugOptions, true);
    auto const menus = std::make_shared<cDevelopMenus>();
    // The directory is in the store before the tools exist and is not published again, so they
    // must pick up the current value and not only react to changes. The single recorded dialog
    // also shows that the item was wired just once.
    publish(menus);
    start(false, true);
    menus->choose("Output Current Alpha State");
    EXPECT_EQ(mShown, (std::vector<std::string>{"save txt (Text Files)"}));
}

TEST_F(DevelopmentTest, DisplayIDsFollowsTheItemAndTheProperty)
{
    start(false, true);
    // Set before the menus are published, so the mark can only come from the tools reading the
    // property while wiring the item.
    QRXPropertyStore::setProperty(QRXProperty::kDisplayIDs, true);
    auto const first = std::make_shared<cDevelopMenus>();
    publish(first);
    EXPECT_TRUE(first->item("Display IDs")->toggled()) << "the mark shows the current property";

    auto const item = first->item("Display IDs");
    // Changing the mark must write the property in both directions, on and off.
    item->setToggled(false);
    EXPECT_FALSE(QRXPropertyStore::getBoolProperty(QRXProperty::kDisplayIDs));
    item->setToggled(true);
    EXPECT_TRUE(QRXPropertyStore::getBoolProperty(QRXProperty::kDisplayIDs));

    // A second menu manager is wired as well; the mark follows writes from elsewhere.
    auto const second = std::make_shared<cDevelopMenus>();
    // Replaces the published directory. From here on a property write has to reach the second
    // menu's mark.
    publish(second);
    QRXPropertyStore::setProperty(QRXProperty::kDisplayIDs, false);
    EXPECT_FALSE(second->item("Display IDs")->toggled());
    second->item("Display IDs")->setToggled(true);
    EXPECT_TRUE(QRXPropertyStore::getBoolProperty(QRXProperty::kDisplayIDs));
    mShown.clear();
    // Each menu fires once, giving two dialogs. One would mean the first menu had been detached,
    // three or more that a listener had been added twice.
    first->choose("Output Current Alpha State");
    second->choose("Output Current Alpha State");
    EXPECT_EQ(mShown.size(), 2u) << "the first manager's items keep their listeners";
}

TEST_F(DevelopmentTest, NoListenersOutliveTheTools)
{
    start(true, true);
    auto const menus = std::make_shared<cDevelopMenus>();
    publish(menus);
    // The menus are held by the test and outlive the tools, so any listener left on an item would
    // still be called below.
    mDevelopment.reset();
    menus->choose("Open Pins");
    // Checks the first direction: without the tools, changing the mark must not create the
    // property.
    menus->item("Display IDs")->setToggled(true);
    EXPECT_FALSE(QRXPropertyStore::hasProperty(QRXProperty::kDisplayIDs));
    // Checks the other direction: the property goes to false, yet the mark stays on because nobody
    // carries the change over.
    QRXPropertyStore::setProperty(QRXProperty::kDisplayIDs, false);
    EXPECT_TRUE(menus->item("Display IDs")->toggled());
    EXPECT_TRUE(mShown.empty());
}

// "Save Pins" writes the pins the user placed, in both user pin sets, and no
// dataset pin; a label that repeats the structure's name is left out.
TEST_F(DevelopmentTest, SavePinsWritesTheUserPins)
{
    // The database supplies the structure names against which the labels are compared when saving.
    QRXPropertyStore::setProperty(QRXProperty::kMorphidex,
                                  morphidexFixtures::loadDatabase(morphidexFixtures::smallAnatomy()));
    auto const manager = std::make_shared<zopVolumeApp::cPinManager>();
    QRXPropertyStore::setProperty(QRXProperty::kPinManager, manager);
    // Creates the set for a type on its first pin and reuses it afterwards. The pin is returned so
    // that its generated identifier can be compared with the saved one.
    auto const addPin = [&](zopVolumeApp::PinSetType type, uint16_t structure, char const* label)
    {
        auto set = manager->getPinSet(type);
        if (!set)
        {
            set = std::make_shared<zopVolumeApp::cPinSet>(
                "Pins", type, std::make_shared<zopVolumeApp::cPinStateApplier>(true), nullptr);
            manager->addPinSet(set, type);
        }
        auto pin = std::make_shared<zopVolumeApp::cPin>(type, structure, nullptr);
        pin->setLabel(label);
        pin->setColor({1.0f, 0.5f, 0.0f});
        pin->setPosition({1.0f, 2.5f, -3.0f});
        set->addPin(pin);
        return pin;
    };
    auto const heart = addPin(zopVolumeApp::kPinSetTypeUser3D, 6, "Heart");
    // Structure 0 with a label of its own, so this one has to be written with its label.
    addPin(zopVolumeApp::kPinSetTypeUserProsection, 0, "Note");
    addPin(zopVolumeApp::kPinSetTypeDataset, 7, "Lungs");

    auto const folder = std::filesystem::temp_directory_path() /
                        ("qrx-save-pins-" + std::to_string(testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    // With a path set, the scripted dialog accepts instead of refusing, and the pins are written
    // to this file.
    mChosen = (folder / "pins.json").string();
    start(true, false);
    auto const menus = std::make_shared<cDevelopMenus>();
    publish(menus);
    menus->choose("Save Pins");

    json11::Json const saved = zopIO::parseJSONFile(zopIO::cFile(mChosen.c_str()));
    // Removed only after the file has been parsed, but before the assertions, so that a failing
    // one does not leave the folder behind.
    std::filesystem::remove_all(folder);
    EXPECT_EQ(mShown, (std::vector<std::string>{"save json (Pin File)"}));
    EXPECT_TRUE(mQuestions.empty());
    // Two of the three pins are expected, the dataset pin being left out. The assertion guards the
    // indexing below.
    ASSERT_EQ(saved["pins"].array_items().size(), 2u);
    json11::Json const& first = saved["pins"][0];
    EXPECT_EQ(first["structureId"].int_value(), 6);
    EXPECT_TRUE(first["label"].is_null()) << "the label repeats the structure's name";
    EXPECT_EQ(first["identifier"].string_value(), heart->getPinId().toString().toStdString());
    // Colour parts are scaled from 0..1 to 0..255 and rounded: 0.5 * 255 = 127.5 becomes 128.
    // Positions are written unscaled.
    EXPECT_EQ(first["color"].dump(), "[255, 128, 0]");
    EXPECT_EQ(first["position"].dump(), "[1, 2.5, -3]");
    EXPECT_EQ(saved["pins"][1]["label"]["name"].string_value(), "Note");
    EXPECT_EQ(saved["version"].string_value(), "1.0");

    // TearDown does not cover the pin sets, the pin manager or the morphidex, so this test takes
    // them down itself.
    manager->removePinSet(zopVolumeApp::kPinSetTypeUser3D);
    manager->removePinSet(zopVolumeApp::kPinSetTypeUserProsection);
    manager->removePinSet(zopVolumeApp::kPinSetTypeDataset);
    QRXPropertyStore::removeProperty(QRXProperty::kPinManager);
    QRXPropertyStore::removeProperty(QRXProperty::kMorphidex);
}
