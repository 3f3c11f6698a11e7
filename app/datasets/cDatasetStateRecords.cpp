/*
 * Routes get and set to one process-wide slot, so the maker of state records last set is what get
 * returns.
 */
#include "app/datasets/cDatasetStateRecords.h"

#include "app/base/ProcessWideSlot.h"

namespace Quoravex
{

std::shared_ptr<cDatasetStateRecords> cDatasetStateRecords::get()
{
    return processWideSlot<cDatasetStateRecords>().get();
}

void cDatasetStateRecords::set(std::shared_ptr<cDatasetStateRecords> records)
{
    processWideSlot<cDatasetStateRecords>().set(std::move(records));
}

} // namespace Quoravex
