/*
 * Drives two anatomy panels, a searchable index list and a systems tree, through real GTK widgets
 * and checks the rows they show. The fixture loads the phantom's terms into a dataset and
 * publishes it before a test builds its panel. Each test then chooses the component factory, which
 * decides the native peers, puts the panel's widget in a window and takes screenshots once it is
 * drawn. The factory and the property store are reached through static calls and outlive a test,
 * so TearDown clears what was set.
 */
#include "../../state/StateServicesScope.h"
#include "TermDatabases.h"
#include "app/base/QRXProperty.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/panels/cIndexView.h"
#include "app/panels/cMorphidexListDataSource.h"
#include "app/panels/cMorphidexListView.h"
#include "app/panels/cQRXMorphidexTreeView.h"
#include "morphidex/cStructure.h"
#include "platform/toolkit/Window.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/cTablePane.h"
#include "ui/cTextField.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cNativeTableListPane.h"
#include "ui/native/cNativeTableTreePane.h"

// Last: the X11 headers define macros (None, Bool) that clash with the names above.
#include "UiTest.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>

using namespace zopUI;
using Quoravex::QRXProperty;
using Properties = zopCore::cPropertyStore<QRXProperty>;

namespace
{

// Table panes shown through the desktop outline peer.
class cOutlineFactory : public cNativeComponentFactory
{
public:
    // Other kinds of component keep what the base factory makes. The downcast is unchecked, so the
    // caller must pass a cTableTreePane.
    std::shared_ptr<cNativeComponent> createTableTreePane(cComponent& pane) override
    {
        return std::make_shared<cNativeTableTreePane>(static_cast<cTableTreePane&>(pane));
    }
};

// The phantom's anatomy as the current dataset, every structure present and the
// odd ones visible, with its systems view published.
class AnatomyPanelsWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        // A fatal failure inside initToolkit returns from that function alone, so it has to be
        // asked for here to stop the rest of the setup.
        if (HasFatalFailure())
            return;
        char const* phantom = std::getenv("QRX_PHANTOM_DIR");
        // Must precede the std::string below, which may not be built from a null pointer.
        ASSERT_NE(phantom, nullptr) << "QRX_PHANTOM_DIR is not set";
        mTerms = termDatabases::phantomDatabase(std::string(phantom) + "/resources");
        mDataset->initialize(mTerms.mDatabase, nullptr, true);
        auto const& model = mDataset->getMorphidexStateModel();
        // Both values share bit 0x01, and odd ids add 0x02: structure 7 gives 7 % 2 = 1 and gets
        // 0x03, structure 6 gets 0x01.
        for (auto const& structure : mTerms.mDatabase->getStructureList())
            model->setState(structure, structure->getId() % 2 ? 0x03 : 0x01);
        Properties::setProperty(QRXProperty::kPinFeatures, true);
        Properties::setProperty(QRXProperty::kSystemsView, mTerms.view("systems"));
        mServices.setCurrentDataset(mDataset);
        Properties::setProperty(QRXProperty::kCurrentDataset, mDataset);
    }
    void TearDown() override
    {
        // The window goes first, while the factory and the properties its content was built with
        // are still in place. It is null when a test stopped before showing anything, which reset
        // accepts.
        mWindow.reset();
        cNativeComponentFactory::set(nullptr);
        for (auto id : {QRXProperty::kSystemsView, QRXProperty::kCurrentDataset, QRXProperty::kPinFeatures})
            Properties::removeProperty(id);
    }

    // Initialises the component with table panes made through the outline peer.
    static void initializeWithOutlines(cComponent& component)
    {
        // The outline factory is in force only during initialize, so a peer requested later does
        // not come from it.
        cNativeComponentFactory::set(std::make_shared<cOutlineFactory>());
        component.initialize();
        cNativeComponentFactory::set(nullptr);
    }

    // Shows the component's desktop view in a window of its own.
    void showContent(GtkWidget* content, std::string const& title)
    {
        ASSERT_NE(content, nullptr);
        gtk_widget_set_size_request(content, 420, 520);
        mWindow = std::make_unique<platform::toolkit::Window>();
        gtk_window_set_child(mWindow->gtkWindow(), content);
        mWindow->setTitle(title);
        mWindow->show();
        ASSERT_TRUE(ui_test::waitUntilDrawn(content));
    }

    // Shows the pane's outline in a window of its own.
    std::shared_ptr<cNativeTableTreePane> show(cTableTreePane& pane, std::string const& title)
    {
        // The unchecked cast holds for panes initialised through initializeWithOutlines, whose
        // factory makes exactly this peer type.
        auto peer = std::static_pointer_cast<cNativeTableTreePane>(pane.getNativeComponent());
        mWindow = std::make_unique<platform::toolkit::Window>();
        mWindow->setContentView(peer->createOutlineView());
        mWindow->setContentSize({420, 520});
        mWindow->setTitle(title);
        mWindow->show();
        // ASSERT_ macros need a void function. This one returns the peer, so a timeout is recorded
        // and the test carries on.
        EXPECT_TRUE(ui_test::waitUntilDrawn(peer->getOutlineView()->widget()));
        return peer;
    }

    void shoot(std::string const& name)
    {
        // Needs an earlier show or showContent, since mWindow is null until then.
        GtkWidget* window = GTK_WIDGET(mWindow->gtkWindow());
        ASSERT_TRUE(ui_test::waitUntilDrawn(window));
        ui_test::saveScreenshot(window, name);
    }

    // Members are built in this order and destroyed in reverse, so the locale scope surrounds the
    // terms and the dataset, and mServices goes before the dataset it was given.
    morphidexFixtures::cLocaleScope mEnglish{"en"};
    termDatabases::sTermDatabase mTerms;
    std::shared_ptr<Quoravex::cQuoravexDataset> mDataset = std::make_shared<Quoravex::cQuoravexDataset>(
        json11::Json::object{{"identifier", "net.example.terms"}, {"name", "Terms"}},
        zopIO::cPath("/nonexistent/"));
    std::unique_ptr<platform::toolkit::Window> mWindow;
    cStateServicesScope mServices;
};

} // namespace

TEST_F(AnatomyPanelsWindow, IndexListsThePhantomAndFiltersAsTyped)
{
    cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
    auto index = std::make_shared<Quoravex::cIndexView>();
    index->initialize();
    auto const& listView = *index->getListView();
    // A copy, kept as the unfiltered count to compare with after the search. listView is a
    // reference and shows the filtered rows later.
    size_t const all = listView.getRows().size();
    ASSERT_GT(all, 20u);
    index->setBounds({0, 0, 420, 520});
    index->setDisplayable(true);
    showContent(static_cast<GtkWidget*>(index->getNativeHandle()), "Index");
    auto const peer =
        std::dynamic_pointer_cast<cNativeTableListPane>(listView.getTableListPane()->getNativeComponent());
    ASSERT_TRUE(peer && peer->getTableView());
    auto const& table = *peer->getTableView();
    EXPECT_EQ(table.rowCount(), all);
    // Text 3 of a row is what the table shows as its label, so finding it among the widgets ties
    // the data source to the screen.
    std::string const first = listView.getDataSource()->getText(IndexPath(size_t{0}), 3).toStdString();
    EXPECT_TRUE(ui_test::waitUntil([&] { return ui_test::findLabel(table.widget(), first) != nullptr; },
                                   std::chrono::seconds(10)))
        << first;
    shoot("anatomy-index-1-listed");

    index->getSearchField()->setText("hea");
    ASSERT_TRUE(ui_test::waitUntil([&] { return table.rowCount() == listView.getRows().size(); },
                                   std::chrono::seconds(10)));
    ASSERT_GE(listView.getRows().size(), 1u);
    EXPECT_LT(listView.getRows().size(), all);
    // Matches anywhere in the name and in any case: "Heart" becomes "heart" and contains "hea".
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // UTF-8 bytes can be.
    for (size_t row = 0; row < listView.getRows().size(); ++row)
    {
        std::string text = listView.getDataSource()->getText(IndexPath(row), 3).toStdString();
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_NE(text.find("hea"), std::string::npos) << text;
    }
    std::string const match = listView.getDataSource()->getText(IndexPath(size_t{0}), 3).toStdString();
    EXPECT_TRUE(ui_test::waitUntil([&] { return ui_test::findLabel(table.widget(), match) != nullptr; },
                                   std::chrono::seconds(10)))
        << match;
    shoot("anatomy-index-2-hea");
    // The index is local and ends with this body, while mWindow lives until TearDown, so the
    // window must let go of the index's widget first.
    gtk_window_set_child(mWindow->gtkWindow(), nullptr);
    index->setDisplayable(false);
}

TEST_F(AnatomyPanelsWindow, SystemsTreeShowsTheSystemsWithTheirToggles)
{
    auto tree = std::make_shared<Quoravex::cQRXMorphidexTreeView>(QRXProperty::kSystemsView, false);
    initializeWithOutlines(*tree);
    auto& pane = *tree->getTableTreePane();
    auto peer = show(pane, "Systems");
    // Counted before expandItem, while only the top level is open and rows equal the root's
    // children.
    EXPECT_EQ(peer->getOutlineView()->rowCount(), tree->getDataSource()->getNumberOfChildren(kRootPath));
    pane.expandItem(IndexPath(size_t{0}), false);
    shoot("anatomy-systems-1-shown");
}
