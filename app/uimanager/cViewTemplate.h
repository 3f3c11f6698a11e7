#pragma once

#include <cstdint>
#include <memory>

namespace zopUI
{
class cComponent;
class cPanel;
class cWindow;
} // namespace zopUI

namespace Quoravex
{

class cUIManager;

// One way of arranging the application's work areas inside the main window. The
// UI manager keeps a list of templates and drives the current one through
// deactivate, activate and repaintViews on every re-layout. The first activation
// runs initialize once; a subclass captures its panes there.
class cViewTemplate
{
public:
    cViewTemplate(int kind, std::shared_ptr<zopUI::cWindow> window, std::shared_ptr<zopUI::cPanel> panel);
    virtual ~cViewTemplate();
    cViewTemplate(cViewTemplate const&) = delete;
    cViewTemplate& operator=(cViewTemplate const&) = delete;

    virtual bool activate(cUIManager& manager, bool keep);
    // Unless keep is set, empties the panel of an initialised template.
    virtual bool deactivate(cUIManager& manager, bool keep);
    virtual void repaintViews(std::shared_ptr<zopUI::cComponent> const& except) {}
    virtual void datasetChanged() {}

    int getKind() const { return mKind; }
    bool isInitialized() const { return mInitialized; }
    std::shared_ptr<zopUI::cWindow> getWindow() const { return mWindow; }
    std::shared_ptr<zopUI::cPanel> getPanel() const { return mPanel; }

protected:
    virtual bool initialize(cUIManager& manager);

private:
    std::shared_ptr<zopUI::cWindow> mWindow;
    std::shared_ptr<zopUI::cPanel> mPanel;
    int32_t mKind;
    bool mInitialized = false;
};

} // namespace Quoravex
