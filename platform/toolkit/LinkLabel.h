#pragma once

#include "platform/toolkit/View.h"

#include <functional>
#include <string>

namespace platform::toolkit
{

// A label whose text may be shown as one link; a click on the link runs the
// handler instead of opening anything.
class LinkLabel : public View
{
public:
    LinkLabel();
    ~LinkLabel() override;

    // The text, as a link when link is set (escaped: no markup of its own).
    void setText(std::string const& text, bool link);
    std::string text() const;
    // Horizontal and vertical placement, 0 to 1.
    void setAlignment(float x, float y);
    // Wrapping at words or characters, or one line cut off (ellipsize 0 none,
    // 1 start, 2 middle, 3 end).
    void setLineBreaking(bool wrap, bool wrapAtCharacters, int ellipsize);
    // An opaque colour, or the label's own colour (useDefault).
    void setTextColor(bool useDefault, float red, float green, float blue);
    void setOnLinkActivated(std::function<void()> handler) { mOnLink = std::move(handler); }

private:
    std::function<void()> mOnLink;
    void* mStyle = nullptr;
};

} // namespace platform::toolkit
