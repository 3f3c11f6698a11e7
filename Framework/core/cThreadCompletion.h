#pragma once

#include "core/cExceptionBase.h"

#include <functional>

namespace zopCore
{

// Main-thread delivery of thread completions.
//
// deliverThreadCompletion posts the firing of a completion to the main loop
// without waiting. When anything escapes the firing there (converted to a
// cExceptionBase as currentExceptionAsBase does), the failure goes to the system
// log, the error presenter (installed by the application, which decides whether
// error dialogs are enabled and ends a run the main loop does not drive) shows
// it, the innermost run of the main loop stops, and the application stores the
// exception as its first thread exception.
using ThreadCompletionErrorPresenter = std::function<void(cExceptionBase const&)>;

void deliverThreadCompletion(std::function<void()> fire);
void setThreadCompletionErrorPresenter(ThreadCompletionErrorPresenter presenter);

} // namespace zopCore
