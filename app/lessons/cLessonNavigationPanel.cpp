/*
 * Builds the lesson bar's controls and keeps them in step with the navigation handler and the
 * lesson view. State may be set before the controls exist: title, home flag and page list are
 * stored first, and initialize applies them when it creates the buttons and the field. Clicks on
 * back, forward and refresh go straight to the handler, while Enter and home are fired as events
 * for the owner to act on.
 */
#include "app/lessons/cLessonNavigationPanel.h"

#include "core/cNativeLocalization.h"
#include "ui/cBorderLayoutManager.h"
#include "ui/cImageButton.h"
#include "ui/cKeyEvent.h"
#include "ui/cKeyType.h"
#include "ui/cNavigationHandler.h"
#include "ui/cRowLayoutManager.h"
#include "ui/cTextField.h"
#include "uibase/cImageButtonImageSet.h"

namespace Quoravex
{

namespace
{

constexpr int kBackId = 615;
constexpr int kForwardId = 616;
constexpr int kReloadId = 758;
constexpr int kHomeId = 618;
// The buttons show only their pictures, which leaves the address field the
// bar's width between them.
constexpr int kButtonSize = 25;
// The symbols are drawn at 16 points with a padding of 2.
constexpr int kSymbolSize = 16;
constexpr int kSymbolPadding = 2;

std::shared_ptr<zopUI::cPanel> makeRow(int gap)
{
    auto row = std::make_shared<zopUI::cPanel>();
    auto layout = std::make_shared<zopUI::cRowLayoutManager>(gap);
    layout->setUsePreferredWidths(true);
    row->setLayoutManager(layout);
    return row;
}

// The row must come from makeRow: the cast to cRowLayoutManager is unchecked.
void addToRow(zopUI::cPanel& row, std::shared_ptr<zopUI::cComponent> const& component)
{
    std::static_pointer_cast<zopUI::cRowLayoutManager>(row.getLayoutManager())->addComponent(component);
}

} // namespace

cLessonNavigationPanel::cLessonNavigationPanel(std::shared_ptr<zopUI::cNavigationHandler> handler)
    : mHandler(std::move(handler))
{
    // The handler must not be null, as it is used here without a test. These connections are made
    // before initialize creates the buttons, so a change that comes earlier finds a null button
    // and is dropped; nothing is lost, because initialize asks the handler for the current state.
    mHandlerConnections.emplace_back(mHandler, mHandler->canGoBackChanged,
                                     [this](bool can)
                                     {
                                         if (mBackButton)
                                             mBackButton->setEnabled(can);
                                     });
    mHandlerConnections.emplace_back(mHandler, mHandler->canGoForwardChanged,
                                     [this](bool can)
                                     {
                                         if (mForwardButton)
                                             mForwardButton->setEnabled(can);
                                     });
}

cLessonNavigationPanel::~cLessonNavigationPanel() = default;

// The localized text is handed to the button even though kImageOnly keeps it from being drawn
// beside the picture.
std::shared_ptr<zopUI::cImageButton> cLessonNavigationPanel::makeButton(int titleId, char const* image,
                                                                        char const* symbol, bool enabled)
{
    auto button = std::make_shared<zopUI::cImageButton>(zopCore::cNativeLocalization::getString(titleId));
    button->setImageSet(zopUI::cImageButtonImageSet::generateThemedImageSet(image, symbol, kSymbolSize,
                                                                            kSymbolPadding, true));
    button->setTextLocation(zopUI::kImageOnly);
    button->setMinimumSize({kButtonSize, kButtonSize});
    button->setEnabled(enabled);
    return button;
}

void cLessonNavigationPanel::initialize()
{
    zopUI::cPanel::initialize();
    // Adding the panel to a container initialises it again: one set of controls.
    if (mAddressField)
        return;
    auto layout = std::make_shared<zopUI::cBorderLayoutManager>(4);
    layout->setStretchComponents(false);
    setLayoutManager(layout);

    auto left = makeRow(0);
    mBackButton = makeButton(kBackId, "BackTemplate", "chevron.left", mHandler->canGoBack());
    mControlConnections.emplace_back(mBackButton->actionEvent, [this] { mHandler->goBack(); });
    addToRow(*left, mBackButton);
    mForwardButton = makeButton(kForwardId, "ForwardTemplate", "chevron.right", mHandler->canGoForward());
    mControlConnections.emplace_back(mForwardButton->actionEvent, [this] { mHandler->goForward(); });
    addToRow(*left, mForwardButton);
    layout->addComponent(left, zopUI::kBorderLeft);

    mAddressField = std::make_shared<zopUI::cTextField>();
    mAddressField->setText(mTitleText);
    mAddressField->setTextAlignment(zopUI::kTextAlignCenter);
    mAddressField->setAutoSelectOnFocus(true);
    mControlConnections.emplace_back(mAddressField->keyListeners,
                                     [this](zopUI::cKeyEvent const& event, int& action)
                                     { onAddressKey(event, action); });
    layout->addComponent(mAddressField, zopUI::kBorderCenter);
    // Installs the completion list for pages that were set while there was no field. The argument
    // is a copy, so setUriItems stores it like a list from outside.
    setUriItems(std::vector<PageItem>(mPageList));

    auto right = makeRow(4);
    mRefreshButton = makeButton(kReloadId, "RefreshTemplate", "arrow.clockwise", true);
    mControlConnections.emplace_back(mRefreshButton->actionEvent, [this] { mHandler->reload(true); });
    addToRow(*right, mRefreshButton);
    // Starts from the stored flag, so a setHomeShown call made before this point still decides
    // whether the button is enabled.
    mHomeButton = makeButton(kHomeId, "HomeTemplate", "house", !mHomeShown);
    mControlConnections.emplace_back(mHomeButton->actionEvent, [this] { homeRequested.fire(); });
    addToRow(*right, mHomeButton);
    layout->addComponent(right, zopUI::kBorderRight);
}

// Reacts to the typed event alone, so other kinds of key event for the same stroke do not fire the
// address again. The action is left as it came.
void cLessonNavigationPanel::onAddressKey(zopUI::cKeyEvent const& event, int&)
{
    if (event.getType() == zopUI::kKeyTyped && event.getKey() == zopUI::kKeyEnter)
        addressEntered.fire(mAddressField->text());
}

// Text the user is still typing is overwritten when a new title arrives.
void cLessonNavigationPanel::setTitleText(zopCore::cString const& title)
{
    mTitleText = title;
    if (mAddressField)
        mAddressField->setText(title);
}

void cLessonNavigationPanel::restoreTitleText()
{
    if (mAddressField)
        mAddressField->setText(mTitleText);
}

void cLessonNavigationPanel::setHomeShown(bool shown)
{
    mHomeShown = shown;
    if (mHomeButton)
        mHomeButton->setEnabled(!shown);
}

void cLessonNavigationPanel::setUriItems(std::vector<PageItem> const& items)
{
    // A caller may pass the reference it got from getUriItems; assigning the list to itself is
    // then skipped.
    if (&items != &mPageList)
        mPageList = items;
    // Titles are cleared before the field is tested, so they never outlast the list they were
    // taken from. Without a field they stay empty until initialize calls again.
    mPageTitles.clear();
    if (!mAddressField)
        return;
    if (mPageList.empty())
    {
        mAddressField->setPopupItemsDataSource({});
        return;
    }
    for (auto const& [title, address] : mPageList)
        mPageTitles.push_back(title);
    // Reads mPageTitles at each request rather than capturing them, and ignores the typed text.
    // Titles keep the order of the list, repeated ones included.
    mAddressField->setPopupItemsDataSource([this](zopCore::cString const&) { return mPageTitles; });
}

} // namespace Quoravex
