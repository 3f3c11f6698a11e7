#include "app/datasets/cDatasetManager.h"
#include "app/lessons/cProsectionsTableListDataSource.h"
#include "app/lessons/cProsectionsView.h"
#include "app/shell/QRXProperty.h"
#include "io/cFile.h"
#include "platform/toolkit/Window.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/cTablePane.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cNativeTableListPane.h"
#include "volumeapp/cProsection.h"
#include "volumeapp/cProsectionSeries.h"

// Last: the X11 headers define macros (None, Bool) that clash with the names above.
#include "UiTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using Quoravex::QRXProperty;
using Properties = zopCore::cPropertyStore<QRXProperty>;

namespace
{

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
        zopUI::cNativeComponentFactory::set(std::make_shared<zopUI::cGtkComponentFactory>());
        mPanel->initialize();
        mPanel->setProsectionSeries({mSeries});
        mPanel->setBounds({0, 0, 340, 480});
        mPanel->setDisplayable(true);
        GtkWidget* content = static_cast<GtkWidget*>(mPanel->getNativeHandle());
        ASSERT_NE(content, nullptr);
        gtk_widget_set_size_request(content, 340, 480);
        mWindow = std::make_unique<platform::toolkit::Window>();
        gtk_window_set_child(mWindow->gtkWindow(), content);
        mWindow->setTitle("Prosections");
        mWindow->show();
        ASSERT_TRUE(ui_test::waitUntilDrawn(content));
    }
    void TearDown() override
    {
        if (mWindow)
            gtk_window_set_child(mWindow->gtkWindow(), nullptr);
        mPanel->setDisplayable(false);
        mWindow.reset();
        zopUI::cNativeComponentFactory::set(nullptr);
        Properties::removeProperty(QRXProperty::kDatasetManager);
    }

    GtkWidget* table() const
    {
        auto const peer = std::dynamic_pointer_cast<zopUI::cNativeTableListPane>(
            mPanel->getListTable()->getNativeComponent());
        return peer && peer->getTableView() ? peer->getTableView()->widget() : nullptr;
    }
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
        GtkWidget* window = GTK_WIDGET(mWindow->gtkWindow());
        ASSERT_TRUE(ui_test::waitUntilDrawn(window));
        ui_test::saveScreenshot(window, name);
    }

    std::shared_ptr<zopVolumeApp::cProsectionSeries> mSeries;
    std::shared_ptr<Quoravex::cDatasetManager> mManager = std::make_shared<Quoravex::cDatasetManager>();
    std::shared_ptr<Quoravex::cProsectionsView> mPanel = std::make_shared<Quoravex::cProsectionsView>();
    std::unique_ptr<platform::toolkit::Window> mWindow;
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
