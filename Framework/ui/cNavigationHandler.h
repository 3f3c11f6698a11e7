#pragma once

#include "core/EventBase.h"

namespace zopUI
{

// Back, forward and reload of a page view, with whether back and forward are
// possible; navigation bars bind to it.
class cNavigationHandler
{
public:
    cNavigationHandler() = default;
    virtual ~cNavigationHandler() = default;
    cNavigationHandler(cNavigationHandler const&) = delete;
    cNavigationHandler& operator=(cNavigationHandler const&) = delete;

    zopCore::EventBase<bool> canGoBackChanged;
    zopCore::EventBase<bool> canGoForwardChanged;

    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual void reload(bool fromOrigin) = 0;

    bool canGoBack() const { return mCanGoBack; }
    bool canGoForward() const { return mCanGoForward; }
    void setCanGoBack(bool can);
    void setCanGoForward(bool can);

private:
    bool mCanGoBack = false;
    bool mCanGoForward = false;
};

} // namespace zopUI
