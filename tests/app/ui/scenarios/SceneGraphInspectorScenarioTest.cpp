#include "app/developer/cDevelopment.h"
#include "graphics/cNode.h"
#include "imaging/cImage.h"
#include "ui/TableListRules.h"
#include "ui/cComboBox.h"
#include "ui/cSceneGraphTreeDataSource.h"
#include "ui/cTablePane.h"
#include "ui/cWindow.h"

#include <cstdlib>
#include <string>
#include <vector>

// Last: the X11 headers it brings define names that other headers use.
#include "ScenarioSupport.h"

#include "ScreenCapture.h"

namespace
{

using namespace scenario;
using zopUI::IndexPath;

std::string describe(IndexPath const& row)
{
    std::string text;
    for (size_t index : row)
        text += (text.empty() ? "" : ".") + std::to_string(index);
    return text;
}

template <typename T>
std::shared_ptr<T> findComponent(zopUI::cComponent const& component)
{
    auto const* container = dynamic_cast<zopUI::cContainer const*>(&component);
    if (!container)
        return nullptr;
    for (auto const& child : container->getComponents())
    {
        if (auto typed = std::dynamic_pointer_cast<T>(child))
            return typed;
        if (auto found = findComponent<T>(*child))
            return found;
    }
    return nullptr;
}

// The first row below the row, depth first, whose view button is enabled (a
// texture or a shader program); empty when there is none.
IndexPath firstViewableRow(zopUI::cTableTreeDataSource& source, IndexPath const& row)
{
    for (size_t i = 0, count = source.getNumberOfChildren(row); i < count; ++i)
    {
        IndexPath const child(row, i);
        if (source.isCellEnabled(child, 2))
            return child;
        if (IndexPath const found = firstViewableRow(source, child); !found.isEmpty())
            return found;
    }
    return {};
}

// The outline's row of the path (the outline shows the data source's top
// rows at its top level), held; null while a parent is collapsed.
GtkTreeListRow* listRowOf(GtkWidget* outline, IndexPath const& row)
{
    GtkWidget* const view = ui_test::findWidget(outline, [](GtkWidget* w) { return GTK_IS_COLUMN_VIEW(w); });
    GListModel* tree = nullptr;
    g_object_get(gtk_column_view_get_model(GTK_COLUMN_VIEW(view)), "model", &tree, nullptr);
    GtkTreeListRow* shown = gtk_tree_list_model_get_child_row(GTK_TREE_LIST_MODEL(tree), guint(row[0]));
    g_object_unref(tree);
    for (size_t level = 1; shown && level < row.size(); ++level)
    {
        GtkTreeListRow* child = gtk_tree_list_row_get_child_row(shown, guint(row[level]));
        g_object_unref(shown);
        shown = child;
    }
    return shown;
}

// The tree expander of the outline's first column that shows the row, laid
// out on screen; null when the row has none now.
GtkWidget* shownExpander(GtkWidget* outline, IndexPath const& row)
{
    GtkTreeListRow* const shown = listRowOf(outline, row);
    if (!shown)
        return nullptr;
    GtkWidget* const found =
        ui_test::findWidget(outline,
                            [&](GtkWidget* candidate)
                            {
                                return GTK_IS_TREE_EXPANDER(candidate) && gtk_widget_get_mapped(candidate) &&
                                       gtk_widget_get_width(candidate) > 0 &&
                                       gtk_tree_expander_get_list_row(GTK_TREE_EXPANDER(candidate)) == shown;
                            });
    g_object_unref(shown);
    return found;
}

// The row's expander, once it is on screen.
GtkWidget* expanderOf(GtkWidget* outline, IndexPath const& row)
{
    GtkWidget* found = nullptr;
    ui_test::waitUntil([&] { return (found = shownExpander(outline, row)) != nullptr; }, 20s);
    return found;
}

// The cell widget of the column in the row whose first cell holds the expander.
GtkWidget* cellBeside(GtkWidget* expander, size_t column)
{
    GtkWidget* cell = expander;
    while (cell && std::string(G_OBJECT_TYPE_NAME(cell)) != "GtkColumnViewCell")
        cell = gtk_widget_get_parent(cell);
    for (size_t i = 0; cell && i < column; ++i)
        cell = gtk_widget_get_next_sibling(cell);
    return cell;
}

// The widget's frame on the X screen.
GdkRectangle frameOnScreen(GtkWidget* widget)
{
    GtkNative* const native = gtk_widget_get_native(widget);
    graphene_rect_t bounds;
    if (!gtk_widget_compute_bounds(widget, GTK_WIDGET(native), &bounds))
        return {};
    double offsetX = 0, offsetY = 0;
    gtk_native_get_surface_transform(native, &offsetX, &offsetY);
    Display* const display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    ::Window child;
    int x = 0, y = 0;
    XTranslateCoordinates(display, gdk_x11_surface_get_xid(gtk_native_get_surface(native)),
                          DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x + int(offsetX + bounds.origin.x), y + int(offsetY + bounds.origin.y), int(bounds.size.width),
            int(bounds.size.height)};
}

// Whether the row is shown whole inside the outline's visible area.
bool wholeInView(GtkWidget* outline, IndexPath const& row)
{
    GtkWidget* const expander = shownExpander(outline, row);
    if (!expander)
        return false;
    GdkRectangle const cell = frameOnScreen(cellBeside(expander, 0));
    GdkRectangle const area = frameOnScreen(outline);
    return cell.height > 0 && cell.y >= area.y && cell.y + cell.height <= area.y + area.height - 2;
}

// Turns the wheel over the outline until the row is shown whole (the rows
// opened lie below the ones shown first).
void scrollIntoView(GtkWidget* outline, IndexPath const& row)
{
    ui_test::XInput input;
    for (int turn = 0; turn < 30 && !wholeInView(outline, row); ++turn)
    {
        input.scroll(outline, 1);
        ASSERT_TRUE(ui_test::waitUntilDrawn(outline));
    }
    ASSERT_TRUE(wholeInView(outline, row)) << describe(row);
}

// The disclosure triangle of the row, once it is laid out: it comes after
// one indent per level above the row.
GtkWidget* triangleOf(GtkWidget* outline, IndexPath const& row)
{
    GtkWidget* triangle = nullptr;
    ui_test::waitUntil(
        [&]
        {
            GtkWidget* const expander = expanderOf(outline, row);
            triangle = expander ? gtk_widget_get_first_child(expander) : nullptr;
            while (triangle && std::string(gtk_widget_get_css_name(triangle)) != "expander")
                triangle = gtk_widget_get_next_sibling(triangle);
            return triangle && gtk_widget_get_width(triangle) > 0;
        },
        20s);
    return triangle;
}

bool isExpanded(GtkWidget* outline, IndexPath const& row)
{
    GtkTreeListRow* const shown = listRowOf(outline, row);
    bool const expanded = shown && gtk_tree_list_row_get_expanded(shown);
    if (shown)
        g_object_unref(shown);
    return expanded;
}

// Opens the row as a person does: a click on its disclosure triangle.
void openRow(GtkWidget* outline, IndexPath const& row)
{
    ASSERT_TRUE(ui_test::waitUntilDrawn(outline));
    scrollIntoView(outline, row);
    GtkWidget* const triangle = triangleOf(outline, row);
    ASSERT_TRUE(triangle) << describe(row);
    ui_test::XInput().click(triangle);
    // The outline reloads its rows every two seconds: the row is looked up anew.
    EXPECT_TRUE(ui_test::waitUntil([&] { return isExpanded(outline, row); }, 20s)) << describe(row);
}

// How well the picture shows in the frame on the screen, at its best place: the
// share of its opaque pixels drawn in their colour, and the share of its clear
// pixels drawn otherwise (so that a patch of the picture's colour is no match).
struct sMatch
{
    double mOpaque = 0;
    double mClear = 0;
};

sMatch bestMatch(ui_test::sScreen const& screen, GdkRectangle const& frame, zopImaging::cImage const& picture)
{
    zopImaging::cImage rgba(zopImaging::cImage::kTopDown, picture.getSize(), zopImaging::kColorSpaceRGBA,
                            zopImaging::kComponentUInt8);
    rgba.copyPixels(picture, 255);
    int const width = int(rgba.getWidth()), height = int(rgba.getHeight());
    auto const near = [](int a, int b) { return std::abs(a - b) <= 8; };
    sMatch best;
    for (int top = frame.y; top + height <= frame.y + frame.height; ++top)
        for (int left = frame.x; left + width <= frame.x + frame.width; ++left)
        {
            int opaque = 0, opaqueShown = 0, clear = 0, clearShown = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    unsigned char const* p =
                        rgba.getConstData() + size_t(y) * rgba.getRowBytes() + size_t(x) * 4;
                    if (p[3] != 255 && p[3] != 0)
                        continue;
                    auto const shown = screen.at(left + x, top + y);
                    bool const same = near(shown[0], p[0]) && near(shown[1], p[1]) && near(shown[2], p[2]);
                    (p[3] == 255 ? opaque : clear) += 1;
                    (p[3] == 255 ? opaqueShown : clearShown) += p[3] == 255 ? same : !same;
                }
            sMatch const here{opaque ? double(opaqueShown) / opaque : 0,
                              clear ? double(clearShown) / clear : 0};
            if (here.mOpaque + here.mClear > best.mOpaque + best.mClear)
                best = here;
        }
    return best;
}

class SceneGraphInspectorScenario : public app_test::RunningApplicationTest
{
};

} // namespace

// The developer's scene-graph window, opened from the Develop menu on a
// cross-section scene: on a shader node, opened down to and scrolled to, the
// view column shows the eye and the export column the export picture, drawn
// on the screen as the data source gives them.
TEST_F(SceneGraphInspectorScenario, ViewAndExportColumnsShowTheirPictures)
{
    sMatch exportShown, eyeShown;
    int const code = runProgram(
        {"-winW", "1200", "-winH", "800", "-develop"},
        [&](GtkWidget*)
        {
            whenSettled(
                [&]
                {
                    [&]
                    {
                        ASSERT_TRUE(chooseMenuItem("Develop", "Display Scene Graph"));
                        auto const development = published<Quoravex::cDevelopment>(QRXProperty::kDevelopment);
                        ASSERT_TRUE(development);
                        ASSERT_TRUE(ui_test::waitUntil(
                            [&] { return development->getSceneGraphWindow() != nullptr; }));
                        auto const& window = *development->getSceneGraphWindow();
                        auto const tree = findComponent<zopUI::cTableTreePane>(window);
                        auto const selector = findComponent<zopUI::cComboBox>(window);
                        ASSERT_TRUE(tree && selector);
                        GtkWidget* const outline = widgetOf(*tree);
                        ASSERT_TRUE(ui_test::waitUntilDrawn(outline));

                        // The axial cross section's scene holds textures and shaders.
                        click(widgetOf(*selector));
                        GtkWidget* item = nullptr;
                        ASSERT_TRUE(ui_test::waitUntil(
                            [&] {
                                return (item =
                                            ui_test::findLabel(widgetOf(*selector), "Axial Cross Section"));
                            },
                            20s));
                        ASSERT_TRUE(ui_test::waitUntilDrawn(gtk_widget_get_ancestor(item, GTK_TYPE_POPOVER)));
                        click(item);
                        auto const source = std::dynamic_pointer_cast<zopUI::cSceneGraphTreeDataSource>(
                            tree->treeDataSource());
                        ASSERT_TRUE(source);
                        ASSERT_TRUE(ui_test::waitUntil(
                            [&] {
                                return source->getRoot() &&
                                       source->getRoot()->getName().toStdString() == "Root";
                            },
                            20s));

                        IndexPath const viewable = firstViewableRow(*source, zopUI::kRootPath);
                        ASSERT_FALSE(viewable.isEmpty()) << "no texture or shader in the scene";
                        for (size_t depth = 1; depth < viewable.size(); ++depth)
                            openRow(outline, IndexPath(depth, viewable.begin()));
                        // The row wholly in view, the pointer leaves the rows: the view button
                        // under it would show its hover picture.
                        scrollIntoView(outline, viewable);
                        ui_test::XInput input;
                        input.moveTo(widgetOf(*selector));
                        ASSERT_TRUE(ui_test::waitUntilDrawn(outline));
                        ui_test::sScreen const screen =
                            ui_test::captureScreen("scene-graph-inspector-pictures");
                        ASSERT_FALSE(screen.empty()) << "import (ImageMagick) did not capture the screen";
                        // The cells as the screen shows them (the rows are bound anew on every reload).
                        GtkWidget* const viewCell = cellBeside(expanderOf(outline, viewable), 2);
                        GtkWidget* const exportCell = cellBeside(expanderOf(outline, viewable), 3);
                        ASSERT_TRUE(exportCell && viewCell);

                        auto const exportPicture = zopUI::tableCellPicture(*tree, *source, viewable, 3);
                        auto const eyePicture = zopUI::tableCellPicture(*tree, *source, viewable, 2);
                        ASSERT_TRUE(exportPicture && eyePicture) << "the columns have no pictures";
                        exportShown = bestMatch(screen, frameOnScreen(exportCell), *exportPicture);
                        eyeShown = bestMatch(screen, frameOnScreen(viewCell), *eyePicture);
                    }();
                    quitProgram();
                });
        });
    EXPECT_EQ(code, 0);
    EXPECT_GE(exportShown.mOpaque, 0.9) << "the export picture's shape";
    EXPECT_GE(exportShown.mClear, 0.9) << "the background around the export picture";
    EXPECT_GE(eyeShown.mOpaque, 0.9) << "the eye's shape";
    EXPECT_GE(eyeShown.mClear, 0.9) << "the background around the eye";
}
