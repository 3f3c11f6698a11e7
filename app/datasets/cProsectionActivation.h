#pragma once

#include "app/datasets/ProsectionPointers.h"
#include "core/EventBase.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quoravex
{

class cQuoravexDataset;
class cSharedStateManager;
class cState;

// Makes one prosection of a series the active one: the old one is unloaded,
// the state the new one links to is fetched and applied first when asked, then
// the prosection loads on a worker and the current dataset shows it. Tells the
// change through the dataset manager's two prosection events; main thread.
class cProsectionActivation
{
public:
    using DatasetPtr = std::shared_ptr<cQuoravexDataset>;
    // (new prosection, old prosection)
    using ChangingEvent = zopCore::EventBase<ProsectionPtr, ProsectionPtr>;
    using ChangedEvent = zopCore::EventBase<ProsectionPtr>;

    cProsectionActivation(ChangingEvent& changing, ChangedEvent& changed,
                          std::function<DatasetPtr()> current);
    cProsectionActivation(cProsectionActivation const&) = delete;
    cProsectionActivation& operator=(cProsectionActivation const&) = delete;

    // Activates the prosection (none deactivates) of whichever listed series
    // holds it; a stored state's prosection loads as the state asks. Throws
    // zopCore::cExceptionBase before anything changes when no series holds it.
    void activate(std::vector<SeriesPtr> const& seriesList, SeriesPtr series, ProsectionPtr prosection,
                  bool applyLinkedState, bool fromState);
    void setSharedStateManager(std::shared_ptr<cSharedStateManager> const& manager) { mSharing = manager; }

    SeriesPtr getActiveSeries() const { return mActiveSeries; }
    ProsectionPtr getActiveProsection() const { return mActiveProsection; }

private:
    void continueActivation(ProsectionPtr const& prosection, bool fromState,
                            std::shared_ptr<cState> const& state);
    void startLoad(ProsectionPtr const& prosection, bool fromState);
    void abandon(ProsectionPtr const& prosection);

    ChangingEvent& mChangingEvent;
    ChangedEvent& mChangedEvent;
    std::function<DatasetPtr()> mCurrentDataset;
    std::weak_ptr<cSharedStateManager> mSharing;
    SeriesPtr mActiveSeries;
    ProsectionPtr mActiveProsection;
    bool mActivating = false;
};

} // namespace Quoravex
