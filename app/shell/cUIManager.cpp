/*
 * Owns the panes of the main window and the view templates that arrange them, and passes dataset
 * changes on to both. Panes are kept in a map by area id, and the typed getters cast what they
 * find there, so a missing or different pane comes back as null and is skipped. One template is
 * current at a time; switching deactivates the old one, activates the new one and fires an event
 * on either side. A new dataset is first bound to the panes, then told to the template, and then
 * the template is laid out again.
 */
#include "app/shell/cUIManager.h"

#include "app/datasets/cDatasetManager.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/shell/cTouchViewTemplate.h"
#include "app/views/cCrossSectionArea.h"
#include "app/views/cDissectionArea.h"
#include "app/views/cModelSceneView.h"
#include "app/views/cProsectionArea.h"
#include "io/Resources.h"
#include "ui/cContainer.h"
#include "ui/cHTMLPane.h"
#include "ui/cWindow.h"

#include <algorithm>
#include <utility>

namespace Quoravex
{

cUIManager::cUIManager(std::shared_ptr<zopUI::cWindow> mainWindow,
                       std::shared_ptr<zopUI::cWindow> secondWindow, sUIManagerPanes panes)
    : mMainWindow(std::move(mainWindow)), mBackgroundPanel(std::make_shared<zopUI::cPanel>()),
      mAreas(std::move(panes.mAreas)), mLessonView(std::move(panes.mLessonView)),
      mSecondWindow(std::move(secondWindow))
{
    mBackgroundPanel->initialize();
    if (mMainWindow)
    {
        mBackgroundPanel->setBackgroundColor(mMainWindow->getBackgroundColor());
        mMainWindow->addComponent(mBackgroundPanel);
    }
    // The table layout is the one case that adds a template here. Without it the list stays empty
    // and getCurrentViewTemplate returns null, which its callers have to expect.
    if (QRXPropertyStore::getBoolProperty(QRXProperty::kTableLayout))
        mViewTemplates.push_back(std::make_shared<cTouchViewTemplate>(mMainWindow, mBackgroundPanel));
    // Activated directly and not through setCurrentViewTemplateIndex: nobody can be connected to
    // the template events while the object is still being constructed. The panes are already in
    // place, as the initialiser list has moved them in.
    if (!mViewTemplates.empty())
        mViewTemplates.front()->activate(*this, false);
    linkSelectedArea();
    QRXPropertyStore::addPropertyListeners({QRXProperty::kCurrentDataset, QRXProperty::kDatasetManager}, this,
                                           [this](QRXProperty id, boost::any const&)
                                           { onDatasetProperty(id); });
}

std::shared_ptr<cUIManager> cUIManager::create(std::shared_ptr<zopUI::cWindow> mainWindow,
                                               std::shared_ptr<zopUI::cWindow> secondWindow)
{
    constexpr unsigned long kAuxColorVolumeIndex = 1;
    return std::make_shared<cUIManager>(std::move(mainWindow), std::move(secondWindow),
                                        makePanes(kAuxColorVolumeIndex));
}

// Makes and initialises the panes before a manager exists, so that the constructor can just as
// well be given other panes.
sUIManagerPanes cUIManager::makePanes(unsigned long auxColorVolumeIndex)
{
    sUIManagerPanes panes;
    auto dissection = cDissectionArea::create();
    dissection->initialize();
    panes.mAreas[kAreaDissection] = dissection;
    uint32_t const axes[] = {2, 1, 0}; // axial, coronal, sagittal
    // Each pass makes two areas on the same axis, one for colour volume 0 and one for the
    // auxiliary volume. For i = 1 these are kAreaAxial + 1 and kAreaAuxAxial + 1, both with axis
    // 1, coronal. This relies on the ids of each group being consecutive in the order axial,
    // coronal, sagittal.
    for (int i = 0; i < 3; ++i)
        for (auto const& [id, index] :
             {std::pair{kAreaAxial + i, 0ul}, std::pair{kAreaAuxAxial + i, auxColorVolumeIndex}})
        {
            auto area = std::make_shared<cCrossSectionArea>(axes[i], index);
            area->initialize();
            panes.mAreas[id] = area;
        }
    auto prosection = cProsectionArea::create();
    prosection->initialize();
    panes.mAreas[kAreaProsection] = prosection;
    auto lesson = std::make_shared<zopUI::cHTMLPane>();
    lesson->initialize();
    auto const index = QRXPropertyStore::hasProperty(QRXProperty::kLessonIndexAddress)
                           ? QRXPropertyStore::getProperty<zopCore::cString>(QRXProperty::kLessonIndexAddress)
                           : zopCore::cString();
    // A configured address wins over the lesson page in the resources. If neither is there, the
    // pane is still returned, with no page set.
    if (!index.isEmpty())
        lesson->setPage(zopIO::cURI(index));
    else if (auto const page = zopIO::findResourcePath("lessons/index.html"))
        lesson->setPage(zopIO::cURI(std::string_view("file://" + page->toString().toStdString())));
    panes.mLessonView = lesson;
    return panes;
}

// Links the three main cross-section areas and the selection property both ways. An area that
// becomes selected writes its index, and the property listener then selects that area and
// deselects the others: choosing the coronal area writes 1. Deselected areas write nothing, so
// they cannot overwrite the new index. If one of the three is missing, no link is made.
void cUIManager::linkSelectedArea()
{
    std::shared_ptr<cCrossSectionArea> const areas[] = {getCrossSectionAreaById(kAreaAxial),
                                                        getCrossSectionAreaById(kAreaCoronal),
                                                        getCrossSectionAreaById(kAreaSagittal)};
    if (!areas[0] || !areas[1] || !areas[2])
        return;
    QRXPropertyStore::getPropertyEvent(QRXProperty::kSelectedCrossSectionArea)
        .connect(this,
                 [areas](QRXProperty, boost::any const& value)
                 {
                     // An empty property counts as index 0, the axial area.
                     int const selected = value.empty() ? 0 : boost::any_cast<int>(value);
                     for (int i = 0; i < 3; ++i)
                         areas[i]->setSelected(selected == i);
                 });
    // Done before selectedChanged is connected, so this first selection does not write the
    // property.
    areas[0]->setSelected(true);
    for (int i = 0; i < 3; ++i)
        areas[i]->selectedChanged.connect(this,
                                          [i](bool selected)
                                          {
                                              if (selected)
                                                  QRXPropertyStore::setProperty(
                                                      QRXProperty::kSelectedCrossSectionArea, i);
                                          });
}

void cUIManager::onDatasetProperty(QRXProperty id)
{
    if (id == QRXProperty::kDatasetManager)
    {
        // The events of the previous manager are disconnected first, so that it can no longer
        // change the layout or the 3D view once another has been published.
        if (auto const previous = mDatasetManager.lock())
        {
            previous->mProsectionChangedEvent.disconnect(this);
            previous->mDatasetChangedEvent.disconnect(this);
        }
        auto const manager = QRXPropertyStore::getProperty<std::shared_ptr<cDatasetManager>>(id);
        mDatasetManager = manager;
        if (!manager)
            return;
        manager->mProsectionChangedEvent.connect(this, [this](auto const&) { relayoutViewTemplate(true); });
        // The current-dataset property is set before the dataset's cross-section
        // transform moves to its volume; the changed event comes after, so the
        // 3D view frames the body from there.
        manager->mDatasetChangedEvent.connect(this,
                                              [this](cDatasetManager::DatasetPtr dataset, auto const&)
                                              {
                                                  if (auto const view = getModelSceneView())
                                                      view->setQuoravexDataset(dataset);
                                              });
        return;
    }
    // The order matters: the panes get the new dataset first, so the template and the new layout
    // work with panes that already show it.
    bindDataset();
    if (auto const current = getCurrentViewTemplate())
        current->datasetChanged();
    relayoutViewTemplate(true);
}

void cUIManager::bindDataset()
{
    auto const dataset =
        QRXPropertyStore::getProperty<std::shared_ptr<cQuoravexDataset>>(QRXProperty::kCurrentDataset);
    // Stores the new dataset and takes out the old one in one step, because the cross-section
    // areas are told both.
    auto const previous = std::exchange(mBoundDataset, dataset);
    if (auto const view = getModelSceneView())
        view->setQuoravexDataset(dataset);
    for (int id = kAreaAxial; id <= kAreaAuxSagittal; ++id)
        if (auto const area = getCrossSectionAreaById(id))
            area->datasetChanged(dataset, previous);
}

std::shared_ptr<cCrossSectionArea> cUIManager::getCrossSectionAreaById(int id) const
{
    return std::dynamic_pointer_cast<cCrossSectionArea>(getArea(id));
}

// The dataset manager and the panes are shared and may live longer than this object, so the
// connections made in its name are removed here. The loop covers the three main areas, the ones
// that linkSelectedArea connects to.
cUIManager::~cUIManager()
{
    QRXPropertyStore::removeListeners(this);
    if (auto const manager = mDatasetManager.lock())
    {
        manager->mProsectionChangedEvent.disconnect(this);
        manager->mDatasetChangedEvent.disconnect(this);
    }
    for (int id = kAreaAxial; id <= kAreaSagittal; ++id)
        if (auto const area = getCrossSectionAreaById(id))
            area->selectedChanged.disconnect(this);
}

std::shared_ptr<cUIManager> cUIManager::getPublished()
{
    return QRXPropertyStore::getProperty<std::shared_ptr<cUIManager>>(QRXProperty::kUIManager);
}

cUIManager::ComponentPtr cUIManager::getArea(int id) const
{
    auto const found = mAreas.find(id);
    return found == mAreas.end() ? nullptr : found->second;
}

// Returns 0 for a null component and for one that is not among the panes, so 0 stands for "no
// area".
int cUIManager::getAreaId(ComponentPtr const& component) const
{
    for (auto const& [id, area] : mAreas)
        if (component && area == component)
            return id;
    return 0;
}

// The range check also covers an empty list of templates.
cUIManager::TemplatePtr cUIManager::getCurrentViewTemplate() const
{
    return mCurrentViewTemplate < mViewTemplates.size() ? mViewTemplates[mCurrentViewTemplate] : nullptr;
}

cUIManager::TemplatePtr cUIManager::findViewTemplate(int kind, TouchViewType type) const
{
    for (TemplatePtr const& candidate : mViewTemplates)
    {
        if (candidate->getKind() != kind)
            continue;
        // kNone accepts a template of the right kind whatever its touch type, so the first one in
        // the list wins.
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
    // setCurrentViewTemplateIndex refuses.
    setCurrentViewTemplateIndex(static_cast<unsigned long>(found - mViewTemplates.begin()));
}

void cUIManager::setCurrentViewTemplateIndex(unsigned long index)
{
    if (index >= mViewTemplates.size())
        return;
    TemplatePtr const outgoing = getCurrentViewTemplate();
    // The index moves before the first event, so a listener that asks for the current template
    // during mViewTemplateChanging already gets the incoming one; the outgoing one is the event's
    // argument. mViewTemplateChanged follows the activation, when the new arrangement is in place.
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
    setCurrentViewTemplate(findViewTemplate(kind, type));
}

// Takes the current template down and sets it up again, passing keep to both halves. The template
// stays the same, so no template events are fired. The begin and end calls bracket the whole
// exchange and have to stay paired.
void cUIManager::relayoutViewTemplate(bool keep)
{
    TemplatePtr const current = getCurrentViewTemplate();
    if (!current)
        return;
    beginLayoutUpdate();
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
    if (auto const area = getDissectionArea())
        return area->getModelSceneView();
    // Otherwise the dissection pane is the view itself or a container holding it.
    if (auto view = std::dynamic_pointer_cast<cModelSceneView>(getArea(kAreaDissection)))
        return view;
    auto const dissection = std::dynamic_pointer_cast<zopUI::cContainer>(getArea(kAreaDissection));
    if (!dissection)
        return nullptr;
    for (auto const& child : dissection->getComponents())
        if (auto view = std::dynamic_pointer_cast<cModelSceneView>(child))
            return view;
    return nullptr;
}

// Directions 0 to 5 are passed on; others, such as -1 or 6, fall back to 2.
void cUIManager::setStandardView(int direction)
{
    if (auto const view = getModelSceneView())
        view->showStandardView(direction >= 0 && direction < 6 ? static_cast<unsigned>(direction) : 2u);
}

bool cUIManager::isFullScreen() const
{
    return mMainWindow && mMainWindow->isFullScreen();
}

void cUIManager::setFullScreen(bool fullScreen)
{
    for (auto const& window : {mMainWindow, mSecondWindow})
        if (window)
            window->setFullScreen(fullScreen);
}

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
        state.setAuxMPR((touch->getViewFlags() & kViewFlagAuxMPR) != 0);
    }
    else if (state.getViewKind() == kViewKindClassic || state.getViewKind() == kViewKindCrossSection)
    {
        // The first area showing wins, in the order axial, coronal, sagittal; if none shows, the
        // state names no area.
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

// A touch state is applied to the current template if that is a touch template, and changes
// nothing otherwise. Other kinds select a template by kind; when none of that kind is in the list,
// the lookup gives null and the current template stays.
void cUIManager::applyViewState(cViewState const& state)
{
    beginLayoutUpdate();
    if (state.getViewKind() != kViewKindTouch)
        selectViewTemplate(state.getViewKind(), TouchViewType::kNone);
    else if (auto const touch = std::dynamic_pointer_cast<cTouchViewTemplate>(getCurrentViewTemplate()))
    {
        touch->applyViewState(state);
        touch->repaintViews(nullptr);
    }
    endLayoutUpdate();
}

// No value means that there is no dataset, which differs from a dataset with a count of 0.
std::optional<size_t> cUIManager::getCurrentColorVolumeCount() const
{
    auto const dataset =
        QRXPropertyStore::getProperty<std::shared_ptr<cQuoravexDataset>>(QRXProperty::kCurrentDataset);
    return dataset ? std::optional<size_t>(dataset->getColorVolumeCount()) : std::nullopt;
}

bool cUIManager::hasActiveProsection() const
{
    auto const manager =
        QRXPropertyStore::getProperty<std::shared_ptr<cDatasetManager>>(QRXProperty::kDatasetManager);
    return manager && manager->getActiveProsectionSeries();
}

} // namespace Quoravex
