#pragma once

#include "ui/cClipboard.h"

namespace zopUI
{

// The desktop's clipboard (plain text) for the toolkit's clipboard actions.
// Another program's text is awaited at most a second.
class cGtkPasteboard : public cPasteboard
{
public:
    static constexpr int kReadTimeoutMilliseconds = 1000;

    void writeString(zopCore::cString const& text) override;
    std::optional<zopCore::cString> readString() override;
};

} // namespace zopUI
