#include "app/panels/cAnatomyOptionPanel.h"
#include "app/panels/cAnatomyView.h"
#include "app/panels/cIndexView.h"
#include "app/panels/cMorphidexListView.h"
#include "core/cNativeLocalization.h"
#include "ui/cCardLayoutManager.h"
#include "ui/cImageButton.h"
#include "ui/cTextField.h"
#include "ui/cToolbarButton.h"

#include <string>

// Last: the X11 headers it brings define names that other headers use.
#include "ScenarioSupport.h"

namespace
{

using namespace scenario;

std::string localized(int number)
{
    return zopCore::cNativeLocalization::getString(number).toStdString();
}

// How many mapped labels under the widget show the text.
int countLabels(GtkWidget* widget, std::string const& text)
{
    int count = GTK_IS_LABEL(widget) && gtk_widget_get_mapped(widget) &&
                text == gtk_label_get_text(GTK_LABEL(widget));
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
         child = gtk_widget_get_next_sibling(child))
        count += countLabels(child, text);
    return count;
}

// The tooltip the widget or the nearest ancestor with one shows.
std::string toolTipOver(GtkWidget* widget)
{
    for (; widget; widget = gtk_widget_get_parent(widget))
        if (char const* const tip = gtk_widget_get_tooltip_text(widget))
            return tip;
    return {};
}

// The table row (the widget holding all cells of a row) of a label.
GtkWidget* rowOf(GtkWidget* label)
{
    for (GtkWidget* row = gtk_widget_get_parent(label); row; row = gtk_widget_get_parent(row))
        if (ui_test::findWidget(row, [](GtkWidget* candidate) { return GTK_IS_CHECK_BUTTON(candidate); }))
            return row;
    return nullptr;
}

// The first check box of the row of the label that shows the text: its visible toggle.
GtkWidget* visibleToggleOf(GtkWidget* root, std::string const& text)
{
    GtkWidget* const label = ui_test::findLabel(root, text);
    GtkWidget* const row = label ? rowOf(label) : nullptr;
    return row ? ui_test::findWidget(row, [](GtkWidget* candidate) { return GTK_IS_CHECK_BUTTON(candidate); })
               : nullptr;
}

// The expander arrow of the tree row of the label that shows the text.
GtkWidget* expanderOf(GtkWidget* root, std::string const& text)
{
    GtkWidget* const label = ui_test::findLabel(root, text);
    for (GtkWidget* parent = label; parent; parent = gtk_widget_get_parent(parent))
        if (GTK_IS_TREE_EXPANDER(parent))
            return ui_test::findWidget(parent,
                                       [](GtkWidget* candidate)
                                       {
                                           return gtk_widget_get_mapped(candidate) &&
                                                  std::string(gtk_widget_get_css_name(candidate)) ==
                                                      "expander";
                                       });
    return nullptr;
}

using AnatomyTreeScenario = cScenarioTest;

} // namespace

// The anatomy panel as a person reads and uses it: named columns, a search
// field whose clear icon clears it, a Regions tree with each region once and
// its structures below it, and a parent row that shows a mixed state when
// only some of its structures are hidden.
TEST_F(AnatomyTreeScenario, ColumnsSearchAndTheRegionsTree)
{
    int const code = runScenario(
        [&](GtkWidget*)
        {
            GtkWidget* const popover = openAnatomyPopup();
            ASSERT_TRUE(popover) << "the anatomy popup shows";
            auto const anatomy = Quoravex::cUIManager::getPublished()->getAnatomyView();
            ui_test::XInput input;

            // The Index's columns are named in a header, and their titles and
            // check boxes tell what they switch.
            for (int title : {670, 671, 788, 466})
                EXPECT_TRUE(
                    ui_test::waitUntil([&] { return ui_test::findLabel(popover, localized(title)); }, 20s))
                    << localized(title) << " heads its column";
            if (GtkWidget* const highlighted = ui_test::findLabel(popover, localized(671)))
            {
                EXPECT_EQ(toolTipOver(highlighted), localized(671));
            }
            GtkWidget* const firstCheck = ui_test::findWidget(
                popover, [](GtkWidget* candidate)
                { return GTK_IS_CHECK_BUTTON(candidate) && gtk_widget_get_mapped(candidate); });
            ASSERT_TRUE(firstCheck);
            EXPECT_EQ(toolTipOver(firstCheck), localized(670));
            shoot(popover, "anatomy-tree-1-index-columns");

            // Typed into the search, "liv" narrows the list; the clear icon empties
            // the field and the whole list returns.
            auto const options = anatomy->getIndexView()->getOptionPanel();
            auto const& list = *anatomy->getIndexView()->getListView();
            size_t const all = list.getRows().size();
            click(widgetOf(*options->getSearchButton()));
            GtkWidget* const search = widgetOf(*options->getSearchField());
            ASSERT_TRUE(ui_test::waitUntil([&] { return gtk_widget_get_mapped(search); }));
            // A click in the field gives it the keyboard, as a person starts typing.
            ASSERT_TRUE(ui_test::waitUntilDrawn(search));
            input.click(search, gtk_widget_get_width(search) / 2.0, gtk_widget_get_height(search) / 2.0);
            ASSERT_TRUE(ui_test::waitUntil(
                [&] { return (gtk_widget_get_state_flags(search) & GTK_STATE_FLAG_FOCUS_WITHIN) != 0; },
                10s));
            input.type("liv");
            ASSERT_TRUE(ui_test::waitUntil([&] { return list.getRows().size() < all; }, 20s))
                << "the search filters";
            GtkWidget* const clear = ui_test::findWidget(
                search,
                [](GtkWidget* candidate)
                {
                    char const* const icon =
                        GTK_IS_IMAGE(candidate) ? gtk_image_get_icon_name(GTK_IMAGE(candidate)) : nullptr;
                    return icon && std::string(icon) == "edit-clear-symbolic" &&
                           gtk_widget_get_mapped(candidate);
                });
            ASSERT_TRUE(clear) << "the search field shows its clear icon";
            shoot(popover, "anatomy-tree-2-search-liv");
            ui_test::clickMiddle(input, clear);
            EXPECT_TRUE(ui_test::waitUntil(
                [&] { return std::string(gtk_editable_get_text(GTK_EDITABLE(search))).empty(); }, 10s))
                << "the clear icon empties the field";
            EXPECT_TRUE(ui_test::waitUntil([&] { return list.getRows().size() == all; }, 10s))
                << "the whole list returns";
            shoot(popover, "anatomy-tree-3-search-cleared");

            // The Regions tab lists each region once; Thorax opens on its own
            // structures, the heart among them.
            click(widgetOf(*anatomy->getTabButtons()[1]));
            ASSERT_TRUE(
                ui_test::waitUntil([&] { return anatomy->getCardLayout()->getVisibleComponent() == 1; }));
            ASSERT_TRUE(
                ui_test::waitUntil([&] { return ui_test::findLabel(popover, "Thorax") != nullptr; }, 20s));
            GtkWidget* const expander = expanderOf(popover, "Thorax");
            ASSERT_TRUE(expander);
            ASSERT_TRUE(ui_test::waitUntilDrawn(expander));
            input.click(expander, gtk_widget_get_width(expander) / 2.0,
                        gtk_widget_get_height(expander) / 2.0);
            ASSERT_TRUE(
                ui_test::waitUntil([&] { return ui_test::findLabel(popover, "Heart") != nullptr; }, 10s))
                << "the heart is a structure of the thorax";
            EXPECT_EQ(countLabels(popover, "Head"), 1) << "no region repeats under the thorax";
            EXPECT_EQ(countLabels(popover, "Thorax"), 1);
            shoot(popover, "anatomy-tree-4-thorax-open");

            // Hiding the heart leaves the thorax partly shown: its toggle is mixed.
            GtkWidget* const heart = visibleToggleOf(popover, "Heart");
            ASSERT_TRUE(heart);
            ASSERT_TRUE(gtk_check_button_get_active(GTK_CHECK_BUTTON(heart)));
            ui_test::clickMiddle(input, heart);
            EXPECT_TRUE(ui_test::waitUntil(
                [&]
                {
                    GtkWidget* const thorax = visibleToggleOf(popover, "Thorax");
                    return thorax && gtk_check_button_get_inconsistent(GTK_CHECK_BUTTON(thorax));
                },
                10s))
                << "the thorax shows a mixed state";
            GtkWidget* const heartAfter = visibleToggleOf(popover, "Heart");
            ASSERT_TRUE(heartAfter);
            EXPECT_FALSE(gtk_check_button_get_active(GTK_CHECK_BUTTON(heartAfter)));
            shoot(popover, "anatomy-tree-5-thorax-mixed");
            closeAnatomyPopup();
        });
    EXPECT_TRUE(wasShown());
    EXPECT_EQ(code, 0);
}
