/*
 * Supplies the default life cycle of a view template: initialise on first activation, empty the
 * panel on deactivation.
 */
#include "app/uimanager/cViewTemplate.h"

#include "ui/cContainer.h"
#include "ui/cWindow.h"

#include <utility>

namespace Quoravex
{

cViewTemplate::cViewTemplate(int kind, std::shared_ptr<zopUI::cWindow> window,
                             std::shared_ptr<zopUI::cPanel> panel)
    : mWindow(std::move(window)), mPanel(std::move(panel)), mKind(kind)
{
}

cViewTemplate::~cViewTemplate() = default;

bool cViewTemplate::activate(cUIManager& manager, bool keep)
{
    return mInitialized || initialize(manager);
}

bool cViewTemplate::deactivate(cUIManager& manager, bool keep)
{
    if (!keep && mInitialized && mPanel)
        mPanel->removeAllComponents();
    return true;
}

// An override has to call this one: the flag is private and set only here, and without it activate
// would initialise again each time.
bool cViewTemplate::initialize(cUIManager& manager)
{
    mInitialized = true;
    return true;
}

} // namespace Quoravex
