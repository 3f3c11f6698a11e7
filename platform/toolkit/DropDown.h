#pragma once

#include "platform/toolkit/Geometry.h"
#include "platform/toolkit/View.h"

#include <functional>
#include <string>
#include <utility>

typedef struct _GtkStringList GtkStringList;

namespace platform::toolkit
{

// A pop-up choice of text items (GtkDropDown over a string list). Selection
// changes made in code do not call the handler; the user's do.
class DropDown : public View
{
public:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    DropDown();

    void insertItem(size_t index, std::string const& text);
    void removeItem(size_t index);
    size_t itemCount() const;
    std::string itemText(size_t index) const;
    // kNone (or any index past the items) selects nothing.
    void select(size_t index);
    size_t selected() const;
    void setEnabled(bool enabled);
    void setOnSelected(std::function<void(size_t)> handler) { mOnSelected = std::move(handler); }

private:
    GtkStringList* mItems;
    bool mQuiet = false;
    std::function<void(size_t)> mOnSelected;
};

// A titled frame around a content view (GtkFrame).
class GroupFrame : public View
{
public:
    explicit GroupFrame(std::string const& title);
    void setTitle(std::string const& title);
    std::string title() const;
    void setContent(View& content);
    // The room the frame and its title take around the content, in points:
    // left, top, right, bottom (zero before it is laid out).
    struct sMargins
    {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };
    sMargins margins() const;
};

} // namespace platform::toolkit
