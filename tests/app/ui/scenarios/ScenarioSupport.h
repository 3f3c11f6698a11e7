#pragma once

// What the scenarios in the running application share: the main window's
// toolbar, popovers, the 3D view, the lesson pane and the current dataset.

#include "app/base/QRXProperty.h"
#include "app/base/cMenuItemDirectory.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/lessons/cLessonNavigationPanel.h"
#include "app/lessons/cLessonView.h"
#include "app/shell/cMenuManager.h"
#include "app/shell/cToolbarManager.h"
#include "app/uimanager/cUIManager.h"
#include "app/views/cModelSceneView.h"
#include "graphics/cCamera.h"
#include "morphidex/cMorphidex.h"
#include "morphidex/cMorphidexStateModel.h"
#include "platform/toolkit/GLView.h"
#include "platform/toolkit/Popover.h"
#include "ui/cHTMLPane.h"
#include "ui/cMenu.h"
#include "ui/cPopupWindow.h"
#include "ui/cToolbar.h"
#include "ui/cToolbarButton.h"
#include "ui/cUIApplication.h"
#include "ui/native/cGtkPopupWindow.h"
#include "ui/native/cGtkToolbar.h"
#include "ui/native/cNativeGraphicsView3D.h"
#include "ui/native/cNativeMenu.h"
#include "volumeapp/cVolumeAppIdentifiableObjectStateModel.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

// Last: the X11 headers they bring define names that other headers use.
#include "../support/RunningApplication.h"
#include "MenuClicks.h"

namespace scenario
{

using namespace std::chrono_literals;
using Quoravex::QRXProperty;
using Quoravex::QRXPropertyStore;

template <typename T>
std::shared_ptr<T> published(QRXProperty id)
{
    return QRXPropertyStore::hasProperty(id) ? QRXPropertyStore::getProperty<std::shared_ptr<T>>(id)
                                             : nullptr;
}

// Ends the program as its Quit command does; keys would go to a popover that a
// failed step left open.
inline void quitProgram()
{
    zopUI::cUIApplication::getInstance().quit();
}

inline std::shared_ptr<Quoravex::cQuoravexDataset> currentDataset()
{
    return published<Quoravex::cQuoravexDataset>(QRXProperty::kCurrentDataset);
}

// The display state of an object of the current dataset (2 visible, 4 highlighted).
inline uint8_t objectState(int objectId)
{
    auto const dataset = currentDataset();
    return dataset ? dataset->getIdentifiableObjectStateModel()->getState(zopMorphidex::ObjectId(objectId))
                   : 0;
}

inline bool objectVisible(int objectId)
{
    return (objectState(objectId) & 2) != 0;
}

inline zopMorphidex::StructurePtr structure(int id)
{
    return published<zopMorphidex::cMorphidex>(QRXProperty::kMorphidex)
        ->getStructure(zopMorphidex::StructureId(id));
}

inline zopUI::cGtkToolbar& toolbarPeer()
{
    auto const toolbars = published<Quoravex::cToolbarManager>(QRXProperty::kToolbarManager);
    return dynamic_cast<zopUI::cGtkToolbar&>(*toolbars->getToolbar()->nativeToolbar());
}

inline std::shared_ptr<Quoravex::cToolbarManager> toolbarManager()
{
    return published<Quoravex::cToolbarManager>(QRXProperty::kToolbarManager);
}

// The popover of a popup window once it is on screen and drew; null when it did not show.
inline GtkWidget* shownPopover(zopUI::cPopupWindow const& popup)
{
    GtkWidget* popover = nullptr;
    bool const shown = ui_test::waitUntil(
        [&]
        {
            auto const peer = std::dynamic_pointer_cast<zopUI::cGtkPopupWindow>(popup.getNativeComponent());
            popover = peer && peer->getPopover() ? peer->getPopover()->widget() : nullptr;
            return popover && gtk_widget_get_mapped(popover);
        },
        20s);
    return shown && ui_test::waitUntilDrawn(popover) ? popover : nullptr;
}

// The main window's menu bar.
inline GtkWidget* menuBar()
{
    auto const menus = std::dynamic_pointer_cast<Quoravex::cMenuManager>(
        published<Quoravex::cMenuItemDirectory>(QRXProperty::kMenuManager));
    auto const peer =
        std::dynamic_pointer_cast<zopUI::cNativeMenuBar>(menus->getMenuBar()->nativeMenuComponent());
    return peer ? peer->windowMenuBar() : nullptr;
}

// Opens the menu with a click on its title, in a window too narrow for the
// menu bar first on the one button the menus folded into.
inline void openMenu(ui_test::XInput& input, std::string const& menu)
{
    GtkWidget* const folded =
        ui_test::findWidget(menuBar(), [](GtkWidget* widget)
                            { return GTK_IS_MENU_BUTTON(widget) && gtk_widget_get_mapped(widget); });
    if (folded)
    {
        ASSERT_NO_FATAL_FAILURE(ui_test::clickMiddle(input, folded));
    }
    ui_test::clickLabel(input, menuBar(), menu);
}

// Chooses the item of the menu with clicks, once the item shows; false when it did not.
inline bool chooseMenuItem(std::string const& menu, std::string const& item)
{
    // A menu still closing from the last choice would take the click on the
    // menu's title as a click outside it.
    ui_test::waitUntil(
        []
        {
            return !ui_test::findWidget(menuBar(), [](GtkWidget* widget)
                                        { return GTK_IS_POPOVER(widget) && gtk_widget_get_mapped(widget); });
        },
        10s);
    ui_test::XInput input;
    openMenu(input, menu);
    if (!ui_test::waitUntil([&] { return ui_test::findLabel(menuBar(), item) != nullptr; }, 20s))
        return false;
    ui_test::clickLabel(input, menuBar(), item);
    return true;
}

inline GtkWidget* widgetOf(zopUI::cComponent const& component)
{
    return static_cast<GtkWidget*>(component.getNativeHandle());
}

// A click in the middle of the widget, as a person's.
inline void click(GtkWidget* widget)
{
    ui_test::XInput input;
    input.click(widget, gtk_widget_get_width(widget) / 2.0, gtk_widget_get_height(widget) / 2.0);
}

// Clicks the label showing the text under the root, once it shows.
inline bool clickText(GtkWidget* root, std::string const& text)
{
    GtkWidget* label = nullptr;
    if (!ui_test::waitUntil([&] { return (label = ui_test::findLabel(root, text)) != nullptr; }, 20s))
        return false;
    click(label);
    return true;
}

// Waits until the widget drew its next frames and saves what it shows.
inline void shoot(GtkWidget* widget, std::string const& name)
{
    ASSERT_TRUE(widget) << name;
    ASSERT_TRUE(ui_test::waitUntilDrawn(widget)) << name;
    ui_test::saveScreenshot(widget, name);
}

inline std::shared_ptr<Quoravex::cModelSceneView> modelView()
{
    auto const manager = Quoravex::cUIManager::getPublished();
    return manager ? manager->getModelSceneView() : nullptr;
}

inline platform::toolkit::GLView* modelGLView()
{
    auto const view = modelView();
    auto const peer =
        view ? std::dynamic_pointer_cast<zopUI::cNativeGraphicsView3D>(view->getNativeComponent()) : nullptr;
    return peer ? peer->getGLView() : nullptr;
}

// Asks the 3D view for a frame and waits until the window showed it.
inline bool waitForModelFrame()
{
    auto* const gl = modelGLView();
    if (!gl)
        return false;
    uint64_t const shown = gl->framesShown();
    modelView()->repaint();
    return ui_test::waitUntil([&] { return gl->framesShown() > shown; }, 20s) &&
           ui_test::waitUntilDrawn(gl->widget());
}

// Where a point of the scene shows in the 3D view's widget (top-left origin).
inline zopMath::Vector3<float> projectInModelView(zopMath::Vector3<float> const& point)
{
    auto const view = modelView();
    auto const& camera = *view->getCamera();
    GtkWidget* const widget = modelGLView()->widget();
    return camera.projectToViewport(camera.getTransform().inverse().transformPoint(point),
                                    {gtk_widget_get_width(widget), gtk_widget_get_height(widget)});
}

// The structure the 3D view finds under a point of its widget.
inline int structureAt(zopMath::Vector3<float> const& at)
{
    auto const view = modelView();
    view->hitTestAt({int(at.x), int(at.y)});
    return Quoravex::cModelSceneView::hitStructure(view->getCurrentHit());
}

inline std::shared_ptr<Quoravex::cLessonView> lessonView()
{
    auto const manager = Quoravex::cUIManager::getPublished();
    return manager ? std::dynamic_pointer_cast<Quoravex::cLessonView>(manager->getLessonView()) : nullptr;
}

// Waits until the lesson pane shows the page of the title.
inline bool waitForLessonPage(std::string const& title)
{
    auto const view = lessonView();
    return ui_test::waitUntil(
        [&]
        {
            return view->getPane()->isLoaded() && view->getNavigationPanel()->getTitleText() == title &&
                   view->getPane()->text().contains(zopCore::cString("<title>" + title));
        },
        30s);
}

// Runs the script in the lesson page and answers its result's text.
inline std::string evaluateInLesson(std::string const& script)
{
    std::optional<std::string> result;
    lessonView()->getPane()->callJavaScript(
        zopCore::cString(script), [&](zopCore::cString const& text, zopCore::ExitStatus status)
        { result = status == zopCore::kExitStatusOK ? text.toStdString() : "(failed)"; });
    ui_test::waitUntil([&] { return result.has_value(); }, 20s);
    return result.value_or("(no result)");
}

// Clicks the lesson page's link showing the text where it shows: the page
// tells where the link lies, the click is the pointer's. Answers whether the
// link was found.
inline bool clickLessonLink(std::string const& text)
{
    std::string const where = evaluateInLesson(
        "(function () { var link = Array.from(document.querySelectorAll('a')).find(function (a) { return "
        "a.textContent === '" +
        text +
        "'; }); var box = link.getBoundingClientRect(); return Math.round(box.left + box.width / 2) * "
        "100000 + Math.round(box.top + box.height / 2); })()");
    char* end = nullptr;
    long const packed = std::strtol(where.c_str(), &end, 10);
    if (end == where.c_str() || *end != '\0' || packed <= 0)
        return false;
    ui_test::XInput input;
    input.click(widgetOf(*lessonView()->getPane()), double(packed / 100000), double(packed % 100000));
    return true;
}

// Opens the anatomy popup with a click on the toolbar's anatomy button and
// answers its popover once it drew; null when it did not show.
inline GtkWidget* openAnatomyPopup()
{
    auto const button = toolbarManager()->getAnatomyButton();
    if (!button || !button->popupWindow())
        return nullptr;
    click(toolbarPeer().itemWidget(*button));
    return shownPopover(*button->popupWindow());
}

inline void closeAnatomyPopup()
{
    toolbarManager()->getAnatomyButton()->popupWindow()->setVisible(false);
}

// The whole program in a 1200 by 800 window on the phantom datasets: once the
// start-up has settled the steps run (a failed assertion ends them), then the
// program quits.
class cScenarioTest : public app_test::RunningApplicationTest
{
protected:
    // Answers the program's exit code.
    int runScenario(std::function<void(GtkWidget*)> steps)
    {
        return runProgram({"-winW", "1200", "-winH", "800"},
                          [steps = std::move(steps)](GtkWidget* window)
                          {
                              whenSettled(
                                  [steps, window]
                                  {
                                      steps(window);
                                      quitProgram();
                                  });
                          });
    }
};

} // namespace scenario
