#pragma once

#include "ui/cQuestionOptions.h"

#include <memory>

namespace zopUI
{

// Shows a message box request as a GTK message dialog and answers the button
// pressed. With a callback and a parent window on screen the dialog belongs to
// that window and the call returns 0 at once, the answer going to the
// callback; otherwise it is modal and the call waits for the answer (also
// passed to the callback when there is one).
class cNativeOptionPane
{
public:
    static UserOption showOptionPane(std::shared_ptr<cOptionPaneOptions> const& options);
};

} // namespace zopUI
