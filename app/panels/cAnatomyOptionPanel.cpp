/*
 * Builds a bar of image buttons that act on the whole anatomy model and keeps it in step with the
 * property store and the dataset manager. initialize() makes the controls once and wires them to
 * handlers, which look up the coordinator or pin manager at click time and do nothing when it is
 * gone. Dataset clicks go round a loop: a press asks the manager for another dataset, and the
 * manager's change event then sets the toggles. Dataset buttons and search field are cards 0 and 1
 * of one card layout, and mUpdating keeps the search toggle from answering its own
 * synchronisation.
 */
#include "app/panels/cAnatomyOptionPanel.h"

#include "app/base/QRXProperty.h"
#include "app/datasets/cDatasetManager.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/popups/cHighlightColorPopup.h"
#include "app/state/cStateServices.h"
#include "app/tools/HighlightColorImage.h"
#include "app/uimanager/cApplicationStateCoordinator.h"
#include "app/uimanager/cUIServices.h"
#include "core/cNativeLocalization.h"
#include "core/cPropertyStore.h"
#include "math/Color4.h"
#include "ui/cBorderLayoutManager.h"
#include "ui/cCardLayoutManager.h"
#include "ui/cImageButton.h"
#include "ui/cKeyEvent.h"
#include "ui/cRowLayoutManager.h"
#include "ui/cTextField.h"
#include "uibase/cImageButtonImageSet.h"
#include "uibase/cImageToggleButtonImageSet.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinSet.h"

namespace Quoravex
{
namespace
{
using Properties = zopCore::cPropertyStore<QRXProperty>;
using zopCore::cNativeLocalization;

int const kEscapeKey = 27;

// With skipHidden the layout leaves out invisible children, so the row closes up when a button
// such as Reset is hidden; without it a hidden child keeps its place.
std::shared_ptr<zopUI::cPanel> rowPanel(int gap, bool skipHidden)
{
    auto panel = std::make_shared<zopUI::cPanel>();
    auto layout = std::make_shared<zopUI::cRowLayoutManager>(gap);
    layout->setUsePreferredWidths(true);
    layout->setLayoutInvisibleComponents(!skipHidden);
    panel->setLayoutManager(layout);
    return panel;
}

// The cast is unchecked, so the row must come from rowPanel(), which installs the
// cRowLayoutManager expected here.
void appendTo(zopUI::cPanel& row, std::shared_ptr<zopUI::cComponent> const& component)
{
    std::static_pointer_cast<zopUI::cRowLayoutManager>(row.getLayoutManager())->addComponent(component, 0);
}

// An image-only button without bezel, 40 by 40 at least.
template <typename Button>
void styleButton(Button& button, zopCore::cString const& toolTip, std::shared_ptr<zopUI::cImageSet> images)
{
    button.setToolTip(toolTip);
    button.setImageSet(std::move(images));
    button.setTextLocation(zopUI::kImageOnly);
    button.setMinimumSize({40, 40});
    button.setDrawBackground(false);
}

std::shared_ptr<zopUI::cImageButton> optionButton(int title, int toolTip, char const* image,
                                                  char const* symbol)
{
    auto button = std::make_shared<zopUI::cImageButton>(cNativeLocalization::getString(title));
    styleButton(*button, cNativeLocalization::getString(toolTip),
                zopUI::cImageButtonImageSet::generateThemedImageSet(image, symbol, -1, 1, true));
    return button;
}

// The key of mDatasetButtons. A null dataset gives an empty string, so callers test for null
// before they look a button up.
std::string identifierOf(cAnatomyOptionPanel::DatasetPtr const& dataset)
{
    return dataset ? dataset->getDatasetReference().getIdentifier().toStdString() : std::string();
}

// What a family of datasets looks like on its button: the identifier prefix that selects it, the
// id of the localised caption, and the image with its symbol.
struct sDatasetLook
{
    char const* mPrefix;
    int mCaption;
    char const* mImage;
    char const* mSymbol;
};

// The first entry whose prefix starts the identifier decides; none: the default.
sDatasetLook const* datasetLook(cAnatomyOptionPanel::DatasetPtr const& dataset)
{
    static sDatasetLook const looks[] = {{"net.nolvane.qrm", 674, "panels/MaleIcon", ""},
                                         {"net.nolvane.qrf", 675, "panels/FemaleIcon", ""},
                                         {"net.nolvane.qcf", 754, "panels/DatasetIcon", "cylinder.split.1x2"},
                                         {"net.nolvane.Brevane.brain", 755, "panels/BrainIcon", ""}};
    if (!dataset)
        return nullptr;
    zopCore::cString const identifier = dataset->getDatasetReference().getIdentifier();
    // The comparison ignores case and looks at the start only: an identifier that opens with the
    // third prefix in capitals and goes on with a suffix still gets caption 754. A new prefix that
    // extends one already listed has to stand before it, or the shorter one wins.
    for (auto const& look : looks)
        if (identifier.startsWithIgnoreCase(look.mPrefix))
            return &look;
    return nullptr;
}
} // namespace

cAnatomyOptionPanel::cAnatomyOptionPanel(bool search, bool collapse)
    : mHasSearch(search), mHasCollapse(collapse)
{
    // The listener is live from construction, before initialize() has made the button, which is
    // why updateHighlightColorIcon() tests for it. It is registered under this, the key the
    // destructor removes it by.
    Properties::addPropertyListener(QRXProperty::kHighlightColor, this,
                                    [this](QRXProperty, boost::any const&) { updateHighlightColorIcon(); });
}

// The property store outlives the panel.
cAnatomyOptionPanel::~cAnatomyOptionPanel()
{
    Properties::removeListeners(this);
}

void cAnatomyOptionPanel::initialize()
{
    cPanel::initialize();
    // Adding the panel to a container initialises it again.
    if (mShowAllButton)
        return;
    auto layout = std::make_shared<zopUI::cBorderLayoutManager>(8);
    setLayoutManager(layout);
    // makeButtonRow() sets mShowAllButton, the pointer the guard above tests, so from here on a
    // repeated call returns early.
    layout->addComponent(makeButtonRow(), zopUI::kBorderLeft);

    auto cards = std::make_shared<zopUI::cPanel>();
    // The card layout has to exist before makeSearch(), which subscribes to its visible card.
    mCardLayout = std::make_shared<zopUI::cCardLayoutManager>();
    cards->setLayoutManager(mCardLayout);
    auto east = rowPanel(4, false);
    // Card order matters: the dataset card goes in first and becomes card 0, the search field
    // follows as card 1, and setSearchShown() selects them by these numbers.
    cards->addComponent(makeDatasetCard());
    if (mHasSearch)
        makeSearch(*cards, *east);
    if (mHasCollapse)
    {
        mCollapseButton = optionButton(678, 678, "panels/CollapseIcon",
                                       "custom.arrow.down.and.line.horizontal.and.arrow.up");
        // The panel does no collapsing itself; the press is passed on through mCollapseEvent for
        // the owner to act on.
        mControlConnections.emplace_back(mCollapseButton->actionEvent, [this] { mCollapseEvent.fire(); });
        appendTo(*east, mCollapseButton);
    }
    layout->addComponent(cards, zopUI::kBorderCenter);
    layout->addComponent(east, zopUI::kBorderRight);

    // Needs mDatasetRow from makeDatasetCard(), since the dataset buttons are appended to it. With
    // no manager at this point the row stays empty.
    followDatasetManager(cStateServices::get().mDatasetManager.lock());
    mControlConnections.emplace_back(cComponent::showingChanged,
                                     [this](bool showing) { showingChanged(showing); });
    updateHighlightColorIcon();
}

std::shared_ptr<zopUI::cPanel> cAnatomyOptionPanel::makeButtonRow()
{
    auto row = rowPanel(8, true);
    mShowAllButton = optionButton(745, 745, "panels/ShowAllTemplate", "eye");
    mControlConnections.emplace_back(mShowAllButton->actionEvent, [this] { showAll(true); });
    appendTo(*row, mShowAllButton);
    mHideAllButton = optionButton(744, 744, "panels/HideAllTemplate", "eye.slash");
    mControlConnections.emplace_back(mHideAllButton->actionEvent, [this] { showAll(false); });
    appendTo(*row, mHideAllButton);
    // A missing property counts as enabled: unset gives the button, set to true gives it too, and
    // only a stored false leaves it out. mHidePinsButton then stays null, so users of its getter
    // must test it.
    bool const pins = !Properties::hasProperty(QRXProperty::kPinFeatures) ||
                      Properties::getProperty<bool>(QRXProperty::kPinFeatures);
    if (pins)
    {
        mHidePinsButton = optionButton(789, 789, "panels/HidePinsIcon", "mappin.slash");
        mControlConnections.emplace_back(mHidePinsButton->actionEvent, [this] { hidePins(); });
        appendTo(*row, mHidePinsButton);
    }
    mResetButton = optionButton(284, 284, "panels/ResetObjectIcon", "arrow.uturn.left.circle");
    mControlConnections.emplace_back(mResetButton->actionEvent, [this] { resetObject(); });
    appendTo(*row, mResetButton);
    mHighlightColorButton = std::make_shared<zopUI::cImageButton>(cNativeLocalization::getString(851));
    // No image yet: updateHighlightColorIcon(), called at the end of initialize(), draws one from
    // the current colour.
    styleButton(*mHighlightColorButton, cNativeLocalization::getString(852), nullptr);
    mControlConnections.emplace_back(mHighlightColorButton->actionEvent,
                                     [this] { openHighlightColorPopup(); });
    appendTo(*row, mHighlightColorButton);
    return row;
}

std::shared_ptr<zopUI::cPanel> cAnatomyOptionPanel::makeDatasetCard()
{
    auto card = std::make_shared<zopUI::cPanel>();
    auto layout = std::make_shared<zopUI::cBorderLayoutManager>(0);
    card->setLayoutManager(layout);
    layout->addComponent(std::make_shared<zopUI::cPanel>(), zopUI::kBorderCenter);
    mDatasetRow = rowPanel(8, false);
    layout->addComponent(mDatasetRow, zopUI::kBorderLeft);
    return card;
}

// Makes the field and its toggle, and ties the toggle to the visible card in both directions. A
// click switches the card through setSearchShown(), and a card switched by other means, such as
// Escape, comes back through visibleComponentChanged and corrects the toggle.
void cAnatomyOptionPanel::makeSearch(zopUI::cPanel& cards, zopUI::cPanel& east)
{
    mSearchField = std::make_shared<zopUI::cSearchField>();
    mSearchField->setAutoSelectOnFocus(true);
    mControlConnections.emplace_back(mSearchField->keyListeners,
                                     [this](zopUI::cKeyEvent const& event, int& action)
                                     { searchKey(event, action); });
    cards.addComponent(mSearchField);
    mSearchButton = std::make_shared<zopUI::cImageToggleButton>(cNativeLocalization::getString(297), false);
    styleButton(*mSearchButton, cNativeLocalization::getString(297),
                zopUI::cImageToggleButtonImageSet::generateThemedImageSet("panels/SearchTemplate",
                                                                          "magnifyingglass", -1, 1, true));
    mControlConnections.emplace_back(mSearchButton->toggleStateChanged,
                                     [this](bool on)
                                     {
                                         // Set while the toggle is being matched to the card.
                                         // Without this test, that change would run
                                         // setSearchShown() again from inside the card switch,
                                         // clearing the text and moving the focus a second time.
                                         if (mUpdating)
                                             return;
                                         setSearchShown(on ? 1 : 0);
                                         mSearchField->requestFocus();
                                     });
    mControlConnections.emplace_back(mCardLayout->visibleComponentChanged,
                                     [this](size_t card)
                                     {
                                         mUpdating = true;
                                         mSearchButton->setToggleState(card == 1);
                                         mUpdating = false;
                                     });
    appendTo(east, mSearchButton);
}

void cAnatomyOptionPanel::setSearchShown(int shown)
{
    // Recorded even when the panel has no search field, so isSearchShown() reports the last
    // request and not what is on screen. Only 1 counts as shown: a value of 2 selects card 0 and
    // isSearchShown() returns false.
    mSearchShown = shown;
    if (!mSearchField)
        return;
    mCardLayout->setVisibleComponent(shown == 1 ? 1 : 0);
    mSearchField->setEnabled(true);
    mSearchButton->setEnabled(true);
    mSearchField->setText(zopCore::cString());
    if (shown == 1)
        mSearchField->requestFocus();
}

// Escape closes the search, which also empties its text, and the key is marked as consumed. For
// other keys action is left untouched, so the field handles them as usual.
void cAnatomyOptionPanel::searchKey(zopUI::cKeyEvent const& event, int& action)
{
    if (event.getKey() != kEscapeKey)
        return;
    setSearchShown(0);
    action = zopUI::kKeyConsumed;
}

// Keeps a search in use across hiding the panel. Hidden with text in the field, the search stays
// open and takes the focus when the panel shows again; hidden with an empty field, it closes and
// the dataset buttons return. Nothing happens while the search is closed.
void cAnatomyOptionPanel::showingChanged(bool showing)
{
    if (mSearchShown != 1 || !mSearchField)
        return;
    bool const empty = mSearchField->text().isEmpty();
    if (showing && !empty)
        mSearchField->requestFocus();
    else if (!showing && empty)
        setSearchShown(0);
}

// Every structure shown or hidden, the moved ones back in place.
void cAnatomyOptionPanel::showAll(bool shown)
{
    auto const coordinator = cUIServices::get().mStateCoordinator.lock();
    if (!coordinator)
        return;
    if (shown)
        coordinator->showAllStructures(true);
    else
        coordinator->hideAllStructures(true);
}

// The manager may be gone or have no set of this type; either way the press does nothing.
void cAnatomyOptionPanel::hidePins()
{
    auto const pins = cStateServices::get().mPinManager.lock();
    auto const set = pins ? pins->getPinSet(zopVolumeApp::kPinSetTypeDataset) : nullptr;
    if (set)
        set->setPinsState(zopVolumeApp::kPinStateHidePins);
}

void cAnatomyOptionPanel::resetObject()
{
    if (auto const coordinator = cUIServices::get().mStateCoordinator.lock())
        coordinator->resetModelTransforms(true);
}

void cAnatomyOptionPanel::openHighlightColorPopup()
{
    // The popup is made on the first press and kept, so later presses show the same one, attached
    // to the colour button.
    if (!mHighlightColorPopup)
    {
        mHighlightColorPopup = cHighlightColorPopup::create();
        mHighlightColorPopup->setAttachComponent(mHighlightColorButton, {});
    }
    mHighlightColorPopup->setDisplayable(true);
    mHighlightColorPopup->setVisible(true);
}

void cAnatomyOptionPanel::updateHighlightColorIcon()
{
    if (!mHighlightColorButton)
        return;
    using Highlight = zopMath::Color4<unsigned char>;
    // Without a stored colour the icon is drawn with the clear colour. The property is tested
    // first so that it is read only when present.
    Highlight const color = Properties::hasProperty(QRXProperty::kHighlightColor)
                                ? Properties::getProperty<Highlight>(QRXProperty::kHighlightColor)
                                : Highlight::kClear;
    mHighlightColorButton->setImageSet(highlightColorImageSet(color));
}

// Subscribes to the manager and adds one toggle for each dataset it lists at this moment, with the
// current one on. A null manager only drops the former connection. The manager is held weakly, so
// later uses have to lock it and allow for null.
void cAnatomyOptionPanel::followDatasetManager(std::shared_ptr<cDatasetManager> const& manager)
{
    mDatasetManagerConnection.reset();
    mDatasetManager = manager;
    if (!manager)
        return;
    mDatasetManagerConnection = zopCore::cScopedConnection(manager, manager->mDatasetChangedEvent,
                                                           [this](DatasetPtr now, DatasetPtr previous)
                                                           { datasetChanged(now, previous); });
    DatasetPtr const current = manager->getCurrentDataset();
    for (DatasetPtr const& dataset : manager->getDatasets())
    {
        if (!dataset)
            continue;
        auto const [image, symbol] = getDatasetIcon(dataset);
        auto button =
            std::make_shared<zopUI::cImageToggleButton>(getDatasetCaption(dataset), dataset == current);
        styleButton(*button, dataset->getName(),
                    symbol.empty() ? zopUI::cImageToggleButtonImageSet::generateThemedImageSet(image, true)
                                   : zopUI::cImageToggleButtonImageSet::generateThemedImageSet(image, symbol,
                                                                                               -1, 1, true));
        // A click only fires the press: the selection follows the current dataset.
        button->setBehavior(0);
        // Captured weakly because the handler hangs on the button's own event, where a shared
        // pointer could keep the button alive through itself.
        std::weak_ptr<zopUI::cImageToggleButton> const pressed = button;
        mControlConnections.emplace_back(button->actionEvent,
                                         [this, pressed]
                                         {
                                             if (auto shown = pressed.lock())
                                                 datasetPressed(shown);
                                         });
        appendTo(*mDatasetRow, button);
        // emplace keeps the first button stored under an identifier, so both lookups between
        // button and dataset rely on identifiers being unique.
        mDatasetButtons.emplace(identifierOf(dataset), button);
    }
}

// Pressing the button of the current dataset, already on, does nothing. Otherwise only the manager
// is told; the toggles change when its event reaches datasetChanged(), so they never run ahead of
// the actual selection.
void cAnatomyOptionPanel::datasetPressed(ToggleButtonPtr const& button)
{
    auto const manager = mDatasetManager.lock();
    if (!manager || button->toggleState())
        return;
    if (DatasetPtr const dataset = getButtonDataset(button))
        manager->setCurrentDataset(dataset);
}

// The buttons follow the current dataset, and the Reset button follows
// whether any of its models is moved.
void cAnatomyOptionPanel::datasetChanged(DatasetPtr const& now, DatasetPtr const& previous)
{
    if (auto const button = getDatasetButton(now))
        button->setToggleState(true);
    if (auto const button = getDatasetButton(previous))
        button->setToggleState(false);
    // The former dataset's connection goes first, so its moved models can no longer show or hide
    // the Reset button. With no new dataset the panel stays unconnected.
    mDatasetConnection.reset();
    if (now)
        mDatasetConnection = zopCore::cScopedConnection(
            now, now->getTransformedModelsEvent(), [this](bool moved) { mResetButton->setVisible(moved); });
}

cAnatomyOptionPanel::ToggleButtonPtr cAnatomyOptionPanel::getDatasetButton(DatasetPtr const& dataset) const
{
    if (!dataset)
        return nullptr;
    auto const found = mDatasetButtons.find(identifierOf(dataset));
    return found == mDatasetButtons.end() ? nullptr : found->second;
}

// The map is keyed by identifier, so the button is found by walking it, and the dataset is then
// fetched from the manager by exact identifier. A button that is not registered, or a manager that
// is gone, gives null.
cAnatomyOptionPanel::DatasetPtr cAnatomyOptionPanel::getButtonDataset(ToggleButtonPtr const& button) const
{
    auto const manager = mDatasetManager.lock();
    if (!manager)
        return nullptr;
    for (auto const& [identifier, registered] : mDatasetButtons)
        if (registered == button)
            return manager->findDataset(zopCore::cString(identifier), kMatchExact);
    return nullptr;
}

// Null datasets and unlisted identifiers share the fallback, which is the same image and symbol as
// the third entry of the table.
std::pair<std::string, std::string> cAnatomyOptionPanel::getDatasetIcon(DatasetPtr const& dataset)
{
    sDatasetLook const* look = datasetLook(dataset);
    return look ? std::pair<std::string, std::string>{look->mImage, look->mSymbol}
                : std::pair<std::string, std::string>{"panels/DatasetIcon", "cylinder.split.1x2"};
}

zopCore::cString cAnatomyOptionPanel::getDatasetCaption(DatasetPtr const& dataset)
{
    sDatasetLook const* look = datasetLook(dataset);
    // The fallback caption is fixed text and does not go through localisation.
    return look ? cNativeLocalization::getString(look->mCaption) : zopCore::cString("Dataset");
}

} // namespace Quoravex
