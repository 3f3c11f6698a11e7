/*
 * One test drives a full window of controls with synthetic X input and checks that the models hear
 * each action. The fixture builds the toolbar and controls on GTK peers and connects their events
 * to a shared log. The test then clicks, types and drags on the native widgets, waiting after each
 * action until the model has caught up, because input arrives asynchronously. File and colour
 * dialogs are driven the same way, and the complete log is compared at the end, so an event too
 * many fails as surely as a missing one.
 */
#include "core/cProgress.h"
#include "imaging/cImage.h"
#include "platform/foundation/MainLoop.h"
#include "ui/cButton.h"
#include "ui/cColorChooser.h"
#include "ui/cComboBox.h"
#include "ui/cCustomLayoutManager.h"
#include "ui/cDragDropOptions.h"
#include "ui/cFileChooser.h"
#include "ui/cGroupPanel.h"
#include "ui/cIconLabel.h"
#include "ui/cImageButton.h"
#include "ui/cImageViewer.h"
#include "ui/cLabel.h"
#include "ui/cNativeColorChooser.h"
#include "ui/cProgressBar.h"
#include "ui/cProgressPanel.h"
#include "ui/cSlider.h"
#include "ui/cSplitPane.h"
#include "ui/cTabbedPane.h"
#include "ui/cTextField.h"
#include "ui/cToggleButton.h"
#include "ui/cToolbar.h"
#include "ui/cToolbarButton.h"
#include "ui/cToolbarSegmentedButton.h"
#include "ui/cWindow.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cGtkToolbar.h"
#include "ui/native/cNativeTextField.h"
#include "uibase/cImageButtonImageSet.h"

#include "FrameWidgets.h"
#include "TempFolder.h"
#include "UiTest.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <memory>
#include <string>
#include <vector>

using namespace zopUI;

namespace
{
using Set = cImageButtonImageSet;

// Gives the toolbar's pictures one common size and style, so that only the name and symbol differ
// between items.
std::shared_ptr<Set> symbolSet(char const* name, char const* symbol)
{
    return Set::generateThemedImageSet(name, symbol, 20, 1, true);
}

// Returns the component with its concrete type, so creation, initialization and assignment fit in
// one expression.
template <typename T>
std::shared_ptr<T> initialized(std::shared_ptr<T> component)
{
    component->initialize();
    return component;
}

// The cast is unchecked: it holds only for an initialized component whose peer comes from the GTK
// factory, as all of those here do.
GtkWidget* widgetOf(std::shared_ptr<cComponent> const& component)
{
    return static_cast<GtkWidget*>(component->getNativeHandle());
}

// The first descendant of the type, depth first.
GtkWidget* findOfType(GtkWidget* widget, char const* typeName)
{
    // The widget itself is tested before its children. The exact type name is compared, so a
    // subclass does not match; a name also reaches types that GTK does not declare in its public
    // headers.
    if (g_strcmp0(G_OBJECT_TYPE_NAME(widget), typeName) == 0)
        return widget;
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
         child = gtk_widget_get_next_sibling(child))
        if (GtkWidget* found = findOfType(child, typeName))
            return found;
    return nullptr;
}

// A frame with a toolbar and one of every control kind, all on the desktop
// peers; every model event the user causes goes into the log.
class ControlsWindowTest : public ::testing::Test
{
protected:
    // The order matters: the toolkit and the component factory must be ready before the first
    // component is created, and the layout must be on the frame before controls are placed.
    void SetUp() override
    {
        ui_test::initToolkit();
        input = std::make_unique<ui_test::XInput>();
        cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
        frame = cFrame::create("Controls");
        frame->setLayoutManager(layout);
        buildToolbar();
        buildControls();
        // The toolbar is attached while the frame is still hidden, so both come up together in the
        // showing below.
        frame->setToolbar(toolbar);
        frame->setBounds({0, 0, 900, 560});
        frame->setDisplayable(true);
        // Clicks need widgets with a final size and position. If drawing never happens, this fatal
        // failure skips the test body, while TearDown still runs.
        ASSERT_TRUE(ui_test::waitUntilDrawn(ui_test::frameContent(*frame)));
    }
    void TearDown() override
    {
        // The frame is hidden and its toolbar detached before it is released, and the factory goes
        // last. The controls held by the fixture's other members live until the fixture itself is
        // destroyed.
        frame->setDisplayable(false);
        frame->setToolbar(nullptr);
        frame.reset();
        cNativeComponentFactory::set(nullptr);
    }

    // Controls are added through the layout manager with fixed bounds, so the test can click at
    // known offsets.
    void place(std::shared_ptr<cComponent> const& component, Bounds const& bounds)
    {
        layout->addComponent(component, bounds);
    }
    void note(std::string line) { log.push_back(std::move(line)); }

    void buildToolbar()
    {
        toolbar->setDisplayMode(2);
        auto home = std::make_shared<cToolbarButton>("Find", kToolbarPushButton);
        home->setImageSet(symbolSet("SearchTemplate", "magnifyingglass"), false);
        home->action.connect(this, [this] { note("toolbar find"); });
        pin = std::make_shared<cToolbarButton>("Pins", kToolbarToggleButton);
        pin->setImageSet(symbolSet("ShowPinsIcon", "mappin"), false);
        // The handler logs the new state, so a toggle that fired twice would show up as an extra
        // "off" line.
        pin->checkedChanged.connect(this, [this](bool on)
                                    { note(std::string("toolbar pins ") + (on ? "on" : "off")); });
        tools = std::make_shared<cToolbarSegmentedButton>("Tools");
        for (char const* symbol : {"eye", "eye.slash", "mappin.slash"})
            tools->addButton(
                std::make_shared<cToolbarButtonSegment>(symbolSet("ShowAllTemplate", symbol), symbol));
        // The segment and its state are left out of the line; the log shows only that a selection
        // change was heard, and how often.
        tools->selectionChanged.connect(this, [this](auto const&, bool) { note("toolbar tools"); });
        toolbar->addToolbarItem(home);
        toolbar->addToolbarItem(std::make_shared<cToolbarSpacer>(kToolbarSeparator));
        toolbar->addToolbarItem(pin);
        toolbar->addToolbarItem(std::make_shared<cToolbarSpacer>(kToolbarFlexibleSpace));
        toolbar->addToolbarItem(tools);
    }

    void buildControls()
    {
        // A backdrop over the whole frame keeps the frame's size free of the
        // controls' extent.
        place(initialized(std::make_shared<cPanel>()), {0, 0, 900, 560});
        auto push = initialized(std::make_shared<cButton>("Push"));
        push->actionEvent.connect(this, [this] { note("push"); });
        place(push, {10, 10, 100, 34});
        check = initialized(std::make_shared<cCheckBox>("Show labels", false));
        place(check, {120, 10, 140, 34});
        auto image = initialized(std::make_shared<cImageButton>("Reset"));
        image->setImageSet(Set::generateThemedImageSet("ResetObjectIcon", false));
        place(image, {270, 10, 90, 34});
        auto swatch =
            initialized(std::make_shared<cCircularColorButton>(zopMath::Color3<float>{0.8f, 0.2f, 0.2f}));
        place(swatch, {370, 12, 30, 30});

        auto group = initialized(std::make_shared<cGroupPanel>("Plane"));
        group->setLayoutManager(std::make_shared<cCustomLayoutManager>());
        place(group, {10, 54, 240, 136});
        auto groupLayout = std::static_pointer_cast<cCustomLayoutManager>(group->getLayoutManager());
        // Placed below the box's title.
        int y = 24;
        for (char const* name : {"Axial", "Sagittal", "Coronal"})
        {
            // The list is empty only for the first name, so Axial starts selected. Its state is
            // set before the handler is connected and therefore leaves no log line.
            auto radio = initialized(std::make_shared<cRadioButton>(name, radios.empty()));
            radio->setGroup(planes);
            radio->toggleStateChanged.connect(this,
                                              [this, name](bool on)
                                              {
                                                  // Choosing one radio button also switches another
                                                  // off; only the switching on is logged, so each
                                                  // choice gives one line.
                                                  if (on)
                                                      note(std::string("plane ") + name);
                                              });
            groupLayout->addComponent(radio, Bounds{8, y, 200, 30});
            radios.push_back(radio);
            // The buttons are 30 high with a gap of 2: they start at 24, 56 and 88, and the last
            // ends at 118, inside the group's 136.
            y += 32;
        }

        slider = initialized(std::make_shared<cSlider>());
        // Changes are counted, not logged, because the number of steps a drag reports is not fixed
        // and would make the exact log comparison fail.
        slider->valueChanged.connect(this, [this](float) { ++sliderChanges; });
        place(slider, {270, 60, 200, 30});
        combo = initialized(std::make_shared<cComboBox>());
        combo->setItems({"Skeleton", "Muscles", "Nerves"});
        place(combo, {270, 100, 200, 34});
        place(initialized(std::make_shared<cSeparator>(1, 0)), {270, 144, 200, 6});
        auto label = initialized(std::make_shared<cLabel>("Structure:"));
        place(label, {270, 156, 90, 24});
        auto icon = initialized(std::make_shared<cIconLabel>());
        icon->label()->setText("Heart");
        // The label's preferred size together with the picture fits the 110 x 24 placed below.
        icon->label()->setPreferredSize({40, 18});
        icon->label()->setTextAlignment(zopGraphics::kAlignHorizontalCenter);
        icon->setImage(zopUI::cImageSet::loadImage("ShowPinsIcon"));
        place(icon, {360, 156, 110, 24});
        iconLabel = icon;

        completion = initialized(std::make_shared<cTextField>());
        completion->setPopupItemsDataSource(
            [](zopCore::cString const& text)
            {
                std::vector<zopCore::cString> out;
                // The candidates are chosen so that typing "he" keeps heart and hepatic vein and
                // drops humerus, which makes the second entry hepatic vein.
                for (char const* name : {"heart", "hepatic vein", "humerus"})
                    if (zopCore::cString(name).startsWith(text))
                        out.emplace_back(name);
                return out;
            });
        completion->completionSelected.connect(this, [this](uint64_t, zopCore::cString const& entry)
                                               { note("picked " + entry.toStdString()); });
        place(completion, {490, 10, 250, 34});
        auto search = initialized(std::make_shared<cSearchField>());
        search->setPlaceholderText("Find a structure");
        place(search, {490, 54, 250, 34});
        fileField = initialized(std::make_shared<cTextField>());
        // The test later reads the dropped file back through these options, so the field needs its
        // own instance.
        fileField->setDragDropOptions(std::make_shared<cDragDropOptions>());
        fileField->setPlaceholderText("Drop a mesh here");
        place(fileField, {490, 98, 250, 34});

        tabs = initialized(std::make_shared<cTabbedPane>());
        tabs->addTab(initialized(std::make_shared<cLabel>("First page")), "Info");
        tabs->addTab(initialized(std::make_shared<cLabel>("Second page")), "More");
        // Connected after both tabs were added, so whatever adding them selects is not logged.
        tabs->selectionChanged.connect(this,
                                       [this](unsigned long index) { note("tab " + std::to_string(index)); });
        place(tabs, {490, 144, 250, 90});

        split = initialized(std::make_shared<cSplitPane>());
        split->setFirstComponent(initialized(std::make_shared<cButton>("Left")));
        split->setSecondComponent(initialized(std::make_shared<cButton>("Right")));
        // With 40 reserved on each side of a pane 460 wide, the divider has ample room for the
        // test's drag of 80.
        split->getFirstComponent()->setMinimumSize({40, 0});
        split->getSecondComponent()->setMinimumSize({40, 0});
        place(split, {10, 200, 460, 60});

        auto bar = initialized(std::make_shared<cProgressBar>());
        // One progress model feeds both the bar and the panel, so the message and cancel flag set
        // further down reach the panel through the same object.
        auto progress = std::make_shared<zopCore::cProgress>();
        progress->setProgress(0.4f);
        bar->setProgress(progress);
        place(bar, {10, 270, 460, 12});
        auto panel = initialized(std::make_shared<cProgressPanel>());
        panel->setTitle("Loading the dataset");
        progress->setMessage("Reading meshes");
        progress->setCancellable(true);
        panel->setProgress(progress);
        place(panel, {10, 290, 620, 200});
    }

    // The layout, the toolbar and the radio group are created with the fixture, so they exist
    // before SetUp uses them.
    std::shared_ptr<cCustomLayoutManager> layout = std::make_shared<cCustomLayoutManager>();
    std::shared_ptr<cFrame> frame;
    std::shared_ptr<cToolbar> toolbar = std::make_shared<cToolbar>();
    std::shared_ptr<cToolbarButton> pin;
    std::shared_ptr<cToolbarSegmentedButton> tools;
    std::shared_ptr<cCheckBox> check;
    std::shared_ptr<cIconLabel> iconLabel;
    std::shared_ptr<cToggleButtonGroup> planes = std::make_shared<cToggleButtonGroup>();
    std::vector<std::shared_ptr<cRadioButton>> radios;
    std::shared_ptr<cSlider> slider;
    std::shared_ptr<cComboBox> combo;
    std::shared_ptr<cTextField> completion;
    std::shared_ptr<cTextField> fileField;
    std::shared_ptr<cTabbedPane> tabs;
    std::shared_ptr<cSplitPane> split;
    int sliderChanges = 0;
    std::vector<std::string> log;
    // Created in SetUp and not here, because the toolkit has to be initialized first.
    std::unique_ptr<ui_test::XInput> input;
};
} // namespace

// The steps share one window and one log, so their order is part of the test: moving or adding an
// action changes the list expected at the end.
TEST_F(ControlsWindowTest, EveryControlKindAndTheToolbarAreDrivenAndTheModelsSeeEachAction)
{
    EXPECT_EQ(iconLabel->icon()->getBounds().width, 20);
    EXPECT_GT(iconLabel->label()->getBounds().x, iconLabel->icon()->getBounds().x)
        << "the icon left of the label";
    // A reference cast throws if the peer is of another type, so the test stops here instead of
    // going on with a null pointer.
    auto& toolbarPeer = dynamic_cast<cGtkToolbar&>(*toolbar->nativeToolbar());
    ASSERT_NE(toolbarPeer.headerBar(), nullptr);
    EXPECT_STREQ(gtk_widget_get_name(toolbarPeer.headerBar()), "ZOP_Toolbar");
    EXPECT_EQ(toolbarPeer.itemIdentifier(*pin).toStdString().rfind("ZOP_", 0), 0u);
    EXPECT_EQ(pin->minimumSize(), (zopMath::Dimension2<int>{40, 27})) << "the icon-and-label size hint";
    // The title is changed after the item was built, to show that the native label follows the
    // model.
    pin->setTitle("Pinned");
    EXPECT_NE(ui_test::findLabel(toolbarPeer.itemWidget(*pin), "Pinned"), nullptr)
        << "the label under the picture";

    // Toolbar: a toggle and a segment.
    input->click(toolbarPeer.itemWidget(*pin), 10, 10);
    // Waiting on the model, not on a fixed delay, lets the test go on as soon as the click has
    // been handled. The next click is sent only then, which keeps the log's order certain.
    ASSERT_TRUE(ui_test::waitUntil([&] { return pin->toggleState(); }));
    input->click(toolbarPeer.itemWidget(*tools, 1), 8, 8);
    ASSERT_TRUE(ui_test::waitUntil([&] { return !log.empty() && log.back() == "toolbar tools"; }));

    // Toggle a group: the second and then the third radio button.
    input->click(widgetOf(radios[1]), 10, 10);
    ASSERT_TRUE(ui_test::waitUntil([&] { return radios[1]->toggleState(); }));
    input->click(widgetOf(radios[2]), 10, 10);
    ASSERT_TRUE(ui_test::waitUntil([&] { return radios[2]->toggleState(); }));
    // The group has already cleared the previous button by the time the new one reads as on.
    EXPECT_FALSE(radios[1]->toggleState()) << "one of the group at a time";

    // Type with completion and pick the second entry.
    input->click(widgetOf(completion), 20, 15);
    input->type("he");
    // The text must have arrived in full before the arrow keys are sent, or they would act on the
    // list for a shorter prefix.
    ASSERT_TRUE(ui_test::waitUntil([&] { return completion->text() == "he"; }, std::chrono::seconds(5)))
        << completion->text().toStdString();
    // The first Down reaches heart and the second hepatic vein; Return then takes the entry into
    // the field.
    input->key(XK_Down);
    input->key(XK_Down);
    input->key(XK_Return);
    ASSERT_TRUE(ui_test::waitUntil([&] { return completion->text() == "hepatic vein"; }));

    // The tabs, the slider and the split pane's divider.
    GtkWidget* const tabLabel = ui_test::findLabel(widgetOf(tabs), "More");
    ASSERT_NE(tabLabel, nullptr);
    input->click(tabLabel, 5, 5);
    ASSERT_TRUE(ui_test::waitUntil([&] { return tabs->selectedIndex() == 1; }));
    GtkWidget* const scale = widgetOf(slider);
    double const middle = gtk_widget_get_height(scale) / 2;
    // The drag starts 8 pixels from the left end and goes to 60 percent of the width, far enough
    // to change the value wherever the handle started.
    input->moveTo(scale, 8, middle);
    input->button(1, true);
    input->moveTo(scale, gtk_widget_get_width(scale) * 0.6, middle);
    input->button(1, false);
    // The slider's changes are posted to the program's main loop.
    ASSERT_TRUE(ui_test::waitUntil(
        [&]
        {
            platform::foundation::MainLoop::main().runUntilIdle();
            return sliderChanges > 0;
        }));
    // The position is read once before the drag, since the moves below are measured from the
    // starting point and the divider itself travels.
    int const divider = split->getDividerPosition();
    // Three pixels in puts the pointer on the divider rather than on its edge, and 30 is half the
    // pane's height.
    input->moveTo(widgetOf(split), divider + 3, 30);
    input->button(1, true);
    // Four moves of 20 pull the pointer 80 pixels to the left in steps, as a hand would. The check
    // below asks for more than 40, which leaves slack for movement lost before the drag takes
    // hold.
    for (int step = 1; step <= 4; ++step)
        input->moveTo(widgetOf(split), divider + 3 - step * 20, 30);
    input->button(1, false);
    ASSERT_TRUE(ui_test::waitUntil([&] { return split->getDividerPosition() < divider - 40; }));

    // Pick a file in a temporary folder through the file chooser; the path goes
    // into the file field, as a drop would.
    TempFolder folder;
    // Only the file's path is compared, so its content does not matter.
    folder.write("femur.obj", "x");
    auto chooser = cFileChooser::make();
    // The typist must be set up before the dialog opens, because showOpenDialog returns only with
    // the user's answer and the test cannot type while it waits.
    ui_test::WhenShown const typist(GTK_TYPE_FILE_CHOOSER_DIALOG,
                                    [&]
                                    {
                                        input->type(folder.path("femur.obj"));
                                        input->key(XK_Return);
                                    });
    ASSERT_EQ(chooser->showOpenDialog(frame), zopCore::kExitStatusConfirmed);
    ASSERT_EQ(chooser->selectedFiles().size(), 1u);
    auto const path = chooser->selectedFiles()[0].getPath().toString();
    EXPECT_EQ(path, folder.path("femur.obj"));
    auto const fieldPeer = std::dynamic_pointer_cast<cNativeTextField>(fileField->getNativeComponent());
    // The peer is handed the path directly, in place of a real drag from another program; the
    // options must then name the same file.
    ASSERT_TRUE(fieldPeer->fileDropped(path.toStdString(), false, true));
    EXPECT_EQ(fileField->dragDropOptions()->getFile().getPath().toString(), path);
    fileField->setText(path);

    // Choose a colour: a swatch of the palette, then Select.
    auto colors = std::make_shared<cColorChooser>();
    // Pure blue is a known starting colour, which lets the wait below tell when the swatch has
    // replaced it.
    colors->setCurrentColor({0, 0, 1, 1});
    std::vector<cColorChooser::Color> chosen;
    colors->colorChanged.connect(this, [&](cColorChooser::Color const& c) { chosen.push_back(c); });
    colors->showColorChooser();
    GtkWidget* panel = nullptr;
    // The condition also stores the dialog it finds, so panel is set once the wait succeeds.
    ASSERT_TRUE(
        ui_test::waitUntil([&] { return (panel = ui_test::shownToplevel(GTK_TYPE_COLOR_CHOOSER_DIALOG)); }));
    ASSERT_TRUE(ui_test::waitUntilDrawn(panel));
    GtkWidget* const swatch = findOfType(panel, "GtkColorSwatch");
    ASSERT_NE(swatch, nullptr);
    input->click(swatch, 5, 5);
    GdkRGBA picked{};
    ASSERT_TRUE(ui_test::waitUntil(
        [&]
        {
            // The dialog's colour is read on each try and kept in picked. It has to be taken
            // before Select is clicked, while the dialog is still there to ask.
            gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(panel), &picked);
            return picked.blue != 1 || picked.red != 0;
        }));
    input->click(gtk_dialog_get_widget_for_response(GTK_DIALOG(panel), GTK_RESPONSE_OK), 5, 5);
    ASSERT_TRUE(ui_test::waitUntil([&] { return !chosen.empty(); }));
    // The tolerance covers the rounding between the dialog's colour and the model's; red and green
    // start at 0, so a swatch with either of them tells the result from the initial blue.
    EXPECT_NEAR(colors->currentColor().red, picked.red, 1e-3);
    EXPECT_NEAR(colors->currentColor().green, picked.green, 1e-3);

    // The window is drawn once more first, so that the picture includes the chosen path and the
    // moved divider.
    ASSERT_TRUE(ui_test::waitUntilDrawn(ui_test::frameContent(*frame)));
    ui_test::saveScreenshot(ui_test::frameWindow(*frame), "controls-window");
    // The slider, divider, file and colour steps leave no lines here; they were checked where they
    // happened. The first radio button, selected from the start, is absent too.
    EXPECT_EQ(log, (std::vector<std::string>{"toolbar pins on", "toolbar tools", "plane Sagittal",
                                             "plane Coronal", "picked hepatic vein", "tab 1"}));
}
