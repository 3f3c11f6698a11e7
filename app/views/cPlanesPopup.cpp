/*
 * Builds the planes popover and keeps its controls in step with the section planes and the skin
 * opacity, in both directions. A click runs a control's handler, which settles the dependent
 * controls and then writes to the plane; a plane event or an opacity change comes back the other
 * way and reloads the controls. The mUpdating flag of a plane's panel stops the two directions
 * from setting each other off. The coordinator and managers are held weakly or looked up when
 * needed, so the popover can be built before they exist. Create the popover through create(),
 * since the controls are made in initialize().
 */
#include "app/views/cPlanesPopup.h"

#include "app/popups/PopupSupport.h"
#include "app/state/cPlaneManager.h"
#include "app/state/cStateServices.h"
#include "app/state/cUndoGroup.h"
#include "app/uimanager/cApplicationStateCoordinator.h"
#include "app/uimanager/cUIManager.h"
#include "app/uimanager/cUIServices.h"
#include "core/cNativeLocalization.h"
#include "graphics/cFont.h"
#include "graphics/cTextRegion.h"
#include "ui/cBorderLayoutManager.h"
#include "ui/cButton.h"
#include "ui/cColumnLayoutManager.h"
#include "ui/cLabel.h"
#include "ui/cRowLayoutManager.h"
#include "ui/cSlider.h"
#include "ui/cToggleButton.h"
#include "volumeapp/cPlane.h"

#include <cstdio>
#include <functional>

namespace Quoravex
{
namespace
{
using CoordinatorPtr = std::shared_ptr<cApplicationStateCoordinator>;
using Color = zopMath::Color4<float>;

constexpr int kSkinOpacityText = 288;
constexpr int kHintText = 475;
constexpr int kAxesText = 717;
constexpr int kResetText = 718;
constexpr int kShowText = 670;
constexpr int kSolidText = 466;
constexpr int kTranslucentText = 719;
constexpr int kCutSideText = 720;
constexpr int kCutSideHintText = 721;
constexpr int kCutSideNeedsSolidText = 722;
// Two ids for the same condition: this one is the tooltip of the cut-side box, the next one the
// line shown under it.
constexpr int kCutSideNeedsSkinText = 713;
constexpr int kCutSideNeedsSkinLine = 714;
// The undo and redo titles go to cUndoGroup as ids, not as text from localized().
constexpr int kUndoTitle = 759;
constexpr int kRedoTitle = 760;
constexpr int kHintPointSize = 9;
constexpr Color kSeparatorColor{0.5f, 0.5f, 0.5f, 1.0f};
constexpr Color kHintColor{0.78f, 0.78f, 0.78f, 1.0f};
// All zero: the system's label colour.
constexpr Color kLabelColor{};
constexpr auto kLeftAligned =
    static_cast<zopGraphics::Alignment>(zopGraphics::kAlignLeft | zopGraphics::kAlignVerticalCenter);

zopCore::cString localized(int id)
{
    return zopCore::cNativeLocalization::getString(id);
}

// Null while no coordinator is published or after it has gone, so the callers test the result.
// They ask again at each use instead of keeping a strong pointer.
CoordinatorPtr publishedCoordinator()
{
    return cUIServices::get().mStateCoordinator.lock();
}

// Moves the connection to the skin-opacity event of the application's
// coordinator (none while no coordinator or no 3D scene is there). False when
// the coordinator followed is already that one.
bool followSkinOpacity(std::weak_ptr<cApplicationStateCoordinator>& held,
                       zopCore::cScopedConnection& connection, std::function<void(float)> const& changed)
{
    auto const next = publishedCoordinator();
    // Two nulls also compare equal: with nothing followed and nothing published there is no change
    // to report.
    if (next == held.lock())
        return false;
    // The old connection goes even if the new coordinator is null or has no event, so the callback
    // can't keep listening to the previous one.
    connection.reset();
    held = next;
    if (next)
        if (auto* const event = next->getSceneFloatEvent())
            connection = zopCore::cScopedConnection(next, *event, changed);
    return true;
}

std::shared_ptr<zopUI::cLabel> makeLabel(zopCore::cString const& text, Color const& color,
                                         std::shared_ptr<zopGraphics::cFont> const& font = nullptr)
{
    auto label = zopUI::cLabel::make_transparent_label(text, kLeftAligned, font);
    label->setTextColor(color);
    return label;
}

// A label in the popover's small font.
std::shared_ptr<zopUI::cLabel> makeSmallLabel(zopCore::cString const& text, Color const& color)
{
    auto font = zopGraphics::cFont::makeSystemFont();
    font->setSize(kHintPointSize);
    return makeLabel(text, color, font);
}

// Orientation 0 is used between the plane panels, which stand side by side in a row; 1 is used
// under the slider, in the header's column.
std::shared_ptr<zopUI::cSeparator> makeSeparator(int orientation)
{
    auto separator = std::make_shared<zopUI::cSeparator>(orientation, 0);
    separator->setColor(kSeparatorColor);
    return separator;
}

// A radio button that a click only selects.
std::shared_ptr<zopUI::cRadioButton> makeRadioButton(int text, bool selected)
{
    auto button = std::make_shared<zopUI::cRadioButton>(localized(text), selected);
    // The button doesn't switch off its partner. onSolid and onTranslucent do that, so the two
    // stay exclusive through their handlers.
    button->setBehavior(zopUI::cToggleButton::kClickSelects);
    // Disabled until the plane is shown; onShow and updateFromPlane enable it.
    button->setEnabled(false);
    return button;
}
} // namespace

cPlanesPopup::cPlanesPopupOptions::cPlanesPopupOptions(std::shared_ptr<zopVolumeApp::cPlane> plane)
    : mPlane(std::move(plane))
{
    // The controls don't exist yet. An opacity event that arrives before initialize() has no
    // effect, because updateFromPlane returns while mShowCheckBox is null.
    followCoordinator();
}

cPlanesPopup::cPlanesPopupOptions::~cPlanesPopupOptions() = default;

void cPlanesPopup::cPlanesPopupOptions::initialize()
{
    // The check box doubles as the mark that the panel is built, so a second call can't add
    // controls or connections twice.
    if (mShowCheckBox)
        return;
    cPanel::initialize();
    auto layout = std::make_shared<zopUI::cBorderLayoutManager>(2);
    setLayoutManager(layout);
    mNameLabel = makeLabel(mPlane ? mPlane->getLabel() : zopCore::cString(), kLabelColor);
    layout->addComponent(mNameLabel, zopUI::kBorderTop);

    mShowCheckBox = std::make_shared<zopUI::cCheckBox>(localized(kShowText), false);
    mControlConnections.emplace_back(mShowCheckBox->toggleStateChanged,
                                     [this](bool shown) { onShow(shown); });
    mSolidRadioButton = makeRadioButton(kSolidText, true);
    mControlConnections.emplace_back(mSolidRadioButton->toggleStateChanged,
                                     [this](bool selected) { onSolid(selected); });
    mTranslucentRadioButton = makeRadioButton(kTranslucentText, false);
    mControlConnections.emplace_back(mTranslucentRadioButton->toggleStateChanged,
                                     [this](bool selected) { onTranslucent(selected); });
    mCutSideCheckBox = std::make_shared<zopUI::cCheckBox>(localized(kCutSideText), false);
    mCutSideCheckBox->setEnabled(false);
    // No updateCutSide here, unlike in the other handlers: whether this box is offered doesn't
    // depend on its own state.
    mControlConnections.emplace_back(mCutSideCheckBox->toggleStateChanged, [this](bool) { applyToPlane(); });
    mCutSideNeedsSkinLabel = makeSmallLabel(localized(kCutSideNeedsSkinLine), kLabelColor);
    mCutSideNeedsSkinLabel->setVisible(false);

    auto controls = std::make_shared<zopUI::cPanel>();
    auto column = std::make_shared<zopUI::cColumnLayoutManager>(2);
    column->setSizingMode(zopUI::kColumnPreferred);
    controls->setLayoutManager(column);
    // The braced list needs one element type, so the differing control pointers are converted to
    // component pointers first.
    for (std::shared_ptr<zopUI::cComponent> const& control :
         {std::shared_ptr<zopUI::cComponent>(mShowCheckBox),
          std::shared_ptr<zopUI::cComponent>(mSolidRadioButton),
          std::shared_ptr<zopUI::cComponent>(mTranslucentRadioButton),
          std::shared_ptr<zopUI::cComponent>(mCutSideCheckBox),
          std::shared_ptr<zopUI::cComponent>(mCutSideNeedsSkinLabel)})
        column->addComponent(control);
    layout->addComponent(controls, zopUI::kBorderCenter);

    auto indent = std::make_shared<zopUI::cPanel>();
    indent->setMinimumSize({13, 0});
    layout->addComponent(indent, zopUI::kBorderLeft);

    // The handlers are already connected, but mUpdating is set during this call, so loading the
    // controls writes nothing to the plane and makes no undo step.
    updateFromPlane();
    if (!mPlane)
        return;
    mControlConnections.emplace_back(mPlane->mDrawStateEvent, [this](auto&&...) { updateFromPlane(); });
    mControlConnections.emplace_back(mPlane->mClipStateEvent, [this](auto&&...) { updateFromPlane(); });
}

void cPlanesPopup::cPlanesPopupOptions::followCoordinator()
{
    followSkinOpacity(mCoordinator, mSkinOpacityConnection, [this](float) { updateFromPlane(); });
}

bool cPlanesPopup::cPlanesPopupOptions::isSkinVisible()
{
    auto const coordinator = publishedCoordinator();
    // Any opacity above zero counts as visible: at 0.004 the label reads 0% but the cut side is
    // still offered. Without a coordinator the skin counts as hidden.
    return coordinator && coordinator->getSkinOpacity() > 0.0f;
}

void cPlanesPopup::cPlanesPopupOptions::updateFromPlane()
{
    // Returns during applyToPlane as well, so the plane's own events don't reload the controls
    // halfway through a write.
    if (mUpdating || !mPlane || !mShowCheckBox)
        return;
    mUpdating = true;
    auto const draw = mPlane->getDrawState();
    bool const shown = draw != zopVolumeApp::kPlaneNotDrawn;
    mShowCheckBox->setToggleState(shown);
    // A hidden plane loads as solid, with both radio buttons disabled. For kPlaneNotDrawn, Show is
    // off and Solid is on, so ticking Show next writes kPlaneSliceImage.
    mSolidRadioButton->setToggleState(draw != zopVolumeApp::kPlaneTranslucent);
    mSolidRadioButton->setEnabled(shown);
    mTranslucentRadioButton->setToggleState(draw == zopVolumeApp::kPlaneTranslucent);
    mTranslucentRadioButton->setEnabled(shown);
    // kPlaneClipFront and kPlaneNoClip both load as unchecked; the box alone doesn't tell them
    // apart.
    mCutSideCheckBox->setToggleState(mPlane->getClipState() == zopVolumeApp::kPlaneClipBack);
    // After the toggles above, because it reads them to decide whether the cut side is offered.
    updateCutSide();
    mUpdating = false;
}

// Reads the controls, not the plane, so initialize() must have run. All three are read before the
// first write.
void cPlanesPopup::cPlanesPopupOptions::applyToPlane()
{
    if (mUpdating || !mPlane)
        return;
    // setDrawState and setClipState can raise the events that call updateFromPlane. Without the
    // flag the controls would be reloaded between the two writes, from a new draw state and an old
    // clip state.
    mUpdating = true;
    bool const shown = mShowCheckBox->toggleState();
    bool const solid = mSolidRadioButton->toggleState();
    bool const cutSide = mCutSideCheckBox->toggleState();
    {
        // The inner braces end the group after both writes, while mUpdating is still set.
        cUndoGroup const group(kUndoTitle, kRedoTitle);
        // The draw state first: a plane takes a clip state only while it is solid.
        mPlane->setDrawState(!shown  ? zopVolumeApp::kPlaneNotDrawn
                             : solid ? zopVolumeApp::kPlaneSliceImage
                                     : zopVolumeApp::kPlaneTranslucent);
        // Shown and solid with the cut-side box checked gives kPlaneSliceImage with
        // kPlaneClipBack; unchecked gives kPlaneClipFront. Hidden or translucent gives
        // kPlaneNoClip whatever the box says.
        mPlane->setClipState(shown && solid
                                 ? (cutSide ? zopVolumeApp::kPlaneClipBack : zopVolumeApp::kPlaneClipFront)
                                 : zopVolumeApp::kPlaneNoClip);
    }
    mUpdating = false;
}

void cPlanesPopup::cPlanesPopupOptions::updateCutSide()
{
    // Taken from the controls, so handlers can call this before the plane has been written.
    bool const solid = mShowCheckBox->toggleState() && mSolidRadioButton->toggleState();
    bool const skin = isSkinVisible();
    mCutSideCheckBox->setEnabled(solid && skin);
    // The line appears just for a solid plane waiting for the skin. For a hidden or translucent
    // plane the tooltip alone gives the reason.
    mCutSideNeedsSkinLabel->setVisible(solid && !skin);
    mCutSideCheckBox->setToolTip(localized(!solid  ? kCutSideNeedsSolidText
                                           : !skin ? kCutSideNeedsSkinText
                                                   : kCutSideHintText));
}

// Settles the dependent controls first, then writes. While updateFromPlane is loading the
// controls, the last call returns at once.
void cPlanesPopup::cPlanesPopupOptions::onShow(bool shown)
{
    mSolidRadioButton->setEnabled(shown);
    mTranslucentRadioButton->setEnabled(shown);
    updateCutSide();
    applyToPlane();
}

void cPlanesPopup::cPlanesPopupOptions::onSolid(bool selected)
{
    // Being switched off is ignored. Choosing Solid switches Translucent off, whose handler
    // returns here in the same way, so one click leads to one write and one undo step.
    if (!selected)
        return;
    mTranslucentRadioButton->setToggleState(false);
    updateCutSide();
    applyToPlane();
}

// The mirror of onSolid: both must switch the other button off before applyToPlane, which reads
// the solid button to choose the draw state.
void cPlanesPopup::cPlanesPopupOptions::onTranslucent(bool selected)
{
    if (!selected)
        return;
    mSolidRadioButton->setToggleState(false);
    updateCutSide();
    applyToPlane();
}

cPlanesPopup::cPlanesPopup() : cPopupWindow(nullptr, true, false, true) {}

cPlanesPopup::~cPlanesPopup() = default;

std::shared_ptr<cPlanesPopup> cPlanesPopup::create()
{
    // The constructor makes no controls, so getters such as getSkinOpacitySlider return null until
    // initialize() has run.
    auto popup = std::make_shared<cPlanesPopup>();
    popup->initialize();
    return popup;
}

void cPlanesPopup::initialize()
{
    // The header panel marks the popover as built; a repeated call would otherwise add a second
    // set of panels and connections.
    if (mHeaderPanel)
        return;
    cPopupWindow::initialize();
    setInsets(popupInsets());
    auto layout = std::make_shared<zopUI::cBorderLayoutManager>(8);
    setLayoutManager(layout);
    makeHeader();
    layout->addComponent(mHeaderPanel, zopUI::kBorderTop);
    makePlanesPanel();
    layout->addComponent(mPlanesPanel, zopUI::kBorderCenter);
    layout->addComponent(makeBottomPanel(), zopUI::kBorderBottom);
}

void cPlanesPopup::setChildrenDisplayable(bool displayable)
{
    cPopupWindow::setChildrenDisplayable(displayable);
    // Hiding drops no connections, so the controls go on following changes while the popover is
    // hidden.
    if (!displayable)
        return;
    setInsets(popupInsets());
    followCoordinator();
}

void cPlanesPopup::followCoordinator()
{
    // The slider is loaded here when the coordinator has changed; after that its event keeps the
    // slider current. This needs the slider and label from makeHeader.
    if (followSkinOpacity(mCoordinator, mSkinOpacityConnection,
                          [this](float opacity) { onSkinOpacityChanged(opacity); }))
        if (auto const coordinator = mCoordinator.lock())
            onSkinOpacityChanged(coordinator->getSkinOpacity());
    // Runs even if the popover's own coordinator is unchanged, because each panel holds its own
    // coordinator and connection. During makeHeader the list is still empty; the panels then
    // follow from their constructor.
    for (auto const& options : mPlaneOptions)
        options->followCoordinator();
}

void cPlanesPopup::makeHeader()
{
    mHeaderPanel = std::make_shared<zopUI::cPanel>();
    auto column = std::make_shared<zopUI::cColumnLayoutManager>(8);
    column->setSizingMode(zopUI::kColumnPreferred);
    mHeaderPanel->setLayoutManager(column);
    mSkinOpacityLabel = makeLabel(localized(kSkinOpacityText), kLabelColor);
    column->addComponent(mSkinOpacityLabel);
    column->addComponent(makeSmallLabel(localized(kHintText), kHintColor));
    mSkinOpacitySlider = std::make_shared<zopUI::cSlider>();
    mSkinOpacitySlider->setKnobStyle(1);
    mSkinOpacitySlider->setTickMarkCount(0);
    mSkinOpacitySlider->setTickMarkPosition(2);
    mControlConnections.emplace_back(mSkinOpacitySlider->valueChanged,
                                     [this](float value)
                                     {
                                         updateSkinOpacityLabel();
                                         if (auto const coordinator = publishedCoordinator())
                                             coordinator->setSkinOpacity(value);
                                     });
    // The new tracking state is ignored: the current value is written whichever way it changes.
    mControlConnections.emplace_back(mSkinOpacitySlider->trackingChanged,
                                     [this](bool)
                                     {
                                         if (auto const coordinator = publishedCoordinator())
                                             coordinator->setSkinOpacity(mSkinOpacitySlider->getValue());
                                         updateSkinOpacityLabel();
                                     });
    column->addComponent(mSkinOpacitySlider);
    // After the slider and label exist, since following a coordinator sets both at once. Without a
    // coordinator the label keeps its bare text, with no percentage.
    followCoordinator();
    column->addComponent(makeSeparator(1));
}

void cPlanesPopup::makePlanesPanel()
{
    mPlanesPanel = std::make_shared<zopUI::cPanel>();
    auto row = std::make_shared<zopUI::cRowLayoutManager>(4);
    mPlanesPanel->setLayoutManager(row);
    auto const planes = cStateServices::get().mPlaneManager.lock();
    // The order getPlaneOptions promises: axis 2 is axial, 0 sagittal and 1 coronal.
    for (uint32_t axis : {2u, 0u, 1u})
    {
        // A separator goes before every panel but the first, so three panels get two.
        if (!mPlaneOptions.empty())
            row->addComponent(makeSeparator(0));
        // Without a plane manager the panels are still built, with an empty name and controls that
        // change no plane. The plane is set in the constructor alone, so it isn't looked up again
        // later.
        auto options = std::make_shared<cPlanesPopupOptions>(planes ? planes->getPlane(axis) : nullptr);
        row->addComponent(options);
        mPlaneOptions.push_back(options);
    }
}

std::shared_ptr<zopUI::cPanel> cPlanesPopup::makeBottomPanel()
{
    auto bottom = std::make_shared<zopUI::cPanel>();
    auto row = std::make_shared<zopUI::cRowLayoutManager>(8);
    bottom->setLayoutManager(row);
    // Looks the manager up at the time of the click, so it need not exist when the popover is
    // built, and the handlers don't keep it alive.
    auto const ui = [] { return cUIServices::get().mUIManager.lock(); };
    mAxesCheckBox = std::make_shared<zopUI::cCheckBox>(localized(kAxesText), true);
    mControlConnections.emplace_back(mAxesCheckBox->toggleStateChanged,
                                     [ui](bool visible)
                                     {
                                         if (auto const manager = ui())
                                             manager->setAxesVisible(visible);
                                     });
    mResetButton = std::make_shared<zopUI::cButton>(localized(kResetText));
    mControlConnections.emplace_back(mResetButton->actionEvent,
                                     [ui]
                                     {
                                         if (auto const manager = ui())
                                             manager->resetModelRotation();
                                     });
    row->addComponent(mAxesCheckBox, 0.0f);
    row->addComponent(mResetButton, 0.0f);
    return bottom;
}

// A change made elsewhere moves the slider unless the user is dragging it.
void cPlanesPopup::onSkinOpacityChanged(float opacity)
{
    // Setting the value during a drag would pull the knob away from the user's pointer, as the
    // drag's own writes can come back through this event.
    if (!mSkinOpacitySlider->isTracking())
        mSkinOpacitySlider->setValue(opacity);
    // The label takes its number from the slider, not from the argument, so during a drag it
    // matches the knob.
    updateSkinOpacityLabel();
}

zopCore::cString cPlanesPopup::skinOpacityText(float opacity)
{
    char percent[16];
    // The cast drops the fraction: 0.756 gives ": 75%" and 1.0 gives ": 100%". The buffer holds
    // even the longest 32-bit int, 14 characters and the terminator.
    std::snprintf(percent, sizeof(percent), ": %d%%", int(opacity * 100.0f));
    zopCore::cString text = localized(kSkinOpacityText);
    text += percent;
    return text;
}

void cPlanesPopup::updateSkinOpacityLabel()
{
    mSkinOpacityLabel->setText(skinOpacityText(mSkinOpacitySlider->getValue()));
}

} // namespace Quoravex
