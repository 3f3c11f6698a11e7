#pragma once

#include "platform/toolkit/View.h"

#include <cstdint>

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkEventController GtkEventController;

namespace platform::toolkit
{

// A box whose children fade in while the pointer is over it, or over the
// tracking widget chosen instead, and fade out when it leaves. The children
// start hidden (transparent). While disabled, entering shows nothing; leaving
// still hides.
class MouseOverAutoHideView : public View
{
public:
    // How long a fade takes.
    static constexpr int64_t kFadeMicroseconds = 250000;

    MouseOverAutoHideView();
    ~MouseOverAutoHideView() override;

    // Adds a child at the end; it takes the opacity the others have.
    void append(GtkWidget* child);

    void setEnabled(bool enabled);
    bool isEnabled() const { return mEnabled; }
    // The widget whose area is tracked (not held; null: the view itself).
    void setTrackingView(GtkWidget* tracking);

    // The children's opacity becomes 1 (show) or 0 (hide), faded or at once.
    void show(bool animated);
    void hide(bool animated);
    // Where the children's opacity is going.
    double targetOpacity() const { return mTarget; }

    // The pointer entered or left the tracked area.
    void mouseEntered();
    void mouseExited();

    // Used by the fade's frame callback: answers whether the fade goes on.
    bool stepFade(int64_t frameTime);

private:
    void setupTrackingArea();
    void removeTrackingArea();
    GtkWidget* trackedWidget() const;
    void fadeTo(double opacity, bool animated);
    void setChildrenOpacity(double opacity);

    GtkEventController* mTrackingArea = nullptr;
    GtkWidget* mTrackingView = nullptr;
    bool mEnabled = true;
    double mTarget = 0;
    double mFrom = 0;
    int64_t mFadeStart = -1;
    unsigned mFadeTick = 0;
};

} // namespace platform::toolkit
