#pragma once

#include "core/EventBase.h"
#include "core/cError.h"
#include "core/cString.h"

#include <functional>
#include <memory>

namespace zopCore
{

// The base of classes that report problems without throwing. A report becomes a
// cError record that goes to the process-wide error event and to the producer's
// own error event, on the reporting thread.
class cErrorProducer
{
public:
    using ErrorEvent = EventBase<std::shared_ptr<cError>>;
    // Answers false to stop a record.
    using ErrorFilter = std::function<bool(std::shared_ptr<cError> const&)>;
    // Makes the record of a report (level, message, silent flag).
    using ErrorFactory = std::function<std::shared_ptr<cError>(int, cString const&, bool)>;

    cErrorProducer() = default;
    cErrorProducer(cErrorProducer const&) = default;
    virtual ~cErrorProducer() = default;

    void reportError(cString const& message, bool silent = false);
    void reportWarning(cString const& message, bool silent = false);
    void reportInformation(cString const& message, bool silent = false);
    void information(cString const& message, bool silent = false) { reportInformation(message, silent); }

    // Drops a silent record unless all errors are shown; otherwise lets the filter
    // stop it, then fires the process-wide event and this producer's event.
    void dispatchError(std::shared_ptr<cError> const& error);

    void setErrorFilter(ErrorFilter filter) { mFilter = std::move(filter); }
    void setErrorFactory(ErrorFactory factory) { mFactory = std::move(factory); }
    ErrorEvent& getErrorEvent() { return mErrorEvent; }

    // The event every dispatched record reaches; listeners go in by addListener.
    static ErrorEvent& getGlobalErrorEvent();
    // With true, silent records are dispatched too.
    static void setShowAllErrors(bool showAll);
    static bool getShowAllErrors();

private:
    void report(int level, cString const& message, bool silent);

    ErrorEvent mErrorEvent;
    ErrorFilter mFilter;
    ErrorFactory mFactory;
};

} // namespace zopCore
