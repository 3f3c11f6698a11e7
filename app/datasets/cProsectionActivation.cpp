/*
 * Switches the active prosection in stages that can outlast the call that starts them. activate
 * settles the series, announces the change and unloads the old prosection; continueActivation
 * records the new one and, where needed, waits for its linked state; startLoad loads it on a
 * worker and finishes in a callback. mActivating spans these stages, and deactivation, the
 * finished load and abandon clear it before they fire the changed event. A linked state that is
 * not applied, or a failed load, ends in abandon, which leaves no prosection active.
 */
#include "app/datasets/cProsectionActivation.h"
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

cProsectionActivation::cProsectionActivation(ChangingEvent& changing, ChangedEvent& changed,
                                             std::function<DatasetPtr()> current)
    : mChangingEvent(changing), mChangedEvent(changed), mCurrentDataset(std::move(current))
{
}

void cProsectionActivation::activate(std::vector<SeriesPtr> const& seriesList, SeriesPtr series,
                                     ProsectionPtr prosection, bool applyLinkedState, bool fromState)
{
    // A request that arrives during an activation is dropped, not queued, so the caller has to ask
    // again later. Null while nothing is active also ends here, without either event.
    if (prosection == mActiveProsection || mActivating)
        return;
    // The series is settled before anything changes, so that a prosection no
    // series holds is refused the same way whether or not one is active.
    SeriesPtr holder = series;
    if (prosection)
    {
        for (SeriesPtr const& listed : seriesList)
        {
            auto const& members = listed->getProsections();
            if (std::find(members.begin(), members.end(), prosection) != members.end())
            {
                // A listed series that holds the prosection takes precedence over the series
                // argument.
                holder = listed;
                break;
            }
        }
        if (!holder)
            throw zopCore::cExceptionBase("Can't activate prosection that is not present in the series");
    }
    mActivating = true;
    // Set before the changing event, so its listeners read the new series while
    // getActiveProsection still returns the old prosection.
    mActiveSeries = holder;
    mChangingEvent.fire(prosection, mActiveProsection);
    if (mActiveProsection)
    {
        mActiveProsection->setLoaded(false);
        mActiveProsection.reset();
        if (auto const dataset = mCurrentDataset())
            dataset->setActiveProsection(nullptr);
    }
    if (!prosection)
    {
        mActiveSeries.reset();
        // Cleared before the event, so that a listener can activate another prosection from inside
        // it; with the flag still set, that call would return at once.
        mActivating = false;
        mChangedEvent.fire(nullptr);
        return;
    }
    mActiveSeries = holder;
    zopIO::cURI const link = prosection->getDatasetSharedState();
    // Without a share link, a request to apply it or a live manager, the prosection opens with no
    // linked state instead of failing.
    auto const sharing = applyLinkedState && isShareLink(link) ? mSharing.lock() : nullptr;
    if (!sharing)
    {
        continueActivation(prosection, fromState, nullptr);
        return;
    }
    // The prosection opens once the state it links to has been applied.
    sharing->loadSharedState(link, kLinkedStateOptions,
                             [this, prosection, fromState](bool applied, std::shared_ptr<cState> state)
                             {
                                 if (applied)
                                     continueActivation(prosection, fromState, state);
                                 else
                                     abandon(prosection);
                             });
}

void cProsectionActivation::continueActivation(ProsectionPtr const& prosection, bool fromState,
                                               std::shared_ptr<cState> const& state)
{
    // Set before loading, so getActiveProsection can return a prosection that is not loaded yet;
    // the changed event marks the end of the load.
    mActiveProsection = prosection;
    if (!state || state->getStatus() == 0)
    {
        startLoad(prosection, fromState);
        return;
    }
    // The state is still being applied: the load starts once, when it is.
    auto listenerId = std::make_shared<uint8_t>(0);
    *listenerId = state->mAppliedEvent.addListener(
        [this, prosection, fromState, weak = std::weak_ptr<cState>(state), listenerId]
        {
            // The listener sits in the state's own event, so it holds the state weakly; a shared
            // pointer would make the state keep itself alive. The id is in shared storage because
            // addListener returns it only after the lambda has captured it.
            if (auto const applying = weak.lock())
                applying->mAppliedEvent.disconnect(*listenerId);
            startLoad(prosection, fromState);
        });
}

void cProsectionActivation::startLoad(ProsectionPtr const& prosection, bool fromState)
{
    try
    {
        zopUtilities::cThreadedProgressAction::start(
            false,
            [prosection, fromState](std::shared_ptr<zopCore::cProgress> progress)
            {
                progress->setMessage(zopCore::cString("Loading Prosection ") + prosection->getName() +
                                     zopCore::cString("... "));
                bool const loaded = prosection->load(progress, fromState);
                progress->setProgress(1.0f);
                // Code 1 means loaded and 2 not loaded; the callback below treats every code but 1
                // as a failure.
                return zopUtilities::cThreadedProgressAction::Status(loaded ? 1 : 2, boost::any(),
                                                                     zopCore::cString());
            },
            zopCore::cString(), nullptr, nullptr,
            [this, prosection](zopUtilities::cThreadedProgressAction::Status const& status)
            {
                if (status.mCode != 1)
                {
                    abandon(prosection);
                    return;
                }
                prosection->setLoaded(true);
                if (auto const dataset = mCurrentDataset())
                    dataset->setActiveProsection(prosection);
                mActivating = false;
                mChangedEvent.fire(prosection);
            });
    }
    catch (...)
    {
        // When the start itself throws, this clears mActivating; left set, it would make activate
        // ignore later requests.
        abandon(prosection);
        throw;
    }
}

// Listeners were already told that this prosection is coming, so a second pair of events takes it
// back: changing with it as the old one, then changed with null. The prosection that was active
// before is not restored.
void cProsectionActivation::abandon(ProsectionPtr const& prosection)
{
    mActiveProsection.reset();
    mActivating = false;
    mChangingEvent.fire(nullptr, prosection);
    mChangedEvent.fire(nullptr);
}

} // namespace Quoravex
