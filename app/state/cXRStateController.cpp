/*
 * Both setters compare the new value with the stored one, store it, and only then fire, so a
 * listener that reads the state back sees the new value.
 */
#include "app/state/cXRStateController.h"

namespace Quoravex
{

cXRStateController::cXRStateController() : mPanelVisibility{{kPanel0, true}, {kPanel1, true}, {kPanel2, true}}
{
}

void cXRStateController::setXRMode(bool xrMode)
{
    if (xrMode == mXRMode)
        return;
    mXRMode = xrMode;
    mXRModeEvent.fire(xrMode);
}

bool cXRStateController::isPanelVisible(PanelType panel) const
{
    auto it = mPanelVisibility.find(panel);
    return it != mPanelVisibility.end() && it->second;
}

void cXRStateController::setPanelVisible(PanelType panel, bool visible)
{
    auto it = mPanelVisibility.find(panel);
    if (it == mPanelVisibility.end())
    {
        // Hiding a panel without an entry changes nothing, since isPanelVisible already answers
        // false for it.
        if (!visible)
            return;
        mPanelVisibility.emplace(panel, true);
    }
    else
    {
        if (it->second == visible)
            return;
        it->second = visible;
    }
    mPanelEvent.fire(panel, visible);
}

} // namespace Quoravex
