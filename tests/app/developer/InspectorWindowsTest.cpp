/*
 * Drives the developer's scene graph and pins windows without a user. The fixture builds a UI
 * manager over a phantom body and publishes it, and cDevelopment takes its list of scenes from
 * there. The tests dig the tree, the selector and the buttons out of a window with find, fire
 * their events directly, and compare the tree's data source with the scenes themselves. The save
 * dialog and the message boxes are replaced by functions handed to cDevelopment, so nothing waits
 * for an answer.
 */
#include "../state/UIServicesScope.h"
#include "../views/PhantomViews.h"
#include "TempFolder.h"

#include "app/base/QRXProperty.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/developer/cDevelopment.h"
#include "app/state/cViewState.h"
#include "app/uimanager/cUIManager.h"
#include "app/views/cCrossSectionArea.h"
#include "app/views/cCrossSectionView.h"
#include "app/views/cModelSceneView.h"
#include "app/views/cProsectionArea.h"
#include "app/views/cQRX3DScene.h"
#include "graphics/cNode.h"
#include "platform/foundation/MainLoop.h"
#include "ui/cComboBox.h"
#include "ui/cFileChooser.h"
#include "ui/cImageButton.h"
#include "ui/cSceneGraphTreeDataSource.h"
#include "ui/cTablePane.h"
#include "ui/cWindow.h"
#include "utilities/cProgressPresenter.h"
#include "utilities/cTimer.h"
#include "volumeapp/cCrossSectionScene.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cPinStateApplier.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Quoravex;

namespace
{

// A save dialog that accepts with one file.
class cAcceptingChooser : public zopUI::cFileChooser
{
public:
    explicit cAcceptingChooser(std::string path) : mPath(std::move(path)) {}
    zopCore::ExitStatus showSaveAsDialog(zopUI::cComponent*, zopIO::cUNCPath const&) override
    {
        // The file is selected before OK is returned, the state a caller finds once a user has
        // accepted a dialog.
        setSelectedFiles({zopIO::cFile(mPath.c_str())});
        return zopCore::kExitStatusOK;
    }

private:
    std::string mPath;
};

// Shows no progress window.
class cSilentPresenter : public zopUtilities::cProgressPresenter
{
public:
    void show(sRequest const&) override {}
    void hide() override {}
};

// Walks the tree depth first and adds a component before its own children, which gives the order
// of the tree. The component passed in is not added itself, only what lies below it, and found is
// appended to without being cleared.
template <typename T>
void collect(zopUI::cComponent const& component, std::vector<std::shared_ptr<T>>& found)
{
    // A component that is no container has no children, which ends the recursion.
    auto const* container = dynamic_cast<zopUI::cContainer const*>(&component);
    if (!container)
        return;
    for (auto const& child : container->getComponents())
    {
        if (auto typed = std::dynamic_pointer_cast<T>(child))
            found.push_back(typed);
        // A match does not end the walk: a T nested inside another T is found as well.
        collect(*child, found);
    }
}

// The components of one kind in a window, in the order of its tree.
template <typename T>
std::vector<std::shared_ptr<T>> find(zopUI::cComponent const& window)
{
    std::vector<std::shared_ptr<T>> found;
    collect(window, found);
    return found;
}

zopCore::cString rowText(zopUI::cTableTreeDataSource& source, zopUI::IndexPath const& row)
{
    return source.getText(row, 0);
}

// The main window's 3D view over the phantom body and the three cross-section
// areas, published through the UI manager as at start-up.
class InspectorWindowsTest : public ::testing::Test
{
protected:
    // The phantom is loaded once for the suite: it takes seconds.
    static void SetUpTestSuite() { sPhantom = openPhantomBody(); }
    // Without this the static pointer would hold the dataset until the program's static objects
    // are destroyed.
    static void TearDownTestSuite() { sPhantom.reset(); }

    void SetUp() override
    {
        // A failed ASSERT here skips the test's body, but TearDown still runs. The view and
        // cDevelopment it uses come from the member initialisers, so they exist even then.
        ASSERT_TRUE(sPhantom);
        sUIManagerPanes panes;
        panes.mAreas[kAreaDissection] = mView;
        // The loop counts on the three cross-section areas having consecutive indices from
        // kAreaAxial on; they get the axes 2, 1 and 0 in that order.
        uint32_t const axes[] = {2, 1, 0};
        for (int i = 0; i < 3; ++i)
            panes.mAreas[kAreaAxial + i] = std::make_shared<cCrossSectionArea>(axes[i], 0);
        auto prosection = cProsectionArea::create();
        prosection->initialize();
        panes.mAreas[kAreaProsection] = prosection;
        mManager = std::make_shared<cUIManager>(mWindow, nullptr, panes);
        // The manager is published in two places, the property store and the services scope.
        // TearDown takes it out of the store; the scope is a member and ends with the fixture.
        QRXPropertyStore::setProperty(QRXProperty::kUIManager, mManager);
        mUIServices->mUIManager = mManager;
        mView->setQuoravexDataset(sPhantom);
        zopUtilities::cProgressPresenter::set(std::make_shared<cSilentPresenter>());
    }
    void TearDown() override
    {
        zopUtilities::cProgressPresenter::set(nullptr);
        // The windows go while the view still has its dataset and the manager is still published,
        // because the scene graph window and its refresh timer draw on both.
        mDevelopment.reset();
        mView->setQuoravexDataset(nullptr);
        QRXPropertyStore::removeProperty(QRXProperty::kUIManager);
    }

    // Each test's view gets this same dataset, so a change one test made to it would be seen by
    // the next.
    static inline std::shared_ptr<zopVolumeApp::cVolumeAppDataset> sPhantom;
    cUIServicesScope mUIServices;
    std::shared_ptr<zopUI::cFrame> mWindow = zopUI::cFrame::create("Main");
    std::shared_ptr<cModelSceneView> mView =
        std::make_shared<cModelSceneView>(std::initializer_list<zopVolumeApp::PinSetType>{});
    std::shared_ptr<cUIManager> mManager;
    TempFolder mFolder;
    // Declared last and so destroyed first: its first function reads mFolder through this whenever
    // a save dialog is asked for. That dialog picks graph.txt in the test's folder, and the second
    // function answers each message box with 1.
    std::unique_ptr<cDevelopment> mDevelopment = std::make_unique<cDevelopment>(
        [this] { return std::make_shared<cAcceptingChooser>(mFolder.path("graph.txt")); },
        [](zopCore::cString const&, zopCore::cString const&, int) { return 1; });
};

} // namespace

// The scene list, the tree over the phantom's 3D scene, the selector and the
// two-second refresh that runs only while the window is displayable.
TEST_F(InspectorWindowsTest, SceneGraphWindowShowsTheChosenScene)
{
    mDevelopment->displaySceneGraph();
    auto const window = mDevelopment->getSceneGraphWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->getTitle(), "Scene Graph");
    EXPECT_EQ(window->getBounds(), (zopUI::Bounds{0, 0, 600, 600}));
    std::vector<std::string> names;
    for (auto const& scene : mDevelopment->getSceneList())
        names.push_back(scene->mName.toStdString());
    // The selector's indices follow this order, so 3 selects the coronal scene and 4 the sagittal
    // one.
    EXPECT_EQ(names, (std::vector<std::string>{"3D Scene", "Prosection Scene", "Axial Cross Section",
                                               "Coronal Cross Section", "Sagittal Cross Section"}));

    auto const trees = find<zopUI::cTableTreePane>(*window);
    ASSERT_EQ(trees.size(), 1u);
    auto const source =
        std::dynamic_pointer_cast<zopUI::cSceneGraphTreeDataSource>(trees[0]->treeDataSource());
    ASSERT_TRUE(source);
    auto const body = mView->get3DScene()->getBodySpace();
    // Nothing has been selected yet: the window opens on the first entry, the 3D scene.
    EXPECT_EQ(source->getRoot(), body);
    EXPECT_EQ(source->getCamera(), mView->getCamera());
    ASSERT_EQ(source->getNumberOfChildren(zopUI::kRootPath), 2u) << "the camera and the root";
    EXPECT_EQ(rowText(*source, zopUI::IndexPath(size_t(0))), "Camera");
    // Row 0 is the camera and row 1 the scene's root, so this path counts the root's own children
    // and not the rows at the top.
    EXPECT_GT(source->getNumberOfChildren(zopUI::IndexPath(size_t(1))), 0u) << "the phantom's models";

    auto const selectors = find<zopUI::cComboBox>(*window);
    ASSERT_EQ(selectors.size(), 1u);
    EXPECT_EQ(selectors[0]->items().size(), 5u);
    bool reloaded = false;
    // The address of the local flag is the connection's key. It has to be disconnected before the
    // test ends, since the window keeps the source and a later signal would write to a local that
    // is gone.
    source->dataReplaced.connect(&reloaded, [&reloaded] { reloaded = true; });
    // The choice swaps the root and the camera inside the same data source, which then has to
    // announce the change or the tree would go on showing the old rows.
    selectors[0]->setSelectedIndex(3);
    auto const coronal =
        mManager->getCrossSectionAreaById(kAreaCoronal)->getCrossSectionView()->getCrossSectionScene();
    EXPECT_EQ(source->getRoot(), coronal->getRootNode());
    EXPECT_EQ(source->getCamera(), coronal->getCamera());
    EXPECT_TRUE(reloaded);
    // A search from position 0 that must also match at 0 tests only the beginning, so any text may
    // follow "Root".
    EXPECT_EQ(rowText(*source, zopUI::IndexPath(size_t(1))).toStdString().rfind("Root", 0), 0u);
    source->dataReplaced.disconnect(&reloaded);

    // Showing again keeps the window and its selection; the refresh follows
    // the window's displayable state.
    ASSERT_TRUE(mDevelopment->getRefreshTimer());
    EXPECT_TRUE(mDevelopment->getRefreshTimer()->isRunning());
    window->setDisplayable(false);
    EXPECT_FALSE(mDevelopment->getRefreshTimer()->isRunning());
    mDevelopment->displaySceneGraph();
    EXPECT_EQ(mDevelopment->getSceneGraphWindow(), window);
    // Still the coronal scene chosen above; showing the window again must not fall back to entry
    // 0.
    EXPECT_EQ(selectors[0]->selectedIndex(), 3u);
    EXPECT_TRUE(mDevelopment->getRefreshTimer()->isRunning());
    // Leaves the window hidden, so no refresh is running when the fixture is taken down.
    window->setDisplayable(false);
    EXPECT_FALSE(mDevelopment->getRefreshTimer()->isRunning());
}

// The export writes the 3D scene's body space, whatever scene the selector shows.
TEST_F(InspectorWindowsTest, ExportWritesThe3DSceneAsMermaid)
{
    mDevelopment->displaySceneGraph();
    auto const window = mDevelopment->getSceneGraphWindow();
    // Moves the selector off the 3D scene, so that an export that followed it would write the
    // sagittal scene and be caught by the last check.
    find<zopUI::cComboBox>(*window).at(0)->setSelectedIndex(4);
    auto const buttons = find<zopUI::cImageButton>(*window);
    ASSERT_EQ(buttons.size(), 2u) << "export and refresh";
    buttons[0]->actionEvent.fire();

    std::filesystem::path const written = mFolder.path("graph.txt");
    // The file need not exist when the click returns, so the main loop is run in turns of at most
    // 50 milliseconds until it does. The deadline of 20 seconds turns an export that never comes
    // into a failed ASSERT instead of a hang.
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto& loop = platform::foundation::MainLoop::main();
    while (!std::filesystem::exists(written) && std::chrono::steady_clock::now() < deadline)
        loop.runOnce(platform::foundation::kDefaultMode, std::chrono::milliseconds(50));
    // Hidden before the ASSERT, which may leave the test early.
    window->setDisplayable(false);
    ASSERT_TRUE(std::filesystem::exists(written));
    std::ifstream in(written);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().rfind("graph LR", 0), 0u);
    auto const body = mView->get3DScene()->getBodySpace()->getName().toStdString();
    // Node names stand between double asterisks in the exported text, so a name that merely occurs
    // inside another label does not match.
    EXPECT_NE(text.str().find("**" + body + "**"), std::string::npos) << "the body space";
    EXPECT_EQ(text.str().find("**Root**"), std::string::npos) << "not the sagittal scene";
}

// The "Pins" window lists the pin manager's sets and their pins; it is built once.
TEST(InspectorWindows, PinsWindowListsThePinSets)
{
    // This test does without the fixture: the window needs no phantom, view or UI manager, only
    // the pin manager stored under kPinManager.
    auto const pins = std::make_shared<zopVolumeApp::cPinManager>();
    auto const set = std::make_shared<zopVolumeApp::cPinSet>(
        "User3DPins", zopVolumeApp::kPinSetTypeUser3D, std::make_shared<zopVolumeApp::cPinStateApplier>(true),
        nullptr);
    pins->addPinSet(set, zopVolumeApp::kPinSetTypeUser3D);
    auto const pin = std::make_shared<zopVolumeApp::cPin>(zopVolumeApp::kPinSetTypeUser3D, 0, nullptr);
    pin->setLabel("Apex");
    set->addPin(pin);
    QRXPropertyStore::setProperty(QRXProperty::kPinManager, pins);

    // Nothing is saved here, so no dialog or message box functions are passed.
    auto development = std::make_unique<cDevelopment>();
    development->displayPins();
    auto const window = development->getPinsWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->getTitle(), "Pins");
    EXPECT_TRUE(find<zopUI::cComboBox>(*window).empty());
    auto const trees = find<zopUI::cTableTreePane>(*window);
    ASSERT_EQ(trees.size(), 1u);
    auto const& source = trees[0]->treeDataSource();
    // The sets are the top level of the tree and each set's pins lie one level below.
    EXPECT_EQ(source->getNumberOfChildren(zopUI::kRootPath), 1u);
    EXPECT_EQ(source->getNumberOfChildren(zopUI::IndexPath(size_t(0))), 1u) << "the one pin";

    bool reloaded = false;
    source->dataReplaced.connect(&reloaded, [&reloaded] { reloaded = true; });
    auto const buttons = find<zopUI::cImageButton>(*window);
    ASSERT_EQ(buttons.size(), 1u) << "refresh only";
    // The button announces new data although the sets have not changed since the window was built.
    buttons[0]->actionEvent.fire();
    EXPECT_TRUE(reloaded);
    source->dataReplaced.disconnect(&reloaded);

    development->displayPins();
    EXPECT_EQ(development->getPinsWindow(), window);
    // The window and its owner go first, then the set, and the stored manager last, so the window
    // never outlives what it lists.
    window->setDisplayable(false);
    development.reset();
    pins->removePinSet(zopVolumeApp::kPinSetTypeUser3D);
    QRXPropertyStore::removeProperty(QRXProperty::kPinManager);
}
