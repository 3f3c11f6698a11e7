#pragma once

#include "core/cError.h"
#include "core/cString.h"

#include <memory>

namespace Quoravex
{

// An error record the application dispatches when the user must be told: the UI
// application shows records of this class in a message box, others only go to the
// system log.
class cQuoravexError : public zopCore::cError
{
public:
    // Texts from the string table; a detail number below 0 means no detail.
    cQuoravexError(int level, int messageId, int detailId);
    // An empty detail means no detail.
    cQuoravexError(int level, zopCore::cString const& message, zopCore::cString const& detail);
    // Copies every field of any record.
    explicit cQuoravexError(zopCore::cError const& other);

    std::shared_ptr<zopCore::cError> copy() const override;
};

} // namespace Quoravex
