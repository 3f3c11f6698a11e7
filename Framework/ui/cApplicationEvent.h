#pragma once

#include "core/cString.h"

#include <cstdint>
#include <vector>

namespace zopUI
{

enum ApplicationEventType : int32_t
{
    kApplicationLaunched = 0,
    kApplicationOpenURL = 1,
    kApplicationOpenFile = 2
};

// What the operating system asks of the application as a whole: it finished
// launching, open a URL ("-url" and the URL), open a file (its path).
class cApplicationEvent
{
public:
    explicit cApplicationEvent(int32_t type) : mType(type) {}
    cApplicationEvent(int32_t type, zopCore::cString const& argument) : mType(type), mArguments{argument} {}
    cApplicationEvent(int32_t type, std::vector<zopCore::cString> arguments)
        : mType(type), mArguments(std::move(arguments))
    {
    }
    virtual ~cApplicationEvent() = default;
    cApplicationEvent(cApplicationEvent const&) = default;
    cApplicationEvent& operator=(cApplicationEvent const&) = default;

    int32_t getType() const { return mType; }
    std::vector<zopCore::cString> const& getArguments() const { return mArguments; }

private:
    int32_t mType;
    std::vector<zopCore::cString> mArguments;
};

} // namespace zopUI
