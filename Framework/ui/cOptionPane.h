#pragma once

#include "ui/cQuestionOptions.h"

#include <memory>

namespace zopUI
{

class cWindow;

// The toolkit's message box: shows a question as a native alert and answers
// the button the user chose. The alert itself belongs to the installed peer
// factory; without a platform no box appears and the answer is 0.
class cOptionPane
{
public:
    static UserOption showOptionPane(std::shared_ptr<cWindow> const& parent, zopCore::cString const& title,
                                     zopCore::cString const& message, int type, int optionSet);
    // The callback receives the answer; the value returned is the native
    // pane's immediate one (0 for a sheet).
    static UserOption showOptionPane(std::shared_ptr<cWindow> const& parent, zopCore::cString const& title,
                                     zopCore::cString const& message, int type, int optionSet,
                                     cOptionPaneOptions::Callback callback);
    static UserOption showOptionPane(std::shared_ptr<cOptionPaneOptions> const& options);
    // Shows a copy and copies the check box's state back; refuses options that
    // hold a callback.
    static UserOption showOptionPane(cOptionPaneOptions& options);
    // From a worker thread, the box is shown on the main thread and the caller
    // waits for the answer.
    static UserOption showOptionPaneInMainThread(std::shared_ptr<cOptionPaneOptions> const& options);
    static UserOption showOptionPaneInMainThread(cOptionPaneOptions& options);

private:
    static UserOption showCopy(cOptionPaneOptions& options,
                               UserOption (*show)(std::shared_ptr<cOptionPaneOptions> const&));
};

} // namespace zopUI
