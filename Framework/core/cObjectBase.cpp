/*
 * Supplies the address-based hash and the readable class name.
 */
#include "core/cObjectBase.h"

#include "core/cString.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace zopCore
{

uint32_t cObjectBase::hashCode() const
{
    auto address = reinterpret_cast<uintptr_t>(this);
    // Folds the upper half into the lower: 0x100000010 gives 0x10 ^ 0x1 = 0x11.
    return static_cast<uint32_t>(address ^ (address >> 32));
}

cString cObjectBase::getClassName() const
{
    char const* mangled = typeid(*this).name();
    int status = 0;
    // The demangler returns malloc memory, hence std::free; on failure the mangled name is used.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return cString(status == 0 && demangled ? demangled.get() : mangled);
}

} // namespace zopCore
