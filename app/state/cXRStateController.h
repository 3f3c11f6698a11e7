#pragma once

#include "core/EventBase.h"
#include "io/cURI.h"

#include <map>

namespace Quoravex
{

// The shared state of the headset presentation: XR mode, which XR panels are
// visible, and the lesson page being shown. Events fire on the caller's thread.
class cXRStateController
{
public:
    enum PanelType : int
    {
        kPanel0 = 0,
        kPanel1 = 1,
        kPanel2 = 2,
    };

    cXRStateController();
    virtual ~cXRStateController() = default;

    zopCore::EventBase<bool> mXRModeEvent;
    zopCore::EventBase<PanelType, bool> mPanelEvent;
    zopCore::EventBase<zopIO::cURI const&> mLessonPageEvent;

    bool isXRMode() const { return mXRMode; }
    // Fires the XR-mode event only when the mode changes.
    void setXRMode(bool xrMode);

    // False for a panel that was never entered.
    bool isPanelVisible(PanelType panel) const;
    // Fires the panel event only when the visibility changes; a panel without an
    // entry is entered (and the event fired) only when it becomes visible.
    void setPanelVisible(PanelType panel, bool visible);

    void fireLessonPageChanged(zopIO::cURI const& page) { mLessonPageEvent.fire(page); }

private:
    bool mXRMode = true;
    std::map<PanelType, bool> mPanelVisibility;
};

} // namespace Quoravex
