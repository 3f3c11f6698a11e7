/*
 * Implements the error record as plain stored values, with virtual setters and copying that a
 * derived record can replace.
 */
#include "core/cError.h"

namespace zopCore
{

cError::cError(int level, cString message, bool silent)
    : mLevel(level), mMessage(std::move(message)), mSilent(silent)
{
}

// A derived record has to override this, because make_shared<cError> copies only the cError part.
std::shared_ptr<cError> cError::copy() const
{
    return std::make_shared<cError>(*this);
}

void cError::setMessage(cString const& message)
{
    mMessage = message;
}

void cError::setCode(int code)
{
    mCode = code;
}

void cError::setDetail(cString const& detail)
{
    mDetail = detail;
}

cString const& cError::getMessage() const
{
    return mMessage;
}

} // namespace zopCore
