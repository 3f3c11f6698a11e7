#pragma once

#include "json11.hpp"

#include <functional>
#include <memory>

namespace Quoravex
{

class cQuoravexDataset;

// One application state record as a dataset keeps it: the state it was left in,
// its configured default state or a new initial state.
class cDatasetStateRecord
{
public:
    virtual ~cDatasetStateRecord() = default;

    // Applies the record to the running application; withCamera also moves the
    // camera. Calls done when the application has taken it (possibly at once).
    virtual void apply(bool withCamera, std::function<void()> done) = 0;
};

// Makes the state records datasets keep. The application installs its own; with
// none installed a dataset keeps no records and a state counts as applied at once.
class cDatasetStateRecords
{
public:
    virtual ~cDatasetStateRecords() = default;

    // The record of a configuration's "defaultState" object, bound to the dataset.
    virtual std::shared_ptr<cDatasetStateRecord> fromJSON(json11::Json const& state,
                                                          cQuoravexDataset const& dataset) = 0;
    // The running application's state.
    virtual std::shared_ptr<cDatasetStateRecord> capture() = 0;
    // The state a dataset opens in: a copy of its default state when it has one,
    // else one derived from its anatomy; emptyAnatomy shows no structure at all.
    virtual std::shared_ptr<cDatasetStateRecord> makeInitial(cQuoravexDataset const& dataset,
                                                             bool emptyAnatomy) = 0;

    static std::shared_ptr<cDatasetStateRecords> get();
    static void set(std::shared_ptr<cDatasetStateRecords> records);
};

} // namespace Quoravex
