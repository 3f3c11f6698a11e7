#pragma once

#include "core/EventBase.h"
#include "core/cString.h"

#include <memory>
#include <optional>

namespace zopUI
{

// The system's clipboard as the toolkit sees it: plain text only. The default
// keeps the text inside the process; the platform layer installs its own.
class cPasteboard
{
public:
    virtual ~cPasteboard() = default;
    // Replaces whatever the clipboard held.
    virtual void writeString(zopCore::cString const& text) = 0;
    // The text the clipboard holds, none when it holds no text.
    virtual std::optional<zopCore::cString> readString() = 0;
};

// The editing actions of an editable component (cut, copy, paste, select all,
// delete) with an availability flag and event each. The implementation keeps
// the flags current; the mixin never sets them itself.
class cClipboard
{
public:
    virtual ~cClipboard() = default;

    zopCore::EventBase<bool> cutEnabledChanged;
    zopCore::EventBase<bool> copyEnabledChanged;
    zopCore::EventBase<bool> pasteEnabledChanged;
    zopCore::EventBase<bool> selectAllEnabledChanged;
    zopCore::EventBase<bool> deleteEnabledChanged;

    virtual bool cutEnabled() const { return mCutEnabled; }
    virtual bool copyEnabled() const { return mCopyEnabled; }
    virtual bool pasteEnabled() const { return mPasteEnabled; }
    virtual bool selectAllEnabled() const { return mSelectAllEnabled; }
    virtual bool deleteEnabled() const { return mDeleteEnabled; }
    virtual void cut() = 0;
    virtual void copy() = 0;
    virtual void paste() = 0;
    virtual void selectAll() = 0;
    // Deletes the selection; nothing by default.
    virtual void doDelete() {}

    void setCutEnabled(bool enabled);
    void setCopyEnabled(bool enabled);
    void setPasteEnabled(bool enabled);
    void setSelectAllEnabled(bool enabled);
    void setDeleteEnabled(bool enabled);

    // Empty text is refused (false) and leaves the clipboard alone; other text
    // replaces its content.
    static bool copyString(zopCore::cString const& text);
    // True and the text when the clipboard holds text; else false and the
    // argument unchanged.
    static bool pasteString(zopCore::cString& text);

    // The clipboard the two above use; never null. Null restores the
    // in-process default.
    static cPasteboard& pasteboard();
    static void setPasteboard(std::shared_ptr<cPasteboard> pasteboard);

private:
    bool mCutEnabled = false;
    bool mCopyEnabled = false;
    bool mPasteEnabled = false;
    bool mSelectAllEnabled = false;
    bool mDeleteEnabled = false;
};

} // namespace zopUI
