#include "core/cProgress.h"
#include "graphics/cGraphics2D.h"
#include "platform/foundation/MainLoop.h"
#include "platform/toolkit/OutlineView.h"
#include "platform/toolkit/Window.h"
#include "ui/cBorderLayoutManager.h"
#include "ui/cButton.h"
#include "ui/cGraphicsView2D.h"
#include "ui/cMenu.h"
#include "ui/cMenuItem.h"
#include "ui/cProgressBar.h"
#include "ui/cRowLayoutManager.h"
#include "ui/cSlider.h"
#include "ui/cSplitPane.h"
#include "ui/cTablePane.h"
#include "ui/cToolbar.h"
#include "ui/cToolbarButton.h"
#include "ui/cWindow.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cGtkToolbar.h"
#include "ui/native/cNativeFrame.h"
#include "ui/native/cNativeTableTreePane.h"

#include "AnatomyTree.h"

// Last: the X11 headers define macros (None, Bool) that clash with the names above.
#include "MenuClicks.h"
#include "UiTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace zopUI;

namespace
{

// A 2D view that paints a red square on the base's black.
class cSquareView : public cGraphicsView2D
{
public:
    void paint(zopGraphics::cGraphics2D& graphics) override
    {
        cGraphicsView2D::paint(graphics);
        graphics.setColor(zopGraphics::cGraphics2D::Color::kRed);
        graphics.fillRect(20, 20, 60, 60);
        ++mPaints;
    }
    int mPaints = 0;
};

GtkWidget* widgetOf(cComponent const& component)
{
    return static_cast<GtkWidget*>(component.getNativeHandle());
}

// The component's bounds in the frame's content: its own, moved by those of
// every container up to the frame.
Bounds boundsInFrame(std::shared_ptr<cComponent> const& component)
{
    Bounds bounds = component->getBounds();
    for (auto parent = component->getParent(); parent && !std::dynamic_pointer_cast<cWindow>(parent);
         parent = parent->getParent())
    {
        bounds.x += parent->getBounds().x;
        bounds.y += parent->getBounds().y;
    }
    return bounds;
}

} // namespace

// A frame as the application builds one: a border layout with a row of
// buttons at the top, a split pane in the middle (2,000 rows of the phantom's
// anatomy in an outline beside a 2D view) and a slider and a progress bar at
// the bottom, with a menu bar and a toolbar. A person's clicks, drag, row
// expansion and menu shortcut each reach the models, and every control sits
// where the layout put it.
TEST(NativePeersWindow, AFrameOfPeersIsDrivenAndEachModelSeesItsAction)
{
    ui_test::initToolkit();
    char const* const phantom = std::getenv("QRX_PHANTOM_DIR");
    ASSERT_NE(phantom, nullptr) << "QRX_PHANTOM_DIR is not set";
    auto const anatomy = std::make_shared<ui_test::cAnatomyTree>(std::string(phantom) + "/resources", 10);
    ASSERT_GE(anatomy->rowsPerCopy() * 10, 2000u);
    cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
    std::map<std::string, int> heard;
    auto const frame = cFrame::create("Peers");
    auto const layout = std::make_shared<cBorderLayoutManager>(4);
    frame->setLayoutManager(layout);

    auto const buttonRow = std::make_shared<cPanel>();
    buttonRow->initialize();
    auto const rowLayout = std::make_shared<cRowLayoutManager>(4);
    buttonRow->setLayoutManager(rowLayout);
    std::vector<std::shared_ptr<cButton>> buttons;
    for (char const* title : {"Show", "Hide", "Isolate"})
    {
        buttons.push_back(std::make_shared<cButton>(title));
        buttons.back()->initialize();
        buttons.back()->actionEvent.connect(nullptr, [&heard, title] { ++heard[title]; });
        rowLayout->addComponent(buttons.back(), 0);
    }
    layout->addComponent(buttonRow, kBorderTop);

    auto const tree = std::make_shared<cTableTreePane>();
    tree->addColumn(std::make_shared<cTableColumn>(TableColumnType::Text, "Structure", -1.0f));
    tree->setShowColumnHeaders(true);
    tree->setShowRoot(false);
    tree->setTreeDataSource(anatomy);
    tree->initialize();
    auto const square = std::make_shared<cSquareView>();
    square->initialize();
    auto const split = std::make_shared<cSplitPane>();
    split->initialize();
    split->setFirstComponent(tree);
    split->setSecondComponent(square);
    layout->addComponent(split, kBorderCenter);

    auto const controls = std::make_shared<cPanel>();
    controls->initialize();
    auto const controlsLayout = std::make_shared<cRowLayoutManager>(16);
    controls->setLayoutManager(controlsLayout);
    auto const slider = std::make_shared<cSlider>();
    slider->initialize();
    slider->setSnapSteps(11);
    std::vector<bool> tracking;
    slider->trackingChanged.connect(nullptr, [&](bool on) { tracking.push_back(on); });
    controlsLayout->addComponent(slider, 0.5f);
    auto const progress = std::make_shared<zopCore::cProgress>();
    progress->setProgress(0.3f);
    auto const bar = std::make_shared<cProgressBar>();
    bar->initialize();
    bar->setProgress(progress);
    controlsLayout->addComponent(bar, 0.5f);
    layout->addComponent(controls, kBorderBottom);

    auto const menuBar = std::make_shared<cMenuBar>();
    auto const view = std::make_shared<cMenu>("View");
    menuBar->addMenuComponent(view);
    auto const expandAll = std::make_shared<cMenuItem>("Expand All", kKeyLetterE, kMenuItemNormal);
    expandAll->selected.connect(nullptr,
                                [&](cMenuItem const&)
                                {
                                    ++heard["Expand All"];
                                    for (size_t row = 0; row < anatomy->getNumberOfChildren(kRootPath); ++row)
                                        tree->expandItem(IndexPath(row), true);
                                });
    view->addMenuComponent(expandAll);
    menuBar->setWindow(frame.get());
    auto const toolbar = std::make_shared<cToolbar>();
    auto const reset = std::make_shared<cToolbarButton>("Reset view", kToolbarPushButton);
    reset->action.connect(nullptr, [&] { ++heard["Reset view"]; });
    toolbar->addToolbarItem(reset);
    frame->setToolbar(toolbar);

    frame->setBounds({0, 0, 720, 520});
    frame->setDisplayable(true);
    auto const peer = std::dynamic_pointer_cast<cNativeFrame>(frame->getNativeComponent());
    ASSERT_TRUE(peer && peer->getToolkitWindow());
    GtkWidget* const window = GTK_WIDGET(peer->getToolkitWindow()->gtkWindow());
    GtkWidget* const content = widgetOf(*frame);
    ASSERT_TRUE(ui_test::waitUntilDrawn(content));
    // The window makes room for its title bar, menus and toolbar around the
    // content the frame asked for.
    ASSERT_TRUE(ui_test::waitUntil(
        [&] { return gtk_widget_get_width(content) == 720 && gtk_widget_get_height(content) == 520; }))
        << gtk_widget_get_width(content) << " x " << gtk_widget_get_height(content);
    EXPECT_EQ(frame->getBounds(), (Bounds{0, 0, 720, 520}));
    ui_test::XInput input;

    // Every control where the layout put it.
    for (std::shared_ptr<cComponent> const& control : std::vector<std::shared_ptr<cComponent>>{
             buttons[0], buttons[1], buttons[2], tree, square, slider, bar})
    {
        graphene_rect_t placed{};
        ASSERT_TRUE(gtk_widget_compute_bounds(widgetOf(*control), content, &placed));
        Bounds const expected = boundsInFrame(control);
        EXPECT_EQ(int(placed.origin.x), expected.x);
        EXPECT_EQ(int(placed.origin.y), expected.y);
        EXPECT_EQ(int(placed.size.width), expected.width);
        EXPECT_EQ(int(placed.size.height), expected.height);
    }
    EXPECT_GT(square->mPaints, 0) << "the 2D view painted into its drawing area";

    // A click on a button.
    GtkWidget* const show = widgetOf(*buttons[0]);
    ASSERT_NO_FATAL_FAILURE(ui_test::clickMiddle(input, show));
    EXPECT_TRUE(ui_test::waitUntil([&] { return heard["Show"] == 1; })) << "the button's click";

    // A drag of the slider to 0.7: one tracked drag, the value snapped.
    GtkWidget* const scale = widgetOf(*slider);
    double const width = gtk_widget_get_width(scale), middle = gtk_widget_get_height(scale) / 2;
    input.moveTo(scale, 2, middle);
    input.button(1, true);
    input.moveTo(scale, width * 0.3, middle);
    input.moveTo(scale, width * 0.7, middle);
    input.button(1, false);
    EXPECT_TRUE(ui_test::waitUntil(
        [&]
        {
            platform::foundation::MainLoop::main().runUntilIdle();
            return !slider->isTracking() && slider->getValue() > 0.5f;
        }))
        << "dragged to " << slider->getValue();
    EXPECT_NEAR(slider->getValue() * 10, std::round(slider->getValue() * 10), 1e-4) << "snapped to a tenth";
    EXPECT_EQ(tracking, (std::vector<bool>{true, false}));

    // The toolbar's button.
    auto const toolbarPeer = std::dynamic_pointer_cast<cGtkToolbar>(toolbar->nativeToolbar());
    ASSERT_TRUE(toolbarPeer);
    GtkWidget* const resetWidget = toolbarPeer->itemWidget(*reset);
    ASSERT_TRUE(resetWidget);
    ASSERT_NO_FATAL_FAILURE(ui_test::clickMiddle(input, resetWidget));
    EXPECT_TRUE(ui_test::waitUntil([&] { return heard["Reset view"] == 1; })) << "the toolbar's click";

    // Expanding the first row by its expander: the data source is asked for
    // the texts of its parts.
    auto const treePeer = std::dynamic_pointer_cast<cNativeTableTreePane>(tree->getNativeComponent());
    ASSERT_TRUE(treePeer && treePeer->getOutlineView());
    auto& outline = *treePeer->getOutlineView();
    size_t const topRows = outline.rowCount();
    EXPECT_EQ(topRows, anatomy->getNumberOfChildren(kRootPath));
    IndexPath const body(size_t{0});
    GtkWidget* bodyLabel = nullptr;
    ASSERT_TRUE(ui_test::waitUntil(
        [&] { return (bodyLabel = ui_test::findLabel(content, anatomy->name(body))) != nullptr; }));
    input.click(bodyLabel, -8, gtk_widget_get_height(bodyLabel) / 2.0);
    ASSERT_TRUE(ui_test::waitUntil([&] { return outline.isExpanded(treePeer->toRowPath(body)); }))
        << "the row expanded";
    EXPECT_EQ(outline.rowCount(), topRows + anatomy->getNumberOfChildren(body));
    EXPECT_TRUE(ui_test::waitUntil([&] { return anatomy->mAsked.count(IndexPath(body, 0)) == 1; }))
        << "the first part's text was asked for";

    // The menu item through its shortcut (Control for the command key): every
    // copy of the anatomy opens, over 2,000 rows.
    ASSERT_NO_FATAL_FAILURE(ui_test::pointAt(show));
    input.key(XK_e, {XK_Control_L});
    EXPECT_TRUE(ui_test::waitUntil([&] { return heard["Expand All"] == 1; }))
        << "the shortcut chose the item";
    EXPECT_GE(outline.rowCount(), 2000u);

    progress->setProgress(0.65f);
    ASSERT_TRUE(ui_test::waitUntilDrawn(window));
    ui_test::saveScreenshot(window, "native-peers-window");
    EXPECT_EQ(heard, (std::map<std::string, int>{{"Show", 1}, {"Reset view", 1}, {"Expand All", 1}}));

    frame->setDisplayable(false);
    frame->setToolbar(nullptr);
    menuBar->setWindow(nullptr);
    cNativeComponentFactory::set(nullptr);
}
