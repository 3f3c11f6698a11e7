#pragma once

#include "core/sDateTimeFields.h"

namespace zopCore
{

// A local calendar date; a new date is today.
class cDate
{
public:
    cDate() : mFields(sDateTimeFields::now()) {}

    int getYear() const { return mFields.year; }

private:
    sDateTimeFields mFields;
};

} // namespace zopCore
