#pragma once

#include "platform/toolkit/ObjectRef.h"
#include "platform/toolkit/View.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

typedef struct _GtkStringList GtkStringList;
typedef struct _GtkSingleSelection GtkSingleSelection;
typedef struct _GtkGesture GtkGesture;

namespace platform::toolkit
{

// A one-line text field (GtkEntry) or search field (GtkSearchEntry) with the
// settings the toolkit's fields need. Changes made in code do not call the
// change handler; the user's edits do.
class TextEntry : public View
{
public:
    // The keys a completion list reacts to.
    enum class Command
    {
        kEscape,
        kReturn,
        kUp,
        kDown
    };

    explicit TextEntry(bool search);
    ~TextEntry() override;

    bool isSearch() const { return mSearch; }
    void setText(std::string const& text);
    std::string text() const;
    void setPlaceholder(std::string const& text);
    void setEditable(bool editable);
    void setEnabled(bool enabled);
    // 0 left, 0.5 centred, 1 right.
    void setAlignment(float xalign);
    // A text field without a clear button shows none (search fields always do).
    void setClearButton(bool shown);
    void selectAll();
    void cut();
    void copy();
    void paste();
    bool hasFocus() const;
    void grabFocus();
    // The width the text needs, in points.
    int textWidth(std::string const& text) const;

    void setOnChanged(std::function<void()> handler) { mOnChanged = std::move(handler); }
    void setOnFocusChanged(std::function<void(bool)> handler) { mOnFocus = std::move(handler); }
    // Answers whether the key was handled.
    void setOnCommand(std::function<bool(Command)> handler) { mOnCommand = std::move(handler); }
    // A click into the field's text (not on an icon), told whether the field
    // is taking the keyboard with it; answers whether the click is to give the
    // field the keyboard with its whole text selected (instead of placing the
    // cursor).
    void setOnClick(std::function<bool(bool focusing)> handler) { mOnClick = std::move(handler); }
    // Files dropped on the entry: the handler is asked with the first file's
    // path and whether it is a folder, while the drag hovers (perform false: may
    // it drop?) and when it drops (perform true). Without a handler the entry
    // takes no files.
    using FileDropHandler = std::function<bool(std::string const& path, bool folder, bool perform)>;
    void setFileDropHandler(FileDropHandler handler);
    bool takesFiles() const { return mDropTarget != nullptr; }

private:
    GtkWidget* editableWidget() const;
    GtkWidget* placeholderLabel() const;
    void runTextAction(char const* action);
    // Whether the point (in the entry's coordinates) is over the text, not
    // over one of the entry's icons.
    bool isOverText(double x, double y) const;
    void pressed(GtkGesture* gesture, double x, double y);
    void released();

    bool mSearch;
    bool mQuiet = false;
    bool mSelectOnRelease = false;
    std::function<void()> mOnChanged;
    std::function<void(bool)> mOnFocus;
    std::function<bool(Command)> mOnCommand;
    std::function<bool(bool)> mOnClick;
    FileDropHandler mOnFileDrop;
    GtkEventController* mDropTarget = nullptr;
};

// The completion list of a text entry: a list of text rows in a popover
// below the entry that leaves the keyboard with the entry.
class CompletionList
{
public:
    explicit CompletionList(TextEntry& entry);
    ~CompletionList();
    CompletionList(CompletionList const&) = delete;
    CompletionList& operator=(CompletionList const&) = delete;

    void setRows(std::vector<std::string> const& rows);
    size_t rowCount() const;
    std::string rowText(size_t row) const;
    // -1 clears the selection and scrolls to the top.
    void selectRow(int row);
    int selectedRow() const;
    void setRowHeight(int height);
    // The list's size and its offset from the entry's bottom-left corner.
    void setGeometry(int x, int width, int height);
    void show();
    void hide();
    bool isVisible() const;
    // A row clicked.
    void setOnRowClicked(std::function<void(int)> handler) { mOnRowClicked = std::move(handler); }
    // The list closed by the platform (a click elsewhere).
    void setOnClosed(std::function<void()> handler) { mOnClosed = std::move(handler); }

private:
    GtkWidget* mPopover;
    GtkWidget* mList;
    GtkStringList* mRows;
    GtkSingleSelection* mSelection;
    int mRowHeight = 24;
    bool mQuiet = false;
    std::function<void(int)> mOnRowClicked;
    std::function<void()> mOnClosed;
};

} // namespace platform::toolkit
