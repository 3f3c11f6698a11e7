/*
 * Drives the running application's anatomy popup from its full index, through a typed filter, to a
 * system being switched off. The scenario body runs inside runScenario and shares one popover and
 * one anatomy view from start to end, so each step builds on the state the previous one left. Most
 * steps act on a widget, wait for the result, then compare the application's own data with what
 * GTK shows. The row count taken before filtering is the baseline for the search, and showing
 * every structure is the baseline for the toggle.
 */
#include "app/panels/cAnatomyOptionPanel.h"
#include "app/panels/cAnatomyView.h"
#include "app/panels/cIndexView.h"
#include "app/panels/cMorphidexListDataSource.h"
#include "app/panels/cMorphidexListView.h"
#include "app/panels/cQRXMorphidexTreeView.h"
#include "app/uimanager/cApplicationStateCoordinator.h"
#include "morphidex/cStructure.h"
#include "ui/cCardLayoutManager.h"
#include "ui/cImageButton.h"
#include "ui/cTablePane.h"
#include "ui/cTextField.h"
#include "ui/cToolbarButton.h"
#include "ui/native/cNativeTableListPane.h"
#include "ui/native/cNativeTableTreePane.h"

#include <cctype>

// Last: the X11 headers it brings define names that other headers use.
#include "ScenarioSupport.h"

namespace
{

using namespace scenario;

// The sternum stands for the skeletal system's models, and the skin is the control that must stay
// visible when that system is hidden.
constexpr int kSkin = 1;
constexpr int kSternum = 31;
constexpr int kSkeletalSystem = 120;

std::string lowerCase(std::string text)
{
    // The cast is needed because std::tolower is undefined for negative values other than EOF,
    // which non-ASCII bytes become where char is signed.
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The first mapped descendant of the widget of the type, itself included.
GtkWidget* firstOfType(GtkWidget* widget, GType type)
{
    return ui_test::findWidget(
        widget, [type](GtkWidget* candidate)
        { return G_TYPE_CHECK_INSTANCE_TYPE(candidate, type) && gtk_widget_get_mapped(candidate); });
}

// The first check box of the table row that shows the label: the visible toggle.
GtkWidget* visibleToggleOfRow(GtkWidget* label)
{
    // Climbing from the label, the first ancestor with a mapped check box below it is taken as the
    // row. The row needs a check box of its own, or the climb goes on to a container of several
    // rows and returns the first box there.
    for (GtkWidget* row = gtk_widget_get_parent(label); row; row = gtk_widget_get_parent(row))
        if (GtkWidget* check = firstOfType(row, GTK_TYPE_CHECK_BUTTON))
            return check;
    return nullptr;
}

using AnatomyPanelScenario = cScenarioTest;

} // namespace

TEST_F(AnatomyPanelScenario, IndexListsFiltersAndASystemToggleHidesItsModels)
{
    int const code = runScenario(
        [&](GtkWidget* window)
        {
            GtkWidget* const popover = openAnatomyPopup();
            ASSERT_TRUE(popover) << "the anatomy popup shows";
            auto const anatomy = Quoravex::cUIManager::getPublished()->getAnatomyView();
            EXPECT_TRUE(anatomy->getTabButtons()[0]->toggleState());

            // The Index lists the structures of the phantom's term database.
            auto const& list = *anatomy->getIndexView()->getListView();
            // The list is held by reference, so later getRows() calls see the filtered rows while
            // this count keeps the unfiltered size.
            size_t const all = list.getRows().size();
            EXPECT_GT(all, 100u);
            auto const peer = std::dynamic_pointer_cast<zopUI::cNativeTableListPane>(
                list.getTableListPane()->getNativeComponent());
            ASSERT_TRUE(peer && peer->getTableView());
            EXPECT_EQ(peer->getTableView()->rowCount(), all);
            std::string const first =
                list.getDataSource()->getText(zopUI::IndexPath(size_t{0}), 3).toStdString();
            EXPECT_TRUE(ui_test::waitUntil([&] { return ui_test::findLabel(popover, first); }, 20s)) << first;
            shoot(popover, "scenario-47-1-index");
            shoot(window, "scenario-47-2-main-window-anatomy");

            // "hea" in the option bar's search narrows the list to the heart's terms.
            auto const options = anatomy->getIndexView()->getOptionPanel();
            // The option bar's Show all and Hide all draw their pictures at their size.
            for (auto const& button : {options->getShowAllButton(), options->getHideAllButton()})
            {
                GtkWidget* const picture = firstOfType(widgetOf(*button), GTK_TYPE_IMAGE);
                ASSERT_TRUE(picture) << button->getToolTip().toStdString();
                EXPECT_GE(gtk_widget_get_width(picture), 20) << button->getToolTip().toStdString();
                EXPECT_GE(gtk_widget_get_height(picture), 20) << button->getToolTip().toStdString();
            }
            click(widgetOf(*options->getSearchButton()));
            ASSERT_TRUE(ui_test::waitUntil(
                [&] { return gtk_widget_get_mapped(widgetOf(*options->getSearchField())); }));
            // Key presses do not reach a popover's entry under the test server:
            // the text goes in through the entry, as typing leaves it.
            gtk_editable_set_text(GTK_EDITABLE(widgetOf(*options->getSearchField())), "hea");
            // Both conditions matter: the data must have shrunk, and the GTK table must have
            // caught up with it, before rows are read and labels looked for.
            ASSERT_TRUE(ui_test::waitUntil(
                [&] {
                    return list.getRows().size() < all &&
                           peer->getTableView()->rowCount() == list.getRows().size();
                },
                20s));
            std::vector<std::string> shown;
            // Texts come from the data source rather than from labels, so rows scrolled out of
            // sight are checked too.
            for (size_t row = 0; row < list.getRows().size(); ++row)
                shown.push_back(list.getDataSource()->getText(zopUI::IndexPath(row), 3).toStdString());
            EXPECT_NE(std::find(shown.begin(), shown.end(), "Heart"), shown.end());
            // The match may sit anywhere and ignores case: "Heart" becomes "heart" and matches at
            // 0, while "Sheath" would match at 1.
            for (std::string const& text : shown)
                EXPECT_NE(lowerCase(text).find("hea"), std::string::npos) << text;
            EXPECT_TRUE(ui_test::waitUntil([&] { return ui_test::findLabel(popover, "Heart"); }, 20s));
            shoot(popover, "scenario-47-3-index-hea");

            // Unchecking the skeletal system in the Systems tab hides its models.
            published<Quoravex::cApplicationStateCoordinator>(QRXProperty::kStateCoordinator)
                ->showAllStructures(false);
            ASSERT_TRUE(waitForModelFrame());
            // Without this check, a sternum that was hidden from the start would let the later
            // check pass with no effect from the toggle.
            ASSERT_TRUE(objectVisible(kSternum));
            click(widgetOf(*anatomy->getTabButtons()[2]));
            // The card must have switched before the label search, which could otherwise look
            // through the outgoing tab.
            ASSERT_TRUE(
                ui_test::waitUntil([&] { return anatomy->getCardLayout()->getVisibleComponent() == 2; }));
            std::string const system = structure(kSkeletalSystem)->getNameWithSide().toStdString();
            GtkWidget* label = nullptr;
            // The lambda stores the label it finds, so the pointer is ready for the toggle search
            // once the wait succeeds.
            ASSERT_TRUE(ui_test::waitUntil(
                [&] { return (label = ui_test::findLabel(popover, system)) != nullptr; }, 20s))
                << system;
            GtkWidget* const toggle = visibleToggleOfRow(label);
            ASSERT_TRUE(toggle);
            EXPECT_TRUE(gtk_check_button_get_active(GTK_CHECK_BUTTON(toggle)));
            shoot(popover, "scenario-47-4-systems");
            click(toggle);
            EXPECT_TRUE(ui_test::waitUntil([] { return !objectVisible(kSternum); }, 20s))
                << "the skeleton's models are hidden";
            // Checked only after the wait for the sternum, when the hiding has taken effect.
            EXPECT_TRUE(objectVisible(kSkin)) << "other systems stay";
            EXPECT_FALSE(gtk_check_button_get_active(GTK_CHECK_BUTTON(toggle)));
            ASSERT_TRUE(waitForModelFrame());
            shoot(popover, "scenario-47-5-skeleton-unchecked");
            closeAnatomyPopup();
            shoot(window, "scenario-47-6-main-window-no-skeleton");
        });
    // A failed ASSERT inside the lambda returns from the lambda only, so these checks still run
    // afterwards.
    EXPECT_TRUE(wasShown());
    EXPECT_EQ(code, 0);
}
