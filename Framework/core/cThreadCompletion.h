#pragma once

#include "core/cExceptionBase.h"

#include <functional>

namespace zopCore
{

// Main-thread delivery of thread completions.
//
// deliverThreadCompletion posts the firing of a completion to the main loop
// without waiting. When anything escapes the firing there (converted to a
// cExceptionBase as currentExceptionAsBase does), the error
// presenter (installed by the UI layer, which decides whether error dialogs are
// enabled) shows it, the innermost run of the main loop stops, and the
// application stores the exception as its first thread exception.
using ThreadCompletionErrorPresenter = std::function<void(cExceptionBase const&)>;

void deliverThreadCompletion(std::function<void()> fire);
void setThreadCompletionErrorPresenter(ThreadCompletionErrorPresenter presenter);

} // namespace zopCore
