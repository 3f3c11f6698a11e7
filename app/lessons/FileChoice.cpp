/*
 * Supplies the default maker of file dialogs and the test that tells a confirming answer from the
 * others.
 */
#include "app/lessons/FileChoice.h"

#include <algorithm>
#include <array>

namespace Quoravex
{

FileChooserFactory defaultFileChooserFactory()
{
    return [] { return zopUI::cFileChooser::make(); };
}

bool isConfirmingAnswer(int answer)
{
    static constexpr std::array kConfirming{1, 4, 5, 10, 12, 14};
    return std::find(kConfirming.begin(), kConfirming.end(), answer) != kConfirming.end();
}

} // namespace Quoravex
