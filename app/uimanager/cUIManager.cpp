/*
 * Owns the panes by area id and connects them to the datasets, the undo manager, the property
 * store and the keyboard. Most calls look up a pane by id, reach its view, scene or camera, and do
 * nothing or give an empty value when one is missing. A dataset switch binds the dataset to the
 * views, lets the current template adjust its flags and then lays out again; other layout changes
 * also end in relayoutViewTemplate. The constructor makes these links and the destructor takes
 * back the property listener and the undo producers, which are not tied to mConnections.
 */
#include "app/uimanager/cUIManager.h"

#include "app/datasets/cDatasetManager.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/lessons/cLessonPage.h"
#include "app/panels/cAnatomyView.h"
#include "app/state/cStateServices.h"
#include "app/state/cUndoManager.h"
#include "app/uimanager/cTouchViewTemplate.h"
#include "app/uimanager/cUIServices.h"
#include "app/views/cClonedModelSceneView.h"
#include "app/views/cCrossSectionArea.h"
#include "app/views/cCrossSectionAreaUndoable.h"
#include "app/views/cCrossSectionView.h"
#include "app/views/cDissectionArea.h"
#include "app/views/cDissectionAreaUndoable.h"
#include "app/views/cModelSceneView.h"
#include "app/views/cProsectionArea.h"
#include "app/views/cProsectionSceneView.h"
#include "graphics/cCamera.h"
#include "graphics/cContext3D.h"
#include "graphics/cRenderer.h"
#include "imaging/c3DImage.h"
#include "io/cPath.h"
#include "io/cSystemLocation.h"
#include "io/cUNCPath.h"
#include "math/RigidBodyTransformT.h"
#include "ui/cContainer.h"
#include "ui/cKeyEvent.h"
#include "ui/cKeyType.h"
#include "ui/cWindow.h"
#include "utilities/cFutureAction.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Quoravex
{

namespace
{
// The "file" address of a file of the application's resource folder.
zopIO::cURI resourceFileURI(char const* relative)
{
    zopIO::cUNCPath const folder =
        zopIO::cSystemLocation::getLocation(zopIO::cSystemLocation::kResourceFolder);
    return zopIO::cUNCPath(folder, zopIO::cPath(relative)).toURI();
}

// The view's camera position, focal point and up direction, and the extent
// visible at the focal distance; nothing without a view or camera.
template <class View>
void readCameraState(View const* view, cUIManager::Vec3& position, cUIManager::Vec3& focalPoint,
                     cUIManager::Vec3& up, cUIManager::Vec2& extent)
{
    // The outputs are left untouched here, so callers must give them values first.
    if (!view || !view->getCamera())
        return;
    zopGraphics::cCamera const& camera = *view->getCamera();
    position = camera.getPosition();
    focalPoint = camera.getFocalPoint();
    up = camera.getUpDirection();
    extent = view->getVisibleExtent();
}
} // namespace

// The panes are moved into the members before the body runs, because the linking calls and the
// template look them up through getArea() and getLessonView().
cUIManager::cUIManager(std::shared_ptr<zopUI::cWindow> mainWindow,
                       std::shared_ptr<zopUI::cWindow> secondWindow, sUIManagerPanes panes)
    : mMainWindow(std::move(mainWindow)), mBackgroundPanel(std::make_shared<zopUI::cPanel>()),
      mAreas(std::move(panes.mAreas)), mLessonView(std::move(panes.mLessonView)),
      mAnatomyView(std::move(panes.mAnatomyView)), mSecondWindow(std::move(secondWindow))
{
    mBackgroundPanel->initialize();
    if (mMainWindow)
    {
        mBackgroundPanel->setBackgroundColor(mMainWindow->getBackgroundColor());
        mMainWindow->addComponent(mBackgroundPanel);
    }
    // Without this property there is no template at all: getCurrentViewTemplate() then gives null,
    // and layout requests do nothing.
    if (QRXPropertyStore::getBoolProperty(QRXProperty::kTableLayout))
        mViewTemplates.push_back(std::make_shared<cTouchViewTemplate>(mMainWindow, mBackgroundPanel));
    linkPartners();
    // The first template is the current one from the start, so it is activated directly and no
    // template change events are fired.
    if (!mViewTemplates.empty())
        mViewTemplates.front()->activate(*this, false);
    linkSelectedArea();
    linkDoubleTaps();
    if (mSecondWindow)
        makeStereoView();
    auto const services = cStateServices::get();
    // A dataset current before the manager was made is shown at once.
    if (services.currentDataset())
        onDatasetSwitched();
    setDatasetManager(services.mDatasetManager.lock());
    setUndoManager(services.mUndoManager.lock());
    if (mMainWindow)
        mConnections.emplace_back(mMainWindow, mMainWindow->keyListeners,
                                  [this](zopUI::cKeyEvent const& event, int& action)
                                  {
                                      // The key is marked consumed only when a view used it;
                                      // otherwise other listeners can still act on it.
                                      if (handleViewKey(event, mMainWindow->getMousePosition()))
                                          action = zopUI::kKeyConsumed;
                                  });
}

std::shared_ptr<cUIManager> cUIManager::create(std::shared_ptr<zopUI::cWindow> mainWindow,
                                               std::shared_ptr<zopUI::cWindow> secondWindow,
                                               std::shared_ptr<zopUI::cQuestion> const& pageQuestion)
{
    // Counted from zero: the auxiliary areas show the second colour volume, while the main areas
    // get index 0.
    constexpr unsigned long kAuxColorVolumeIndex = 1;
    return std::make_shared<cUIManager>(std::move(mainWindow), std::move(secondWindow),
                                        makePanes(kAuxColorVolumeIndex, pageQuestion));
}

sUIManagerPanes cUIManager::makePanes(unsigned long auxColorVolumeIndex,
                                      std::shared_ptr<zopUI::cQuestion> const& pageQuestion)
{
    sUIManagerPanes panes;
    // Areas made with create() are initialized in a second step before they go into the map.
    auto dissection = cDissectionArea::create();
    dissection->initialize();
    panes.mAreas[kAreaDissection] = dissection;
    // The loop relies on the ids running axial, coronal, sagittal in both sets. For i = 1 it makes
    // the main coronal area with axis 1 and volume 0, and its auxiliary partner with axis 1 and
    // the auxiliary volume.
    uint32_t const axes[] = {2, 1, 0}; // axial, coronal, sagittal
    for (int i = 0; i < 3; ++i)
        for (auto const& [id, index] :
             {std::pair{kAreaAxial + i, 0ul}, std::pair{kAreaAuxAxial + i, auxColorVolumeIndex}})
            panes.mAreas[id] = std::make_shared<cCrossSectionArea>(axes[i], index);
    auto prosection = cProsectionArea::create();
    prosection->initialize();
    panes.mAreas[kAreaProsection] = prosection;
    panes.mLessonView = makeLessonView(pageQuestion);
    panes.mAnatomyView = std::make_shared<cAnatomyView>();
    panes.mAnatomyView->initialize();
    return panes;
}

std::shared_ptr<cLessonView> cUIManager::makeLessonView(std::shared_ptr<zopUI::cQuestion> const& pageQuestion)
{
    // The property is tested before it is read. A missing or empty address becomes an empty URI,
    // and the lesson view still gets the index page from the resource folder.
    auto const online =
        QRXPropertyStore::hasProperty(QRXProperty::kLessonIndexAddress)
            ? QRXPropertyStore::getProperty<zopCore::cString>(QRXProperty::kLessonIndexAddress)
            : zopCore::cString();
    auto const view = std::make_shared<cMainLessonView>(
        online.isEmpty() ? zopIO::cURI() : zopIO::cURI(online), resourceFileURI("lessons/index.html"));
    // The tutorial pages come with the lessons of the resources.
    view->setTutorialURI(resourceFileURI("lessons/tutorial/index.html"));
    if (pageQuestion)
        view->setApplicationObject(pageQuestion);
    view->initialize();
    return view;
}

void cUIManager::linkSelectedArea()
{
    std::shared_ptr<cCrossSectionArea> const areas[] = {getCrossSectionAreaById(kAreaAxial),
                                                        getCrossSectionAreaById(kAreaCoronal),
                                                        getCrossSectionAreaById(kAreaSagittal)};
    // Selection works across the three main areas together, so if one is missing none is linked.
    if (!areas[0] || !areas[1] || !areas[2])
        return;
    // Connected under this, which is what the destructor hands to removeListeners. The lambda
    // holds its own shared pointers to the areas, so they stay alive as long as the listener does.
    QRXPropertyStore::getPropertyEvent(QRXProperty::kSelectedCrossSectionArea)
        .connect(this,
                 [areas](QRXProperty, boost::any const& value)
                 {
                     // The value is a position in the areas array, 0 axial, 1 coronal, 2 sagittal,
                     // and not the axis number, where 0 is sagittal. An empty value selects the
                     // axial area; a number outside 0 to 2 deselects all three.
                     int const selected = value.empty() ? 0 : boost::any_cast<int>(value);
                     for (int i = 0; i < 3; ++i)
                         areas[i]->setSelected(selected == i);
                 });
    // Done before the areas' own events are connected, so this first selection is not written to
    // the property store.
    areas[0]->setSelected(true);
    for (int i = 0; i < 3; ++i)
        mConnections.emplace_back(areas[i], areas[i]->selectedChanged,
                                  [i](bool selected)
                                  {
                                      // Only selecting writes the property. Its listener then
                                      // deselects the other two areas, and because deselecting
                                      // writes nothing, the exchange ends there.
                                      if (selected)
                                          QRXPropertyStore::setProperty(
                                              QRXProperty::kSelectedCrossSectionArea, i);
                                  });
}

// Ties each main cross-section scene to the auxiliary scene of the same plane, in both directions,
// and reports the main one's changes through mViewScaleChanged. A main area without a view is
// skipped; one without a partner still reports.
void cUIManager::linkPartners()
{
    for (int main = kAreaAxial; main <= kAreaSagittal; ++main)
    {
        auto const mainArea = getCrossSectionAreaById(main);
        if (!mainArea || !mainArea->getCrossSectionView())
            continue;
        // Both sets list the planes in the same order, so a fixed distance leads to the partner:
        // with axial at 2 and auxiliary axial at 5, coronal 3 gives 6.
        auto const auxArea = getCrossSectionAreaById(main + kAreaAuxAxial - kAreaAxial);
        std::shared_ptr<zopVolumeApp::cCrossSectionScene> const mainScene =
            mainArea->getCrossSectionView()->getCrossSectionScene();
        std::shared_ptr<zopVolumeApp::cCrossSectionScene> const auxScene =
            auxArea && auxArea->getCrossSectionView() ? auxArea->getCrossSectionView()->getCrossSectionScene()
                                                      : nullptr;
        int const axis = mainArea->getAxis();
        // A main area's turn is its view scale; a partner follows it. The scenes'
        // own tolerance ends the echo between the two.
        mConnections.emplace_back(mainScene, mainScene->mViewChangedEvent,
                                  [this, axis, aux = auxScene.get()](float angle, Vec2 offset, auto...)
                                  {
                                      // Listeners hear of the change before the partner scene has
                                      // followed. They get the angle as the scale and the offset
                                      // as the centre.
                                      mViewScaleChanged.fire(axis, angle, offset);
                                      if (aux)
                                          aux->setViewRotationAndOffset(offset, angle);
                                  });
        if (auxScene)
            mConnections.emplace_back(auxScene, auxScene->mViewChangedEvent,
                                      [main = mainScene.get()](float angle, Vec2 offset, auto...)
                                      { main->setViewRotationAndOffset(offset, angle); });
    }
}

void cUIManager::setDatasetManager(std::shared_ptr<cDatasetManager> const& manager)
{
    // Dropping the old connections first keeps a replaced dataset manager from driving the layout.
    // Null leaves the UI manager with no dataset manager.
    mDatasetManagerConnections.clear();
    mDatasetManager = manager;
    if (!manager)
        return;
    // A prosection coming or going changes which panes are shown but not the dataset, so a new
    // layout is enough and nothing is bound again.
    mDatasetManagerConnections.emplace_back(manager, manager->mProsectionChangedEvent,
                                            [this](auto const&) { relayoutViewTemplate(true); });
    // The changed event comes after the dataset's cross-section transform has
    // moved to its volume, so the 3D view frames the body from there.
    mDatasetManagerConnections.emplace_back(manager, manager->mDatasetChangedEvent,
                                            [this](auto const&, auto const&) { onDatasetSwitched(); });
}

void cUIManager::onDatasetSwitched()
{
    // The order counts: the views get the dataset first, then the template drops the auxiliary
    // flag if the dataset has too few volumes, and the layout is computed from the corrected
    // flags.
    bindDataset();
    if (auto const current = getCurrentViewTemplate())
        current->datasetChanged();
    relayoutViewTemplate(true);
}

void cUIManager::bindDataset()
{
    auto const dataset = cStateServices::get().currentDataset();
    // Each area is told both the new and the previous dataset, so the old one is taken out before
    // it is overwritten. Either can be null, at the first dataset or after the last.
    auto const previous = std::exchange(mBoundDataset, dataset);
    if (auto const view = getModelSceneView())
        view->setQuoravexDataset(dataset);
    for (int id = kAreaAxial; id <= kAreaAuxSagittal; ++id)
        if (auto const area = getCrossSectionAreaById(id))
            area->datasetChanged(dataset, previous);
}

std::shared_ptr<cCrossSectionArea> cUIManager::getCrossSectionAreaById(int id) const
{
    // Null for an unknown id and also for an area of another type, such as the dissection area.
    return std::dynamic_pointer_cast<cCrossSectionArea>(getArea(id));
}

std::shared_ptr<cCrossSectionArea> cUIManager::getCrossSectionArea(int axis) const
{
    // Axis numbers and area ids run in opposite order: axis 0 is sagittal, 1 coronal, and any
    // other value axial.
    return getCrossSectionAreaById(axis == 0 ? kAreaSagittal : axis == 1 ? kAreaCoronal : kAreaAxial);
}

// The areas' producers follow the undo manager handed here: a new one gets new
// producers, bound to this manager's dissection and cross-section areas.
void cUIManager::setUndoManager(std::shared_ptr<cUndoManager> const& undo)
{
    // Releasing the pointer alone would leave a producer that is still held elsewhere bound to the
    // area, so it is detached before the reset.
    if (mDissectionAreaUndo)
        mDissectionAreaUndo->setDissectionArea(nullptr);
    mDissectionAreaUndo.reset();
    mCrossSectionAreaUndo.reset();
    if (!undo)
        return;
    mDissectionAreaUndo = std::make_shared<cDissectionAreaUndoableProducer>();
    mCrossSectionAreaUndo = std::make_shared<cCrossSectionAreaUndoableProducer>();
    undo->followProducer(mDissectionAreaUndo);
    undo->followProducer(mCrossSectionAreaUndo);
    // Just the dissection area and the three main cross-section areas are handed to the producers,
    // not the auxiliary ones.
    mDissectionAreaUndo->setDissectionArea(getDissectionArea());
    for (int area : {kAreaSagittal, kAreaCoronal, kAreaAxial})
        mCrossSectionAreaUndo->addCrossSectionArea(getCrossSectionAreaById(area));
}

// The property store outlives the manager, so listeners registered under this have to go. A null
// undo manager detaches the producer from the dissection area.
cUIManager::~cUIManager()
{
    QRXPropertyStore::removeListeners(this);
    setUndoManager(nullptr);
}

// A double tap on a cross-section view enlarges it in the layout, or restores it.
void cUIManager::linkDoubleTaps()
{
    for (int id = kAreaAxial; id <= kAreaAuxSagittal; ++id)
        if (auto const area = getCrossSectionAreaById(id); area && area->getCrossSectionView())
        {
            auto const view = area->getCrossSectionView();
            // A strong pointer inside the view's own event would keep the view alive. If the view
            // is gone, lock() gives null and toggleExpanded returns.
            std::weak_ptr<zopUI::cComponent> const weakView = view;
            mConnections.emplace_back(view, view->mDoubleTappedEvent,
                                      [this, weakView] { toggleExpanded(weakView.lock()); });
        }
}

// While an area is expanded, a double tap can only collapse it. With coronal expanded, a tap in
// the coronal or auxiliary coronal view restores the layout, and a tap in any other view changes
// nothing, because collapseView ignores views outside the expanded area.
void cUIManager::toggleExpanded(std::shared_ptr<zopUI::cComponent> const& view)
{
    auto const touch = std::dynamic_pointer_cast<cTouchViewTemplate>(getCurrentViewTemplate());
    if (!touch || !view)
        return;
    if (cTouchViewTemplate::hasExpandedArea())
        touch->collapseView(view);
    else
        touch->expandView(view);
}

// Null until a manager has been published in the UI services, and again once that manager is
// destroyed.
std::shared_ptr<cUIManager> cUIManager::getPublished()
{
    return cUIServices::get().mUIManager.lock();
}

cUIManager::ComponentPtr cUIManager::getArea(int id) const
{
    auto const found = mAreas.find(id);
    return found == mAreas.end() ? nullptr : found->second;
}

int cUIManager::getAreaId(ComponentPtr const& component) const
{
    // 0 means no area, for a null component as well as for one that is not in the map. The
    // comparison is with the area itself, so a view inside an area is not found.
    for (auto const& [id, area] : mAreas)
        if (component && area == component)
            return id;
    return 0;
}

cUIManager::TemplatePtr cUIManager::getCurrentViewTemplate() const
{
    // The range test also covers an empty template list, where the index is still 0.
    return mCurrentViewTemplate < mViewTemplates.size() ? mViewTemplates[mCurrentViewTemplate] : nullptr;
}

cUIManager::TemplatePtr cUIManager::findViewTemplate(int kind, TouchViewType type) const
{
    for (TemplatePtr const& candidate : mViewTemplates)
    {
        if (candidate->getKind() != kind)
            continue;
        // kNone accepts the first template of the kind. Any other type needs a touch template
        // whose flags currently make up that type, so the answer can change with the flags.
        if (type == TouchViewType::kNone)
            return candidate;
        auto const touch = std::dynamic_pointer_cast<cTouchViewTemplate>(candidate);
        if (touch && touch->getTouchViewType() == type)
            return candidate;
    }
    return nullptr;
}

void cUIManager::setCurrentViewTemplate(TemplatePtr const& viewTemplate)
{
    if (!viewTemplate || viewTemplate == getCurrentViewTemplate())
        return;
    auto const found = std::ranges::find(mViewTemplates, viewTemplate);
    // A template that is not in the list gives an index equal to the list's size, which
    // setCurrentViewTemplateIndex rejects.
    setCurrentViewTemplateIndex(static_cast<unsigned long>(found - mViewTemplates.begin()));
}

void cUIManager::setAuxColorVolumeIndex(unsigned long index)
{
    if (index == mAuxColorVolumeIndex)
        return;
    mAuxColorVolumeIndex = index;
    // Main scenes keep their volume; this reaches just the auxiliary range.
    forEachCrossSectionScene(kAreaAuxAxial, kAreaAuxSagittal,
                             [index](zopVolumeApp::cCrossSectionScene& scene)
                             { scene.setColorVolumeIndex(index); });
}

void cUIManager::setCurrentViewTemplateIndex(unsigned long index)
{
    if (index >= mViewTemplates.size())
        return;
    TemplatePtr const outgoing = getCurrentViewTemplate();
    // The index moves before the changing event, so a listener that asks for the current template
    // already gets the new one and must use the event's argument for the old. The old template is
    // deactivated before the new one is activated, and the changed event follows when both are
    // done.
    mCurrentViewTemplate = index;
    mViewTemplateChanging.fire(outgoing);
    if (outgoing)
        outgoing->deactivate(*this, false);
    TemplatePtr const incoming = mViewTemplates[index];
    if (incoming)
        incoming->activate(*this, false);
    mViewTemplateChanged.fire(incoming, index);
}

void cUIManager::selectViewTemplate(int kind, TouchViewType type)
{
    // If no template matches, the search gives null and the current template stays.
    setCurrentViewTemplate(findViewTemplate(kind, type));
}

void cUIManager::relayoutViewTemplate(bool keep)
{
    // The local pointer keeps the template alive through all the steps, whatever the calls in
    // between lead to.
    TemplatePtr const current = getCurrentViewTemplate();
    if (!current)
        return;
    beginLayoutUpdate();
    // Deactivating and activating the same template makes it run its layout again; for the touch
    // template, activate() ends in updateLayout. No view is excluded from the repaint that
    // follows.
    current->deactivate(*this, keep);
    current->activate(*this, keep);
    current->repaintViews(nullptr);
    endLayoutUpdate();
}

std::shared_ptr<cDissectionArea> cUIManager::getDissectionArea() const
{
    return std::dynamic_pointer_cast<cDissectionArea>(getArea(kAreaDissection));
}

std::shared_ptr<cProsectionArea> cUIManager::getProsectionArea() const
{
    return std::dynamic_pointer_cast<cProsectionArea>(getArea(kAreaProsection));
}

std::shared_ptr<cModelSceneView> cUIManager::getModelSceneView() const
{
    // A real dissection area answers for itself, even if its view is null; the other cases below
    // are not tried then.
    if (auto const area = getDissectionArea())
        return area->getModelSceneView();
    // Otherwise the dissection pane is the view itself or a container holding it.
    if (auto view = std::dynamic_pointer_cast<cModelSceneView>(getArea(kAreaDissection)))
        return view;
    auto const dissection = std::dynamic_pointer_cast<zopUI::cContainer>(getArea(kAreaDissection));
    if (!dissection)
        return nullptr;
    // Direct children only; a view nested deeper is not found.
    for (auto const& child : dissection->getComponents())
        if (auto view = std::dynamic_pointer_cast<cModelSceneView>(child))
            return view;
    return nullptr;
}

std::shared_ptr<cProsectionSceneView> cUIManager::getProsectionSceneView() const
{
    auto const area = getProsectionArea();
    return area ? area->getProsectionSceneView() : nullptr;
}

zopGraphics::cCamera* cUIManager::getProsectionCamera() const
{
    auto const view = getProsectionSceneView();
    // Borrowed from the view, so it is for use at once and not for keeping.
    return view ? view->getCamera().get() : nullptr;
}

void cUIManager::getProsectionCameraState(Vec3& position, Vec3& focalPoint, Vec3& up, Vec2& extent) const
{
    readCameraState(getProsectionSceneView().get(), position, focalPoint, up, extent);
}

void cUIManager::setProsectionCameraState(Vec3 const& position, Vec3 const& focalPoint, Vec3 const& up,
                                          Vec2 const& extent)
{
    if (auto const view = getProsectionSceneView())
        view->setCameraAndFit(position, focalPoint, up, extent);
}

void cUIManager::resetProsectionCamera(int)
{
    zopGraphics::cCamera* const camera = getProsectionCamera();
    if (!camera)
        return;
    // The camera is put 1000 units out on the y axis first and then aimed at the origin. The
    // integer argument has no influence.
    camera->setPosition({0, 1000, 0});
    camera->lookAt({0, 0, 0}, {0, 0, -1}, {1, 0, 0});
}

void cUIManager::resetProsectionView(bool placement)
{
    // The flag governs the placement in the 3D scene; the prosection view's own camera is reset
    // either way.
    cApplicationStateCoordinator::resetProsectionView(placement);
    resetProsectionCamera(0);
}

void cUIManager::setStandardView(int direction)
{
    if (auto const view = getModelSceneView())
        view->showStandardView(direction >= 0 && direction < 6 ? static_cast<unsigned>(direction) : 2u);
}

void cUIManager::rotateView(zopMath::Vector3<float> const& axis, float turns)
{
    if (auto const view = getModelSceneView())
        view->rotateAboutAxis(axis, turns);
}

void cUIManager::setProsectionStandardView(int direction)
{
    if (auto const view = getProsectionSceneView())
        view->setStandardView(direction >= 0 && direction < 6 ? direction : 2);
}

void cUIManager::rotateProsectionView(zopMath::Vector3<float> const& axis, float turns)
{
    if (auto const view = getProsectionSceneView())
        view->rotateAboutAxis(axis, turns);
}

void cUIManager::setCrossSectionViewScale(int axis, float scale)
{
    // The offset of zero centres the view, so setting a scale also discards any panning. The
    // scene's view rotation is the value used as the scale.
    if (auto const area = getCrossSectionArea(axis))
        area->getCrossSectionView()->getCrossSectionScene()->setViewRotationAndOffset({0, 0}, scale);
}

float cUIManager::getCrossSectionViewScale(int axis) const
{
    auto const area = getCrossSectionArea(axis);
    return area ? area->getCrossSectionView()->getCrossSectionScene()->getViewRotation() : 0.0f;
}

// Handles plain arrow keys for the area under the pointer: they step through a cross section or
// turn one of the two 3D views. Returns false, leaving the key to others, for any other key, with
// a modifier held, without a dataset or outside the areas.
bool cUIManager::handleViewKey(zopUI::cKeyEvent const& event, zopUI::Location position)
{
    int const key = event.getKey();
    bool const vertical = key == zopUI::kKeyUp || key == zopUI::kKeyDown;
    bool const horizontal = key == zopUI::kKeyLeft || key == zopUI::kKeyRight;
    bool const modified =
        event.isOptionDown() || event.isCommandDown() || event.isControlDown() || event.isShiftDown();
    if (event.getType() != zopUI::kKeyPressed || modified || !(vertical || horizontal))
        return false;
    // moveCrossSection uses the dataset without testing it and relies on this check.
    if (!cStateServices::get().currentDataset())
        return false;
    ComponentPtr const area = areaAt(position);
    if (!area)
        return false;
    // Up and left count as the positive turn, and move a cross section back one voxel.
    int const direction = key == zopUI::kKeyUp || key == zopUI::kKeyLeft ? 1 : -1;
    if (auto const crossSection = std::dynamic_pointer_cast<cCrossSectionArea>(area))
    {
        // Left and right do nothing over a cross section but still count as handled, since the
        // function goes on to return true.
        if (vertical)
            moveCrossSection(*crossSection, -direction);
    }
    else
    {
        // Counted in turns, 1/72 is 5 degrees for each key press, so 72 presses go round once.
        constexpr float kKeyTurn = 1.0f / 72.0f;
        // Up and down turn about x, left and right about y.
        zopMath::Vector3<float> const axis =
            vertical ? zopMath::Vector3<float>(1, 0, 0) : zopMath::Vector3<float>(0, 1, 0);
        if (area == getArea(kAreaDissection))
            rotateView(axis, direction * kKeyTurn);
        else if (area == getArea(kAreaProsection))
            rotateProsectionView(axis, direction * kKeyTurn);
    }
    return true;
}

cUIManager::ComponentPtr cUIManager::areaAt(zopUI::Location position) const
{
    for (auto const& [id, area] : mAreas)
    {
        // A hidden pane can still have bounds from an earlier layout under the pointer, so
        // visibility is tested first.
        if (!area->isVisible())
            continue;
        zopUI::Location const origin = area->getLocationIn(mMainWindow);
        zopUI::Bounds const bounds = area->getBounds();
        // The right and bottom edges are outside: an area at x = 100 with width 50 covers 100 to
        // 149. Neighbouring panes therefore never both claim a pixel, and the gap between them
        // belongs to no area.
        if (position.x >= origin.x && position.y >= origin.y && position.x < origin.x + bounds.width &&
            position.y < origin.y + bounds.height)
            return area;
    }
    return nullptr;
}

void cUIManager::moveCrossSection(cCrossSectionArea const& area, int direction) const
{
    auto const dataset = cStateServices::get().currentDataset();
    auto const& scene = area.getCrossSectionView()->getCrossSectionScene();
    // The step is measured in the volume this scene shows, which for an auxiliary area may differ
    // from the main one. A dataset without that volume is left unmoved.
    auto const volume = dataset->getColorVolume(scene->getColorVolumeIndex());
    if (!volume)
        return;
    zopMath::Vector3<float> const& voxel = volume->getVoxelSize();
    int const axis = scene->getAxis();
    float const step = static_cast<float>(direction);
    // One component is non-zero, along the scene's axis. With axis 2, a voxel depth of 0.5 and
    // direction -1 the shift is {0, 0, -0.5}.
    dataset->translateCrossSection(0, {axis == 0 ? step * voxel.x : 0.0f, axis == 1 ? step * voxel.y : 0.0f,
                                       axis != 0 && axis != 1 ? step * voxel.z : 0.0f});
}

void cUIManager::forEachCrossSectionScene(
    int firstId, int lastId, std::function<void(zopVolumeApp::cCrossSectionScene&)> const& action) const
{
    // Walks the ids from first to last inclusive, which works because the cross-section ids are
    // consecutive. Ids without a cross-section area are skipped.
    for (int id = firstId; id <= lastId; ++id)
        if (auto const area = getCrossSectionAreaById(id))
            action(*area->getCrossSectionView()->getCrossSectionScene());
}

void cUIManager::setAxesVisible(bool visible)
{
    // Covers all six scenes, main and auxiliary, and then stores the value, so the setting is kept
    // even when no areas exist.
    forEachCrossSectionScene(kAreaAxial, kAreaAuxSagittal,
                             [visible](zopVolumeApp::cCrossSectionScene& scene)
                             { scene.setAxesVisible(visible); });
    QRXPropertyStore::setProperty(QRXProperty::kAxesVisible, visible);
}

void cUIManager::setCrossSectionAxisColor(float color, float alpha)
{
    forEachCrossSectionScene(kAreaAxial, kAreaSagittal,
                             [color, alpha](zopVolumeApp::cCrossSectionScene& scene)
                             { scene.setAxisColorFactors(color, alpha); });
}

bool cUIManager::areAxesVisible() const
{
    // The axial scene answers for all, since setAxesVisible gives each scene the same value.
    auto const area = getCrossSectionAreaById(kAreaAxial);
    return area && area->getCrossSectionView()->getCrossSectionScene()->isAxesVisible();
}

void cUIManager::resetModelRotation()
{
    using Transform = zopMath::RigidBodyTransformT<float>;
    // Falls back to a default transform when none was ever stored.
    Transform transform = QRXPropertyStore::hasProperty(QRXProperty::kModelTransform)
                              ? QRXPropertyStore::getProperty<Transform>(QRXProperty::kModelTransform)
                              : Transform();
    zopMath::QuaternionT<float> const& rotation = transform.getRotation();
    constexpr float kTurned = 0.0001f;
    // A unit quaternion with x, y and z at zero is no rotation, whichever sign w has, so w is not
    // tested. A y of 0.38, about 45 degrees, is replaced; 0.00005 is taken as unrotated. The
    // translation is kept in both cases.
    if (std::max({std::fabs(rotation.x), std::fabs(rotation.y), std::fabs(rotation.z)}) >= kTurned)
        transform.setRotation(zopMath::QuaternionT<float>());
    // Stored also when unchanged: its listeners put the model back in place.
    QRXPropertyStore::setProperty(QRXProperty::kModelTransform, transform);
    forEachCrossSectionScene(kAreaAxial, kAreaSagittal,
                             [](zopVolumeApp::cCrossSectionScene& scene) { scene.resetView(); });
    // The views' zoom is the width they share: back to the fitted view.
    QRXPropertyStore::setProperty(QRXProperty::kSliceWidth,
                                  zopVolumeApp::cVolumeAppDataset::kFittedViewWidth);
}

void cUIManager::setBackfaceCulling(bool enabled)
{
    auto const view = getModelSceneView();
    // Does nothing without a view or without a renderer, and the request is not remembered for
    // later.
    if (auto const renderer = view ? view->getRenderer() : nullptr)
        renderer->setFaceCullingEnabled(enabled);
}

cQRX3DScene* cUIManager::get3DScene() const
{
    auto const view = getModelSceneView();
    return view ? view->get3DScene() : nullptr;
}

zopGraphics::cCamera* cUIManager::getCamera() const
{
    auto const view = getModelSceneView();
    return view ? view->getCamera().get() : nullptr;
}

void cUIManager::getCameraState(Vec3& position, Vec3& focalPoint, Vec3& up, Vec2& extent) const
{
    readCameraState(getModelSceneView().get(), position, focalPoint, up, extent);
}

void cUIManager::setCameraState(Vec3 const& position, Vec3 const& focalPoint, Vec3 const& up,
                                Vec2 const& extent)
{
    // Without a 3D view the state is dropped, not kept until one exists.
    if (auto const view = getModelSceneView())
        view->setCameraLookAt(position, focalPoint, up, extent);
}

void cUIManager::setRotationCenter(Vec3 const& center)
{
    if (auto const view = getModelSceneView())
        view->setRotationCenter(center, false);
}

cUIManager::Vec3 cUIManager::getRotationCenter() const
{
    auto const view = getModelSceneView();
    // A default vector stands in when there is no view, so callers cannot tell that case from a
    // centre with the same value.
    return view ? view->getRotationCenter() : Vec3();
}

void cUIManager::repaint3DView()
{
    if (auto const view = getModelSceneView())
        view->repaint();
}

// Shows a clone of the 3D view in the second window. Without a 3D view mStereoView stays null, and
// from then on isStereoEnabled() is false and setStereoEnabled() does nothing.
void cUIManager::makeStereoView()
{
    auto const view = getModelSceneView();
    if (!view)
        return;
    auto const mirror = view->createClonedView();
    mStereoView = mirror;
    mSecondWindow->addComponent(mirror);
    // Stereo is turned on in the drawing context, if there is one, before the view itself is
    // switched to it.
    if (auto const context = mirror->getContext3D())
        context->enableStereo(true);
    mirror->setStereo(true);
    // Once shown without stereo, the window leaves full screen and enters it again.
    mConnections.emplace_back(mirror, mirror->displayableChanged,
                              [this](bool displayable)
                              {
                                  // Nothing to do when the view is going away or when stereo is in
                                  // effect.
                                  if (!displayable || mStereoView->isStereo())
                                      return;
                                  // Leaving and entering full screen run as two separate deferred
                                  // actions, so the window can carry out the first before the
                                  // second starts. Both hold the window by shared pointer and do
                                  // not depend on the manager still existing.
                                  zopUtilities::cFutureAction::schedule(
                                      [window = mSecondWindow]
                                      {
                                          window->setFullScreen(false);
                                          zopUtilities::cFutureAction::schedule(
                                              [window] { window->setFullScreen(true); });
                                      });
                              });
}

bool cUIManager::isStereoEnabled() const
{
    return mStereoView && mStereoView->isStereo();
}

void cUIManager::setStereoEnabled(bool enabled)
{
    // Setting the present value again fires no event.
    if (!mStereoView || mStereoView->isStereo() == enabled)
        return;
    // Fired before the view changes: a listener that calls isStereoEnabled() still sees the old
    // value and should use the argument.
    mStereoChanged.fire(enabled);
    mStereoView->setStereo(enabled);
}

bool cUIManager::isFullScreen() const
{
    return mMainWindow && mMainWindow->isFullScreen();
}

void cUIManager::setFullScreen(bool fullScreen)
{
    // Both windows follow together, although isFullScreen() reports the main one alone.
    for (auto const& window : {mMainWindow, mSecondWindow})
        if (window)
            window->setFullScreen(fullScreen);
}

// Collects what applyViewState needs to bring the arrangement back: the template kind, and for the
// touch template its type, its expanded area and the auxiliary flag. Other known kinds record a
// cross-section area instead.
cViewState cUIManager::captureViewState() const
{
    TemplatePtr const current = getCurrentViewTemplate();
    // Without a template nothing is arranged: the state names no kind.
    cViewState state(current ? current->getKind() : 0);
    if (auto const touch = std::dynamic_pointer_cast<cTouchViewTemplate>(current))
    {
        state.setTouchViewType(touch->getTouchViewType());
        if (touch->hasExpandedArea())
            state.setExpandedArea(getAreaId(touch->getExpandedArea()));
        // Takes the bare flag, without the test for two colour volumes that isViewEnabled makes,
        // so the state records the setting and not what the dataset allows.
        state.setAuxMPR((touch->getViewFlags() & kViewFlagAuxMPR) != 0);
    }
    else if (state.getViewKind() == kViewKindClassic || state.getViewKind() == kViewKindCrossSection)
    {
        // The first main area showing wins, in the order axial, coronal, sagittal; if none shows,
        // the state's area is left as it was constructed.
        for (int const id : {kAreaAxial, kAreaCoronal, kAreaSagittal})
            if (auto const area = getArea(id); area && area->isShowing())
            {
                state.setArea(id);
                break;
            }
    }
    if (hasActiveProsection())
        state.setProsection(true);
    return state;
}

// A state of another kind switches to the first template of that kind, or changes nothing if there
// is none. A touch state is applied to the current template and does nothing when that is not a
// touch template.
void cUIManager::applyViewState(cViewState const& state)
{
    beginLayoutUpdate();
    if (state.getViewKind() != kViewKindTouch)
        selectViewTemplate(state.getViewKind(), TouchViewType::kNone);
    else if (auto const touch = std::dynamic_pointer_cast<cTouchViewTemplate>(getCurrentViewTemplate()))
    {
        // A changed flag word or expansion leads back to relayoutViewTemplate, which opens its own
        // layout update inside this one, so beginLayoutUpdate and endLayoutUpdate must work
        // nested.
        touch->applyViewState(state);
        touch->repaintViews(nullptr);
    }
    endLayoutUpdate();
}

std::optional<size_t> cUIManager::getCurrentColorVolumeCount() const
{
    auto const dataset = cStateServices::get().currentDataset();
    // An empty result means no dataset and differs from a count of 0: the touch template keeps the
    // auxiliary panes available in the first case and not in the second.
    return dataset ? std::optional<size_t>(dataset->getColorVolumeCount()) : std::nullopt;
}

bool cUIManager::hasActiveProsection() const
{
    auto const manager = mDatasetManager.lock();
    // False as well when the dataset manager is gone or was never set.
    return manager && manager->getActiveProsectionSeries();
}

} // namespace Quoravex
