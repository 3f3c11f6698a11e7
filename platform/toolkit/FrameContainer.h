#pragma once

#include "platform/toolkit/View.h"

namespace platform::toolkit
{

// A view whose children sit exactly at the frames set on them (View::setFrame),
// as the application's layout managers compute them; GTK's own layout is not
// used. Its natural size is the union of its children's frames.
class FrameContainer : public View
{
public:
    FrameContainer();

    // The child's widget becomes this container's child (the container holds a
    // reference); the view keeps its frame.
    void addSubview(View& child);
};

} // namespace platform::toolkit
