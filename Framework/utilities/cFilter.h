#pragma once

namespace zopUtilities
{

// The common base of filters, so that they can be held without their type.
class cFilterBase
{
public:
    virtual ~cFilterBase() = default;
};

// Decides which items of a type pass.
template <typename T>
class cFilter : public cFilterBase
{
public:
    virtual bool accept(T const& item) const = 0;
};

} // namespace zopUtilities
