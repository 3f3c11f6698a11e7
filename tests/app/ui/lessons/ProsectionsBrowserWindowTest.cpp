#include "../../state/StateServicesScope.h"
#include "app/base/QRXProperty.h"
#include "app/datasets/cDatasetManager.h"
#include "app/lessons/cProsectionsTableListDataSource.h"
#include "app/lessons/cProsectionsView.h"
#include "io/cFile.h"
#include "ui/cBorderLayoutManager.h"
#include "ui/cImageButton.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/cTablePane.h"
#include "ui/cWindow.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cNativeTableListPane.h"
#include "volumeapp/cPin.h"
#include "volumeapp/cProsection.h"
#include "volumeapp/cProsectionSeries.h"
#include "volumeui/cProsectionPinsTableListDataSource.h"

// Last: the X11 headers define macros (None, Bool) that clash with the names above.
#include "FrameWidgets.h"
#include "UiTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using Quoravex::QRXProperty;
using Properties = zopCore::cPropertyStore<QRXProperty>;

namespace
{

// The mapped labels under the widget that show the text.
int countLabels(GtkWidget* widget, std::string const& text)
{
    int count = GTK_IS_LABEL(widget) && gtk_widget_get_mapped(widget) &&
                text == gtk_label_get_text(GTK_LABEL(widget));
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
         child = gtk_widget_get_next_sibling(child))
        count += countLabels(child, text);
    return count;
}

// The first widget of the type under the widget, itself included.
GtkWidget* firstOfType(GtkWidget* widget, GType type)
{
    return ui_test::findWidget(widget, [type](GtkWidget* candidate)
                               { return G_TYPE_CHECK_INSTANCE_TYPE(candidate, type); });
}

// The first picture in the nearest ancestor of the widget that holds one: for
// a text cell, the first picture toggle of its row.
GtkWidget* firstPictureBeside(GtkWidget* widget)
{
    for (; widget; widget = gtk_widget_get_parent(widget))
        if (GtkWidget* picture = firstOfType(widget, GTK_TYPE_PICTURE))
            return picture;
    return nullptr;
}

// Whether the table picture's first opaque pixel is blue: a toggle that is on.
bool showsCheckedColour(GtkWidget* picture)
{
    GdkPaintable* const paintable = gtk_picture_get_paintable(GTK_PICTURE(picture));
    if (!paintable || !GDK_IS_TEXTURE(paintable))
        return false;
    GdkTexture* const texture = GDK_TEXTURE(paintable);
    size_t const width = size_t(gdk_texture_get_width(texture));
    std::vector<guchar> pixels(width * size_t(gdk_texture_get_height(texture)) * 4);
    gdk_texture_download(texture, pixels.data(), width * 4);
    for (size_t pixel = 0; pixel < pixels.size(); pixel += 4)
        if (pixels[pixel + 3] == 255) // B, G, R, A
            return pixels[pixel] > pixels[pixel + 2] + 60;
    return false;
}

// The prosections browser over the phantom's series, in a window of its own.
class ProsectionsBrowserWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        if (HasFatalFailure())
            return;
        mInput = std::make_unique<ui_test::XInput>();
        char const* phantom = std::getenv("QRX_PHANTOM_DIR");
        ASSERT_NE(phantom, nullptr) << "QRX_PHANTOM_DIR is not set";
        std::filesystem::path const series =
            std::filesystem::path(phantom) / "datasets" / "phantom-prosections" / "series.json";
        mSeries = zopVolumeApp::cProsectionSeries::load(zopIO::cFile(series.string()));
        ASSERT_TRUE(mSeries);
        Properties::setProperty(QRXProperty::kDatasetManager, mManager);
        mServices->mDatasetManager = mManager;
        zopUI::cNativeComponentFactory::set(std::make_shared<zopUI::cGtkComponentFactory>());
        mPanel->initialize();
        mPanel->setProsectionSeries({mSeries});
        // In a frame, as in the application: cards switched later show.
        mFrame = zopUI::cFrame::create("Prosections");
        auto const layout = std::make_shared<zopUI::cBorderLayoutManager>();
        mFrame->setLayoutManager(layout);
        layout->addComponent(mPanel, zopUI::kBorderCenter);
        mFrame->setBounds({0, 0, 340, 480});
        mFrame->setDisplayable(true);
        ASSERT_TRUE(ui_test::waitUntilDrawn(ui_test::frameContent(*mFrame)));
    }
    void TearDown() override
    {
        if (mFrame)
            mFrame->setDisplayable(false);
        mFrame.reset();
        zopUI::cNativeComponentFactory::set(nullptr);
        Properties::removeProperty(QRXProperty::kDatasetManager);
    }

    static GtkWidget* tableWidget(zopUI::cTableListPane const& pane)
    {
        auto const peer = std::dynamic_pointer_cast<zopUI::cNativeTableListPane>(pane.getNativeComponent());
        return peer && peer->getTableView() ? peer->getTableView()->widget() : nullptr;
    }
    GtkWidget* table() const { return tableWidget(*mPanel->getListTable()); }
    // The row label showing the text, once the table shows it.
    GtkWidget* rowLabel(std::string const& text)
    {
        GtkWidget* label = nullptr;
        ui_test::waitUntil([&] { return table() && (label = ui_test::findLabel(table(), text)) != nullptr; },
                           std::chrono::seconds(10));
        return label;
    }
    void click(GtkWidget* label)
    {
        mInput->click(label, gtk_widget_get_width(label) / 2.0, gtk_widget_get_height(label) / 2.0);
    }
    void shoot(std::string const& name)
    {
        GtkWidget* window = ui_test::frameWindow(*mFrame);
        ASSERT_TRUE(ui_test::waitUntilDrawn(window));
        ui_test::saveScreenshot(window, name);
    }

    std::shared_ptr<zopVolumeApp::cProsectionSeries> mSeries;
    cStateServicesScope mServices;
    std::shared_ptr<Quoravex::cDatasetManager> mManager = std::make_shared<Quoravex::cDatasetManager>();
    std::shared_ptr<Quoravex::cProsectionsView> mPanel = std::make_shared<Quoravex::cProsectionsView>();
    std::shared_ptr<zopUI::cFrame> mFrame;
    std::unique_ptr<ui_test::XInput> mInput;
};

} // namespace

TEST_F(ProsectionsBrowserWindow, BrowsesThePhantomSeriesDownToItsProsections)
{
    GtkWidget* series = rowLabel(mSeries->getName().toStdString());
    ASSERT_NE(series, nullptr);
    shoot("prosections-browser-1-series");

    click(series);
    GtkWidget* thorax = rowLabel("Thorax");
    ASSERT_NE(thorax, nullptr);
    EXPECT_NE(rowLabel("Abdomen"), nullptr);
    EXPECT_EQ(mPanel->getDataSource()->getDirectory().text(), "/0/");
    shoot("prosections-browser-2-folders");

    click(thorax);
    ASSERT_TRUE(ui_test::waitUntil([&]
                                   { return mPanel->getDataSource()->getDirectory().text() == "/0/Thorax/"; },
                                   std::chrono::seconds(10)));
    auto const heart = mSeries->getProsection("phantom-heart-anterior");
    ASSERT_TRUE(heart);
    EXPECT_NE(rowLabel(heart->getName().toStdString()), nullptr);
    shoot("prosections-browser-3-prosections");
}

// The detail card of the heart: the tool strip shows its pictures at their
// size, and the pins table shows each pin's name once, in its text column,
// beside two picture toggles (not buttons titled with the name) that switch it.
TEST_F(ProsectionsBrowserWindow, DetailCardShowsPinTogglesAndToolPictures)
{
    auto const heart = mSeries->getProsection("phantom-heart-anterior");
    ASSERT_TRUE(heart);
    mManager->mProsectionChangingEvent.fire(heart, nullptr);
    mManager->mProsectionChangedEvent.fire(heart);
    ASSERT_EQ(mPanel->getMode(), Quoravex::cProsectionsView::kProsectionShown);
    auto const& pins = mPanel->getPinsDataSource()->getPins();
    ASSERT_FALSE(pins.empty());
    GtkWidget* const pinsTable = tableWidget(*mPanel->getPinsTable());
    ASSERT_TRUE(pinsTable);
    std::string const first = pins.front()->getText().toStdString();
    ASSERT_TRUE(ui_test::waitUntil([&] { return ui_test::findLabel(pinsTable, first) != nullptr; },
                                   std::chrono::seconds(10)));
    for (auto const& pin : pins)
    {
        std::string const text = pin->getText().toStdString();
        EXPECT_EQ(countLabels(pinsTable, text), 1) << text;
    }
    for (auto const& button : mPanel->getToolButtons())
    {
        GtkWidget* const widget = static_cast<GtkWidget*>(button->getNativeHandle());
        GtkWidget* const image = widget ? firstOfType(widget, GTK_TYPE_IMAGE) : nullptr;
        ASSERT_TRUE(image) << button->getToolTip().toStdString();
        int width = 0;
        gtk_widget_measure(image, GTK_ORIENTATION_HORIZONTAL, -1, nullptr, &width, nullptr, nullptr);
        EXPECT_GE(width, 16) << button->getToolTip().toStdString() << " draws its picture, not a dot";
    }
    // A click on the first row's pin toggle hides that pin.
    GtkWidget* const toggle = firstPictureBeside(ui_test::findLabel(pinsTable, first));
    ASSERT_TRUE(toggle && ui_test::waitUntilDrawn(toggle));
    click(toggle);
    EXPECT_TRUE(ui_test::waitUntil([&] { return !pins.front()->isVisible(); })) << first;
    EXPECT_TRUE(pins.back()->isVisible());
    // The row's label toggle now reads off as well: its picture is drawn again.
    GtkWidget* const label = gtk_widget_get_next_sibling(gtk_widget_get_parent(toggle));
    ASSERT_TRUE(label);
    GtkWidget* const labelPicture = firstOfType(label, GTK_TYPE_PICTURE);
    ASSERT_TRUE(labelPicture);
    EXPECT_FALSE(showsCheckedColour(toggle));
    EXPECT_FALSE(showsCheckedColour(labelPicture)) << "a hidden pin's label reads off";
    EXPECT_TRUE(showsCheckedColour(
        firstPictureBeside(ui_test::findLabel(pinsTable, pins.back()->getText().toStdString()))));
    shoot("prosections-browser-4-details");
}
