/*
 * Decides which panes the touch view shows and where. The view flags, the static expanded area,
 * the dataset's colour volume count and the prosection state are gathered by makeLayoutInput,
 * turned into an arrangement by arrangeTouchPanes, and applied to the panes by the layout manager.
 * A change of flags or expansion is stored first and then sent through relayout() to the UI
 * manager, which deactivates and activates the template again. The expanded area is shared by all
 * templates of this class and is kept as a main area, with an auxiliary one mapped to its partner.
 */
#include "app/uimanager/cTouchViewTemplate.h"

#include "app/base/QRXProperty.h"
#include "app/uimanager/cUIManager.h"
#include "app/uimanager/cUIServices.h"
#include "core/cExceptionBase.h"
#include "platform/foundation/SystemLog.h"
#include "ui/cContainer.h"
#include "ui/cWindow.h"

#include <algorithm>
#include <utility>

namespace Quoravex
{

namespace
{

constexpr int kPaneGap = 6;
constexpr zopUI::Size kTouchMinimumSize{500, 500};

// The pane of each area id, 1 to 8.
constexpr std::array<TouchPane, 8> kAreaPanes = {
    TouchPane::kDissection, TouchPane::kAxial,      TouchPane::kCoronal,     TouchPane::kSagittal,
    TouchPane::kAuxAxial,   TouchPane::kAuxCoronal, TouchPane::kAuxSagittal, TouchPane::kProsection};

// Cross-section area ids in lookup order: the main set, then the auxiliary set.
constexpr std::array<int, 6> kCrossSectionAreas = {kAreaAxial,    kAreaCoronal,    kAreaSagittal,
                                                   kAreaAuxAxial, kAreaAuxCoronal, kAreaAuxSagittal};

// Main cross-section panes and their auxiliary partners of the same plane.
constexpr std::array<std::pair<TouchPane, TouchPane>, 3> kPartners = {
    {{TouchPane::kAxial, TouchPane::kAuxAxial},
     {TouchPane::kCoronal, TouchPane::kAuxCoronal},
     {TouchPane::kSagittal, TouchPane::kAuxSagittal}}};

// Climbs from the view through its parents, so the view itself counts as contained. A null view is
// contained in nothing, which lets repaintViews(nullptr) exclude no pane.
bool contains(std::shared_ptr<zopUI::cComponent> const& area, std::shared_ptr<zopUI::cComponent> view)
{
    for (std::shared_ptr<zopUI::cComponent> c = std::move(view); c; c = c->getParent())
        if (c == area)
            return true;
    return false;
}

} // namespace

cTouchViewTemplate::cTouchLayoutManager::cTouchLayoutManager(std::weak_ptr<cTouchViewTemplate> owner, int gap)
    : mTemplate(std::move(owner)), mGap(gap)
{
}

void cTouchViewTemplate::cTouchLayoutManager::layoutContainer()
{
    auto const container = getContainer();
    auto const owner = mTemplate.lock();
    if (!container || !owner)
        return;
    // makeLayoutInput fills in the template's standard gap; the gap this manager was built with
    // then replaces it.
    sTouchLayoutInput input = owner->makeLayoutInput(owner->getViewFlags(), container->getContentArea());
    input.mGap = mGap;
    mProsectionPane = input.mProsection ? owner->getPane(TouchPane::kProsection) : nullptr;
    zopUI::cLayoutPass const pass(*this);
    sTouchArrangement arrangement;
    try
    {
        arrangement = arrangeTouchPanes(input);
    }
    catch (zopCore::cExceptionBase const& e)
    {
        // Layouts also run from resizes and dataset events, where nobody could
        // handle the error: the panes stay as they were.
        platform::foundation::writeSystemLog("Touch layout: " + e.getMessage().toStdString());
        return;
    }
    // Bounds are set before visibility changes, so a pane that appears already has its new place.
    // Panes leaving the arrangement are hidden before the new ones are shown.
    for (sPanePlacement const& placement : arrangement.mPlacements)
        if (auto const pane = owner->getPane(placement.mPane))
            pane->setBounds(placement.mBounds);
    auto const shown = [&](int i)
    { return std::ranges::count(arrangement.mShown, static_cast<TouchPane>(i)) > 0; };
    for (int i = 0; i < kTouchPaneCount; ++i)
        if (auto const pane = owner->getPane(static_cast<TouchPane>(i)); pane && !shown(i))
            pane->setVisible(false);
    for (TouchPane const pane : arrangement.mShown)
        if (auto const component = owner->getPane(pane))
            component->setVisible(true);
}

void cTouchViewTemplate::cTouchLayoutManager::updateMaximumSize()
{
    setMaximumSize(zopUI::kUnlimitedSize);
}

void cTouchViewTemplate::cTouchLayoutManager::updateMinimumSize()
{
    setMinimumSize(kTouchMinimumSize);
}

void cTouchViewTemplate::cTouchLayoutManager::updatePreferredSize()
{
    // The preferred size goes to the container itself, unlike the minimum and maximum, which are
    // set on this manager.
    if (auto const container = getContainer())
        container->setPreferredSize(kTouchMinimumSize);
}

cTouchViewTemplate::cTouchViewTemplate(std::shared_ptr<zopUI::cWindow> window,
                                       std::shared_ptr<zopUI::cPanel> panel)
    : cViewTemplate(kViewKindTouch, std::move(window), std::move(panel))
{
}

cTouchViewTemplate::~cTouchViewTemplate() = default;

bool cTouchViewTemplate::initialize(cUIManager& manager)
{
    // The panes are collected once; later calls keep the ones already held.
    if (isInitialized())
        return true;
    cViewTemplate::initialize(manager);
    // The lesson pane has no area id, so it is fetched on its own and not through kAreaPanes.
    mPanes[static_cast<size_t>(TouchPane::kLesson)] = manager.getLessonView();
    // Ids start at 1 and indices at 0: index 3 asks for area 4 and stores it as the sagittal pane.
    // getAreaId reverses this, so the table's order must match the ids.
    for (size_t i = 0; i < kAreaPanes.size(); ++i)
        mPanes[static_cast<size_t>(kAreaPanes[i])] = manager.getArea(static_cast<int>(i) + 1);
    return true;
}

bool cTouchViewTemplate::activate(cUIManager& manager, bool keep)
{
    if (!cViewTemplate::activate(manager, keep))
        return false;
    if (auto const window = getWindow())
        window->setBackgroundColor(zopMath::Color3<unsigned char>(25, 25, 25));
    auto const panel = getPanel();
    if (!panel)
        return true;
    // Finding its own layout manager on the panel tells that an earlier activation already added
    // the panes. Later activations then just lay out again and do not add them twice.
    auto layout = std::dynamic_pointer_cast<cTouchLayoutManager>(panel->getLayoutManager());
    if (!layout)
    {
        // weak_from_this gives a usable pointer only while a shared_ptr owns the template, so
        // templates must be made with make_shared, as the UI manager does. It would not work from
        // the constructor.
        layout = std::make_shared<cTouchLayoutManager>(weak_from_this(), kPaneGap);
        panel->setLayoutManager(layout);
        zopUI::cBulkAddition const bulk(*panel);
        for (ComponentPtr const& pane : mPanes)
            if (pane)
                panel->addComponent(pane);
    }
    layout->updateLayout();
    return true;
}

void cTouchViewTemplate::repaintViews(ComponentPtr const& except)
{
    for (TouchPane const pane : {TouchPane::kDissection, TouchPane::kAxial, TouchPane::kSagittal,
                                 TouchPane::kCoronal, TouchPane::kProsection})
        if (auto const component = getPane(pane); component && !contains(component, except))
            component->paintImmediately(true);
}

void cTouchViewTemplate::datasetChanged()
{
    auto const manager = cUIServices::get().mUIManager.lock();
    auto const volumes = manager ? manager->getCurrentColorVolumeCount() : std::nullopt;
    // The bit is cleared directly, without relayout or event, because
    // cUIManager::onDatasetSwitched lays out right after this call. Without a dataset the count is
    // empty and the bit stays. A later dataset with two volumes does not bring it back.
    if (volumes && *volumes < 2)
        mViewFlags &= ~kViewFlagAuxMPR;
}

bool cTouchViewTemplate::isViewEnabled(uint32_t mask) const
{
    // With several bits in the mask all must be set: flags 4 against mask 6 leave 4, which is not
    // 6, so the answer is false.
    if ((mViewFlags & mask) != mask)
        return false;
    if (mask != kViewFlagAuxMPR)
        return true;
    auto const manager = cUIServices::get().mUIManager.lock();
    auto const volumes = manager ? manager->getCurrentColorVolumeCount() : std::nullopt;
    return !volumes || *volumes >= 2;
}

sTouchLayoutInput cTouchViewTemplate::makeLayoutInput(uint32_t flags, zopUI::Bounds const& area) const
{
    auto const manager = cUIServices::get().mUIManager.lock();
    auto const volumes = manager ? manager->getCurrentColorVolumeCount() : std::nullopt;
    sTouchLayoutInput input;
    input.mArea = area;
    input.mGap = kPaneGap;
    input.mViewFlags = flags;
    // No dataset counts as available, so an empty application can still show the auxiliary panes;
    // a dataset with a single colour volume cannot.
    input.mAuxAvailable = !volumes || *volumes >= 2;
    input.mProsection = manager && manager->hasActiveProsection();
    // Gives 0 when nothing is expanded, or when the expanded area is not one of this template's
    // panes.
    input.mExpandedArea = getAreaId(sExpandedArea);
    return input;
}

void cTouchViewTemplate::setViewFlags(uint32_t flags)
{
    // An unchanged word causes neither a layout nor an event.
    if (flags == mViewFlags)
        return;
    // A word that shows no pane would fail every later layout: refuse it before storing.
    arrangeTouchPanes(makeLayoutInput(flags, {}));
    // The check above throws before anything is stored. The word must be in place before
    // relayout(), since layoutContainer reads it back, and the event comes last so that listeners
    // find the panes already arranged.
    mViewFlags = flags;
    relayout(false);
    mViewFlagsChanged.fire(mViewFlags);
}

void cTouchViewTemplate::expandArea(ComponentPtr const& mainArea)
{
    if (mainArea == sExpandedArea)
        return;
    // Null is possible here: expanding a view that lies in no cross-section area drops the current
    // expansion.
    sExpandedArea = mainArea;
    relayout(true);
}

void cTouchViewTemplate::expandView(ComponentPtr const& view)
{
    // A view in an auxiliary area expands the main partner of the same plane.
    expandArea(getMainArea(getAreaOfView(view)));
}

void cTouchViewTemplate::collapseView(ComponentPtr const& view)
{
    // A view outside the expanded area, or outside its auxiliary partner, collapses nothing. A
    // null view collapses whatever is expanded.
    if (view && getMainArea(getAreaOfView(view)) != sExpandedArea)
        return;
    sExpandedArea = nullptr;
    relayout(true);
}

void cTouchViewTemplate::applyViewState(cViewState const& state)
{
    // A flag word that would hide all panes throws here, and the state's expanded area is then not
    // applied either.
    setViewFlags(state.getViewFlags());
    int const expanded = state.getExpandedArea();
    // Only a cross-section area can be expanded; any other id collapses.
    if (std::ranges::count(kCrossSectionAreas, expanded) > 0)
        expandArea(getMainArea(getPane(kAreaPanes[static_cast<size_t>(expanded) - 1])));
    else if (hasExpandedArea())
        collapseView(nullptr);
}

cTouchViewTemplate::ComponentPtr cTouchViewTemplate::getMainArea(ComponentPtr const& area) const
{
    // The null test matters: without it a null area would equal an auxiliary pane that was never
    // filled and come back as its main partner.
    for (auto const& [main, aux] : kPartners)
        if (area && area == getPane(aux))
            return getPane(main);
    return area;
}

cTouchViewTemplate::ComponentPtr cTouchViewTemplate::getAuxArea(ComponentPtr const& area) const
{
    for (auto const& [main, aux] : kPartners)
        if (area && area == getPane(main))
            return getPane(aux);
    return nullptr;
}

cTouchViewTemplate::ComponentPtr cTouchViewTemplate::getAreaOfView(ComponentPtr const& view) const
{
    if (!view)
        return nullptr;
    // The table index is the id less one, as in initialize.
    for (int const id : kCrossSectionAreas)
        if (auto const area = getPane(kAreaPanes[static_cast<size_t>(id) - 1]); area && contains(area, view))
            return area;
    return nullptr;
}

int cTouchViewTemplate::getAreaId(ComponentPtr const& area) const
{
    for (size_t i = 0; area && i < kAreaPanes.size(); ++i)
        if (getPane(kAreaPanes[i]) == area)
            return static_cast<int>(i) + 1;
    return 0;
}

void cTouchViewTemplate::relayout(bool keep)
{
    // Going through the manager puts the layout between beginLayoutUpdate and endLayoutUpdate and
    // repaints afterwards. Without a published manager the stored change waits for the next
    // layout.
    if (auto const manager = cUIServices::get().mUIManager.lock())
        manager->relayoutViewTemplate(keep);
}

} // namespace Quoravex
