#pragma once

#include "ui/cFileChooser.h"

#include <functional>
#include <memory>

namespace Quoravex
{

// Makes the file dialogs of the lesson windows; tests give one that answers as scripted.
using FileChooserFactory = std::function<std::shared_ptr<zopUI::cFileChooser>()>;

// The toolkit's own file dialog.
FileChooserFactory defaultFileChooserFactory();

// Whether a file dialog's answer confirms the choice (1, 4, 5, 10, 12 or 14).
bool isConfirmingAnswer(int answer);

} // namespace Quoravex
