#include "app/datasets/cDatasetStateRecords.h"

#include "app/base/ProcessWideSlot.h"

namespace Quoravex
{

namespace
{

cProcessWideSlot<cDatasetStateRecords>& slot()
{
    // Never destroyed: objects released at the process's exit (the application
    // among them) may still clear the slot.
    static auto* const instance = new cProcessWideSlot<cDatasetStateRecords>();
    return *instance;
}

} // namespace

std::shared_ptr<cDatasetStateRecords> cDatasetStateRecords::get()
{
    return slot().get();
}

void cDatasetStateRecords::set(std::shared_ptr<cDatasetStateRecords> records)
{
    slot().set(std::move(records));
}

} // namespace Quoravex
