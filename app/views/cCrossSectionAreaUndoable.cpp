/*
 * Turns changes of section transform, slice width and view scale into undo entries, and applies
 * those entries again. Dataset and scene events each give an entry of their own while no view is
 * being manipulated. During a manipulation they are ignored: its beginning stores the three start
 * values, and its end compares them with the current ones. Entries write their value to the
 * property store, and the view scale straight to the scene.
 */
#include "app/views/cCrossSectionAreaUndoable.h"

#include "app/base/QRXProperty.h"
#include "app/datasets/cDatasetManager.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/state/cStateServices.h"
#include "app/state/cUndoGroup.h"
#include "app/views/cCrossSectionArea.h"
#include "app/views/cCrossSectionView.h"
#include "core/cNativeLocalization.h"
#include "math/QuaternionT.h"
#include "volumeui/cCrossSectionView.h"

#include <algorithm>
#include <cmath>

namespace Quoravex
{
namespace
{
constexpr int kGroupUndoTitle = 126;
constexpr int kGroupRedoTitle = 165;
constexpr int kSliceWidthUndoTitle = 127;
constexpr int kSliceWidthRedoTitle = 166;
constexpr int kViewUndoTitle = 726;
constexpr int kViewRedoTitle = 725;
// Applied to x, y and z separately: a shift of 0.008 along each of them still counts as the same
// place, while 0.02 along a single one does not.
constexpr float kTranslationTolerance = 0.01f;

using Store = QRXPropertyStore;
using Transform = cCrossSectionAreaUndoableProducer::Transform;

std::shared_ptr<cQuoravexDataset> currentDataset()
{
    return cStateServices::get().currentDataset();
}

// The view scale of a cross-section scene is its view rotation, the value the
// scene reports through its view-changed event.
float viewScaleOf(zopVolumeApp::cCrossSectionView const& view)
{
    return view.getCrossSectionScene()->getViewRotation();
}

zopCore::cString localized(int id)
{
    return zopCore::cNativeLocalization::getLocalizedString(id);
}
} // namespace

// The event callbacks call shared_from_this, so the producer has to be owned by a shared_ptr
// before the first change arrives. The constructor itself makes no such call.
cCrossSectionAreaUndoableProducer::cCrossSectionAreaUndoableProducer()
{
    // The manager's event tells of later changes, so the dataset already current is taken up here.
    followDataset(currentDataset());
    if (auto const manager = cStateServices::get().mDatasetManager.lock())
        mDatasetManagerConnection = zopCore::cScopedConnection(
            manager, manager->mDatasetChangedEvent,
            [this](cDatasetManager::DatasetPtr current, auto const&) { followDataset(std::move(current)); });
}

cCrossSectionAreaUndoableProducer::~cCrossSectionAreaUndoableProducer() = default;

bool cCrossSectionAreaUndoableProducer::isSameTransform(Transform const& a, Transform const& b)
{
    auto const difference = a.getTranslation() - b.getTranslation();
    return std::fabs(difference.x) <= kTranslationTolerance &&
           std::fabs(difference.y) <= kTranslationTolerance &&
           std::fabs(difference.z) <= kTranslationTolerance &&
           zopMath::isNegligibleRotationChange(a.getRotation(), b.getRotation());
}

// The old connections go before the old dataset is released. Connections to views are kept, since
// views are followed independently of the dataset.
void cCrossSectionAreaUndoableProducer::followDataset(std::shared_ptr<cQuoravexDataset> dataset)
{
    mDatasetConnections.clear();
    mDataset = std::move(dataset);
    if (!mDataset)
        return;
    // The event brings both values, so no start value has to be stored for a change outside a
    // manipulation.
    mDatasetConnections.emplace_back(
        mDataset->getCrossSectionEvent(),
        [this](Transform const& current, Transform const& previous)
        {
            if (!isManipulating())
                record(std::make_shared<cPlaneTransformUndoable>(shared_from_this(), current, previous));
        });
    mDatasetConnections.emplace_back(
        mDataset->getViewWidthEvent(),
        [this](float width, float previous)
        {
            if (!isManipulating())
                record(std::make_shared<cSliceWidthUndoable>(shared_from_this(), width, previous));
        });
}

void cCrossSectionAreaUndoableProducer::addCrossSectionView(ViewPtr const& view)
{
    // A view connected twice would record each of its scale changes twice.
    if (!view || std::find(mViews.begin(), mViews.end(), view) != mViews.end())
        return;
    mViews.push_back(view);
    zopVolumeApp::cCrossSectionView const* const raw = view.get();
    // The end callbacks need a shared pointer, because an entry may keep the view. Capturing it
    // weakly avoids the view's own event holding the view alive; the raw pointer serves at the
    // beginning, while the view is firing its event.
    std::weak_ptr<zopVolumeApp::cCrossSectionView> const weak = view;
    mViewConnections.emplace_back(view->mManipulationBeganEvent, [this, raw] { beginManipulation(raw); });
    mViewConnections.emplace_back(view->mManipulationEndedEvent,
                                  [this, weak] { endManipulation(weak.lock()); });
    // A view hidden in the middle of a drag gets no end of it: end it here.
    mViewConnections.emplace_back(view->showingChanged,
                                  [this, weak](bool showing)
                                  {
                                      if (!showing)
                                          endManipulation(weak.lock());
                                  });
    mViewConnections.emplace_back(
        view->getCrossSectionScene()->mViewChangedEvent,
        [this, weak](float scale, zopMath::Vector2<float>, float previous, zopMath::Vector2<float>)
        {
            if (isManipulating() || !mDataset)
                return;
            Transform const transform = mDataset->getCrossSectionTransform();
            // The same transform stands for before and after, so undoing this entry changes the
            // scale and leaves the section where it was at the time of recording.
            record(std::make_shared<cPlaneTransformUndoable>(shared_from_this(), transform, transform,
                                                             weak.lock(), scale, previous));
        });
}

void cCrossSectionAreaUndoableProducer::addCrossSectionArea(std::shared_ptr<cCrossSectionArea> const& area)
{
    if (area)
        addCrossSectionView(area->getCrossSectionView());
}

void cCrossSectionAreaUndoableProducer::beginManipulation(zopVolumeApp::cCrossSectionView const* view)
{
    // Cleared first and set last: without a dataset no manipulation counts as running, and the
    // matching end is ignored. When a second view begins before the first has ended, the second
    // takes over and the first one's end does nothing.
    mManipulatedView = nullptr;
    auto const dataset = currentDataset();
    if (!dataset)
        return;
    mStartSliceWidth = dataset->getViewWidth();
    mStartTransform = dataset->getCrossSectionTransform();
    mStartViewScale = viewScaleOf(*view);
    mManipulatedView = view;
}

void cCrossSectionAreaUndoableProducer::endManipulation(ViewPtr const& view)
{
    // Hiding a view that is not being manipulated also arrives here and stops at this test, as
    // does the end event of a drag already ended by hiding.
    if (!view || view.get() != mManipulatedView)
        return;
    // Reset before the dataset check, so that single changes are recorded again even if the
    // dataset has gone meanwhile.
    mManipulatedView = nullptr;
    auto const dataset = currentDataset();
    if (!dataset)
        return;
    float const width = dataset->getViewWidth();
    Transform const transform = dataset->getCrossSectionTransform();
    float const scale = viewScaleOf(*view);
    std::shared_ptr<cSliceWidthUndoable> widthRecord;
    // Width and scale are compared exactly, whereas the transform below has a tolerance.
    if (!(width == mStartSliceWidth))
        widthRecord = std::make_shared<cSliceWidthUndoable>(shared_from_this(), width, mStartSliceWidth);
    bool const transformChanged = !isSameTransform(transform, mStartTransform);
    bool const scaleChanged = !(scale == mStartViewScale);
    std::shared_ptr<cPlaneTransformUndoable> transformRecord;
    // A transform within the tolerance is stored as equal on both sides. If the scale went from 0
    // to 0.5 while the section drifted by 0.005, undo restores scale 0 and keeps the drifted
    // section.
    if (scaleChanged)
        transformRecord = std::make_shared<cPlaneTransformUndoable>(
            shared_from_this(), transform, transformChanged ? mStartTransform : transform, view, scale,
            mStartViewScale);
    else if (transformChanged)
        transformRecord =
            std::make_shared<cPlaneTransformUndoable>(shared_from_this(), transform, mStartTransform);
    if (widthRecord && transformRecord)
    {
        // The group lasts to the end of this block, so both records have to be made inside it to
        // be undone together.
        cUndoGroup const group(kGroupUndoTitle, kGroupRedoTitle);
        record(widthRecord);
        record(transformRecord);
    }
    else if (widthRecord)
        record(widthRecord);
    else if (transformRecord)
        record(transformRecord);
}

void cCrossSectionAreaUndoableProducer::record(std::shared_ptr<zopUtilities::cUndoable> const& undoable)
{
    if (!isUndoEnabled())
        addUndoable(undoable);
}

zopCore::cString cSliceWidthUndoable::getUndoTitle() const
{
    return localized(kSliceWidthUndoTitle);
}

zopCore::cString cSliceWidthUndoable::getRedoTitle() const
{
    return localized(kSliceWidthRedoTitle);
}

// The flag is ignored: the width passed in is already the one to restore.
void cSliceWidthUndoable::applyValue(float const& width, bool)
{
    Store::setProperty(QRXProperty::kSliceWidth, width);
}

// The scale stays at its default 0 on both sides and is never applied, as there is no view.
cPlaneTransformUndoable::cPlaneTransformUndoable(std::shared_ptr<zopUtilities::cUndoableProducer> producer,
                                                 Transform const& after, Transform const& before)
    : cValueUndoable(std::move(producer), {after}, {before})
{
}

// The entry shares ownership of the view, which therefore lives at least as long as the entry.
cPlaneTransformUndoable::cPlaneTransformUndoable(std::shared_ptr<zopUtilities::cUndoableProducer> producer,
                                                 Transform const& after, Transform const& before,
                                                 std::shared_ptr<zopVolumeApp::cCrossSectionView> view,
                                                 float afterScale, float beforeScale)
    : cValueUndoable(std::move(producer), {after, afterScale}, {before, beforeScale}), mView(std::move(view))
{
}

// An entry with a view is titled as a view change, even when it also moves the section.
zopCore::cString cPlaneTransformUndoable::getUndoTitle() const
{
    return localized(mView ? kViewUndoTitle : kGroupUndoTitle);
}

zopCore::cString cPlaneTransformUndoable::getRedoTitle() const
{
    return localized(mView ? kViewRedoTitle : kGroupRedoTitle);
}

void cPlaneTransformUndoable::applyValue(sPlaneView const& value, bool)
{
    Transform const& transform = value.mTransform;
    Store::setProperty(QRXProperty::kModelTransform,
                       Transform(transform.getTranslation(), transform.getRotation()));
    // The entry stores no offset, so undo and redo both pass (0, 0) along with the scale.
    if (mView)
        mView->getCrossSectionScene()->setViewRotationAndOffset({0.0f, 0.0f}, value.mScale);
}

} // namespace Quoravex
