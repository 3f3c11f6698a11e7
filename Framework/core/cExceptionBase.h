#pragma once

#include "core/cString.h"

#include <exception>

namespace zopCore
{

// The framework's exception: thrown by value, caught by reference, carrying a
// message. It is also a std::exception so that generic handlers can print it.
class cExceptionBase : public std::exception
{
public:
    explicit cExceptionBase(cString message) : mMessage(std::move(message)) {}

    cString const& getMessage() const { return mMessage; }
    char const* what() const noexcept override { return mMessage.getUTF8(); }

private:
    cString mMessage;
};

// The exception being handled, as a cExceptionBase: the exception itself, one
// carrying the text of a standard exception or of a thrown std::string, or
// "Unknown failure" for anything else. Call it only inside a catch block.
cExceptionBase currentExceptionAsBase();

} // namespace zopCore
