#pragma once

#include "core/cString.h"
#include "core/sDateTimeFields.h"

namespace zopCore
{

// A local date and time of day. A new timestamp holds the current ones. Its
// text is the date as "MM/dd/yyyy", "_" and the time as "HH:mm:ss:SSS".
class cTimestamp
{
public:
    cTimestamp();

    cString toString() const;
    // Splits the text at its first "_" and reads the date and the time; a part
    // that does not read leaves the timestamp without it. A text without "_"
    // leaves the timestamp unchanged.
    void fromString(cString const& text);

    // Both date and time are set.
    bool isValid() const { return mHasDate && mHasTime; }

    bool operator==(cTimestamp const&) const = default;

private:
    sDateTimeFields mFields;
    bool mHasDate = true;
    bool mHasTime = true;
};

} // namespace zopCore
