#include "app/datasets/cDatasetManager.h"
#include "app/datasets/cQuoravexDataset.h"
#include "core/cExceptionBase.h"
#include "platform/foundation/SystemLog.h"
#include "utilities/cThreadedProgressAction.h"
#include "volumeapp/cProsection.h"
#include "volumeapp/cProsectionSeries.h"

#include <algorithm>

namespace Quoravex
{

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
    // The state a prosection links to comes through the shared-state manager,
    // which this application does not have: the prosection opens without it.
    if (applyLinkedState && !prosection->getDatasetSharedState().isEmpty())
        platform::foundation::writeSystemLog("Datasets: no shared-state manager; the linked state of '" +
                                             prosection->getName().toStdString() + "' is not applied");
    mActiveProsection = prosection;
    startProsectionLoad(prosection, source);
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
