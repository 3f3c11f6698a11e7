#pragma once

#include "core/cString.h"
#include "ui/cClipboard.h"
#include "ui/cKeyEvent.h"
#include "ui/cKeyType.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// What the overlay text controls share: unit ranges, the selection, the
// clipboard flags and paste, and an undo history that loses its redo branch at
// the next recorded entry, with its undo and redo steps.
namespace zopUI::overlayText
{

// The UTF-16 units from..to-1 of a text.
inline zopCore::cString units(zopCore::cString const& text, int32_t from, int32_t to)
{
    return from < to ? text.substring(from, to - 1) : zopCore::cString();
}

// A selection from an anchor to an end, in either order; both -1 when there is none.
struct sTextSelection
{
    int32_t mAnchor = -1;
    int32_t mEnd = -1;

    bool isSelecting() const { return mAnchor >= 0 && mEnd >= 0; }
    bool hasSelection() const { return isSelecting() && mAnchor != mEnd; }
    int32_t low() const { return std::min(mAnchor, mEnd); }
    int32_t high() const { return std::max(mAnchor, mEnd); }
    void clear() { collapse(-1); }
    void collapse(int32_t index) { mAnchor = mEnd = index; }
    // The selected units of the text; empty without a selection.
    zopCore::cString selectedUnits(zopCore::cString const& text) const
    {
        return hasSelection() ? units(text, low(), high()) : zopCore::cString();
    }
};

// Inserts the clipboard's text with the editor's insert; false when the clipboard has none.
template <typename Insert>
bool paste(Insert const& insert)
{
    zopCore::cString text;
    if (!cClipboard::pasteString(text))
        return false;
    insert(text);
    return true;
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

// Undo (-1) or redo (1): false when the history cannot go that way, else the
// editor replays the step.
template <typename Entry, typename Replay>
bool stepHistory(cUndoHistory<Entry> const& history, int32_t delta, Replay const& replay)
{
    if (delta < 0 ? !history.canUndo() : !history.canRedo())
        return false;
    replay(delta);
    return true;
}

// The editing shortcuts of a typed key: undo (Ctrl+Z), redo (Shift+Ctrl+Z and
// Ctrl+Y), select all, copy, cut and paste; false for any other key.
template <typename Editor>
bool editingShortcut(Editor& editor, cKeyEvent const& event)
{
    switch (event.getKey())
    {
    case kKeyControlZ:
        event.isShiftDown() ? editor.redo() : editor.undo();
        return true;
    case kKeyControlY:
        editor.redo();
        return true;
    case kKeyControlA:
        editor.selectAll();
        return true;
    case kKeyControlC:
        editor.copyText();
        return true;
    case kKeyControlX:
        editor.cutText();
        return true;
    case kKeyControlV:
        editor.pasteText();
        return true;
    default:
        return false;
    }
}

} // namespace zopUI::overlayText
