#include "app/datasets/cDatasetManager.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/sharing/ShareLinks.h"
#include "app/sharing/cSharedStateManager.h"
#include "app/state/cState.h"
#include "core/cExceptionBase.h"
#include "utilities/cThreadedProgressAction.h"
#include "volumeapp/cProsection.h"
#include "volumeapp/cProsectionSeries.h"

#include <algorithm>

namespace Quoravex
{

namespace
{

// A prosection's linked state is applied whole, except its prosection part.
constexpr int kLinkedStateOptions = 0x1ff;

} // namespace

void cDatasetManager::setActiveProsection(SeriesPtr series, ProsectionPtr prosection, bool applyLinkedState,
                                          ProsectionLoadSource source)
{
    if (prosection == mActiveProsection || mActivatingProsection)
        return;
    // The series is settled before anything changes, so that a prosection no
    // series holds is refused the same way whether or not one is active.
    SeriesPtr holder = series;
    if (prosection)
    {
        for (SeriesPtr const& listed : mProsectionSeriesList)
        {
            auto const& members = listed->getProsections();
            if (std::find(members.begin(), members.end(), prosection) != members.end())
            {
                holder = listed;
                break;
            }
        }
        if (!holder)
            throw zopCore::cExceptionBase("Can't activate prosection that is not present in the series");
    }
    mActivatingProsection = true;
    mActiveProsectionSeries = holder;
    mProsectionChangingEvent.fire(prosection, mActiveProsection);
    if (mActiveProsection)
    {
        mActiveProsection->setLoaded(false);
        mActiveProsection.reset();
        if (mCurrentDataset)
            mCurrentDataset->setActiveProsection(nullptr);
    }
    if (!prosection)
    {
        mActiveProsectionSeries.reset();
        mActivatingProsection = false;
        mProsectionChangedEvent.fire(nullptr);
        return;
    }
    mActiveProsectionSeries = holder;
    zopIO::cURI const link = prosection->getDatasetSharedState();
    auto const sharing = applyLinkedState && isShareLink(link) ? mSharing.lock() : nullptr;
    if (!sharing)
    {
        continueProsectionActivation(prosection, source, nullptr);
        return;
    }
    // The prosection opens once the state it links to has been applied.
    sharing->loadSharedState(link, kLinkedStateOptions,
                             [this, prosection, source](bool applied, std::shared_ptr<cState> state)
                             {
                                 if (applied)
                                     continueProsectionActivation(prosection, source, state);
                                 else
                                     abandonProsection(prosection);
                             });
}

void cDatasetManager::continueProsectionActivation(ProsectionPtr const& prosection,
                                                   ProsectionLoadSource source,
                                                   std::shared_ptr<cState> const& state)
{
    mActiveProsection = prosection;
    if (!state || state->getStatus() == 0)
    {
        startProsectionLoad(prosection, source);
        return;
    }
    // The state is still being applied: the load starts once, when it is.
    auto listenerId = std::make_shared<uint8_t>(0);
    *listenerId = state->mAppliedEvent.addListener(
        [this, prosection, source, weak = std::weak_ptr<cState>(state), listenerId]
        {
            if (auto const applying = weak.lock())
                applying->mAppliedEvent.disconnect(*listenerId);
            startProsectionLoad(prosection, source);
        });
}

void cDatasetManager::startProsectionLoad(ProsectionPtr const& prosection, ProsectionLoadSource source)
{
    try
    {
        zopUtilities::cThreadedProgressAction::start(
            false,
            [prosection, source](std::shared_ptr<zopCore::cProgress> progress)
            {
                progress->setMessage(zopCore::cString("Loading Prosection ") + prosection->getName() +
                                     zopCore::cString("... "));
                bool const loaded = prosection->load(progress, source == kState);
                progress->setProgress(1.0f);
                return zopUtilities::cThreadedProgressAction::Status(loaded ? 1 : 2, boost::any(),
                                                                     zopCore::cString());
            },
            zopCore::cString(), nullptr, nullptr,
            [this, prosection](zopUtilities::cThreadedProgressAction::Status const& status)
            {
                if (status.mCode != 1)
                {
                    abandonProsection(prosection);
                    return;
                }
                prosection->setLoaded(true);
                if (mCurrentDataset)
                    mCurrentDataset->setActiveProsection(prosection);
                mActivatingProsection = false;
                mProsectionChangedEvent.fire(prosection);
            });
    }
    catch (...)
    {
        abandonProsection(prosection);
        throw;
    }
}

void cDatasetManager::abandonProsection(ProsectionPtr const& prosection)
{
    mActiveProsection.reset();
    mActivatingProsection = false;
    mProsectionChangingEvent.fire(nullptr, prosection);
    mProsectionChangedEvent.fire(nullptr);
}

} // namespace Quoravex
