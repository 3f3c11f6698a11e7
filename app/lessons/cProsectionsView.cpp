/*
 * Builds and runs the pane in which prosections are browsed, searched and shown. One page lists
 * the rows of the browser's data source, the other shows the active prosection with its pins or
 * its loading progress. A click on a prosection only asks the dataset manager to activate it; the
 * manager's two events then move the view through loading to shown, or back to browsing when there
 * is none. setMode is the one place that switches cards, and it remembers the last mode that was
 * not a detail mode. Pin tools, the bookmark and the close button act on the current prosection
 * through the application's services.
 */
#include "app/lessons/cProsectionsView.h"

#include "app/base/QRXProperty.h"
#include "app/datasets/cDatasetManager.h"
#include "app/lessons/LessonAdapters.h"
#include "app/lessons/ProsectionTableCells.h"
#include "app/state/cStateServices.h"
#include "app/state/cUndoGroup.h"
#include "app/uimanager/cUIManager.h"
#include "app/uimanager/cUIServices.h"
#include "core/cNativeLocalization.h"
#include "core/cThreadBoundary.h"
#include "graphics/cFont.h"
#include "imaging/ImageFiles.h"
#include "imaging/cImage.h"
#include "ui/cBorderLayoutManager.h"
#include "ui/cButton.h"
#include "ui/cCardLayoutManager.h"
#include "ui/cImageButton.h"
#include "ui/cImageViewer.h"
#include "ui/cKeyEvent.h"
#include "ui/cKeyType.h"
#include "ui/cLabel.h"
#include "ui/cProgressBar.h"
#include "ui/cRowLayoutManager.h"
#include "ui/cTablePane.h"
#include "ui/cTextField.h"
#include "ui/cThreadedProgress.h"
#include "uibase/cImageButtonImageSet.h"
#include "uibase/cImageToggleButtonImageSet.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cProsection.h"
#include "volumeapp/cProsectionSeries.h"
#include "volumeui/cProsectionPinsTableListDataSource.h"

#include <limits>

namespace Quoravex
{

namespace
{

using Properties = zopCore::cPropertyStore<QRXProperty>;
using zopCore::cNativeLocalization;

// Border positions.
constexpr int kCentre = 0;
constexpr int kRight = 1;
constexpr int kTop = 2;
constexpr int kBottom = 3;
constexpr int kLeft = 4;

constexpr int kFolderRowHeight = 36;
constexpr int kItemRowHeight = 114;
// Every part of the linked state is applied.
constexpr int kAllStateParts = 0x1ff;

// The texts of the pin tool buttons.
constexpr int kHidePinsText = 789;
constexpr int kShowPinsText = 790;
constexpr int kHidePinLabelsText = 765;
constexpr int kShowPinLabelsText = 766;

std::shared_ptr<zopUI::cPanel> borderPanel(int gap)
{
    auto panel = std::make_shared<zopUI::cPanel>();
    panel->setLayoutManager(std::make_shared<zopUI::cBorderLayoutManager>(gap));
    return panel;
}

// The panel must have come from borderPanel: the cast to the border layout is unchecked, and
// another layout manager here would be undefined behaviour.
void place(zopUI::cPanel& panel, zopUI::cLayoutManager::ComponentPtr const& component, int position)
{
    std::static_pointer_cast<zopUI::cBorderLayoutManager>(panel.getLayoutManager())
        ->addComponent(component, position);
}

std::shared_ptr<zopUI::cImageButton> toolButton(zopCore::cString const& tooltip,
                                                zopUI::cImageButton::ImageSetPtr images)
{
    auto button = std::make_shared<zopUI::cImageButton>(zopCore::cString());
    button->setToolTip(tooltip);
    button->setImageSet(std::move(images));
    button->setTextLocation(zopUI::kImageOnly);
    button->setDrawBackground(false);
    return button;
}

// A pins table column of toggles drawn by their pictures, 40 wide.
std::shared_ptr<zopUI::cTableColumn> toggleColumn(int title, std::shared_ptr<zopUI::cImageSet> const& images)
{
    auto column = std::make_shared<zopUI::cTableColumn>(zopUI::TableColumnType::CheckBox,
                                                        cNativeLocalization::getString(title), 40);
    column->addImageSet(images);
    return column;
}

} // namespace

cProsectionsView::cProsectionsView()
    : mDataSource(std::make_shared<cProsectionsTableListDataSource>()),
      mShareLinks(std::make_shared<cSharedStateLinks>())
{
}

cProsectionsView::~cProsectionsView()
{
    // The property listener captures this, so it has to be gone before the view is.
    Properties::removeListeners(this);
}

void cProsectionsView::initialize()
{
    cPanel::initialize();
    // Adding the panel to a container initialises it again.
    if (mPinsDataSource)
        return;
    mPageLayout = std::make_shared<zopUI::cCardLayoutManager>();
    setLayoutManager(mPageLayout);
    setInsets({0, 8, 0, 0});
    // Both data sources must exist before the pages are made, as these hand them to their tables
    // and connect to their events.
    mDataSource = std::make_shared<cProsectionsTableListDataSource>();
    mPinsDataSource = std::make_shared<zopVolumeApp::cProsectionPinsTableListDataSource>();
    // The order fixes the card numbers: the browser is card 0 and the details are card 1, as
    // setMode and showDetails expect.
    addComponent(makeBrowserPage());
    addComponent(makeDetailPage());
    followDatasetManager(cStateServices::get().mDatasetManager.lock());
    // The prosection rows show their thumbnails on the background colour.
    Properties::addPropertyListener(QRXProperty::kBackgroundColor, this,
                                    [this](QRXProperty, boost::any const&)
                                    { mDataSource->displayChanged.fire(); });
}

std::shared_ptr<zopUI::cPanel> cProsectionsView::makeBrowserPage()
{
    auto page = borderPanel(8);
    place(*page, makeTitleBar(), kTop);

    mListTable = std::make_shared<zopUI::cTableListPane>();
    mListTable->setShowItemSeparators(true);
    mListTable->setCustomRowXibName([this](zopUI::IndexPath const& row) { return cellViewName(row); });
    mListTable->setCustomCellFactory(makeProsectionTableCell);
    // Height and cell come from the same name, so they agree: 36 for a folder, 114 for a series or
    // a prosection. Both are worked out from the row's current payload.
    mListTable->setCustomRowHeight(
        [this](zopUI::IndexPath const& row)
        { return cellViewName(row) == kFolderCellName ? kFolderRowHeight : kItemRowHeight; });
    mListTable->setRowHeight(28);
    mListTable->setListDataSource(mDataSource);
    mListTable->setSelectionType(zopUI::SelectionType::None);
    mListTable->addColumn(std::make_shared<zopUI::cTableColumn>(zopUI::TableColumnType::CustomView, "", -1));
    // The event hands the cell over as an untyped pointer, so this cast relies on the table
    // sending a cCustomTableCell.
    mControlConnections.emplace_back(mListTable->customCellCreated, [this](void* cell)
                                     { onCellCreated(*static_cast<zopUI::cCustomTableCell*>(cell)); });
    mControlConnections.emplace_back(mListTable->customCellClicked, [this](void* cell)
                                     { onCellClicked(*static_cast<zopUI::cCustomTableCell*>(cell)); });
    mControlConnections.emplace_back(mDataSource->directoryChanged,
                                     [this](zopIO::cPath const& path) { onDirectoryChanged(path); });
    place(*page, mListTable, kCentre);
    return page;
}

std::shared_ptr<zopUI::cPanel> cProsectionsView::makeTitleBar()
{
    auto bar = borderPanel(8);
    mBackButton = toolButton(cNativeLocalization::getString(827),
                             zopUI::cImageButtonImageSet::generateThemedImageSet(
                                 "panels/BackMediumTemplate", "chevron.left", -1, 1, true));
    mBackButton->setText(cNativeLocalization::getString(615));
    // The browser starts at the root, and directoryChanged does not fire for the starting
    // directory, so the button's first state is set here.
    mBackButton->setEnabled(false);
    mControlConnections.emplace_back(mBackButton->actionEvent, [this] { onBack(); });
    place(*bar, mBackButton, kLeft);

    auto title = std::make_shared<zopUI::cPanel>();
    mTitleLayout = std::make_shared<zopUI::cCardLayoutManager>();
    title->setLayoutManager(mTitleLayout);
    auto font = zopGraphics::cFont::makeBoldSystemFont();
    font->setSize(14);
    mTitleLabel = zopUI::cLabel::make_transparent_label(
        cNativeLocalization::getString(945),
        zopGraphics::Alignment(zopGraphics::kAlignHorizontalCenter | zopGraphics::kAlignVerticalCenter),
        font);
    mSearchField = std::make_shared<zopUI::cSearchField>();
    mSearchField->setAutoSelectOnFocus(true);
    // This is the one place in the view that sets the filter; setMode therefore ends a search by
    // emptying the field and not by touching the data source.
    mSearchConnections.emplace_back(mSearchField, mSearchField->textChanged,
                                    [this](zopCore::cString const& text)
                                    { mDataSource->setFilterText(text); });
    mSearchConnections.emplace_back(mSearchField, mSearchField->keyListeners,
                                    [this](zopUI::cKeyEvent const& event, int& action)
                                    { onSearchKey(event, action); });
    // The label is card 0 and the search field card 1; setMode and onTitleCardChanged use these
    // numbers.
    title->addComponent(mTitleLabel);
    title->addComponent(mSearchField);
    // The toggle follows the visible card, so it is also right when a search is ended by Escape or
    // by opening a folder.
    mControlConnections.emplace_back(mTitleLayout->visibleComponentChanged,
                                     [this](size_t card) { onTitleCardChanged(card); });
    place(*bar, title, kCentre);

    mSearchToggle = std::make_shared<zopUI::cImageToggleButton>(cNativeLocalization::getString(297), false);
    mSearchToggle->setToolTip(cNativeLocalization::getString(297));
    mSearchToggle->setImageSet(zopUI::cImageToggleButtonImageSet::generateThemedImageSet(
        "panels/SearchTemplate", "magnifyingglass", -1, 1, true));
    mSearchToggle->setTextLocation(zopUI::kImageOnly);
    mSearchToggle->setMinimumSize({40, 0});
    mSearchToggle->setDrawBackground(false);
    mControlConnections.emplace_back(mSearchToggle->toggleStateChanged,
                                     [this](bool on) { onSearchToggled(on); });
    place(*bar, mSearchToggle, kRight);
    return bar;
}

std::shared_ptr<zopUI::cPanel> cProsectionsView::makeDetailPage()
{
    auto page = borderPanel(8);
    auto header = borderPanel(8);
    mThumbnailViewer = std::make_shared<zopUI::cImageViewer>();
    mThumbnailViewer->setSizePolicy(zopUI::kImageFitted);
    mThumbnailViewer->setMinimumSize({160, 90});
    mThumbnailViewer->setMaximumSize({160, 90});
    mThumbnailViewer->setBackgroundMode(3);
    place(*header, mThumbnailViewer, kLeft);

    auto texts = borderPanel(4);
    texts->setMinimumSize({0, 100});
    // The two capital texts are placeholders until showDetails sets the real ones.
    mNameLabel = zopUI::cLabel::make_transparent_label(
        "NAME", zopGraphics::Alignment(zopGraphics::kAlignLeft | zopGraphics::kAlignVerticalCenter),
        zopGraphics::cFont::makeBoldSystemFont());
    mNameLabel->setLineBreakMode(zopUI::kLineBreakByTruncatingTail);
    // The width is left unbounded while the height is held to 17, so a long name is cut at its end
    // and does not wrap.
    mNameLabel->setMaximumSize({std::numeric_limits<int>::max(), 17});
    mDescriptionLabel = zopUI::cLabel::make_transparent_label(
        "DESCRIPTION", zopGraphics::Alignment(zopGraphics::kAlignLeft | zopGraphics::kAlignTop), nullptr);
    mDescriptionLabel->setTextWrapEnabled(true);
    mDescriptionLabel->setLineBreakMode(zopUI::kLineBreakByWordWrapping);
    place(*texts, mNameLabel, kTop);
    place(*texts, mDescriptionLabel, kCentre);
    place(*header, texts, kCentre);
    place(*page, header, kTop);

    auto lower = std::make_shared<zopUI::cPanel>();
    mLowerLayout = std::make_shared<zopUI::cCardLayoutManager>();
    lower->setLayoutManager(mLowerLayout);
    // Card 0 holds the pins and card 1 the progress bar; showDetails picks between them by mode.
    lower->addComponent(makePinsPage());
    mProgressBar = std::make_shared<zopUI::cProgressBar>();
    lower->addComponent(mProgressBar);
    place(*page, lower, kCentre);

    auto buttons = std::make_shared<zopUI::cPanel>();
    auto row = std::make_shared<zopUI::cRowLayoutManager>(8);
    buttons->setLayoutManager(row);
    mCloseButton = std::make_shared<zopUI::cButton>(cNativeLocalization::getString(976));
    mControlConnections.emplace_back(mCloseButton->actionEvent, [this] { onClose(); });
    mResetViewButton = std::make_shared<zopUI::cButton>(cNativeLocalization::getString(1023));
    mControlConnections.emplace_back(mResetViewButton->actionEvent, [this] { onResetView(); });
    row->addComponent(mCloseButton);
    row->addComponent(mResetViewButton);
    place(*page, buttons, kBottom);
    return page;
}

std::shared_ptr<zopUI::cPanel> cProsectionsView::makePinsPage()
{
    using zopUI::cImageButtonImageSet;
    auto page = borderPanel(4);
    auto strip = borderPanel(0);
    strip->setInsets({10, 6, 6, 0});
    auto tools = std::make_shared<zopUI::cPanel>();
    auto row = std::make_shared<zopUI::cRowLayoutManager>(30);
    tools->setLayoutManager(row);
    // Positions in this list matter: the handlers below are bound by index, and showDetails hides
    // button 4 when there is no bookmark to apply.
    mToolButtons = {
        toolButton(
            cNativeLocalization::getString(kHidePinsText),
            cImageButtonImageSet::generateThemedImageSet("panels/HidePinsIcon", "mappin.slash", -1, 1, true)),
        toolButton(
            cNativeLocalization::getString(kShowPinsText),
            cImageButtonImageSet::generateThemedImageSet("panels/ShowPinsIcon", "mappin", -1, 1, true)),
        toolButton(cNativeLocalization::getString(kHidePinLabelsText),
                   cImageButtonImageSet::generateThemedImageSet("panels/HidePinLabelsIcon", true)),
        toolButton(cNativeLocalization::getString(kShowPinLabelsText),
                   cImageButtonImageSet::generateThemedImageSet("panels/ShowPinLabelsIcon", true)),
        toolButton("Apply Prosection Bookmark", cImageButtonImageSet::generateThemedImageSet(
                                                    "panels/BookmarksIcon", "bookmark", -1, 1, true)),
    };
    using zopVolumeApp::PinState;
    // The two numbers after the states are the undo and redo titles of the step.
    mControlConnections.emplace_back(mToolButtons[0]->actionEvent, [this]
                                     { applyPinStates({zopVolumeApp::kPinStateHidePins}, 1017, 1018); });
    mControlConnections.emplace_back(mToolButtons[1]->actionEvent, [this]
                                     { applyPinStates({zopVolumeApp::kPinStateShowPins}, 1015, 1016); });
    mControlConnections.emplace_back(mToolButtons[2]->actionEvent, [this]
                                     { applyPinStates({zopVolumeApp::kPinStateHideAllLabels}, 1019, 1020); });
    mControlConnections.emplace_back(
        mToolButtons[3]->actionEvent,
        [this] {
            // Labels are drawn as shown only with their pins, so the pins are turned on first and
            // the labels after them, both within one undo group.
            applyPinStates({zopVolumeApp::kPinStateShowPins, zopVolumeApp::kPinStateShowAllLabels}, 1021,
                           1022);
        });
    mControlConnections.emplace_back(mToolButtons[4]->actionEvent, [this] { onApplyBookmark(); });
    for (auto const& button : mToolButtons)
        row->addComponent(button, 0);
    place(*strip, tools, kLeft);
    // The empty panel takes up the rest of the strip, which keeps the tools at the left at their
    // own width.
    place(*strip, std::make_shared<zopUI::cPanel>(), kCentre);
    place(*page, strip, kTop);

    mPinsTable = std::make_shared<zopUI::cTableListPane>();
    mPinsTable->setSelectionType(zopUI::SelectionType::None);
    mPinsTable->setShowItemSeparators(true);
    // The order of these columns must match the column numbers the pins data source tests for: the
    // pin toggle, the label toggle, then the text.
    mPinsTable->addColumn(toggleColumn(670, zopUI::cImageToggleButtonImageSet::generateThemedImageSet(
                                                "panels/PinnedIcon", "mappin", -1, -1, true)));
    mPinsTable->addColumn(toggleColumn(
        975, zopUI::cImageToggleButtonImageSet::generateThemedImageSet("panels/ShowPinLabelsIcon", false)));
    mPinsTable->addColumn(std::make_shared<zopUI::cTableColumn>(zopUI::TableColumnType::Text,
                                                                cNativeLocalization::getString(466), -1));
    mPinsTable->setListDataSource(mPinsDataSource);
    place(*page, mPinsTable, kCentre);
    return page;
}

void cProsectionsView::setProsectionSeries(std::vector<SeriesPtr> const& series)
{
    mDataSource->setProsectionSeries(series);
}

std::vector<SeriesPtr> cProsectionsView::getProsectionSeries() const
{
    return mDataSource->getProsectionSeries();
}

zopCore::cString cProsectionsView::cellViewName(zopUI::IndexPath const& row) const
{
    // The type of the payload decides the cell. An empty payload, as a row past the end gives,
    // falls through to the prosection cell.
    boost::any const payload = mDataSource->getDataObject(row).mValue;
    if (isSeriesPayload(payload))
        return kSeriesCellName;
    if (isPathPayload(payload))
        return kFolderCellName;
    return kProsectionCellName;
}

void cProsectionsView::setMode(int mode)
{
    // Remembers where to return to when the prosection is closed. From kSearch to
    // kProsectionLoading this stores kSearch; the step on to kProsectionShown starts from a detail
    // mode and leaves it alone, so closing leads back to the search.
    if (mMode != kProsectionShown && mMode != kProsectionLoading)
        mPreviousBrowseMode = mMode;
    // Stored before any card or text changes, because the handler that names the folder rows and
    // onDirectoryChanged both read mMode.
    mMode = mode;
    switch (mode)
    {
    case kProsectionShown:
    case kProsectionLoading:
        showDetails(mode);
        break;
    case kSearch:
        // The directory is left as it is, so a search started in "/2/Head/" looks through that
        // folder and what lies below it, while one started at the root covers every series.
        mTitleLayout->setVisibleComponent(1);
        mPageLayout->setVisibleComponent(0);
        mSearchField->requestFocus();
        break;
    case kBrowse:
        mTitleLayout->setVisibleComponent(0);
        mPageLayout->setVisibleComponent(0);
        mSearchField->setText("");
        break;
    default:
        break;
    }
}

void cProsectionsView::showDetails(int mode)
{
    // Works from mCurrentProsection, which onActiveProsectionChanged sets before it switches the
    // mode. Without a prosection the texts are empty and the default picture is shown.
    zopCore::cString const name = mCurrentProsection ? mCurrentProsection->getName() : zopCore::cString();
    zopCore::cString const description =
        mCurrentProsection ? mCurrentProsection->getDescription() : zopCore::cString();
    mNameLabel->setText(name);
    mDescriptionLabel->setText(description);
    // The tooltip carries the whole description, as the label has limited room for it.
    mDescriptionLabel->setToolTip(description);
    std::shared_ptr<zopImaging::cImage> thumbnail =
        mCurrentProsection ? mCurrentProsection->getThumbnail() : nullptr;
    if (!thumbnail)
        thumbnail = zopImaging::loadBundleImage(kDefaultThumbnailName);
    mThumbnailViewer->setImage(thumbnail);
    mLowerLayout->setVisibleComponent(mode == kProsectionShown ? 0 : 1);
    mPageLayout->setVisibleComponent(1);
    // The bookmark button is offered only when the prosection carries a shared state to load.
    mToolButtons[4]->setVisible(mCurrentProsection && !mCurrentProsection->getDatasetSharedState().isEmpty());
}

void cProsectionsView::onBack()
{
    // Goes up one level: "/2/Head/" leads to "/2/", and that to "/". The title, the button and the
    // mode are updated by onDirectoryChanged.
    mDataSource->setDirectory(mDataSource->getDirectory().getParent());
}

void cProsectionsView::onSearchKey(zopUI::cKeyEvent const& event, int& action)
{
    if (event.getKey() != zopUI::kKeyEscape)
        return;
    setMode(kBrowse);
    // Marks Escape as handled; for other keys the action is left untouched, so that the field can
    // treat them as usual.
    action = zopUI::kKeyConsumed;
}

void cProsectionsView::onSearchToggled(bool selected)
{
    // Reacts to the user's clicks only. While onTitleCardChanged brings the toggle into line, the
    // flag keeps that change from calling setMode again.
    if (!mSyncingToggle)
        setMode(selected ? kSearch : kBrowse);
}

void cProsectionsView::onTitleCardChanged(size_t card)
{
    // The flag must enclose the call, since the toggle may report its new state from within it. A
    // click on the toggle runs through onSearchToggled, setMode and the card change to this point,
    // and ends here.
    mSyncingToggle = true;
    mSearchToggle->setToggleState(card == 1);
    mSyncingToggle = false;
}

void cProsectionsView::onDirectoryChanged(zopIO::cPath const& directory)
{
    mBackButton->setEnabled(!directory.isRoot());
    mBackButton->setVisible(!directory.isRoot());
    // The root has a fixed title. A path of two components, such as "/2/", is the top of a series
    // and shows the series' name in place of the bare index; deeper folders show their own name.
    if (directory.isRoot())
        mTitleLabel->setText(cNativeLocalization::getString(945));
    else if (directory.getComponents().size() == 2)
    {
        SeriesPtr const series = mDataSource->getSeriesForPath(directory);
        mTitleLabel->setText(series ? series->getName() : zopCore::cString());
    }
    else
        mTitleLabel->setText(directory.getLastComponent());
    // Opening a folder or series from the search results ends the search. A detail mode is left
    // alone, so a change of directory does not close a shown prosection.
    if (mMode == kSearch)
        setMode(kBrowse);
}

void cProsectionsView::onCellCreated(zopUI::cCustomTableCell& cell)
{
    // Series and prosection cells need no handler and are passed over.
    auto* folder = dynamic_cast<cProsectionFolderTableCell*>(&cell);
    if (!folder)
        return;
    // While searching, a folder row names the series it belongs to.
    folder->setTextDisplayHandler(
        [this](cProsectionFolderTableCell const& shown)
        {
            // The mode is read when the text is asked for and not when the cell is created, so a
            // cell follows later changes of mode.
            if (mMode != kSearch)
                return zopCore::cString();
            SeriesPtr const series = mDataSource->getSeriesForPath(shown.directory());
            // A search from the root can find folders of the same name in several series:
            // "/1/Arm/" in a series named "Limbs" reads "Arm (Limbs)".
            return shown.directory().getLastComponent() + " (" +
                   (series ? series->getName() : zopCore::cString()) + ")";
        });
}

void cProsectionsView::onCellClicked(zopUI::cCustomTableCell& cell)
{
    if (auto const* series = dynamic_cast<cProsectionSeriesTableCell*>(&cell))
    {
        // The rows are rebuilt within this call, so the cell is not used after it.
        mDataSource->setDirectory(series->directory());
        return;
    }
    if (auto const* folder = dynamic_cast<cProsectionFolderTableCell*>(&cell))
    {
        mDataSource->setDirectory(folder->directory());
        return;
    }
    auto const* row = dynamic_cast<cProsectionTableCell*>(&cell);
    auto const manager = mDatasetManager.lock();
    // Nothing is shown from here: the page changes when the manager reports the new prosection
    // through the events joined in followDatasetManager.
    if (row && manager)
        manager->setActiveProsection(row->prosectionSeries(), row->prosection(), true,
                                     cDatasetManager::kUser);
}

void cProsectionsView::applyPinStates(std::vector<int> const& states, int undoTitle, int redoTitle)
{
    auto const manager = cStateServices::get().mPinManager.lock();
    // Does nothing without a current prosection, a pin set on it or a pin manager, so no empty
    // undo group is opened.
    if (!mCurrentProsection || !mCurrentProsection->getPinSet() || !manager)
        return;
    auto const pins = manager->getPinSet(zopVolumeApp::kPinSetTypeProsection);
    if (!pins)
        return;
    // The group lives until the method returns and so spans every state set in the loop, which
    // matters for the button that applies two.
    cUndoGroup const group(undoTitle, redoTitle);
    for (int state : states)
        pins->setPinsState(static_cast<zopVolumeApp::PinState>(state));
    // The pins' flags have changed but not the list of pins, so a redraw is enough and the rows
    // need not be replaced.
    mPinsDataSource->displayChanged.fire();
}

void cProsectionsView::onApplyBookmark()
{
    if (!mCurrentProsection || !mShareLinks)
        return;
    // The answer may come after the view is gone, so the callback holds the pins data source
    // weakly and does not capture this.
    std::weak_ptr<zopVolumeApp::cProsectionPinsTableListDataSource> const pins = mPinsDataSource;
    mShareLinks->loadSharedState(mCurrentProsection->getDatasetSharedState(), kAllStateParts,
                                 [pins](bool, std::shared_ptr<cState> const&)
                                 {
                                     // The result is not looked at: the table is redrawn after a
                                     // failure too, which does no more than read the pins again.
                                     if (auto const source = pins.lock())
                                         source->displayChanged.fire();
                                 });
}

void cProsectionsView::onClose()
{
    // Activates no prosection. The page stays as it is until onProsectionLoaded receives the null
    // one and returns to mPreviousBrowseMode.
    if (auto const manager = mDatasetManager.lock())
        manager->setActiveProsection(nullptr, nullptr, true, cDatasetManager::kUser);
}

void cProsectionsView::onResetView()
{
    // The UI manager is asked whether it offers the camera reset; if it does not, or there is no
    // manager, the button does nothing.
    auto const camera =
        std::dynamic_pointer_cast<cProsectionCameraReset>(cUIServices::get().mUIManager.lock());
    if (camera)
        camera->resetProsectionCamera(0);
}

void cProsectionsView::followDatasetManager(std::shared_ptr<cDatasetManager> const& manager)
{
    // The old connections go first, so that no event arrives twice or from a manager no longer
    // followed. A null manager leaves the view following none.
    mManagerConnections.clear();
    mDatasetManager = manager;
    if (!manager)
        return;
    mManagerConnections.emplace_back(manager, manager->mProsectionChangingEvent,
                                     [this](ProsectionPtr now, ProsectionPtr old)
                                     { onActiveProsectionChanged(now, old); });
    mManagerConnections.emplace_back(manager, manager->mProsectionChangedEvent,
                                     [this](ProsectionPtr loaded) { onProsectionLoaded(loaded); });
}

void cProsectionsView::onActiveProsectionChanged(ProsectionPtr const& now, ProsectionPtr const& old)
{
    // Dropped before anything else, so that the progress of a prosection left behind no longer
    // reaches the bar.
    mProsectionConnection.reset();
    mCurrentProsection = now;
    // With no new prosection the mode is not changed here; that is left to onProsectionLoaded,
    // which knows where to return to.
    if (!now)
        return;
    mProsectionConnection = zopCore::cScopedConnection(now, now->mLoadingEvent,
                                                       [this](std::shared_ptr<zopCore::cProgress> progress)
                                                       { onProgress(progress); });
    // Comes after mCurrentProsection is set, because showDetails reads the name, description and
    // thumbnail from it.
    setMode(kProsectionLoading);
}

void cProsectionsView::onProgress(std::shared_ptr<zopCore::cProgress> const& progress)
{
    // The prosection loads on a worker; the loader waits until the bar follows it.
    zopCore::cThreadBoundary::callAndWait(
        [this, progress]
        { mProgressBar->setProgress(std::make_shared<zopUI::cThreadedProgress>(progress)); });
}

void cProsectionsView::onProsectionLoaded(ProsectionPtr const& prosection)
{
    // The pins are read now, at the end of loading, and not when the prosection was chosen. A null
    // prosection empties the table.
    mPinsDataSource->setProsection(prosection);
    setMode(prosection ? kProsectionShown : mPreviousBrowseMode);
}

} // namespace Quoravex
