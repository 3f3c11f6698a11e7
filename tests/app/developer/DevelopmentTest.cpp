#include "app/developer/cDevelopment.h"
#include "app/shell/QRXProperty.h"
#include "app/shell/cMenuItemDirectory.h"
#include "ui/cFileChooser.h"
#include "ui/cMenuItem.h"
#include "utilities/cExtensionFileFilter.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Quoravex::QRXProperty;
using Quoravex::QRXPropertyStore;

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
        mItems["Display IDs"] = std::make_shared<zopUI::cMenuItem>("Display IDs", zopUI::kMenuItemCheck);
    }
    std::shared_ptr<zopUI::cMenuItem> findMenuItem(zopCore::cString const& identifier) const override
    {
        auto const found = mItems.find(identifier.toStdString());
        return found == mItems.end() ? nullptr : found->second;
    }
    void choose(std::string const& name) const
    {
        auto const& item = *mItems.at(name);
        item.selected.fire(item);
    }
    std::shared_ptr<zopUI::cMenuItem> item(std::string const& name) const { return mItems.at(name); }

private:
    std::map<std::string, std::shared_ptr<zopUI::cMenuItem>> mItems;
};

// A file dialog that records how it was shown and answers as told.
class cScriptedChooser : public zopUI::cFileChooser
{
public:
    explicit cScriptedChooser(std::vector<std::string>& shown) : mShown(shown) {}
    zopCore::ExitStatus showOpenDialog(zopUI::cComponent*) override { return record("open"); }
    zopCore::ExitStatus showSaveAsDialog(zopUI::cComponent*, zopIO::cUNCPath const& suggested) override
    {
        EXPECT_TRUE(suggested.toString().isEmpty());
        return record("save");
    }
    zopCore::ExitStatus showDirectoryDialog(zopCore::cString const& title, zopUI::cComponent*) override
    {
        return record("folder " + title.toStdString());
    }

private:
    zopCore::ExitStatus record(std::string kind)
    {
        for (auto const& filter : filters())
            kind += " " + filter->extensions().front().toStdString() + " (" +
                    filter->description().toStdString() + ")";
        if (multiSelectEnabled())
            kind += " several";
        mShown.push_back(kind);
        return zopCore::kExitStatusCancel;
    }
    std::vector<std::string>& mShown;
};

class DevelopmentTest : public testing::Test
{
protected:
    void TearDown() override
    {
        mDevelopment.reset();
        for (auto id : {QRXProperty::kMenuManager, QRXProperty::kDevelopmentFeatures,
                        QRXProperty::kDebugOptions, QRXProperty::kDisplayIDs})
            QRXPropertyStore::removeProperty(id);
    }
    void start(bool development, bool debug)
    {
        mDevelopment = std::make_unique<Quoravex::cDevelopment>(
            [this] { return std::make_shared<cScriptedChooser>(mShown); },
            [this](zopCore::cString const& headline, zopCore::cString const&)
            {
                mQuestions.push_back(headline.toStdString());
                return 2;
            });
        mDevelopment->setDevelopmentEnabled(development);
        QRXPropertyStore::setProperty(QRXProperty::kDebugOptions, debug);
    }
    void publish(std::shared_ptr<cDevelopMenus> const& menus)
    {
        QRXPropertyStore::setProperty(QRXProperty::kMenuManager,
                                      std::shared_ptr<Quoravex::cMenuItemDirectory>(menus));
    }

    std::unique_ptr<Quoravex::cDevelopment> mDevelopment;
    std::vector<std::string> mShown;
    std::vector<std::string> mQuestions;
};

} // namespace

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
    std::vector<std::string> const development = {"open json (Pin File)", "open gltf (GLTF File)",
                                                  "folder Select GLTF Root Directory",
                                                  "open json (JSON Files) several"};
    std::vector<std::string> const debug = {"save txt (Text Files)", "save tsv (Tab Separated Files)"};
    std::vector<std::string> both = development;
    both.insert(both.end(), debug.begin(), debug.end());
    for (sCase const& test : {sCase{false, false, {}}, sCase{true, false, development},
                              sCase{false, true, debug}, sCase{true, true, both}})
    {
        SCOPED_TRACE(testing::Message() << "development " << test.mDevelopment << ", debug " << test.mDebug);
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
        TearDown();
    }
}

TEST_F(DevelopmentTest, MenusPublishedBeforeTheToolsAreWiredToo)
{
    QRXPropertyStore::setProperty(QRXProperty::kDebugOptions, true);
    auto const menus = std::make_shared<cDevelopMenus>();
    publish(menus);
    start(false, true);
    menus->choose("Output Current Alpha State");
    EXPECT_EQ(mShown, (std::vector<std::string>{"save txt (Text Files)"}));
}

TEST_F(DevelopmentTest, DisplayIDsFollowsTheItemAndTheProperty)
{
    start(false, true);
    QRXPropertyStore::setProperty(QRXProperty::kDisplayIDs, true);
    auto const first = std::make_shared<cDevelopMenus>();
    publish(first);
    EXPECT_TRUE(first->item("Display IDs")->toggled()) << "the mark shows the current property";

    auto const item = first->item("Display IDs");
    item->setToggled(false);
    EXPECT_FALSE(QRXPropertyStore::getBoolProperty(QRXProperty::kDisplayIDs));
    item->setToggled(true);
    EXPECT_TRUE(QRXPropertyStore::getBoolProperty(QRXProperty::kDisplayIDs));

    // A second menu manager is wired as well; the mark follows writes from elsewhere.
    auto const second = std::make_shared<cDevelopMenus>();
    publish(second);
    QRXPropertyStore::setProperty(QRXProperty::kDisplayIDs, false);
    EXPECT_FALSE(second->item("Display IDs")->toggled());
    second->item("Display IDs")->setToggled(true);
    EXPECT_TRUE(QRXPropertyStore::getBoolProperty(QRXProperty::kDisplayIDs));
    mShown.clear();
    first->choose("Output Current Alpha State");
    second->choose("Output Current Alpha State");
    EXPECT_EQ(mShown.size(), 2u) << "the first manager's items keep their listeners";
}

TEST_F(DevelopmentTest, NoListenersOutliveTheTools)
{
    start(true, true);
    auto const menus = std::make_shared<cDevelopMenus>();
    publish(menus);
    mDevelopment.reset();
    menus->choose("Open Pins");
    menus->item("Display IDs")->setToggled(true);
    EXPECT_FALSE(QRXPropertyStore::hasProperty(QRXProperty::kDisplayIDs));
    QRXPropertyStore::setProperty(QRXProperty::kDisplayIDs, false);
    EXPECT_TRUE(menus->item("Display IDs")->toggled());
    EXPECT_TRUE(mShown.empty());
}
