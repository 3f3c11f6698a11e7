/*
 * Maintains two text labels in a cross-section view's scene, one for the hovered structure and one
 * for the plane and its slice number. Changes come in from the property store, the view, the label
 * font, the hovered number and the dataset, and their handlers rewrite the texts, bounds or
 * visibility concerned. The slice number is worked out from the dataset's section transform and
 * the scene's colour volume. The callbacks capture the controller, so the destructor cuts these
 * sources before it takes the labels out of the scene.
 */
#include "app/views/cCrossSectionAreaController.h"

#include "app/base/QRXProperty.h"
#include "app/state/cPlaneManager.h"
#include "app/state/cStateServices.h"
#include "app/views/cCrossSectionView.h"
#include "core/cNativeLocalization.h"
#include "graphics/cFont.h"
#include "imaging/c3DImage.h"
#include "math/Color4.h"
#include "morphidex/Languages.h"
#include "morphidex/cMorphidexStateModel.h"
#include "morphidex/cStructure.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <cmath>

namespace Quoravex
{
namespace
{
using Store = QRXPropertyStore;
using Color = zopMath::Color4<float>;

constexpr int32_t kSliceFontSize = 12;
constexpr int32_t kStructureLabelPadding = 3;
constexpr int kFontSizeText = 705;

// A colour the store lacks leaves the label's own. The colours are read at construction only, as
// neither property is among those listened to.
void setLabelColors(zopGraphics::cTextRegion& label)
{
    if (Store::hasProperty(QRXProperty::kPinManagerColor))
        label.setBackgroundColor(Store::getProperty<Color>(QRXProperty::kPinManagerColor));
    if (Store::hasProperty(QRXProperty::kSceneColor))
        label.setBorderColor(Store::getProperty<Color>(QRXProperty::kSceneColor));
}
} // namespace

cCrossSectionAreaController::cCrossSectionAreaController(std::shared_ptr<cCrossSectionView> view)
    : mView(std::move(view)),
      mStructureLabel(std::make_shared<zopGraphics::cTextRegion>(
          zopGraphics::Alignment(zopGraphics::kAlignHorizontalCenter | zopGraphics::kAlignTop))),
      mSliceLabel(std::make_shared<zopGraphics::cTextRegion>(
          zopGraphics::Alignment(zopGraphics::kAlignLeft | zopGraphics::kAlignBottom)))
{
    setLabelColors(*mStructureLabel);
    setLabelColors(*mSliceLabel);
    mStructureLabel->setPadding(kStructureLabelPadding);
    updateLabelVisibility();
    mView->getCrossSectionScene()->addTextRegion(mStructureLabel);
    mView->getCrossSectionScene()->addTextRegion(mSliceLabel);
    mViewConnections.emplace_back(mView, mView->boundsChanged, [this](auto const&...) { layoutLabels(); });
    mViewConnections.emplace_back(mView, mView->toolActiveChanged, [this](bool) { updateLabelVisibility(); });
    Store::addPropertyListeners({QRXProperty::kHoverStructure, QRXProperty::kShowCrossSectionNumbers,
                                 QRXProperty::kShowLabels, QRXProperty::kLabelFont,
                                 QRXProperty::kShowHoverLabelAlways, QRXProperty::kDisplayIDs},
                                this, [this](QRXProperty id, boost::any const&) { propertyChanged(id); });
    // No dataset is bound yet, so this takes the plane but writes no slice text;
    // setQuoravexDataset does that later.
    setPlaneManager(cStateServices::get().mPlaneManager.lock());
    layoutLabels();
}

cCrossSectionAreaController::~cCrossSectionAreaController()
{
    // The store goes first, so that no property change can bind a font or number again after the
    // calls below have released them. Each setter drops its connection when given null.
    Store::removeListeners(this);
    setHoveredNumber(nullptr);
    setFont(nullptr);
    setQuoravexDataset(nullptr);
    mViewConnections.clear();
    mView->getCrossSectionScene()->removeTextRegion(mStructureLabel);
    mView->getCrossSectionScene()->removeTextRegion(mSliceLabel);
}

void cCrossSectionAreaController::propertyChanged(QRXProperty id)
{
    switch (id)
    {
    case QRXProperty::kHoverStructure:
        setHoveredNumber(
            Store::getProperty<std::shared_ptr<zopCore::Number<int>>>(QRXProperty::kHoverStructure));
        break;
    case QRXProperty::kLabelFont:
        setFont(Store::getProperty<std::shared_ptr<zopGraphics::cFont>>(QRXProperty::kLabelFont));
        break;
    case QRXProperty::kShowHoverLabelAlways:
        // Switching the option off restores the normal texts, since a font size change may have
        // left the size in the structure label. Switching it on needs only the visibility update
        // below.
        if (!Store::getBoolProperty(QRXProperty::kShowHoverLabelAlways))
            refreshLabels();
        break;
    case QRXProperty::kDisplayIDs:
        updateStructureLabel();
        break;
    default:
        break;
    }
    // Done for every property, which is why kShowLabels and kShowCrossSectionNumbers need no case
    // of their own.
    updateLabelVisibility();
    mView->repaint();
}

void cCrossSectionAreaController::setPlaneManager(std::shared_ptr<cPlaneManager> const& planes)
{
    mPlane = planes ? planes->getPlane(uint32_t(mView->getCrossSectionScene()->getAxis())) : nullptr;
    // Checked only when a plane is taken; a later change of this property does not reach the plane
    // from here.
    if (mPlane && Store::getBoolProperty(QRXProperty::kPlaneDrawStateZero))
        mPlane->setDrawState(zopVolumeApp::kPlaneNotDrawn);
    // updateSliceLabel dereferences mDataset without a test, so its callers must make sure there
    // is one.
    if (mDataset)
        updateSliceLabel();
    updateLabelVisibility();
    mView->repaint();
}

void cCrossSectionAreaController::setFont(std::shared_ptr<zopGraphics::cFont> font)
{
    // The old font's size changes must stop arriving before mFont is replaced. A null font leaves
    // the labels with the fonts they were last given.
    mFontConnection.reset();
    mFont = std::move(font);
    if (!mFont)
        return;
    applyFont();
    mFontConnection =
        zopCore::cScopedConnection(mFont, mFont->mSizeChangedEvent,
                                   [this](int32_t)
                                   {
                                       applyFont();
                                       // While the hover label is always on, the structure label
                                       // announces the new size, such as the localized text
                                       // followed by ": 14", until the next structure text
                                       // replaces it.
                                       if (Store::getBoolProperty(QRXProperty::kShowHoverLabelAlways))
                                           showFontSizeLabel();
                                       else
                                           refreshLabels();
                                       updateLabelVisibility();
                                       mView->repaint();
                                   });
}

void cCrossSectionAreaController::refreshLabels()
{
    if (!mDataset)
        return;
    updateSliceLabel();
    updateStructureLabel();
}

void cCrossSectionAreaController::showFontSizeLabel()
{
    mStructureLabel->setText(zopCore::cNativeLocalization::getString(kFontSizeText) +
                             zopCore::cString::format(": %d", int(mFont->getSize())));
}

void cCrossSectionAreaController::setHoveredNumber(std::shared_ptr<zopCore::Number<int>> number)
{
    // The connection is on the number's value, so moving from one structure to another updates the
    // label without a property change.
    mHoverConnection.reset();
    mHoveredObject = std::move(number);
    if (mHoveredObject)
        mHoverConnection = zopCore::cScopedConnection(mHoveredObject, mHoveredObject->getChangeEvent(),
                                                      [this](int, int) { updateStructureLabel(); });
}

void cCrossSectionAreaController::applyFont()
{
    mStructureLabel->setFont(mFont);
    // A copy, because setting the size on mFont would resize the structure label too. With mFont
    // at 20, the structure label is drawn at 20 and the slice label stays at 12.
    auto sliceFont = std::make_shared<zopGraphics::cFont>(*mFont);
    sliceFont->setSize(kSliceFontSize);
    mSliceLabel->setFont(sliceFont);
}

void cCrossSectionAreaController::setQuoravexDataset(std::shared_ptr<zopVolumeApp::cVolumeAppDataset> dataset)
{
    // Dropped before the dataset changes, so the callback never runs with mDataset null.
    mDatasetConnection.reset();
    mDataset = std::move(dataset);
    if (!mDataset)
        return;
    updateSliceLabel();
    mDatasetConnection = zopCore::cScopedConnection(mDataset, mDataset->getCrossSectionEvent(),
                                                    [this](auto const&...) { updateSliceLabel(); });
}

// Divides the section's position along the axis by the voxel size there and rounds to the nearest
// whole number. A position of 12.3 with voxels of 0.5 gives 24.6, plus 0.5 is 25.1, so the text
// ends in ": 25". The axis indexes three-element arrays and must be 0, 1 or 2.
zopCore::cString cCrossSectionAreaController::sliceText(zopCore::cString const& plane,
                                                        zopMath::RigidBodyTransformT<float> const& section,
                                                        zopMath::Vector3<float> const& voxelSize, int axis,
                                                        bool cutsVolume)
{
    if (!cutsVolume)
        return plane + ": ---";
    float const size[] = {voxelSize.x, voxelSize.y, voxelSize.z};
    auto const& t = section.getTranslation();
    float const position[] = {t.x, t.y, t.z};
    // The voxel size arrives rotated, so a component can be negative; only its magnitude counts. A
    // zero step skips the division and gives slice 0.
    double const step = std::fabs(double(size[axis]));
    double const n = step > 0 ? std::floor(double(position[axis]) / step + 0.5) : 0.0;
    // Positions below zero are reported as slice 0.
    return plane + zopCore::cString::format(": %d", n > 0 ? int(n) : 0);
}

// The plane cuts the box when corners lie on both sides of it. A corner exactly on the plane
// counts for both, so touching is enough: for z from 0 to 10 and normal (0, 0, 1), a point at z 10
// gives sides of -10 and 0 and cuts, while z 11 gives -11 and -1 and does not.
bool cCrossSectionAreaController::cutsBox(zopMath::Vector3<float> const& point,
                                          zopMath::Vector3<float> const& normal,
                                          zopMath::cBoundingBox<float> const& box)
{
    bool below = false;
    bool above = false;
    for (int corner = 0; corner < 8; ++corner)
    {
        // The three bits of corner pick maximum or minimum per axis: corner 5, binary 101, is
        // maximum x, minimum y, maximum z.
        zopMath::Vector3<float> const at{corner & 1 ? box.maximum.x : box.minimum.x,
                                         corner & 2 ? box.maximum.y : box.minimum.y,
                                         corner & 4 ? box.maximum.z : box.minimum.z};
        // Only the sign is used, so the normal need not have unit length.
        float const side = (at - point).dot(normal);
        below = below || side <= 0;
        above = above || side >= 0;
    }
    return below && above;
}

void cCrossSectionAreaController::updateSliceLabel()
{
    auto const& scene = *mView->getCrossSectionScene();
    int const axis = scene.getAxis();
    zopCore::cString const plane = mPlane ? mPlane->getLabel() : zopCore::cString();
    // A dataset without this colour volume gives null, which ends in the ": ---" text.
    auto const volume = mDataset->getColorVolumeCount() > scene.getColorVolumeIndex()
                            ? mDataset->getColorVolume(scene.getColorVolumeIndex())
                            : nullptr;
    // Turned by the volume's rotation so that the component picked by axis matches the section's
    // translation. After a quarter turn about z, sizes (1, 2, 3) become (-2, 1, 3), and axis 0
    // steps by 2.
    zopMath::Vector3<float> const voxel =
        volume ? volume->getTransform().getRotation().rotateVector(volume->getVoxelSize())
               : zopMath::Vector3<float>{};
    auto const section = mDataset->getCrossSectionTransform();
    bool const cuts =
        volume && cutsBox(section.getTranslation(), scene.getSectionRotation().rotateVector({0, 0, 1}),
                          volume->getBounds());
    mSliceLabel->setText(sliceText(plane, section, voxel, axis, cuts));
}

void cCrossSectionAreaController::updateStructureLabel()
{
    int const id = mHoveredObject ? mHoveredObject->getValue() : 0;
    auto const dataset = mView->getCrossSectionScene()->getDataset();
    auto const terms = dataset ? dataset->getMorphidexStateModel() : nullptr;
    auto const structure =
        terms && id > 0 ? terms->getStructureForObjectId(zopMorphidex::ObjectId(id)) : nullptr;
    zopCore::cString text = structure ? zopMorphidex::getStructureDisplayName(*structure, "\n", " - ") : "";
    // An id with no known structure still shows here: id 7 gives " (Structure Id: 0, Mask Id: 7)"
    // after an empty name.
    if (Store::getBoolProperty(QRXProperty::kDisplayIDs) && id != 0)
        text += zopCore::cString::format(" (Structure Id: %d, Mask Id: %d)",
                                         structure ? int(structure->getId()) : 0, id);
    mStructureLabel->setText(text);
    // Needed after each new text, because an empty one hides the label.
    updateLabelVisibility();
}

void cCrossSectionAreaController::updateLabelVisibility()
{
    ToolType const tool = mView->getCurrentTool();
    // An active tool counts whatever its type, while a hold counts only for the move and rotate
    // tools.
    bool const toolShown =
        mView->isToolActive() || ((tool == kToolMove || tool == kToolRotate) && mView->isHoldActive());
    bool const always = Store::getBoolProperty(QRXProperty::kShowHoverLabelAlways);
    // kShowHoverLabelAlways overrides both kShowLabels and the tool condition, but not the empty
    // text.
    mStructureLabel->setVisible(((Store::getBoolProperty(QRXProperty::kShowLabels) && toolShown) || always) &&
                                !mStructureLabel->getText().isEmpty());
    mSliceLabel->setVisible(Store::getBoolProperty(QRXProperty::kShowCrossSectionNumbers));
}

std::pair<zopMath::Rectangle<float>, zopMath::Rectangle<float>>
cCrossSectionAreaController::labelBounds(int width, int height)
{
    // Each label gets one half of the height with a margin of 4 on every side. A view of 300 by
    // 200 gives both a width of 292 and a height of 92, the first starting at 4 and the second at
    // 104.
    int const half = height / 2;
    return {{4.0f, 4.0f, float(width - 8), float(half - 8)},
            {4.0f, float(half + 4), float(width - 8), float(half - 8)}};
}

void cCrossSectionAreaController::layoutLabels()
{
    auto const [structure, slice] = labelBounds(mView->getBounds().width, mView->getBounds().height);
    mStructureLabel->setBounds(structure, false);
    mSliceLabel->setBounds(slice, false);
}

} // namespace Quoravex
