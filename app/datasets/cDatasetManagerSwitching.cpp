#include "app/base/QRXProperty.h"
#include "app/datasets/LocalizedText.h"
#include "app/datasets/cDatasetApplication.h"
#include "app/datasets/cDatasetManager.h"
#include "app/datasets/cQuoravexDataset.h"
#include "core/cExceptionBase.h"
#include "core/cThreadBoundary.h"
#include "math/QuaternionT.h"
#include "platform/foundation/Thread.h"
#include "utilities/cThreadedProgressAction.h"

#include <cmath>

namespace Quoravex
{

namespace
{

using RigidTransform = zopMath::RigidBodyTransformT<float>;

constexpr int kLoadingDatasetText = 863;
constexpr float kTranslationTolerance = 0.01f;

bool sameTransform(RigidTransform const& a, RigidTransform const& b)
{
    zopMath::Vector3<float> const& s = a.getTranslation();
    zopMath::Vector3<float> const& t = b.getTranslation();
    return std::fabs(s.x - t.x) <= kTranslationTolerance && std::fabs(s.y - t.y) <= kTranslationTolerance &&
           std::fabs(s.z - t.z) <= kTranslationTolerance &&
           zopMath::isNegligibleRotationChange(a.getRotation(), b.getRotation());
}

} // namespace

void cDatasetManager::setCurrentDataset(DatasetPtr dataset)
{
    if (dataset == mCurrentDataset)
        return;
    if (!platform::foundation::isMainThread())
    {
        zopCore::cThreadBoundary::callAndWait([this, dataset] { setCurrentDataset(dataset); });
        return;
    }
    if (dataset && dataset->getLoadState() == kNotLoaded)
    {
        setCurrentDatasetThreadedProgress(dataset);
        return;
    }
    DatasetPtr const old = mCurrentDataset;
    if (old)
        leaveCurrentDataset(dataset);
    mCurrentDataset = dataset;
    if (!dataset)
    {
        QRXPropertyStore::setProperty(QRXProperty::kCurrentDataset, DatasetPtr());
        mDatasetChangedEvent.fire(nullptr, old);
        return;
    }
    QRXPropertyStore::setProperty(QRXProperty::kCurrentDataset, dataset);
    zopMath::Vector3<float> centre(0, 0, 0);
    if (auto volume = dataset->getColorVolume(0))
        centre = volume->getCenter();
    QRXPropertyStore::setProperty(QRXProperty::kModelTransform,
                                  RigidTransform(centre, zopMath::QuaternionT<float>(0, 0, 0, 1)));
    followDataset(dataset);
    mDatasetChangedEvent.fire(dataset, old);
    if (dataset->isLoaded())
        dataset->loadInitialState(true);
    mDatasetSwitchedEvent.fire(dataset, old);
}

void cDatasetManager::leaveCurrentDataset(DatasetPtr const& next)
{
    mDatasetChangingEvent.fire(next, mCurrentDataset);
    mCurrentDataset->saveCurrentState();
    mCurrentDatasetConnections.clear();
}

// The dataset's own changes go back into the properties; a change the property
// listener has just handed to the dataset comes back equal and is dropped.
void cDatasetManager::followDataset(DatasetPtr const& dataset)
{
    mCurrentDatasetConnections.emplace_back(
        dataset, dataset->getCrossSectionEvent(),
        [](RigidTransform const& transform, RigidTransform const&)
        {
            if (QRXPropertyStore::hasProperty(QRXProperty::kModelTransform) &&
                sameTransform(QRXPropertyStore::getProperty<RigidTransform>(QRXProperty::kModelTransform),
                              transform))
                return;
            QRXPropertyStore::setProperty(QRXProperty::kModelTransform, RigidTransform(transform));
        });
    mCurrentDatasetConnections.emplace_back(
        dataset, dataset->getViewWidthEvent(),
        [](float width, float)
        {
            if (QRXPropertyStore::hasProperty(QRXProperty::kSliceWidth) &&
                QRXPropertyStore::getProperty<float>(QRXProperty::kSliceWidth) == width)
                return;
            QRXPropertyStore::setProperty(QRXProperty::kSliceWidth, width);
        });
}

void cDatasetManager::setCurrentDatasetThreadedProgress(DatasetPtr dataset)
{
    if (dataset == mLoadingDataset || dataset == mCurrentDataset)
        return;
    // Refused before the current dataset is left, so that a refusal changes nothing.
    if (mLoadingDataset && dataset->getLoadState() < kLoaded)
        throw zopCore::cExceptionBase("Threaded Progress Action already running");
    if (mCurrentDataset)
    {
        mCurrentDataset->unload();
        setCurrentDataset(nullptr);
    }
    mLoadingDataset = dataset;
    if (dataset->isLoaded())
    {
        setCurrentDataset(dataset);
        mLoadingDataset.reset();
        return;
    }
    DatasetPtr const loading = dataset;
    zopUtilities::cThreadedProgressAction::start(
        true,
        [this, loading](std::shared_ptr<zopCore::cProgress> progress)
        {
            loading->load(std::move(progress));
            return zopUtilities::cThreadedProgressAction::Status(1, boost::any(), zopCore::cString());
        },
        localizedStringReplace(kLoadingDatasetText, zopCore::cString("<NAME>"), loading->getName()),
        cDatasetApplication::get()->getMainWindow(), nullptr,
        [this, loading](zopUtilities::cThreadedProgressAction::Status const&)
        {
            if (mLoadingDataset == loading)
                onLoadingDatasetStateChanged(loading->getLoadState());
        });
}

void cDatasetManager::onLoadingDatasetStateChanged(DatasetLoadState state)
{
    DatasetPtr const loading = std::move(mLoadingDataset);
    mLoadingDataset.reset();
    // A failed load (back to not loaded) leaves nothing pending: asking for the
    // same dataset again loads it anew.
    if (state >= kLoaded && loading)
        setCurrentDataset(loading);
}

} // namespace Quoravex
