/*
 * Drives the prosections panel without a window: the tests fire the events that its buttons,
 * table, search field and dataset manager would fire, then read back its mode, cards, labels and
 * rows. The fixture publishes a manager, loads two series from a temporary folder and initialises
 * the panel before handing it the series and the recording link service. Rows are read through
 * cells built by the table's own factory, so the texts checked are those of real cells. The last
 * test fills the cells directly, with no panel or table around them.
 */
#include "../state/StateServicesScope.h"
#include "TwoProsectionSeries.h"
#include "app/base/QRXProperty.h"
#include "app/datasets/cDatasetManager.h"
#include "app/lessons/LessonServices.h"
#include "app/lessons/ProsectionTableCells.h"
#include "app/lessons/cProsectionsView.h"
#include "core/cNativeLocalization.h"
#include "imaging/cImage.h"
#include "ui/cButton.h"
#include "ui/cCardLayoutManager.h"
#include "ui/cImageButton.h"
#include "ui/cKeyEvent.h"
#include "ui/cKeyType.h"
#include "ui/cLabel.h"
#include "ui/cTablePane.h"
#include "ui/cTextField.h"
#include "volumeapp/cProsection.h"
#include "volumeui/cProsectionPinsTableListDataSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Quoravex::cProsectionsView;
using Quoravex::QRXProperty;
using zopUI::IndexPath;
using Properties = zopCore::cPropertyStore<QRXProperty>;

namespace
{

// Answers every load at once and records the links asked for.
class cRecordingShareLinks : public Quoravex::cShareLinkService
{
public:
    // Accepts every address, so a test link needs no particular form.
    bool isShareLink(zopIO::cURI const&) const override { return true; }
    void loadSharedState(zopIO::cURI const& uri, int options, Completion completion) override
    {
        mLoads.push_back(uri.toString().toStdString() + " " + std::to_string(options));
        // The completion is optional, so it is tested before the call. It runs before this method
        // returns, which lets a test check the results without waiting.
        if (completion)
            completion(true, nullptr);
    }
    std::vector<std::string> mLoads;
};

// The panel over the two series, with a dataset manager published whose events
// the tests fire as activation and loading would.
class ProsectionsView : public ::testing::Test
{
protected:
    // The manager is published both as a property and in the services record before initialize, so
    // either route leads to it while the panel sets itself up.
    void SetUp() override
    {
        Properties::setProperty(QRXProperty::kDatasetManager, manager);
        mServices->mDatasetManager = manager;
        panel->initialize();
        panel->setProsectionSeries(series);
        panel->setShareLinkService(links);
    }
    // The property store is reached through static calls, so without this the manager would stay
    // published after the test that set it.
    void TearDown() override { Properties::removeProperty(QRXProperty::kDatasetManager); }

    // The row's cell as the table's peer makes it: created, then filled.
    std::shared_ptr<zopUI::cCustomTableCell> cell(size_t row)
    {
        auto const& table = panel->getListTable();
        auto made = table->customCellFactory()(table->customRowXibName()(IndexPath(row)));
        // The payload goes in before the created event, and updateUI comes last, so the text read
        // from the cell is the one its payload gives.
        made->setDataObject(table->listDataSource()->getDataObject(IndexPath(row)).mValue);
        table->customCellCreated.fire(made.get());
        made->updateUI();
        return made;
    }
    void click(size_t row)
    {
        // The event carries a raw pointer, so this local keeps the cell alive until the listeners
        // have returned.
        auto const clicked = cell(row);
        panel->getListTable()->customCellClicked.fire(clicked.get());
    }
    // Builds a new cell for each row on every call, so the result shows the data source as it is
    // now and not as some earlier cell drew it.
    std::vector<std::string> rowTexts()
    {
        std::vector<std::string> texts;
        for (size_t row = 0; row < panel->getDataSource()->getNumberOfRows(); ++row)
            texts.push_back(cell(row)->text().toStdString());
        return texts;
    }
    int pressKey(int key)
    {
        // Listeners receive this by reference and may overwrite it. A result of kKeyPassOn
        // therefore means that no listener claimed the key.
        int action = zopUI::kKeyPassOn;
        panel->getSearchField()->keyListeners.fire(
            zopUI::cKeyEvent(zopUI::kKeyPressed, key, key, 0, false, nullptr), action);
        return action;
    }
    zopCore::cString title() const { return panel->getTitleLabel()->text(); }
    // Series index 0 is "Upper" and 1 is "Lower", in the order in which the helper loads them.
    Quoravex::ProsectionPtr prosection(size_t seriesIndex, char const* identifier) const
    {
        return series[seriesIndex]->getProsection(identifier);
    }

    // The order of the members matters. The folder must exist before the series are written into
    // it, and the panel, declared last, is destroyed first, while the services, series, manager
    // and links are still alive.
    cStateServicesScope mServices;
    TempFolder folder;
    std::vector<Quoravex::SeriesPtr> series = writeTwoProsectionSeries(folder);
    std::shared_ptr<Quoravex::cDatasetManager> manager = std::make_shared<Quoravex::cDatasetManager>();
    std::shared_ptr<cRecordingShareLinks> links = std::make_shared<cRecordingShareLinks>();
    std::shared_ptr<cProsectionsView> panel = std::make_shared<cProsectionsView>();
};

TEST_F(ProsectionsView, BrowsesSeriesAndFoldersWithTitleAndBackButton)
{
    auto const& back = panel->getBackButton();
    // Before the first click the button is expected visible but disabled; after the return to the
    // root at the end of this test it is expected hidden as well.
    EXPECT_TRUE(back->isVisible());
    EXPECT_FALSE(back->isEnabled());
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"Upper", "Lower"}));

    // Row 1 is the series "Lower". A series is addressed by its index and not its name, hence the
    // directory "/1/".
    click(1);
    EXPECT_EQ(panel->getDataSource()->getDirectory().text(), "/1/");
    EXPECT_EQ(title(), "Lower");
    EXPECT_TRUE(back->isVisible() && back->isEnabled());
    // Row 0 of "Lower" is its only folder. Inside it the subfolder Renal is listed before the
    // prosection Kidney.
    click(0);
    EXPECT_EQ(title(), "Abdomen");
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"Renal", "Kidney"}));

    // Two steps lead back from "/1/Abdomen/" through "/1/" to the root.
    back->actionEvent.fire();
    back->actionEvent.fire();
    EXPECT_TRUE(panel->getDataSource()->getDirectory().isRoot());
    EXPECT_EQ(title(), zopCore::cNativeLocalization::getString(945));
    EXPECT_FALSE(back->isVisible() || back->isEnabled());
}

TEST_F(ProsectionsView, SearchModeFollowsToggleEscapeAndFolderClicks)
{
    auto const& toggle = panel->getSearchToggle();
    toggle->setToggleState(true);
    EXPECT_EQ(panel->getMode(), cProsectionsView::kSearch);
    // Card 1 of the title layout goes with search mode and card 0 with browsing.
    EXPECT_EQ(panel->getTitleLayout()->getVisibleComponent(), 1u);

    // The search ignores case and covers descriptions: "th" finds the folder Thorax by its name
    // and Kidney only through "THORacic border". It also reaches both series from the root.
    panel->getSearchField()->setText("th");
    // Folders name their series while searching.
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"Thorax (Upper)", "Kidney"}));
    EXPECT_EQ(pressKey('a'), zopUI::kKeyPassOn);
    EXPECT_EQ(panel->getMode(), cProsectionsView::kSearch);

    // A folder opens, search ends, the filter clears and the toggle follows.
    click(0);
    // Row 0 was "Thorax (Upper)", so the path starts with index 0 of that series.
    EXPECT_EQ(panel->getDataSource()->getDirectory().text(), "/0/Thorax/");
    EXPECT_EQ(panel->getMode(), cProsectionsView::kBrowse);
    EXPECT_TRUE(panel->getDataSource()->getFilterText().isEmpty());
    EXPECT_FALSE(toggle->toggleState());
    // Deep is listed although it holds no prosections, and it stands before them.
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"Deep", "Heart", "Lung"}));

    toggle->setToggleState(true);
    panel->getSearchField()->setText("lu");
    // Escape is consumed, whereas the letter above was passed on. It has to undo the whole search:
    // mode, text, toggle and title card.
    EXPECT_EQ(pressKey(zopUI::kKeyEscape), zopUI::kKeyConsumed);
    EXPECT_EQ(panel->getMode(), cProsectionsView::kBrowse);
    EXPECT_TRUE(panel->getSearchField()->text().isEmpty());
    EXPECT_FALSE(toggle->toggleState());
    EXPECT_EQ(panel->getTitleLayout()->getVisibleComponent(), 0u);
}

TEST_F(ProsectionsView, DetailPageFollowsLoadingAndReturnsToTheBrowseModeItLeft)
{
    // Search is switched on first so that the mode to return to differs from the default; a panel
    // that simply fell back to browsing would fail at the end.
    panel->getSearchToggle()->setToggleState(true);
    auto const heart = prosection(0, "h");
    auto const kidney = prosection(1, "k");

    // The event takes the new prosection first and the one being left second; null here means that
    // none was open.
    manager->mProsectionChangingEvent.fire(heart, nullptr);
    EXPECT_EQ(panel->getMode(), cProsectionsView::kProsectionLoading);
    // Page card 1 holds the details. Lower card 1 shows during loading and card 0 once the
    // prosection is there.
    EXPECT_EQ(panel->getPageLayout()->getVisibleComponent(), 1u);
    EXPECT_EQ(panel->getLowerLayout()->getVisibleComponent(), 1u);
    EXPECT_EQ(panel->getNameLabel()->text(), "Heart");
    EXPECT_FALSE(panel->getToolButtons()[4]->isVisible()) << "no linked state, no bookmark button";

    manager->mProsectionChangedEvent.fire(heart);
    EXPECT_EQ(panel->getMode(), cProsectionsView::kProsectionShown);
    EXPECT_EQ(panel->getLowerLayout()->getVisibleComponent(), 0u);
    EXPECT_EQ(panel->getPinsDataSource()->getProsection(), heart);

    // Another prosection loads from the open one.
    manager->mProsectionChangingEvent.fire(kidney, heart);
    EXPECT_EQ(panel->getMode(), cProsectionsView::kProsectionLoading);
    manager->mProsectionChangedEvent.fire(kidney);
    EXPECT_EQ(panel->getNameLabel()->text(), "Kidney");

    // Null as the new prosection closes the details. The mode restored is the search from before
    // the first load, not the loading or shown modes passed through since, and the pins table is
    // emptied.
    manager->mProsectionChangingEvent.fire(nullptr, kidney);
    manager->mProsectionChangedEvent.fire(nullptr);
    EXPECT_EQ(panel->getMode(), cProsectionsView::kSearch);
    EXPECT_EQ(panel->getPageLayout()->getVisibleComponent(), 0u);
    EXPECT_EQ(panel->getPinsDataSource()->getNumberOfRows(), 0u);
}

TEST_F(ProsectionsView, ButtonsWithoutAProsectionDoNothing)
{
    for (auto const& button : panel->getToolButtons())
        button->actionEvent.fire();
    EXPECT_TRUE(links->mLoads.empty());
    panel->getResetViewButton()->actionEvent.fire();
    panel->getCloseButton()->actionEvent.fire();
    EXPECT_EQ(panel->getMode(), cProsectionsView::kBrowse);
}

TEST_F(ProsectionsView, BookmarkButtonLoadsTheLinkedStateAndRedrawsThePins)
{
    // This prosection is made straight from JSON and belongs to no series. Its datasetSharedState
    // entry is what makes the bookmark button visible.
    auto const linked = std::make_shared<zopVolumeApp::cProsection>(
        json11::Json::object{
            {"identifier", "x"}, {"name", "Linked"}, {"datasetSharedState", "https://example.org/share/abc"}},
        zopIO::cUNCPath(folder.path()));
    int redraws = 0;
    // The listener is added before the prosection opens, so the expected count of 1 also says that
    // opening raises no display change of its own and only the click does.
    panel->getPinsDataSource()->displayChanged.addListener([&] { ++redraws; });
    manager->mProsectionChangingEvent.fire(linked, nullptr);
    EXPECT_TRUE(panel->getToolButtons()[4]->isVisible());
    panel->getToolButtons()[4]->actionEvent.fire();
    EXPECT_EQ(links->mLoads, (std::vector<std::string>{"https://example.org/share/abc 511"}));
    EXPECT_EQ(redraws, 1);
}

// The manager and the prosection outlive the panel; their events reach it no more.
// A new background colour alone redraws the rows, whose thumbnails then stand
// on it.
TEST_F(ProsectionsView, ABackgroundColourChangeRedrawsTheRows)
{
    // Leads to "/1/Abdomen/", where row 1 is the prosection Kidney, a cell with a thumbnail
    // background to check.
    click(1);
    click(0);
    int redraws = 0;
    // The counter's address is the key by which the listener is disconnected at the end. That has
    // to happen because the counter dies with this function while the panel lives on in the
    // fixture.
    panel->getDataSource()->displayChanged.connect(&redraws, [&] { ++redraws; });
    zopMath::Color3<float> const color(0.2f, 0.4f, 0.6f);
    Properties::setProperty(QRXProperty::kBackgroundColor, color);
    EXPECT_EQ(redraws, 1);
    // The cast gives null for any other kind of cell, so the assertion below must come before the
    // colour is read.
    auto const row = std::dynamic_pointer_cast<Quoravex::cProsectionTableCell>(cell(1));
    ASSERT_TRUE(row && row->text() == "Kidney");
    EXPECT_EQ(row->imageBackgroundColor(), color);
    // Removing the property counts as a change too, which makes the second redraw.
    Properties::removeProperty(QRXProperty::kBackgroundColor);
    EXPECT_EQ(redraws, 2);
    panel->getDataSource()->displayChanged.disconnect(&redraws);
}

TEST_F(ProsectionsView, LeavesTheManagerAndProsectionWhenDestroyed)
{
    auto const heart = prosection(0, "h");
    // Heart becomes the open prosection, so the panel has dealings with both the manager and heart
    // when it is destroyed.
    manager->mProsectionChangingEvent.fire(heart, nullptr);
    panel.reset();
    manager->mProsectionChangingEvent.fire(nullptr, heart);
    manager->mProsectionChangedEvent.fire(nullptr);
    // Heart's own event is fired as well as the manager's, since a listener left on either would
    // be called on a destroyed panel.
    heart->mLoadingEvent.fire(nullptr);
}

TEST(ProsectionTableCells, ReadTheirPayloads)
{
    TempFolder folder;
    auto const series = writeTwoProsectionSeries(folder);
    auto const heart = series[0]->getProsection("h");

    // A prosection cell takes either a bare prosection or a pair with its series. From the bare
    // form it has no series to report.
    Quoravex::cProsectionTableCell bare;
    bare.setDataObject(heart);
    bare.updateUI();
    EXPECT_EQ(bare.prosection(), heart);
    EXPECT_FALSE(bare.prosectionSeries());
    EXPECT_EQ(bare.text(), "Heart");
    EXPECT_EQ(bare.description(), "Chambers");
    EXPECT_FALSE(bare.imageBackgroundColor()) << "no background colour yet";
    // The thumbnail stands on the application's background colour as it is now.
    for (auto const color : {zopMath::Color3<float>(0.2f, 0.4f, 0.6f), zopMath::Color3<float>(1, 1, 1)})
    {
        // Two different colours are set in turn on a cell that is already filled, which shows that
        // updateUI reads the property afresh and keeps no first value.
        Quoravex::QRXPropertyStore::setProperty(Quoravex::QRXProperty::kBackgroundColor, color);
        bare.updateUI();
        EXPECT_EQ(bare.imageBackgroundColor(), color);
    }
    Quoravex::QRXPropertyStore::removeProperty(Quoravex::QRXProperty::kBackgroundColor);

    Quoravex::cProsectionTableCell paired;
    // No updateUI is needed here: series and prosection are available as soon as the payload is
    // set.
    paired.setDataObject(Quoravex::ProsectionPayload(series[0], heart));
    EXPECT_EQ(paired.prosectionSeries(), series[0]);
    EXPECT_EQ(paired.prosection(), heart);

    Quoravex::cProsectionSeriesTableCell seriesCell;
    EXPECT_TRUE(seriesCell.directory().isEmpty());
    // The second value of the payload is the index of the series, which becomes the directory
    // "/1/".
    seriesCell.setDataObject(Quoravex::SeriesPayload(series[1], 1));
    seriesCell.updateUI();
    EXPECT_EQ(seriesCell.directory().text(), "/1/");
    EXPECT_EQ(seriesCell.text(), "Lower");

    Quoravex::cProsectionFolderTableCell folderCell;
    // A folder's payload is just its path, and the text is the last part of it.
    folderCell.setDataObject(zopIO::cPath("/1/Abdomen/"));
    folderCell.updateUI();
    EXPECT_EQ(folderCell.text(), "Abdomen");

    // A name that belongs to none of the cells yields null.
    EXPECT_FALSE(Quoravex::makeProsectionTableCell("OtherCellView"));
}

} // namespace
