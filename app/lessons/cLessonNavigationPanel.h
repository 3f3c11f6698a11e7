#pragma once

#include "core/EventBase.h"
#include "core/cScopedConnection.h"
#include "core/cString.h"
#include "io/cURI.h"
#include "ui/cContainer.h"

#include <memory>
#include <utility>
#include <vector>

namespace zopUI
{
class cImageButton;
class cKeyEvent;
class cNavigationHandler;
class cTextField;
} // namespace zopUI

namespace Quoravex
{

// The bar above the lesson pane: back and forward, an address field that shows
// the page title and takes a typed address, refresh and home. Back, forward
// and refresh act on the pane's navigation handler; the address and home are
// reported to the lesson view. The titles of the lesson pages are offered as
// the address field's completion list.
class cLessonNavigationPanel : public zopUI::cPanel
{
public:
    using PageItem = std::pair<zopCore::cString, zopIO::cURI>;

    explicit cLessonNavigationPanel(std::shared_ptr<zopUI::cNavigationHandler> handler);
    ~cLessonNavigationPanel() override;

    // Return in the address field, with the field's text.
    zopCore::EventBase<zopCore::cString const&> addressEntered;
    zopCore::EventBase<> homeRequested;

    void initialize() override;

    void setTitleText(zopCore::cString const& title);
    zopCore::cString const& getTitleText() const { return mTitleText; }
    // The field shows the stored title again.
    void restoreTitleText();
    // The home button is disabled while the home page is shown.
    void setHomeShown(bool shown);
    bool isHomeShown() const { return mHomeShown; }
    // An empty list removes the completion list; otherwise every title is
    // offered whatever has been typed.
    void setUriItems(std::vector<PageItem> const& items);
    std::vector<PageItem> const& getUriItems() const { return mPageList; }

    std::shared_ptr<zopUI::cImageButton> getBackButton() const { return mBackButton; }
    std::shared_ptr<zopUI::cImageButton> getForwardButton() const { return mForwardButton; }
    std::shared_ptr<zopUI::cImageButton> getRefreshButton() const { return mRefreshButton; }
    std::shared_ptr<zopUI::cImageButton> getHomeButton() const { return mHomeButton; }
    std::shared_ptr<zopUI::cTextField> getAddressField() const { return mAddressField; }

private:
    std::shared_ptr<zopUI::cImageButton> makeButton(int titleId, char const* image, char const* symbol,
                                                    bool enabled);
    void onAddressKey(zopUI::cKeyEvent const& event, int& action);

    std::shared_ptr<zopUI::cNavigationHandler> mHandler;
    zopCore::cString mTitleText;
    bool mHomeShown = false;
    std::vector<PageItem> mPageList;
    std::vector<zopCore::cString> mPageTitles;
    std::shared_ptr<zopUI::cImageButton> mBackButton;
    std::shared_ptr<zopUI::cImageButton> mForwardButton;
    std::shared_ptr<zopUI::cImageButton> mHomeButton;
    std::shared_ptr<zopUI::cImageButton> mRefreshButton;
    std::shared_ptr<zopUI::cTextField> mAddressField;
    // Last, so that they go first: on the handler and on the bar's own controls.
    std::vector<zopCore::cScopedConnection> mHandlerConnections;
    std::vector<zopCore::cScopedConnection> mControlConnections;
};

} // namespace Quoravex
