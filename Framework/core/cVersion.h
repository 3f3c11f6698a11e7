#pragma once

#include "core/cString.h"

#include <compare>
#include <vector>

namespace zopCore
{

// A dotted version: unsigned components and the separator they were read with.
// Comparisons go component by component, missing trailing components counting
// as 0, so "3.6" == "3.6.0" and "3.6.1" > "3.6". The default is the empty
// version (no components).
class cVersion
{
public:
    cVersion() = default;
    // Each part between separators reads as its leading decimal number (0 when
    // it has none or it does not fit); the empty text gives the empty version.
    explicit cVersion(cString const& text, cString const& separator = cString("."));

    bool isEmpty() const { return mComponents.empty(); }
    std::vector<unsigned int> const& getComponents() const { return mComponents; }
    // The first component; 0 for the empty version.
    unsigned int getMajor() const { return mComponents.empty() ? 0 : mComponents.front(); }

    // The components in decimal joined by the separator, followed by the
    // separator and "0" for each component missing to minimumCount.
    cString toString(int minimumCount = 0) const;

    // The components first .. first + count - 1 (missing ones 0).
    cVersion getRange(int first, int count) const;
    // A copy without trailing 0 components, keeping at least minimumCount.
    cVersion withoutTrailingZeros(int minimumCount) const;

    bool operator==(cVersion const& other) const { return compare(other) == 0; }
    std::strong_ordering operator<=>(cVersion const& other) const { return compare(other) <=> 0; }

private:
    int compare(cVersion const& other) const;
    unsigned int componentAt(size_t index) const
    {
        return index < mComponents.size() ? mComponents[index] : 0;
    }

    std::vector<unsigned int> mComponents;
    cString mSeparator = cString(".");
};

} // namespace zopCore
