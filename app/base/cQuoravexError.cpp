/*
 * Builds error records from string-table numbers or finished texts and sets a detail only when one
 * is given.
 */
#include "app/base/cQuoravexError.h"

#include "core/cNativeLocalization.h"

namespace Quoravex
{

cQuoravexError::cQuoravexError(int level, int messageId, int detailId)
    : zopCore::cError(level, zopCore::cNativeLocalization::getString(messageId))
{
    // 0 counts as a real string number; only negative values leave the detail unset.
    if (detailId >= 0)
        setDetail(zopCore::cNativeLocalization::getString(detailId));
}

cQuoravexError::cQuoravexError(int level, zopCore::cString const& message, zopCore::cString const& detail)
    : zopCore::cError(level, message)
{
    if (!detail.isEmpty())
        setDetail(detail);
}

cQuoravexError::cQuoravexError(zopCore::cError const& other) : zopCore::cError(other) {}

std::shared_ptr<zopCore::cError> cQuoravexError::copy() const
{
    // Copies as the derived class, so a record handled through its base pointer is still
    // recognised as a cQuoravexError afterwards.
    return std::make_shared<cQuoravexError>(*this);
}

} // namespace Quoravex
