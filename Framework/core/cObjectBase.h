#pragma once

#include <cstdint>

namespace zopCore
{

// Declared only, so that cString itself may derive from this class; callers of
// getClassName include core/cString.h.
class cString;

// The root class of framework objects: identity comparison, a hash and the
// class name as text.
class cObjectBase
{
public:
    virtual ~cObjectBase() = default;

    // Identity: an object equals only itself unless a class says otherwise.
    virtual bool equals(cObjectBase const& other) const { return this == &other; }
    // A hash consistent with equals; by default derived from the address.
    virtual uint32_t hashCode() const;
    // The most-derived class name, with its namespaces ("zopCore::cObjectBase").
    cString getClassName() const;
};

} // namespace zopCore
