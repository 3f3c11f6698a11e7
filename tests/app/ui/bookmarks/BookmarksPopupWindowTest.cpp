/*
 * Shows the bookmarks popup from a button in a GTK window and checks that it lists the default
 * folders and bookmarks, and that clicking a bookmark's row applies it and closes the popup. The
 * fixture loads the dataset, fills the store and shows the window; the test then makes the popup
 * itself and attaches it to the button. Dataset and store are each handed over twice, through the
 * static property store and through the fixture's services. Mapping, drawing and the apply may
 * finish after the call that starts them, so the test waits for each before it goes on.
 */
#include "../../bookmarks/FavoritesFixture.h"
#include "app/bookmarkviews/cBookmarkTableCell.h"
#include "app/bookmarkviews/cFavoritesPopup.h"
#include "app/bookmarkviews/cFavoritesTableListDataSource.h"
#include "app/bookmarkviews/cFavoritesTableListPane.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/views/cModelSceneView.h"
#include "platform/toolkit/GLView.h"
#include "ui/cButton.h"
#include "ui/cCustomLayoutManager.h"
#include "ui/cWindow.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cGtkPopupWindow.h"
#include "volumeapp/cModel.h"

// Last: the X11 headers define macros (None, Bool) that clash with the names above.
#include "UiTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int kWidth = 640;
constexpr int kHeight = 600;

// The phantom body, the current dataset, in a window with a bookmarks button
// above it, and an empty store that takes the default bookmarks.
class BookmarksPopupWindow : public FavoritesFixture
{
protected:
    void SetUp() override
    {
        FavoritesFixture::SetUp();
        ui_test::initToolkit();
        // A fatal assertion in a called function returns from that function alone, so its failure
        // is checked here before going on.
        if (HasFatalFailure())
            return;
        char const* phantom = std::getenv("QRX_PHANTOM_DIR");
        // A path built from a null pointer is undefined, so an unset variable must end the set-up
        // here.
        ASSERT_TRUE(phantom) << "QRX_PHANTOM_DIR is not set";
        mDataset = Quoravex::cQuoravexDataset::createFromFile(zopIO::cPath(
            (std::filesystem::path(phantom) / "datasets" / "phantom-body" / "quoravex-dataset.json")
                .string()));
        ASSERT_TRUE(mDataset);
        mDataset->load(nullptr);
        Quoravex::QRXPropertyStore::setProperty(Quoravex::QRXProperty::kCurrentDataset, mDataset);
        mServices.setCurrentDataset(mDataset);
        mDefaults = zopIO::cFile::findResource(zopCore::cString("bookmarks/DefaultBookmarks.qbm"));
        mStore = makeStore();
        mStore->loadFavorites();
        Quoravex::QRXPropertyStore::setProperty(Quoravex::QRXProperty::kFavoritesManager, mStore);
        mServices->mFavoritesManager = mStore;

        zopUI::cNativeComponentFactory::set(std::make_shared<zopUI::cGtkComponentFactory>());
        mFrame = zopUI::cFrame::create("Bookmarks");
        auto layout = std::make_shared<zopUI::cCustomLayoutManager>();
        mFrame->setLayoutManager(layout);
        // make_shared cannot deduce a type from bare braces, so the empty list of pin sets is
        // spelled out.
        mView =
            std::make_shared<Quoravex::cModelSceneView>(std::initializer_list<zopVolumeApp::PinSetType>{});
        layout->addComponent(mView, zopUI::Bounds{0, 0, kWidth, kHeight});
        // The button above the body opens the popup.
        mButton = std::make_shared<zopUI::cButton>("Bookmarks");
        // Spans x 510 to 630 of the 640 wide window, which leaves 10 at the right, the same as at
        // the top.
        layout->addComponent(mButton, zopUI::Bounds{kWidth - 130, 10, 120, 32});
        mFrame->setBounds({0, 0, kWidth, kHeight});
        platform::toolkit::releaseForeignGLContext();
        mFrame->setDisplayable(true);
        mView->setQuoravexDataset(mDataset);
        for (auto const& model : mDataset->getModels())
            model->setVisible(true);
        ASSERT_TRUE(ui_test::waitUntilDrawn(static_cast<GtkWidget*>(mButton->getNativeHandle())));
    }
    // Runs even when an assertion ended SetUp early, so members may still be null here. The popup
    // goes first, since it is attached to a button in the frame, and the view lets go of the
    // dataset before the frame is hidden.
    void TearDown() override
    {
        if (mPopup)
            mPopup->setDisplayable(false);
        mPopup.reset();
        if (mView)
            mView->setQuoravexDataset(nullptr);
        if (mFrame)
            mFrame->setDisplayable(false);
        mView.reset();
        mFrame.reset();
        zopUI::cNativeComponentFactory::set(nullptr);
        // The property store is reached through static calls and outlives this fixture, so its
        // entries are taken out by hand.
        Quoravex::QRXPropertyStore::removeProperty(Quoravex::QRXProperty::kFavoritesManager);
        Quoravex::QRXPropertyStore::removeProperty(Quoravex::QRXProperty::kCurrentDataset);
        mStore.reset();
        FavoritesFixture::TearDown();
    }

    std::shared_ptr<Quoravex::cQuoravexDataset> mDataset;
    std::shared_ptr<Quoravex::cFavoritesManager> mStore;
    std::shared_ptr<zopUI::cFrame> mFrame;
    std::shared_ptr<Quoravex::cModelSceneView> mView;
    std::shared_ptr<zopUI::cButton> mButton;
    // Null until the test creates it; held here so that TearDown hides it even when the test stops
    // at an assertion.
    std::shared_ptr<Quoravex::cFavoritesPopup> mPopup;
};

} // namespace

TEST_F(BookmarksPopupWindow, ShowsTheDefaultBookmarksAndAppliesOne)
{
    mPopup = Quoravex::cFavoritesPopup::create();
    mPopup->setAttachComponent(mButton);
    mPopup->setPreferredAlignment(zopUI::kPopupBelow);
    mPopup->setBounds({0, 0, 580, 540});
    mPopup->setDisplayable(true);
    mPopup->setVisible(true);
    auto const peer = std::dynamic_pointer_cast<zopUI::cGtkPopupWindow>(mPopup->getNativeComponent());
    ASSERT_TRUE(peer);
    GtkWidget* popover = peer->getPopover()->widget();
    ASSERT_TRUE(ui_test::waitUntil([&] { return gtk_widget_get_mapped(popover); }));
    ASSERT_TRUE(ui_test::waitUntilDrawn(popover));
    ui_test::saveScreenshot(popover, "bookmarks-popup-defaults");

    // The root lists the default folders, then the default views filed there.
    auto const& pane = mPopup->getFavoritesPane();
    auto const source = pane->getDataSource();
    // Folders come first, so their count is also the index of the first bookmark: with 2 folders
    // and 4 rows, row 2 is the one clicked below.
    size_t const folders = source->getFolderRowCount();
    ASSERT_EQ(folders, 2u);
    ASSERT_EQ(source->getNumberOfRows(), folders + 2);

    // The store announces the bookmark applied, then the end of the apply.
    std::vector<std::string> applied;
    // A null state marks the end and is recorded as "done", so one apply leaves two entries: the
    // bookmark's name, then "done".
    mStore->mApplyEvent.connect(this, [&](StatePtr state)
                                { applied.push_back(state ? state->getName().toStdString() : "done"); });
    auto const cell = std::dynamic_pointer_cast<Quoravex::cBookmarkTableCell>(pane->cellAt(folders));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->image()); // the default thumbnail: the archive carries no images
    pane->rowClicked(folders);
    // Not fatal: if the wait runs out, the comparison below still prints the events that did come.
    EXPECT_TRUE(ui_test::waitUntil([&] { return applied.size() == 2; }));
    EXPECT_EQ(applied, (std::vector<std::string>{cell->text().toStdString(), "done"}));
    // The message is evaluated on failure alone, so front() is not called on an empty list.
    EXPECT_TRUE(mErrors.empty()) << mErrors.front(); // the bookmark's dataset is the current one
    EXPECT_TRUE(ui_test::waitUntil([&] { return !gtk_widget_get_mapped(popover); }));
    mStore->mApplyEvent.disconnect(this);
}
