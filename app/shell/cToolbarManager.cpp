/*
 * Builds the toolbar once and then keeps it in step with three sources: the tool manager, the UI
 * manager's current touch template and a few published properties. Tool and view buttons are
 * linked both ways: a press changes the tool or the template's view flags, and a change there
 * selects the matching segments again. Segments are tied to tools and flags by index, so the
 * arrays and the code that builds the segments have to keep the same order. Buttons are made in
 * the constructor; when a UI manager is published later, the same initialisers run again and just
 * link what exists.
 */
#include "app/shell/cToolbarManager.h"

#include "app/base/QRXProperty.h"
#include "app/tools/CameraOptions.h"
#include "app/tools/HighlightColorImage.h"
#include "app/tools/cToolManager.h"
#include "app/uimanager/cTouchViewTemplate.h"
#include "app/uimanager/cUIManager.h"
#include "app/views/cModelSceneView.h"
#include "app/views/cProsectionArea.h"
#include "app/views/cProsectionSceneView.h"
#include "core/cNativeLocalization.h"
#include "ui/cMenu.h"
#include "ui/cNativeMenuComponent.h"
#include "ui/cPopupWindow.h"
#include "ui/cToolbarButton.h"
#include "ui/cToolbarSegmentedButton.h"
#include "uibase/cImageButtonImageSet.h"
#include "utilities/cUtilityApplication.h"

#include <algorithm>

namespace Quoravex
{

namespace
{
// Localised string numbers of the toolbar's texts.
constexpr int kToolsLabel = 724;
constexpr int kViewLabel = 472;
constexpr int kHighlightOptionsLabel = 852;
constexpr int kCameraOptionsLabel = 870;
constexpr int kNoToolOptionsHint = 1300;
constexpr int kClassroomLabel = 796;
constexpr int kCrossSectionPanesLabel = 631;

// The view flags of a touch template: the panes each segment shows.
constexpr uint32_t kFourthToggleFlag = 1;
constexpr uint32_t kLessonFlag = 2;
constexpr uint32_t k3DFlag = 4;
constexpr uint32_t kMPRFlag = 8;
// Indexed like mViewSegments, so the order here has to match the order in initializeViewButtons.
// View flags of 12 (8 + 4), for instance, stand for segments 1 and 2, the cross-section and 3D
// panes.
constexpr std::array<uint32_t, 4> kSegmentFlags = {kFourthToggleFlag, kMPRFlag, k3DFlag, kLessonFlag};

// The tools of the tool segments, left to right (the pin segment only with pin features).
constexpr std::array<ToolType, 5> kSegmentTools = {kToolMove, kToolRotate, kToolDissect, kToolHighlight,
                                                   kToolPins};

// Above this system version code extra spaces separate the groups.
constexpr int kSpacedSystemVersion = 21;

zopCore::cString localized(int number)
{
    return zopCore::cNativeLocalization::getString(number);
}

std::shared_ptr<zopUI::cImageButtonImageSet> imageSet(char const* name, char const* symbol = "")
{
    return zopUI::cImageButtonImageSet::generateThemedImageSet(zopCore::cString("tools/") + name, symbol, -1,
                                                               -1, true);
}

// Reads the property afresh on each call, so a replaced tool manager is picked up at once. The
// result can be null, and the callers check for that before they use it.
std::shared_ptr<cToolManager> publishedToolManager()
{
    return QRXPropertyStore::getProperty<std::shared_ptr<cToolManager>>(QRXProperty::kToolManager);
}

// False as well when there is no application object or it is not a cUtilityApplication, since the
// cast then gives null.
bool classroomsAlwaysShown()
{
    auto const application =
        std::dynamic_pointer_cast<zopUtilities::cUtilityApplication>(zopCore::cApplication::getApplication());
    return application && application->hasOption("always-show-classrooms");
}

// Sets the three texts together so that they agree. An empty label therefore clears the tooltip
// too, and a caller that wants a different tooltip has to set it afterwards.
void setLabel(zopUI::cToolbarButton& button, zopCore::cString const& label)
{
    button.setTitle(label);
    button.setText(label);
    button.setToolTip(label);
}
} // namespace

cToolbarManager::cToolbarManager(std::shared_ptr<cToolbarPopups> popups, int systemVersion)
    : mPopups(std::move(popups)), mSystemVersion(systemVersion)
{
    // Pin features count as on while the property is unset; just a stored false turns them off.
    // This has to be known before initialize(), which decides there whether to add the pin
    // segment.
    mPinFeatures = !QRXPropertyStore::hasProperty(QRXProperty::kPinFeatures) ||
                   QRXPropertyStore::getBoolProperty(QRXProperty::kPinFeatures);
    initialize();
    // initialize() has already read the current state, so these listeners deal with what is
    // published or changed after construction.
    QRXPropertyStore::addPropertyListeners(
        {QRXProperty::kUIManager, QRXProperty::kToolManager, QRXProperty::kHighlightColor}, this,
        [this](QRXProperty id, boost::any) { onProperty(static_cast<int>(id)); });
}

cToolbarManager::~cToolbarManager()
{
    // The property listeners capture this, so they have to go with it. The one that initialize()
    // adds for the published toolbar manager has the same owner and is removed here too; the
    // scoped connections end with their members.
    QRXPropertyStore::removeListeners(this);
}

void cToolbarManager::onProperty(int id)
{
    switch (static_cast<QRXProperty>(id))
    {
    case QRXProperty::kHighlightColor:
        updateToolOptionsButton();
        break;
    case QRXProperty::kToolManager:
        // The link to the old tool manager is dropped before the new one is looked up, so the
        // buttons no longer follow a replaced manager. When the property was cleared, lock() gives
        // null and no new link is made.
        mToolChangedConnection.reset();
        mToolManager = publishedToolManager();
        updateToolButtons();
        if (auto const tools = mToolManager.lock())
            mToolChangedConnection = zopCore::cScopedConnection(tools, tools->mToolChangedEvent,
                                                                [this](ToolType) { updateToolButtons(); });
        break;
    // Both initialisers skip the building when their buttons exist. On this path they fetch the
    // anatomy popup again and link the view buttons to the new UI manager.
    case QRXProperty::kUIManager:
        initializeControlButtons();
        initializeViewButtons();
        break;
    default:
        break;
    }
}

// Items are appended, so the order of these calls is the order on the toolbar: tools and their
// options, then the control buttons, then the view buttons. The toolbar has to exist first because
// the helpers add to it directly.
void cToolbarManager::initialize()
{
    mToolbar = std::make_shared<zopUI::cToolbar>();
    mToolbar->setDisplayMode(3);
    mToolbar->addToolbarItem(std::make_shared<zopUI::cToolbarSpacer>(zopUI::kToolbarFlexibleSpace));
    initializeToolButtons();
    updateToolButtons();
    addFixedSpace();
    addFixedSpace();
    addSpacers(2);
    initializeControlButtons();
    mToolbar->addToolbarItem(std::make_shared<zopUI::cToolbarSpacer>(zopUI::kToolbarFlexibleSpace));
    initializeViewButtons();
    // Once this manager is published, the O key presses the tool options button.
    QRXPropertyStore::addPropertyListener(
        QRXProperty::kToolbarManager, this,
        [this](QRXProperty, boost::any)
        {
            auto const published =
                QRXPropertyStore::getProperty<std::shared_ptr<cToolbarManager>>(QRXProperty::kToolbarManager);
            auto const tools = publishedToolManager();
            // A manager that is not the published one leaves the key alone. The tool manager has
            // to be published before this manager is, because the key is connected here, at the
            // moment of publishing.
            if (published.get() != this || !tools)
                return;
            mUnhandledKeyConnection = zopCore::cScopedConnection(tools, tools->mUnhandledKeyEvent,
                                                                 [this](zopUI::KeyType key, int& action)
                                                                 { onUnhandledKey(key, action); });
            mToolManager = tools;
        });
}

void cToolbarManager::addFixedSpace()
{
    mToolbar->addToolbarItem(std::make_shared<zopUI::cToolbarSpacer>(zopUI::kToolbarFixedSpace));
}

// With version 21 this adds nothing, with 22 it adds count spaces. The gap after the tool options
// button is thus two spaces on 21, from the two unconditional calls in initialize(), and four on
// 22.
void cToolbarManager::addSpacers(int count)
{
    if (mSystemVersion <= kSpacedSystemVersion)
        return;
    for (int i = 0; i < count; ++i)
        addFixedSpace();
}

void cToolbarManager::initializeToolButtons()
{
    mToolButton = std::make_shared<zopUI::cToolbarSegmentedButton>(localized(kToolsLabel));
    mToolButton->setSelectionType(zopUI::kSelectOne);
    mControlConnections.emplace_back(mToolButton->selectionChanged,
                                     [this](SegmentPtr const& segment, bool selected)
                                     { onToolButtonChanged(segment, selected); });
    struct sSegment
    {
        int mToolTip;
        char const* mImage;
        char const* mSymbol;
    };
    // In the same order as kSegmentTools, because onToolButtonChanged turns a segment's index into
    // a tool: index 2, the dissect picture, gives kToolDissect. A segment moved here has to move
    // there as well.
    sSegment const segments[] = {
        {469, "MoveTemplate", "arrow.up.and.down.and.arrow.left.and.right"},
        {468, "RotateTemplate", "custom.arrow.trianglehead.bottom.capsulepath.counterclockwise"},
        {467, "DissectTemplate", ""},
        {279, "HighlightTemplate", ""},
        {792, "PinnedTemplate", "mappin"}};
    for (sSegment const& segment : segments)
    {
        // The entry with tooltip 792 is the pin segment. It stands last, so stopping here drops it
        // without shifting the indexes of the four before it.
        if (segment.mToolTip == 792 && !mPinFeatures)
            break;
        mToolButton->addButton(std::make_shared<zopUI::cToolbarButtonSegment>(
            imageSet(segment.mImage, segment.mSymbol), localized(segment.mToolTip)));
    }
    mToolbar->addToolbarItem(mToolButton);
    addSpacers(1);
    initializeToolOptionsButton();
}

// Deselections are ignored, since the newly selected segment alone names the tool.
// updateToolButtons drives the same button from the other side, but a selection it makes names the
// tool that is already current. The size check keeps an index that is not on the button from
// reaching kSegmentTools.
void cToolbarManager::onToolButtonChanged(SegmentPtr const& segment, bool selected)
{
    unsigned long const index = mToolButton->indexOfButton(segment);
    auto const tools = publishedToolManager();
    if (!selected || !tools || index >= mToolButton->buttons().size())
        return;
    tools->setTool(kSegmentTools[index]);
}

void cToolbarManager::initializeToolOptionsButton()
{
    mToolOptionsButton = std::make_shared<zopUI::cToolbarPopupWindowButton>();
    mToolOptionsButton->setToolTip(mToolOptionsButton->title());
    mToolOptionsButton->setEnabled(false);
    if (mPopups)
    {
        // Both popups are made once and kept in members; updateToolOptionsButton swaps them in as
        // the tool changes. Without a popup provider they stay null and the button has no popup to
        // show.
        mHighlightColorPopup = mPopups->makePopup(cToolbarPopups::Kind::kHighlightColor);
        mPinOptionsPopup = mPopups->makePopup(cToolbarPopups::Kind::kPinOptions);
    }
    mToolOptionsButton->setPopupWindow(mHighlightColorPopup);
    // The handler stays connected whichever tool is chosen, so showCameraOptionsMenu itself checks
    // that the rotate tool is current.
    mControlConnections.emplace_back(mToolOptionsButton->action, [this] { showCameraOptionsMenu(); });
    mCameraOptionsMenu = std::make_shared<cCameraOptionsMenu>();
    mControlConnections.emplace_back(mCameraOptionsMenu->mCameraOptionEvent,
                                     &cToolbarManager::applyCameraOption);
    mToolbar->addToolbarItem(mToolOptionsButton);
    updateToolOptionsButton();
}

// The rotate tool's options are the camera menu, shown below the button.
void cToolbarManager::showCameraOptionsMenu()
{
    auto const tools = publishedToolManager();
    auto const window = mToolbar->window();
    if (!tools || tools->getTool() != kToolRotate || !window)
        return;
    auto const menu = mCameraOptionsMenu->getMenu();
    menu->initialize();
    auto const peer = std::dynamic_pointer_cast<zopUI::cNativeMenuContainer>(menu->nativeMenuComponent());
    // The menu opens at the button's left edge, just under it: a button at x 300, y 10 with a
    // height of 40 puts the menu at (300, 50).
    zopUI::Bounds const bounds = mToolOptionsButton->boundsInWindowCoords();
    if (peer)
        peer->popUpContextMenu(window->getNativeHandle(), {bounds.x, bounds.y + bounds.height});
}

void cToolbarManager::applyCameraOption(CameraOption option, bool forProsection)
{
    auto const manager = cUIManager::getPublished();
    if (!manager)
        return;
    zopGraphics::cSceneManipulator3D* view = nullptr;
    // The model view and the prosection view are both handled as a cSceneManipulator3D, so one
    // call serves both. A missing prosection area leaves the pointer null, and the option is then
    // dropped.
    if (!forProsection)
        view = manager->getModelSceneView().get();
    else if (auto const area = manager->getProsectionArea())
        view = area->getProsectionSceneView().get();
    // The namespace has to be written out: inside the class, the plain name would find this static
    // member and hide the free function that does the work.
    if (view)
        Quoravex::applyCameraOption(*view, option);
}

void cToolbarManager::updateToolButtons()
{
    auto const tools = publishedToolManager();
    if (tools && mToolButton)
    {
        ToolType const tool = tools->getTool();
        auto const& segments = mToolButton->buttons();
        auto const found = std::find(kSegmentTools.begin(), kSegmentTools.end(), tool);
        size_t const index = static_cast<size_t>(found - kSegmentTools.begin());
        // A tool outside kSegmentTools has no segment to select. kToolPins is in the list at index
        // 4, yet without pin features the button holds four segments, so the size check skips it
        // and leaves the selection as it is.
        if (found == kSegmentTools.end())
            mToolButton->setSelected(nullptr, false);
        else if (index < segments.size())
            mToolButton->setSelected(segments[index], true);
    }
    // Runs whichever branch was taken, because the options button depends on the tool itself and
    // not on whether the tool has a segment.
    updateToolOptionsButton();
}

// Dresses the one options button for the current tool: picture, popup and whether it can be
// pressed. It is called on a change of tool and also when the highlight colour changes, as the
// picture for the highlight tool is drawn in that colour. Without a tool manager the button keeps
// its present state.
void cToolbarManager::updateToolOptionsButton()
{
    auto const tools = publishedToolManager();
    if (!mToolOptionsButton || !tools)
        return;
    zopUI::cToolbarPopupWindowButton& button = *mToolOptionsButton;
    switch (tools->getTool())
    {
    case kToolHighlight:
    {
        using Color4 = zopMath::Color4<unsigned char>;
        // Until a highlight colour has been stored, the picture is made with the clear colour.
        Color4 const color = QRXPropertyStore::hasProperty(QRXProperty::kHighlightColor)
                                 ? QRXPropertyStore::getProperty<Color4>(QRXProperty::kHighlightColor)
                                 : Color4::kClear;
        button.setPopupWindow(mHighlightColorPopup);
        button.setEnabled(true);
        button.setImageSet(highlightColorImageSet(color), true);
        setLabel(button, localized(kHighlightOptionsLabel));
        break;
    }
    case kToolPins:
        button.setPopupWindow(mPinOptionsPopup);
        button.setEnabled(true);
        button.setImageSet(imageSet("PinToolOptionsToolbar", "mappin.circle"), true);
        break;
    case kToolRotate:
        button.setImageSet(imageSet("CameraToolsOptionsToolbar", "camera.circle"), true);
        setLabel(button, localized(kCameraOptionsLabel));
        button.setEnabled(true);
        // Rotate has no popup window: a press goes to the connected action, which opens the camera
        // menu. A popup left over from the highlight or pin tool has to be taken off here.
        button.setPopupWindow(nullptr);
        break;
    default:
        // A greyed options picture and a hint, not an empty button: the tool has no options.
        button.setImageSet(imageSet("EmptyToolsOptionsToolbar", "gear"), true);
        setLabel(button, {});
        // Has to follow setLabel, which has just emptied the tooltip along with the title and
        // text.
        button.setToolTip(localized(kNoToolOptionsHint));
        button.setEnabled(false);
        button.setPopupWindow(nullptr);
        break;
    }
}

// The key does what a press on the button does, so it fires the same action. The key is marked as
// consumed just when that happens; for another key, or while the button is disabled, action is
// left untouched for the caller.
void cToolbarManager::onUnhandledKey(int key, int& action)
{
    constexpr int kKeyO = 146;
    if (key != kKeyO || !mToolOptionsButton || !mToolOptionsButton->enabled())
        return;
    mToolOptionsButton->action.fire();
    action = zopUI::kKeyConsumed;
}

// Makes a popup button, appends it to the toolbar and returns it. A label of 0 means that there is
// no localised string, and the fixed text "Develop" is used. Without a popup provider the button
// is still added, with no popup set.
cToolbarManager::ButtonPtr cToolbarManager::addControlButton(int label, char const* image, char const* symbol,
                                                             cToolbarPopups::Kind popup)
{
    auto button = std::make_shared<zopUI::cToolbarPopupWindowButton>(label ? localized(label) : "Develop");
    button->setImageSet(imageSet(image, symbol), true);
    button->setToolTip(button->title());
    mToolbar->addToolbarItem(button);
    if (mPopups)
        button->setPopupWindow(mPopups->makePopup(popup));
    return button;
}

void cToolbarManager::initializeControlButtons()
{
    // The anatomy button marks whether the whole group has been built, so a later call for a new
    // UI manager does not append the buttons a second time.
    if (!mAnatomyButton)
    {
        mAnatomyButton = addControlButton(466, "SkinOpacityTemplate", "", cToolbarPopups::Kind::kAnatomy);
        addSpacers(1);
        mPlanesButton =
            addControlButton(630, "PlanesTemplate", "slider.horizontal.3", cToolbarPopups::Kind::kPlanes);
        addSpacers(1);
        mBookmarksButton =
            addControlButton(669, "BookmarksTemplate", "bookmark", cToolbarPopups::Kind::kBookmarks);
        bool const development = QRXPropertyStore::getBoolProperty(QRXProperty::kDevelopmentFeatures);
        // Debug options alone bring the classroom button; development features bring both the
        // classroom and the develop button.
        if (development || QRXPropertyStore::getBoolProperty(QRXProperty::kDebugOptions))
        {
            addSpacers(2);
            mClassroomButton = addControlButton(kClassroomLabel, "DevelopTemplate", "globe",
                                                cToolbarPopups::Kind::kClassroom);
            updateClassroomButton();
        }
        if (development)
        {
            addSpacers(2);
            mDevelopButton = addControlButton(0, "DevelopTemplate", "gear", cToolbarPopups::Kind::kDevelop);
        }
    }
    // The anatomy popup shows the UI manager's anatomy view, so it is asked
    // for again once the UI manager exists.
    if (mPopups && QRXPropertyStore::hasProperty(QRXProperty::kUIManager))
        if (auto const popup = mPopups->makePopup(cToolbarPopups::Kind::kAnatomy))
        {
            // The popup's margin follows the same version limit as the extra spaces: 10 on all
            // four sides from version 22 on, 6 up to 21.
            int const inset = mSystemVersion > kSpacedSystemVersion ? 10 : 6;
            popup->setInsets({inset, inset, inset, inset});
            mAnatomyButton->setPopupWindow(popup);
        }
}

void cToolbarManager::updateClassroomButton()
{
    if (!mClassroomButton)
        return;
    // The application option wins over the list of servers, so the button can be available even
    // without a popup provider. When neither applies, the button keeps its place on the toolbar
    // but has an empty label and cannot be pressed.
    bool const available = classroomsAlwaysShown() || (mPopups && mPopups->hasClassroomServers());
    mClassroomButton->setImageSet(
        available ? imageSet("DevelopTemplate", "globe") : imageSet("EmptyToolsOptionsToolbar"), true);
    setLabel(*mClassroomButton, available ? localized(kClassroomLabel) : zopCore::cString());
    mClassroomButton->setEnabled(available);
}

// The first call builds the button. Each call then links it to the UI manager if one is published;
// until then the button stands unlinked, and onProperty calls again when the manager arrives.
void cToolbarManager::initializeViewButtons()
{
    if (!mViewButton)
    {
        mViewButton = std::make_shared<zopUI::cToolbarSegmentedButton>(localized(kViewLabel));
        mViewButton->setSelectionType(zopUI::kSelectAny);
        bool const newer = mSystemVersion >= kSpacedSystemVersion;
        char const* const left =
            newer ? "inset.filled.leftthird.rectangle" : "rectangle.leftthird.inset.fill";
        char const* const right =
            newer ? "inset.filled.rightthird.rectangle" : "rectangle.rightthird.inset.fill";
        mViewSegments = {
            std::make_shared<zopUI::cToolbarButtonSegment>(imageSet("LeftViewTemplate", left),
                                                           localized(723)),
            // Not "Section Planes": that is the tooltip of the planes popup's button.
            std::make_shared<zopUI::cToolbarButtonSegment>(imageSet("LeftViewTemplate", left),
                                                           localized(kCrossSectionPanesLabel)),
            std::make_shared<zopUI::cToolbarButtonSegment>(
                imageSet("CenterViewTemplate", "custom.inset.filled.centerthird.rectangle"), localized(646)),
            std::make_shared<zopUI::cToolbarButtonSegment>(imageSet("RightViewTemplate", right),
                                                           localized(273))};
        // Starts at 1: segment 0 is made, so that the indexes match kSegmentFlags, but not added.
        // The button therefore holds three segments, and applyViewButtons, which looks for at
        // least four, skips segment 0.
        for (size_t i = 1; i < mViewSegments.size(); ++i)
            mViewButton->addButton(mViewSegments[i]);
        // The last pane shown cannot be switched off.
        mControlConnections.emplace_back(mViewButton->selectionWillChange,
                                         [this](SegmentPtr const&, bool selected, bool& cancel)
                                         {
                                             if (!selected && mViewButton->selectedCount() == 1)
                                                 cancel = true;
                                         });
        // Also reached when updateViewButtons changes the selection; mUpdatingViews makes
        // applyViewButtons return at once in that case.
        mControlConnections.emplace_back(mViewButton->selectionChanged,
                                         [this](SegmentPtr const&, bool) { applyViewButtons(); });
        mToolbar->addToolbarItem(mViewButton);
    }
    if (auto const manager =
            QRXPropertyStore::getProperty<std::shared_ptr<cUIManager>>(QRXProperty::kUIManager))
        linkViewButtons(manager);
}

void cToolbarManager::linkViewButtons(std::shared_ptr<cUIManager> const& manager)
{
    // The connections to an earlier UI manager go first, or its template changes would still move
    // the buttons.
    mUIManagerConnections.clear();
    mUIManager = manager;
    // The UI manager fires this before it deactivates the leaving template, so flag changes made
    // during the deactivation no longer reach the button. Comparing with mTemplate makes sure that
    // just the link to the leaving template is cut.
    mUIManagerConnections.emplace_back(manager, manager->mViewTemplateChanging,
                                       [this](std::shared_ptr<cViewTemplate> const& leaving)
                                       {
                                           if (leaving && leaving == mTemplate.lock())
                                               mTemplateConnection.reset();
                                       });
    listenToTemplate(manager->getCurrentViewTemplate());
    mUIManagerConnections.emplace_back(manager, manager->mViewTemplateChanged,
                                       [this](std::shared_ptr<cViewTemplate> const& current, unsigned long)
                                       {
                                           updateViewButtons();
                                           listenToTemplate(current);
                                       });
    // The template was current before the events were connected, so the button is brought into
    // step with it once by hand.
    updateViewButtons();
}

// A null template, or one that is not a cTouchViewTemplate, has no view flags to follow and is
// passed over. The template is held weakly, so listening does not keep it alive.
void cToolbarManager::listenToTemplate(std::shared_ptr<cViewTemplate> const& viewTemplate)
{
    auto const touch = std::dynamic_pointer_cast<cTouchViewTemplate>(viewTemplate);
    if (!touch)
        return;
    mTemplateConnection = zopCore::cScopedConnection(touch, touch->mViewFlagsChanged,
                                                     [this](uint32_t) { updateViewButtons(); });
    mTemplate = touch;
}

// Null when no UI manager is linked, when the linked one is gone, or when its current template is
// of another kind. The callers then leave both button and template alone.
std::shared_ptr<cTouchViewTemplate> cToolbarManager::currentTouchTemplate() const
{
    auto const manager = mUIManager.lock();
    return manager ? std::dynamic_pointer_cast<cTouchViewTemplate>(manager->getCurrentViewTemplate())
                   : nullptr;
}

// Shows the template's panes: the panes to show are selected before the
// others are deselected, so that the rule keeping one pane selected never
// refuses a step on the way and the button ends in step with the template.
void cToolbarManager::updateViewButtons()
{
    auto const touch = currentTouchTemplate();
    if (mUpdatingViews || !touch || !mViewButton)
        return;
    // Selecting a segment leads to applyViewButtons, which would write a half-changed selection
    // back into the template. The flag blocks that until all segments are set.
    mUpdatingViews = true;
    uint32_t const flags = touch->getViewFlags();
    // Going from flags 4 to 8, the first pass selects segment 1, so two are selected, and the
    // second pass can then deselect segment 2. The other way round, segment 2 would be the last
    // one selected and its deselection would be cancelled.
    for (bool const selecting : {true, false})
        for (size_t i = 0; i < mViewSegments.size(); ++i)
            if (((flags & kSegmentFlags[i]) != 0) == selecting)
                mViewButton->setSelected(mViewSegments[i], selecting);
    mUpdatingViews = false;
}

// Writes the selected panes into the template. The fourth toggle is not on
// the button, so the template's own bit for it is kept.
void cToolbarManager::applyViewButtons()
{
    auto const touch = currentTouchTemplate();
    if (mUpdatingViews || !touch)
        return;
    mUpdatingViews = true;
    // With template flags 5 and the cross-section and 3D segments selected, 5 & 1 leaves 1, and
    // adding 8 and 4 gives 13. Bits other than the fourth toggle's are rebuilt from the button.
    uint32_t flags = touch->getViewFlags() & kFourthToggleFlag;
    bool const fourthOnButton = mViewButton->buttons().size() >= 4;
    for (size_t i = 0; i < mViewSegments.size(); ++i)
    {
        if (i == 0 && !fourthOnButton)
            continue;
        if (mViewButton->isSelected(mViewSegments[i]))
            flags |= kSegmentFlags[i];
        else
            flags &= ~kSegmentFlags[i];
    }
    // Setting the flags can call updateViewButtons through mViewFlagsChanged. mUpdatingViews is
    // still set at this point and stops it, so it has to be cleared after this call and not
    // before.
    touch->setViewFlags(flags);
    mUpdatingViews = false;
}

} // namespace Quoravex
