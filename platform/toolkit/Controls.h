#pragma once

#include "platform/toolkit/View.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

typedef struct _GMenu GMenu;
typedef struct _GSimpleActionGroup GSimpleActionGroup;
typedef struct _GtkStringList GtkStringList;

namespace platform::toolkit
{

class Window;

// A row or column of views, laid out by GTK (toolbars, stacked panels).
class Box : public View
{
public:
    Box(bool vertical, int spacing);
    void append(View& child);
};

// An empty widget as wide as asked while its row has the room, narrower down
// to nothing when the row is short of width (a toolbar's fixed space). A new
// floating widget.
GtkWidget* newGivingSpace(int width);

class Label : public View
{
public:
    explicit Label(std::string const& text);
    void setText(std::string const& text);
    std::string text() const;
};

// A button of one of the common kinds; a radio button joins the group of the
// button it is given.
class Button : public View
{
public:
    enum class Kind
    {
        kPush,
        kToggle,
        kCheck,
        kRadio,
    };
    Button(Kind kind, std::string const& title, Button* radioGroup = nullptr);

    void setTitle(std::string const& title);
    void setEnabled(bool enabled);
    // On or off, for toggles, checks and radios.
    void setState(bool on);
    bool state() const;
    // A click, or a change of state for toggles, checks and radios.
    void setOnAction(std::function<void()> action) { mAction = std::move(action); }

private:
    Kind mKind;
    std::function<void()> mAction;
};

// A horizontal slider over a range; the action follows the user's dragging.
class Slider : public View
{
public:
    Slider(double minimum, double maximum, double step);
    void setValue(double value);
    double value() const;
    void setOnAction(std::function<void()> action) { mAction = std::move(action); }

private:
    std::function<void()> mAction;
};

// A progress bar: a fraction between 0 and 1, or an indeterminate pulse.
class ProgressBar : public View
{
public:
    ProgressBar();
    void setFraction(double fraction);
    double fraction() const;
    // Moves the indeterminate indicator one step.
    void pulse();
};

// A one-line text entry; a search entry reports each change after a short pause.
class Entry : public View
{
public:
    explicit Entry(bool search);
    void setText(std::string const& text);
    std::string text() const;
    void setOnChanged(std::function<void()> handler) { mOnChanged = std::move(handler); }
    // Enter pressed.
    void setOnActivate(std::function<void()> handler) { mOnActivate = std::move(handler); }

private:
    std::function<void()> mOnChanged;
    std::function<void()> mOnActivate;
};

// Pages of views behind tabs.
class TabView : public View
{
public:
    TabView();
    void addPage(View& page, std::string const& title);
    void selectPage(int index);
    int selectedPage() const;
    void setOnPageChanged(std::function<void(int)> handler) { mOnPageChanged = std::move(handler); }

private:
    std::function<void(int)> mOnPageChanged;
};

// A list of text rows over a list model, one row selectable.
class ListView : public View
{
public:
    ListView();
    void setRows(std::vector<std::string> const& rows);
    size_t rowCount() const;
    // The selected row, or -1.
    int selectedRow() const;
    void selectRow(int row);
    void setOnSelectionChanged(std::function<void(int)> handler) { mOnSelection = std::move(handler); }

private:
    ObjectRef<GtkStringList> mRows;
    void* mSelection;
    std::function<void(int)> mOnSelection;
};

// Two views side by side (or one above the other) with a movable divider.
class SplitView : public View
{
public:
    explicit SplitView(bool vertical);
    void setViews(View& first, View& second);
    void setDividerPosition(int position);
    int dividerPosition() const;
};

// A menu bar over a menu model; each item runs its handler through an action
// of the window the bar is installed in, with an optional keyboard shortcut
// ("<Control>q").
class MenuBar : public View
{
public:
    MenuBar();
    // Answers the new menu's index.
    size_t addMenu(std::string const& title);
    void addItem(size_t menu, std::string const& label, std::string const& name, std::string const& shortcut,
                 std::function<void()> handler);
    // Makes the items' actions and shortcuts work in the window.
    void install(Window& window);

private:
    explicit MenuBar(GMenu* model);

    ObjectRef<GMenu> mModel;
    ObjectRef<GSimpleActionGroup> mActions;
    std::vector<ObjectRef<GMenu>> mMenus;
    std::vector<std::pair<std::string, std::string>> mShortcuts;
};

} // namespace platform::toolkit
