/*
 * Fills an overlay dock with three buttons for each available plane, followed by buttons for
 * cross-section numbers, axes and resetting the rotation. For a plane, state travels both ways: a
 * press changes the options and applyToPlane writes them to the plane, while plane and skin
 * opacity events bring updateFromPlane to refresh the buttons. Both directions share mUpdating,
 * which stops one from setting off the other. Until addToDock has made the buttons, both return
 * without effect.
 */
#include "app/views/cPlanesDock.h"

#include "app/base/QRXProperty.h"
#include "app/state/cPlaneManager.h"
#include "app/state/cStateServices.h"
#include "app/uimanager/cApplicationStateCoordinator.h"
#include "app/uimanager/cUIServices.h"
#include "core/cNativeLocalization.h"
#include "ui/overlay/cOverlayControlDock.h"
#include "ui/overlay/cOverlayControlDockButton.h"
#include "ui/overlay/cOverlayControlDockContainers.h"
#include "uibase/cImageButtonImageSet.h"
#include "uibase/cImageToggleButtonImageSet.h"

namespace Quoravex
{

namespace
{

using Store = QRXPropertyStore;
using zopCore::cNativeLocalization;

constexpr int kNumbersShownText = 782;
constexpr int kNumbersHiddenText = 783;
constexpr int kAxesShownText = 716;
constexpr int kAxesHiddenText = 717;
constexpr int kResetText = 718;
constexpr int kTranslucentText = 719;
constexpr int kCutSideText = 720;
constexpr int kSolidText = 466;
// The dock's icons live in the views' resource folder.
constexpr char const* kImageFolder = "views/";

// Looked up at each use and null when there is no coordinator, so callers test it.
std::shared_ptr<cApplicationStateCoordinator> coordinator()
{
    return cUIServices::get().mStateCoordinator.lock();
}

std::shared_ptr<zopUI::cImageSet> pushImages(zopCore::cString const& name)
{
    return zopUI::cImageButtonImageSet::generateThemedImageSet(zopCore::cString(kImageFolder) + name, false);
}

std::shared_ptr<zopUI::cImageSet> toggleImages(zopCore::cString const& name)
{
    return zopUI::cImageToggleButtonImageSet::generateThemedImageSet(zopCore::cString(kImageFolder) + name,
                                                                     false);
}

// The planes' names in their icons' names, by axis.
zopCore::cString fixedNameOf(uint32_t axis)
{
    static char const* const kNames[] = {"Sagittal", "Coronal", "Axial"};
    // An axis above 2 gives an empty name instead of reading past the array.
    return axis < 3 ? kNames[axis] : "";
}

// A button of the dock that keeps the dock open and is shown only while enabled.
void showOnlyWhileEnabled(cPlanesDock::ButtonPtr const& button)
{
    // The handler belongs to the button's own signal, so it captures a raw pointer; a shared one
    // would make the button keep itself alive.
    zopUI::cOverlayControlDockButton* const raw = button.get();
    button->mEnabledChanged.connect(raw, [raw](bool enabled) { raw->setVisible(enabled); });
    button->setVisible(false);
}

} // namespace

// The cut side starts as true except for axis 1. It is read through mPlane because the plane
// argument has already been moved from.
cPlanesDock::cPlanesDockOptions::cPlanesDockOptions(std::shared_ptr<zopVolumeApp::cPlane> plane)
    : mPlane(std::move(plane)), mCutSide(mPlane->getAxis() != 1)
{
    auto const update = [this](auto&&...)
    {
        if (!mUpdating)
            updateFromPlane();
    };
    mPlaneConnections.emplace_back(mPlane->mDrawStateEvent, update);
    mPlaneConnections.emplace_back(mPlane->mClipStateEvent, update);
    followSkinOpacity();
}

cPlanesDock::cPlanesDockOptions::~cPlanesDockOptions() = default;

void cPlanesDock::cPlanesDockOptions::followSkinOpacity()
{
    // The old connection is dropped first, so calling this again leaves at most one. Without a
    // coordinator there is nothing to follow, but the buttons are still refreshed.
    mSkinOpacityConnection.reset();
    auto const owner = coordinator();
    if (auto* const event = owner ? owner->getSceneFloatEvent() : nullptr)
        mSkinOpacityConnection =
            zopCore::cScopedConnection(owner, *event, [this](float) { updateFromPlane(); });
    updateFromPlane();
}

zopCore::cString cPlanesDock::cPlanesDockOptions::imageName(char const* suffix) const
{
    return fixedNameOf(mPlane->getAxis()) + suffix;
}

void cPlanesDock::cPlanesDockOptions::addToDock(DockPtr const& dock)
{
    mPlaneButton = dock->addButton(mPlane->getLabel(), toggleImages(imageName("PlaneFilledOverlay")),
                                   zopUI::cOverlayControlButton::kToggle, 1.0f);
    mModeButton =
        dock->addButton(cNativeLocalization::getLocalizedString(kTranslucentText),
                        pushImages(imageName("PlaneLeftOverlay")), zopUI::cOverlayControlButton::kPush, 1.0f);
    // Indexed by mCutSide: false shows the left image, true the right one.
    mCutSideImages[0] = pushImages(imageName("PlaneLeftOverlay"));
    mCutSideImages[1] = pushImages(imageName("PlaneRightOverlay"));
    mCutSideButton = dock->addButton(cNativeLocalization::getLocalizedString(kCutSideText), mCutSideImages[0],
                                     zopUI::cOverlayControlButton::kPush, 1.0f);
    if (!hasButtons())
        return; // icons missing: the plane has no controls in the dock
    for (ButtonPtr const& button : {mPlaneButton, mModeButton, mCutSideButton})
        button->setClosesDockOnPress(false);
    mButtonConnections.emplace_back(mPlaneButton->toggled,
                                    [this](bool on)
                                    {
                                        // The cut side button is switched on too generously here,
                                        // as it also depends on the skin and the mode;
                                        // updateFromPlane corrects it. That call is needed because
                                        // plane events raised during applyToPlane are ignored.
                                        mModeButton->setEnabled(on);
                                        mCutSideButton->setEnabled(on);
                                        applyToPlane();
                                        updateFromPlane();
                                    });
    mButtonConnections.emplace_back(mModeButton->clicked,
                                    [this]
                                    {
                                        mSolid = !mSolid;
                                        applyToPlane();
                                        updateFromPlane();
                                    });
    mButtonConnections.emplace_back(mCutSideButton->clicked,
                                    [this]
                                    {
                                        mCutSide = !mCutSide;
                                        // Only the image depends on the side, so no full refresh
                                        // is needed.
                                        showCutSide();
                                        applyToPlane();
                                    });
    // Connected before the refresh below, so that its setEnabled calls can already show or hide
    // these buttons.
    showOnlyWhileEnabled(mModeButton);
    showOnlyWhileEnabled(mCutSideButton);
    updateFromPlane();
}

void cPlanesDock::cPlanesDockOptions::showCutSide()
{
    // Skin and plane events come often: the button is laid out again only for another side.
    if (mCutSideButton->getImageSet() != mCutSideImages[mCutSide])
        mCutSideButton->setImageSet(mCutSideImages[mCutSide]);
}

void cPlanesDock::cPlanesDockOptions::updateFromPlane()
{
    if (mUpdating || !hasButtons())
        return;
    mUpdating = true;
    zopVolumeApp::PlaneDrawState const state = mPlane->getDrawState();
    mPlaneButton->setToggled(state != zopVolumeApp::kPlaneNotDrawn);
    bool const shown = mPlaneButton->isToggled();
    // The mode is taken over only while the plane is drawn. A plane hidden as a slice image
    // therefore keeps mSolid true and returns as a slice image when toggled on again.
    if (shown)
        mSolid = state == zopVolumeApp::kPlaneSliceImage;
    mModeButton->setEnabled(shown);
    // The label names the mode a click would switch to, not the present one.
    mModeButton->setText(cNativeLocalization::getLocalizedString(mSolid ? kTranslucentText : kSolidText));
    auto const owner = coordinator();
    // A cut shows only on a visible skin and is applied only in solid mode, so its button needs
    // both. A missing coordinator counts as an invisible skin.
    bool const skinVisible = owner && owner->getSkinOpacity() > 0.0f;
    mCutSideButton->setEnabled(shown && skinVisible && mSolid);
    if (shown)
        showCutSide();
    mUpdating = false;
}

void cPlanesDock::cPlanesDockOptions::applyToPlane()
{
    if (mUpdating || !hasButtons())
        return;
    // The two setters can raise plane events; while this is set, updateFromPlane does not run
    // between them.
    mUpdating = true;
    zopVolumeApp::PlaneDrawState draw = zopVolumeApp::kPlaneNotDrawn;
    zopVolumeApp::PlaneClipState clip = zopVolumeApp::kPlaneNoClip;
    // Solid draws the slice image and clips at the back when mCutSide is true, at the front when
    // false. Translucent and hidden planes do not clip, so hiding a plane also removes its cut.
    if (mPlaneButton->isToggled() && mSolid)
    {
        draw = zopVolumeApp::kPlaneSliceImage;
        clip = mCutSide ? zopVolumeApp::kPlaneClipBack : zopVolumeApp::kPlaneClipFront;
    }
    else if (mPlaneButton->isToggled())
        draw = zopVolumeApp::kPlaneTranslucent;
    mPlane->setDrawState(draw);
    mPlane->setClipState(clip);
    mUpdating = false;
}

cPlanesDock::cPlanesDock(DockPtr dock) : mDock(std::move(dock))
{
    mDock->setUniformButtonWidth(false);
    auto const planes = cStateServices::get().mPlaneManager.lock();
    // This is the order in the dock: by the icon names axial, sagittal, coronal. A plane that does
    // not exist is skipped, and the separator test keeps the dock from starting with one.
    for (uint32_t const axis : {2u, 0u, 1u})
    {
        auto const plane = planes ? planes->getPlane(axis) : nullptr;
        if (!plane)
            continue;
        if (!mDock->getOverlayControls().empty())
            mDock->addSeparator();
        auto options = std::make_shared<cPlanesDockOptions>(plane);
        // The options are kept for the life of the dock object because their button and plane
        // handlers capture a raw this.
        mPlaneOptions.push_back(options);
        options->addToDock(mDock);
    }
    mDock->addSeparator();
    addViewButtons();
}

cPlanesDock::~cPlanesDock()
{
    // The store knows the listener by this address, so it has to be removed before the object is
    // gone.
    Store::removeListeners(this);
}

void cPlanesDock::addViewButtons()
{
    auto const numbersText = [](bool shown)
    { return cNativeLocalization::getLocalizedString(shown ? kNumbersShownText : kNumbersHiddenText); };
    mCrossSectionNumbersButton =
        mDock->addButton(numbersText(false), pushImages("CrossSectionNumbersOverlay"), 0, 1.0f);
    if (auto const& numbers = mCrossSectionNumbersButton)
    {
        numbers->setToggled(Store::getBoolProperty(QRXProperty::kShowCrossSectionNumbers));
        // Each click inverts the stored property rather than the button's state, so the store
        // decides. The raw pointer avoids a button that owns itself through its own signal.
        mButtonConnections.emplace_back(numbers->clicked,
                                        [button = numbers.get(), numbersText]
                                        {
                                            bool const shown = !Store::getBoolProperty(
                                                QRXProperty::kShowCrossSectionNumbers);
                                            Store::setProperty(QRXProperty::kShowCrossSectionNumbers, shown);
                                            button->setText(numbersText(shown));
                                        });
        // Brings the button in line when the property is changed elsewhere. The weak pointer lets
        // the listener do nothing once the button is gone, and the value is read from the store,
        // not from the argument.
        Store::addPropertyListener(
            QRXProperty::kShowCrossSectionNumbers, this,
            [weak = std::weak_ptr(numbers), numbersText](QRXProperty, boost::any const&)
            {
                bool const shown = Store::getBoolProperty(QRXProperty::kShowCrossSectionNumbers);
                if (auto button = weak.lock())
                {
                    button->setToggled(shown);
                    button->setText(numbersText(shown));
                }
            });
    }
    mAxesButton = mDock->addButton(cNativeLocalization::getLocalizedString(kAxesShownText),
                                   pushImages("AxesVisibleOverlay"), 0, 1.0f);
    if (auto const& axes = mAxesButton)
    {
        axes->setToggled(true);
        mButtonConnections.emplace_back(axes->clicked,
                                        [button = axes.get()]
                                        {
                                            // The coordinator is fetched at the click, not when
                                            // the dock is built; without one the click changes
                                            // neither axes nor text.
                                            auto const owner = coordinator();
                                            if (!owner)
                                                return;
                                            bool const shown = !owner->areAxesVisible();
                                            owner->setAxesVisible(shown);
                                            button->setText(cNativeLocalization::getLocalizedString(
                                                shown ? kAxesShownText : kAxesHiddenText));
                                        });
    }
    mResetButton = mDock->addButton(cNativeLocalization::getLocalizedString(kResetText),
                                    pushImages("ResetMPROverlay"), 0, 1.0f);
    // The button may be null, as it may for the two before it, and is then left unconnected.
    if (mResetButton)
        mButtonConnections.emplace_back(mResetButton->clicked,
                                        []
                                        {
                                            if (auto const owner = coordinator())
                                                owner->resetModelRotation();
                                        });
}

} // namespace Quoravex
