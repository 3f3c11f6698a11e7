// The "Scene Graph" and "Pins" inspector windows of the developer tools.

#include "app/developer/cDevelopment.h"

#include "app/state/cViewState.h"
#include "app/uimanager/cUIManager.h"
#include "app/views/cCrossSectionArea.h"
#include "app/views/cCrossSectionView.h"
#include "app/views/cModelSceneView.h"
#include "app/views/cProsectionArea.h"
#include "app/views/cProsectionSceneView.h"
#include "app/views/cQRX3DScene.h"
#include "core/cProgress.h"
#include "core/cSystem.h"
#include "graphics/cMermaidNodeExporter.h"
#include "io/cTextOutput.h"
#include "ui/cBorderLayoutManager.h"
#include "ui/cComboBox.h"
#include "ui/cImageButton.h"
#include "ui/cRowLayoutManager.h"
#include "ui/cSceneGraphTreeDataSource.h"
#include "ui/cTablePane.h"
#include "ui/cWindow.h"
#include "uibase/cImageButtonImageSet.h"
#include "utilities/cThreadedProgressAction.h"
#include "utilities/cTimer.h"
#include "volumeapp/cPinManager.h"
#include "volumeui/cPinsTreeDataSource.h"

namespace Quoravex
{

namespace
{
// Interval of the automatic refresh of the scene graph tree while its window is displayable; the
// pins window has no such timer.
constexpr int kRefreshMilliseconds = 2000;

// Both inspectors start from this frame. The opening size and the minimum size are the same 600 by
// 600, so the window can grow but not shrink below the size it opens with.
std::shared_ptr<zopUI::cFrame> makeInspectorWindow(char const* title)
{
    auto window = zopUI::cFrame::create(title);
    window->setBounds({0, 0, 600, 600});
    window->setMinimumSize({600, 600});
    window->setInsets({4, 4, 4, 4});
    return window;
}

// The border-laid content of an inspector window: the tree in the centre and a
// row of buttons at the bottom right.
std::shared_ptr<zopUI::cPanel> makeContent(std::shared_ptr<zopUI::cTableTreePane> const& tree,
                                           std::vector<std::shared_ptr<zopUI::cImageButton>> const& buttons)
{
    // Two border layouts are nested. The outer one holds the tree in region 0 and the bottom panel
    // in region 3; the bottom panel holds the button row in its region 1. Region 2 of the outer
    // layout stays free, and buildSceneGraphWindow puts its scene selector there.
    auto content = std::make_shared<zopUI::cPanel>();
    auto layout = std::make_shared<zopUI::cBorderLayoutManager>(4);
    content->setLayoutManager(layout);
    // The margin changes at system version 22: version 21 gives 6, version 22 gives 10.
    int const inset = zopCore::cSystem::getOperatingSystemVersion() >= 22 ? 10 : 6;
    content->setInsets({inset, inset, inset, inset});
    layout->addComponent(tree, 0);

    auto bottom = std::make_shared<zopUI::cPanel>();
    auto bottomLayout = std::make_shared<zopUI::cBorderLayoutManager>(4);
    bottom->setLayoutManager(bottomLayout);
    auto row = std::make_shared<zopUI::cPanel>();
    auto rowLayout = std::make_shared<zopUI::cRowLayoutManager>(16);
    row->setLayoutManager(rowLayout);
    for (auto const& button : buttons)
        rowLayout->addComponent(button, 0.0f);
    bottomLayout->addComponent(row, 1);
    layout->addComponent(bottom, 3);
    return content;
}

// The columns go in before the source, so the tree already has them when rows arrive. Options that
// one inspector alone needs are set by the caller, as setShowRoot is.
std::shared_ptr<zopUI::cTableTreePane>
makeTree(std::shared_ptr<zopUI::cTableTreeDataSource> const& source,
         std::vector<std::shared_ptr<zopUI::cTableColumn>> const& columns)
{
    auto tree = std::make_shared<zopUI::cTableTreePane>();
    tree->addAllColumns(columns);
    tree->setShowColumnHeaders(false);
    tree->setShowItemSeparators(true);
    tree->setTreeDataSource(source);
    return tree;
}

// The action is moved into the button's event, so whatever it captures by value lives as long as
// that connection. Capture weakly what the button must not keep alive, as makeRefreshButton does.
std::shared_ptr<zopUI::cImageButton> makeImageButton(char const* image, char const* symbol,
                                                     std::function<void()> action)
{
    auto button = std::make_shared<zopUI::cImageButton>(zopCore::cString());
    button->setDrawBackground(false);
    button->setImageSet(zopUI::cImageButtonImageSet::generateThemedImageSet(image, symbol, -1, -1, true));
    button->actionEvent.connect(button.get(), std::move(action));
    return button;
}

// The button holds the source weakly: it does not prolong the source's life, and a press after the
// source is gone does nothing.
std::shared_ptr<zopUI::cImageButton> makeRefreshButton(std::shared_ptr<zopUI::cTableDataSource> const& source)
{
    return makeImageButton("developer/RefreshMediumTemplate", "arrow.clockwise",
                           [weak = std::weak_ptr(source)]
                           {
                               if (auto const s = weak.lock())
                                   s->dataReplaced.fire();
                           });
}
} // namespace

void cDevelopment::displaySceneGraph()
{
    // The old connection is dropped before the window is shown and the new one is made after the
    // timer has started, so no signal raised by the calls in between can reach the handler and
    // stop the timer.
    mDisplayableConnection.reset();
    if (!mSceneGraphWindow)
        buildSceneGraphWindow();
    mSceneGraphWindow->setVisible(true);
    mSceneGraphWindow->setDisplayable(true);
    mRefreshTimer->start();
    // A window that stops being displayable also stops the timer, so the tree is not refreshed
    // unseen; the next displaySceneGraph starts it again.
    mDisplayableConnection = zopCore::cScopedConnection(mSceneGraphWindow->displayableChanged,
                                                        [this](bool displayable)
                                                        {
                                                            if (!displayable)
                                                                mRefreshTimer->stop();
                                                        });
}

// The scene list comes first because both the source and the selector are filled from it, and the
// source must exist before the tree, the refresh button and the timer's handler use it.
void cDevelopment::buildSceneGraphWindow()
{
    mSceneGraphWindow = makeInspectorWindow("Scene Graph");
    buildSceneList();
    // Calling front() on an empty list is undefined behaviour, so without scenes the source is
    // made with neither camera nor root, and the selector stays empty.
    mSceneGraphSource = mSceneList.empty() ? std::make_shared<zopUI::cSceneGraphTreeDataSource>()
                                           : std::make_shared<zopUI::cSceneGraphTreeDataSource>(
                                                 mSceneList.front()->mCamera, mSceneList.front()->mRoot);

    auto selector = std::make_shared<zopUI::cComboBox>();
    for (auto const& scene : mSceneList)
        selector->addItem(scene->mName);
    // The selector was filled in list order, so its index is also the index into mSceneList. A
    // change swaps the camera and root of the one source the tree already uses; an index past the
    // end leaves the shown scene alone.
    mSceneGraphConnections.emplace_back(selector, selector->selectionChanged,
                                        [this](unsigned long index)
                                        {
                                            if (index >= mSceneList.size())
                                                return;
                                            mSceneGraphSource->setCamera(mSceneList[index]->mCamera);
                                            mSceneGraphSource->setRoot(mSceneList[index]->mRoot);
                                        });

    auto const tree = makeTree(mSceneGraphSource, zopUI::cSceneGraphTreeDataSource::createColumns());
    // The camera and the root are the outline's top rows.
    tree->setShowRoot(false);
    auto const exportButton =
        makeImageButton("ExportFavoriteTemplate", "square.and.arrow.up", [this] { exportSceneGraph(); });
    auto const content = makeContent(tree, {exportButton, makeRefreshButton(mSceneGraphSource)});
    // The cast is unchecked and holds because makeContent installs a cBorderLayoutManager on the
    // panel it returns; another layout there needs a change here too.
    std::static_pointer_cast<zopUI::cBorderLayoutManager>(content->getLayoutManager())
        ->addComponent(selector, 2);
    mSceneGraphWindow->addComponent(content);

    // Made here, started by displaySceneGraph. Its ticks fire dataChanged, while the refresh
    // button fires dataReplaced.
    mRefreshTimer = std::make_shared<zopUtilities::cTimer>(0, kRefreshMilliseconds);
    mSceneGraphConnections.emplace_back(mRefreshTimer->getFireEvent(), [this](zopUtilities::cTimer&)
                                        { mSceneGraphSource->dataChanged.fire(); });
}

// Collects the scenes that exist now, in a fixed order, and leaves no gap for a missing one: with
// just the 3D scene and the coronal view present, "3D Scene" is at 0 and "Coronal Cross Section"
// at 1. The first entry is the one shown at opening.
void cDevelopment::buildSceneList()
{
    // Clearing first keeps a repeated call from listing scenes twice; without a published UI
    // manager the list stays empty.
    mSceneList.clear();
    auto const manager = cUIManager::getPublished();
    if (!manager)
        return;
    if (auto const view = manager->getModelSceneView(); view && view->get3DScene())
        mSceneList.push_back(
            std::make_shared<SceneView>("3D Scene", view->getCamera(), view->get3DScene()->getBodySpace()));
    auto const prosection = manager->getProsectionArea();
    if (auto const view = prosection ? prosection->getProsectionSceneView() : nullptr)
        mSceneList.push_back(
            std::make_shared<SceneView>("Prosection Scene", view->getCamera(), view->getSceneRoot()));
    std::pair<int, char const*> const crossSections[] = {{kAreaAxial, "Axial Cross Section"},
                                                         {kAreaCoronal, "Coronal Cross Section"},
                                                         {kAreaSagittal, "Sagittal Cross Section"}};
    // The area, its view and its scene may each be null, and a null is handed down the chain, so a
    // cross section that is not set up is skipped.
    for (auto const& [id, name] : crossSections)
    {
        auto const area = manager->getCrossSectionAreaById(id);
        auto const view = area ? area->getCrossSectionView() : nullptr;
        auto const scene = view ? view->getCrossSectionScene() : nullptr;
        if (scene)
            mSceneList.push_back(std::make_shared<SceneView>(name, scene->getCamera(), scene->getRootNode()));
    }
}

// The work has two halves: a task that turns the graph into text, and a completion that writes the
// text to the file chosen beforehand. Without a chosen file or a scene nothing starts.
void cDevelopment::exportSceneGraph()
{
    auto const file = chooseFile(Dialog::kSave, "txt", "Text File", mSceneGraphWindow.get());
    if (!file || mSceneList.empty())
        return;
    // The export always writes the first scene, whatever the selector shows.
    auto const root = mSceneList.front()->mRoot;
    // The task captures the root alone and not this, so it does not read mSceneList while it runs.
    zopUtilities::cThreadedProgressAction::run(
        [root](std::shared_ptr<zopCore::cProgress> progress)
        {
            progress->setIndeterminate(true);
            progress->setMessage("Exporting...");
            zopGraphics::cMermaidNodeExporter exporter;
            exporter.setEnabledColor(zopMath::Color4<float>::kBlue);
            exporter.setDisabledColor(zopMath::Color4<float>::kGray);
            // The completion tests for this code 1 before it touches the result, so the two must
            // stay in step.
            return zopUtilities::cThreadedProgressAction::Status(1, exporter.exportGraph(root), {});
        },
        "Exporting Scene Graph", mSceneGraphWindow.get(),
        [this, file = *file](zopUtilities::cThreadedProgressAction::Status const& status)
        {
            if (status.mCode != 1)
                return;
            try
            {
                auto const output = zopIO::cTextOutput::createForFile(file, zopIO::cTextOutput::kUTF8, 1);
                // boost::any_cast matches the exact type: the exporter's result has to stay a
                // zopCore::cString, since another string type would throw boost::bad_any_cast and
                // not be converted.
                output->print(boost::any_cast<zopCore::cString>(status.mResult));
                output->close();
            }
            catch (zopCore::cExceptionBase const& error)
            {
                mAsk("Export Error", error.getMessage(), kPinsFileNotice);
            }
        });
}

void cDevelopment::displayPins()
{
    if (!mPinsWindow)
        buildPinsWindow();
    mPinsWindow->setVisible(true);
    mPinsWindow->setDisplayable(true);
}

void cDevelopment::buildPinsWindow()
{
    mPinsWindow = makeInspectorWindow("Pins");
    // The pin manager is looked up once, when the window is built, and later calls of displayPins
    // show the same window with the same source.
    auto const source = std::make_shared<zopVolumeApp::cPinsTreeDataSource>(
        QRXPropertyStore::getProperty<std::shared_ptr<zopVolumeApp::cPinManager>>(QRXProperty::kPinManager));
    auto const tree = makeTree(source, zopVolumeApp::cPinsTreeDataSource::getColumns());
    mPinsWindow->addComponent(makeContent(tree, {makeRefreshButton(source)}));
}

} // namespace Quoravex
