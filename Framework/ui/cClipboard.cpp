#include "ui/cClipboard.h"

#include "ui/SetterPatterns.h"

namespace zopUI
{
namespace
{
class cProcessPasteboard : public cPasteboard
{
public:
    void writeString(zopCore::cString const& text) override { mText = text; }
    std::optional<zopCore::cString> readString() override { return mText; }

private:
    std::optional<zopCore::cString> mText;
};

std::shared_ptr<cPasteboard>& installed()
{
    static std::shared_ptr<cPasteboard> pasteboard = std::make_shared<cProcessPasteboard>();
    return pasteboard;
}
} // namespace

void cClipboard::setCutEnabled(bool enabled)
{
    changeProperty(mCutEnabled, enabled, cutEnabledChanged);
}

void cClipboard::setCopyEnabled(bool enabled)
{
    changeProperty(mCopyEnabled, enabled, copyEnabledChanged);
}

void cClipboard::setPasteEnabled(bool enabled)
{
    changeProperty(mPasteEnabled, enabled, pasteEnabledChanged);
}

void cClipboard::setSelectAllEnabled(bool enabled)
{
    changeProperty(mSelectAllEnabled, enabled, selectAllEnabledChanged);
}

void cClipboard::setDeleteEnabled(bool enabled)
{
    changeProperty(mDeleteEnabled, enabled, deleteEnabledChanged);
}

bool cClipboard::copyString(zopCore::cString const& text)
{
    if (text.isEmpty())
        return false;
    pasteboard().writeString(text);
    return true;
}

bool cClipboard::pasteString(zopCore::cString& text)
{
    auto const held = pasteboard().readString();
    if (!held)
        return false;
    text = *held;
    return true;
}

cPasteboard& cClipboard::pasteboard()
{
    return *installed();
}

void cClipboard::setPasteboard(std::shared_ptr<cPasteboard> pasteboard)
{
    installed() = pasteboard ? std::move(pasteboard) : std::make_shared<cProcessPasteboard>();
}

} // namespace zopUI
