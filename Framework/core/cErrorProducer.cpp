/*
 * Turns reports into error records and hands them to listeners. The three report methods differ
 * only in level and meet in report, which builds the record and passes it to dispatchError.
 */
#include "core/cErrorProducer.h"

#include <atomic>

namespace zopCore
{

namespace
{

std::atomic<bool> gShowAllErrors{false};

} // namespace

void cErrorProducer::reportError(cString const& message, bool silent)
{
    report(kErrorLevelError, message, silent);
}

void cErrorProducer::reportWarning(cString const& message, bool silent)
{
    report(kErrorLevelWarning, message, silent);
}

void cErrorProducer::reportInformation(cString const& message, bool silent)
{
    report(kErrorLevelInformation, message, silent);
}

void cErrorProducer::report(int level, cString const& message, bool silent)
{
    // A factory may return null to drop the report, since dispatchError ignores a null record.
    dispatchError(mFactory ? mFactory(level, message, silent)
                           : std::make_shared<cError>(level, message, silent));
}

void cErrorProducer::dispatchError(std::shared_ptr<cError> const& error)
{
    // Silent records leave before the filter, so the filter sees them only while all errors are
    // shown.
    if (!error || (error->isSilent() && !getShowAllErrors()))
        return;
    if (mFilter && !mFilter(error))
        return;
    // Process-wide listeners receive the record before the producer's own, and both get the same
    // object.
    getGlobalErrorEvent().fire(error);
    mErrorEvent.fire(error);
}

cErrorProducer::ErrorEvent& cErrorProducer::getGlobalErrorEvent()
{
    static ErrorEvent event;
    return event;
}

void cErrorProducer::setShowAllErrors(bool showAll)
{
    gShowAllErrors = showAll;
}

bool cErrorProducer::getShowAllErrors()
{
    return gShowAllErrors;
}

} // namespace zopCore
