#include "ui/cNavigationHandler.h"

#include "ui/SetterPatterns.h"

namespace zopUI
{

void cNavigationHandler::setCanGoBack(bool can)
{
    changeProperty(mCanGoBack, can, canGoBackChanged);
}

void cNavigationHandler::setCanGoForward(bool can)
{
    changeProperty(mCanGoForward, can, canGoForwardChanged);
}

} // namespace zopUI
