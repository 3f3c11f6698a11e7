#pragma once

#include "core/cString.h"
#include "ui/cClipboard.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// What the overlay text controls share: unit ranges, the clipboard flags and
// an undo history that loses its redo branch at the next recorded entry.
namespace zopUI::overlayText
{

// The UTF-16 units from..to-1 of a text.
inline zopCore::cString units(zopCore::cString const& text, int32_t from, int32_t to)
{
    return from < to ? text.substring(from, to - 1) : zopCore::cString();
}

// Cut and copy need a selection, select-all a text; all need the focus.
inline void updateClipboardFlags(cClipboard& clipboard, bool focused, bool selected, bool hasText)
{
    clipboard.setCutEnabled(focused && selected);
    clipboard.setCopyEnabled(focused && selected);
    clipboard.setPasteEnabled(focused);
    clipboard.setSelectAllEnabled(focused && hasText);
}

// Entries oldest first, the current one at the index; no size limit.
template <typename Entry>
class cUndoHistory
{
public:
    explicit cUndoHistory(Entry first) : mEntries{std::move(first)} {}

    void record(Entry entry)
    {
        mEntries.resize(static_cast<size_t>(++mIndex));
        mEntries.push_back(std::move(entry));
    }
    // Forgets everything but one entry.
    void reset(Entry first)
    {
        mEntries.assign(1, std::move(first));
        mIndex = 0;
    }
    bool canUndo() const { return mIndex > 0; }
    bool canRedo() const { return mIndex < static_cast<int32_t>(mEntries.size()) - 1; }
    // Moves the index by the step and gives the entry there.
    Entry const& step(int32_t delta)
    {
        mIndex += delta;
        return mEntries[static_cast<size_t>(mIndex)];
    }
    Entry& last() { return mEntries.back(); }
    size_t size() const { return mEntries.size(); }

private:
    std::vector<Entry> mEntries;
    int32_t mIndex = 0;
};

} // namespace zopUI::overlayText
