#pragma once

#include "platform/toolkit/ObjectRef.h"
#include "platform/toolkit/View.h"

typedef struct _GtkCssProvider GtkCssProvider;
typedef struct _GtkScrolledWindow GtkScrolledWindow;

namespace platform::toolkit
{

// A scrolled window whose scrolling can be switched off: meanwhile its scroll
// bars are hidden, it swallows Page Up and Page Down, and hands the scroll wheel
// to the scrolled window around it, so that an enclosing view scrolls
// instead. Every other key still reaches its content.
class DisableableScrollView : public View
{
public:
    DisableableScrollView();
    ~DisableableScrollView() override;

    GtkScrolledWindow* scrolledWindow() const;

    void setScrollingEnabled(bool enabled);
    bool isScrollingEnabled() const { return mScrollingEnabled; }

    // Used by the event handlers.
    bool takesKey(unsigned keyValue) const;
    void wheelTurned(double dx, double dy, bool inPixels);
    void keepPosition();

private:
    void passScrollOn(double dx, double dy, bool inPixels);

    bool mScrollingEnabled = true;
    // The position kept while a wheel event is handled with scrolling off.
    bool mKeeping = false;
    double mKeptX = 0;
    double mKeptY = 0;
    unsigned mWheelEnd = 0;
    ObjectRef<GtkCssProvider> mHiddenBars;
};

} // namespace platform::toolkit
