#include "../../panels/TermDatabases.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/panels/cIndexView.h"
#include "app/panels/cMorphidexListDataSource.h"
#include "app/panels/cMorphidexListView.h"
#include "app/panels/cQRXMorphidexTreeView.h"
#include "app/shell/QRXProperty.h"
#include "morphidex/cStructure.h"
#include "platform/toolkit/Window.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/cTablePane.h"
#include "ui/cTextField.h"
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
    std::shared_ptr<cNativeComponent> createTableTreePane(cComponent& pane) override
    {
        return std::make_shared<cNativeTableTreePane>(static_cast<cTableTreePane&>(pane));
    }
};

// The Index list's rows as the top level of an outline, so that the desktop
// outline peer can show them; every question goes to the list's data source.
class cFlatList : public cTableTreeDataSource
{
public:
    explicit cFlatList(std::shared_ptr<Quoravex::cMorphidexListDataSource> list) : mList(std::move(list))
    {
        mList->dataReplaced.connect(this, [this] { dataReplaced.fire(); });
        mList->displayChanged.connect(this, [this] { displayChanged.fire(); });
    }
    ~cFlatList() override
    {
        mList->dataReplaced.disconnect(this);
        mList->displayChanged.disconnect(this);
    }
    bool isEmpty() override { return false; }
    size_t getNumberOfChildren(IndexPath const& row) override
    {
        return row.isEmpty() || row == kRootPath ? mList->getNumberOfRows() : 0;
    }
    zopCore::cString getText(IndexPath const& row, size_t column) override
    {
        return mList->getText(row, column);
    }
    int getTriState(IndexPath const& row, size_t column) override { return mList->getTriState(row, column); }
    void setTriState(int state, IndexPath const& row, size_t column) override
    {
        mList->setTriState(state, row, column);
    }

private:
    std::shared_ptr<Quoravex::cMorphidexListDataSource> mList;
};

// The phantom's anatomy as the current dataset, every structure present and the
// odd ones visible, with its systems view published.
class AnatomyPanelsWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        if (HasFatalFailure())
            return;
        char const* phantom = std::getenv("QRX_PHANTOM_DIR");
        ASSERT_NE(phantom, nullptr) << "QRX_PHANTOM_DIR is not set";
        mTerms = termDatabases::phantomDatabase(std::string(phantom) + "/resources");
        mDataset->initialize(mTerms.mDatabase, nullptr, true);
        auto const& model = mDataset->getMorphidexStateModel();
        for (auto const& structure : mTerms.mDatabase->getStructureList())
            model->setState(structure, structure->getId() % 2 ? 0x03 : 0x01);
        Properties::setProperty(QRXProperty::kPinFeatures, true);
        Properties::setProperty(QRXProperty::kSystemsView, mTerms.view("systems"));
        Properties::setProperty(QRXProperty::kCurrentDataset, mDataset);
    }
    void TearDown() override
    {
        mWindow.reset();
        for (auto id : {QRXProperty::kSystemsView, QRXProperty::kCurrentDataset, QRXProperty::kPinFeatures})
            Properties::removeProperty(id);
    }

    // Initialises the component with table panes made through the outline peer.
    static void initializeWithOutlines(cComponent& component)
    {
        cNativeComponentFactory::set(std::make_shared<cOutlineFactory>());
        component.initialize();
        cNativeComponentFactory::set(nullptr);
    }

    // Shows the pane's outline in a window of its own.
    std::shared_ptr<cNativeTableTreePane> show(cTableTreePane& pane, std::string const& title)
    {
        auto peer = std::static_pointer_cast<cNativeTableTreePane>(pane.getNativeComponent());
        mWindow = std::make_unique<platform::toolkit::Window>();
        mWindow->setContentView(peer->createOutlineView());
        mWindow->setContentSize({420, 520});
        mWindow->setTitle(title);
        mWindow->show();
        EXPECT_TRUE(ui_test::waitUntilDrawn(peer->getOutlineView()->widget()));
        return peer;
    }

    void shoot(std::string const& name)
    {
        GtkWidget* window = GTK_WIDGET(mWindow->gtkWindow());
        ASSERT_TRUE(ui_test::waitUntilDrawn(window));
        ui_test::saveScreenshot(window, name);
    }

    morphidexFixtures::cLocaleScope mEnglish{"en"};
    termDatabases::sTermDatabase mTerms;
    std::shared_ptr<Quoravex::cQuoravexDataset> mDataset = std::make_shared<Quoravex::cQuoravexDataset>(
        json11::Json::object{{"identifier", "net.example.terms"}, {"name", "Terms"}},
        zopIO::cPath("/nonexistent/"));
    std::unique_ptr<platform::toolkit::Window> mWindow;
};

} // namespace

TEST_F(AnatomyPanelsWindow, IndexListsThePhantomAndFiltersAsTyped)
{
    auto index = std::make_shared<Quoravex::cIndexView>();
    index->initialize();
    auto const& listView = *index->getListView();
    size_t const all = listView.getRows().size();
    ASSERT_GT(all, 20u);

    auto pane = std::make_shared<cTableTreePane>();
    for (auto const& column : listView.getTableListPane()->columns())
        pane->addColumn(column);
    pane->setTreeDataSource(std::make_shared<cFlatList>(listView.getDataSource()));
    pane->setShowColumnHeaders(true);
    pane->setShowRoot(false);
    initializeWithOutlines(*pane);
    auto peer = show(*pane, "Index");
    EXPECT_EQ(peer->getOutlineView()->rowCount(), all);
    shoot("anatomy-index-1-listed");

    index->getSearchField()->setText("hea");
    ASSERT_TRUE(
        ui_test::waitUntil([&] { return peer->getOutlineView()->rowCount() == listView.getRows().size(); },
                           std::chrono::seconds(10)));
    ASSERT_GE(listView.getRows().size(), 1u);
    EXPECT_LT(listView.getRows().size(), all);
    for (size_t row = 0; row < listView.getRows().size(); ++row)
    {
        std::string text = listView.getDataSource()->getText(IndexPath(row), 3).toStdString();
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_NE(text.find("hea"), std::string::npos) << text;
    }
    EXPECT_NE(ui_test::findLabel(GTK_WIDGET(peer->getOutlineView()->columnView()),
                                 listView.getDataSource()->getText(IndexPath(size_t{0}), 3).toStdString()),
              nullptr);
    shoot("anatomy-index-2-hea");
}

TEST_F(AnatomyPanelsWindow, SystemsTreeShowsTheSystemsWithTheirToggles)
{
    auto tree = std::make_shared<Quoravex::cQRXMorphidexTreeView>(QRXProperty::kSystemsView, false);
    initializeWithOutlines(*tree);
    auto& pane = *tree->getTableTreePane();
    auto peer = show(pane, "Systems");
    EXPECT_EQ(peer->getOutlineView()->rowCount(), tree->getDataSource()->getNumberOfChildren(kRootPath));
    pane.expandItem(IndexPath(size_t{0}), false);
    shoot("anatomy-systems-1-shown");
}
