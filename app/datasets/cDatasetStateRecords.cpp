#include "app/datasets/cDatasetStateRecords.h"

#include "app/datasets/ProcessWideSlot.h"

namespace Quoravex
{

namespace
{

cProcessWideSlot<cDatasetStateRecords>& slot()
{
    static cProcessWideSlot<cDatasetStateRecords> instance;
    return instance;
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
