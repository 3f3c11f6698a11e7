/*
 * Activates a prosection whose document links to a shared state and follows the link through the
 * dataset manager. The fixture registers preferences that name the share site, gives the dataset
 * manager a recording shared-state manager and collects the prosections announced by its change
 * event. The recorder keeps the completion callback instead of calling it, so the test can look at
 * the manager while the request is open and then give the answer itself.
 */
#include "app/base/QRXProperty.h"
#include "app/datasets/cDatasetManager.h"
#include "app/sharing/ShareLinks.h"
#include "app/sharing/cSharedStateManager.h"
#include "app/state/cState.h"
#include "utilities/cPreferencesJSON.h"
#include "volumeapp/cProsection.h"
#include "volumeapp/cProsectionSeries.h"

#include "../../support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{

using namespace Quoravex;

// Records the links it is asked to open and answers as the test says.
class cRecordingSharedStateManager : public cSharedStateManager
{
public:
    bool shareCurrentState() override { return false; }
    void loadSharedState(zopIO::cURI const& link, int options, LoadDone done) override
    {
        mLinks.push_back(link.text());
        mOptions = options;
        mDone = std::move(done);
    }
    bool share(std::shared_ptr<cState> const&) override { return false; }
    bool shareStates(std::vector<std::shared_ptr<cState>> const&) override { return false; }
    void askUserForShareURL(LinkDone, bool) override {}

    std::vector<std::string> mLinks;
    int mOptions = 0;
    LoadDone mDone;
};

// A prosection activation whose linked state goes through the shared-state
// manager handed to the dataset manager; the share site is a user preference.
class ProsectionLinkedStateTest : public ::testing::Test
{
protected:
    // The body runs after all members are built, so mManager already exists when the share site
    // becomes known. The site has to be registered before a linked prosection is activated.
    ProsectionLinkedStateTest()
    {
        auto preferences =
            std::make_shared<zopUtilities::cPreferencesJSON>(zopIO::cFile(mFolder.path("prefs.json")));
        preferences->setPreference(sShareLinkSettings::kSiteBaseKey, "https://share.example.org/");
        preferences->setPreference(sShareLinkSettings::kAPIBaseKey, "https://api.example.org");
        zopUtilities::cPreferences::registerPreferences(zopUtilities::cPreferences::kUserLocation,
                                                        zopUtilities::cPreferences::getDefaultFileName(),
                                                        preferences);
        mManager.setSharedStateManager(mSharing);
        // Null pointers are collected too, since an abandoned activation is announced as a null
        // prosection.
        mManager.mProsectionChangedEvent.connect(this, [this](auto const& prosection)
                                                 { mChanged.push_back(prosection); });
    }
    // The destructor body runs before any member is destroyed, so the preferences are withdrawn
    // while mFolder and mManager still exist.
    ~ProsectionLinkedStateTest() override
    {
        // No user store is left behind: the share site is unknown again.
        zopUtilities::cPreferences::registerPreferences(zopUtilities::cPreferences::kUserLocation,
                                                        zopUtilities::cPreferences::getDefaultFileName(),
                                                        nullptr);
    }

    // A null link leaves the key out of the document altogether. The path only names where the
    // prosection would live; no knee.json is written here.
    std::shared_ptr<zopVolumeApp::cProsection> prosectionLinkedTo(char const* link)
    {
        json11::Json::object document{{"name", "Knee"}};
        if (link)
            document["datasetSharedState"] = link;
        return std::make_shared<zopVolumeApp::cProsection>(json11::Json(document),
                                                           zopIO::cUNCPath(mFolder.path("knee.json")));
    }

    // Declared first because the initialiser of mSeries asks it for a path; members are built in
    // declaration order.
    TempFolder mFolder;
    std::shared_ptr<cRecordingSharedStateManager> mSharing = std::make_shared<cRecordingSharedStateManager>();
    cDatasetManager mManager;
    std::shared_ptr<zopVolumeApp::cProsectionSeries> mSeries =
        std::make_shared<zopVolumeApp::cProsectionSeries>(zopIO::cUNCPath(mFolder.path("series")));
    std::vector<std::shared_ptr<zopVolumeApp::cProsection>> mChanged;
};

TEST_F(ProsectionLinkedStateTest, aLinkedShareLinkIsOpenedThroughTheSharedStateManager)
{
    auto const prosection = prosectionLinkedTo("https://share.example.org/share/Ab12Cd");
    mManager.setActiveProsection(mSeries, prosection, true, cDatasetManager::kUser);
    EXPECT_EQ(mSharing->mLinks, std::vector<std::string>{"https://share.example.org/share/Ab12Cd"});
    // The whole mask is compared, the nine lowest bits set, so passing one option more or less
    // fails here.
    EXPECT_EQ(mSharing->mOptions, 0x1ff);
    EXPECT_EQ(mManager.getActiveProsection(), nullptr) << "the prosection waits for its state";

    // The assertion ends the test if no callback was handed over, since the next step calls it.
    ASSERT_TRUE(mSharing->mDone);
    mSharing->mDone(false, nullptr);
    // The braces make a list with one null entry. mChanged has been filling since construction, so
    // this also shows that the waiting prosection itself was never announced.
    EXPECT_EQ(mChanged, std::vector<std::shared_ptr<zopVolumeApp::cProsection>>{nullptr})
        << "a state that cannot be loaded abandons the activation";
    EXPECT_EQ(mManager.getActiveProsection(), nullptr);
}

} // namespace
