#pragma once

#include "app/datasets/cDatasetStateRecords.h"
#include "app/state/cState.h"

#include <memory>

namespace Quoravex
{

// A dataset's state record made of an application state.
class cStateRecord : public cDatasetStateRecord
{
public:
    explicit cStateRecord(std::shared_ptr<cState> state) : mState(std::move(state)) {}

    // Every part but the dataset switch; the 3D camera only withCamera. Done
    // follows at once, also for a record that is not ready (it applies nothing).
    void apply(bool withCamera, std::function<void()> done) override;
    std::shared_ptr<cState> getState() const { return mState; }

private:
    std::shared_ptr<cState> mState;
};

// Makes the datasets' state records of application states: the configured
// default state, the captured state a dataset is left in and the initial state.
class cStateRecords : public cDatasetStateRecords
{
public:
    std::shared_ptr<cDatasetStateRecord> fromJSON(json11::Json const& state,
                                                  cQuoravexDataset const& dataset) override;
    std::shared_ptr<cDatasetStateRecord> capture() override;
    std::shared_ptr<cDatasetStateRecord> makeInitial(cQuoravexDataset const& dataset,
                                                     bool emptyAnatomy) override;
};

// The state a dataset opens in: a copy of its default state, or else a ready
// state of its dataset that shows every object of the dataset (none with emptyAnatomy).
std::shared_ptr<cState> createInitialState(cQuoravexDataset const& dataset, bool emptyAnatomy);

} // namespace Quoravex
