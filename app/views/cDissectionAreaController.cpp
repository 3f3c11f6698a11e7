/*
 * Owns the model scene view and the two texts drawn over it: the hover text and the triangle
 * readout. Property listeners, the hovered number and the view's events lead to updateHoverText,
 * which rebuilds the text, or to updateRegionVisibility, which only decides what shows. The
 * readout is refreshed from rendered frames, and only while its property is on. The callbacks
 * capture this, so the destructor has to unhook them before the members go.
 */
#include "app/views/cDissectionAreaController.h"

#include "app/base/QRXProperty.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/state/cStateServices.h"
#include "app/views/cCrossSectionAreaController.h"
#include "app/views/cModelSceneView.h"
#include "core/cNativeLocalization.h"
#include "graphics/cFont.h"
#include "graphics/cRenderer.h"
#include "math/Color4.h"
#include "morphidex/Languages.h"
#include "morphidex/cMorphidexStateModel.h"
#include "morphidex/cStructure.h"

namespace Quoravex
{
namespace
{
using Store = QRXPropertyStore;
using Color = zopMath::Color4<float>;

constexpr int kLabelTextSizeTitle = 705;
constexpr int32_t kHoverPadding = 3;
constexpr int32_t kReadoutFontSize = 12;

std::shared_ptr<zopGraphics::cFont> labelFont()
{
    // May be null; the callers check for it.
    return Store::getProperty<std::shared_ptr<zopGraphics::cFont>>(QRXProperty::kLabelFont);
}

std::shared_ptr<zopGraphics::cTextRegion> makeRegion(zopGraphics::Alignment alignment,
                                                     std::shared_ptr<zopGraphics::cFont> font)
{
    auto region = std::make_shared<zopGraphics::cTextRegion>(alignment);
    if (font)
        region->setFont(std::move(font));
    // A colour missing from the store leaves the region with its default.
    if (Store::hasProperty(QRXProperty::kPinManagerColor))
        region->setBackgroundColor(Store::getProperty<Color>(QRXProperty::kPinManagerColor));
    if (Store::hasProperty(QRXProperty::kSceneColor))
        region->setBorderColor(Store::getProperty<Color>(QRXProperty::kSceneColor));
    return region;
}

std::shared_ptr<zopGraphics::cFont> readoutFont()
{
    auto const font = labelFont();
    if (!font)
        return nullptr;
    // Sized on a copy, because the label font is shared: resizing it would change the hover text
    // and each other user of that font.
    auto copy = std::make_shared<zopGraphics::cFont>(*font);
    copy->setSize(kReadoutFontSize);
    return copy;
}
} // namespace

// The area passed in is not kept, so the controller holds no reference back to its owner.
cDissectionAreaController::cDissectionAreaController(std::shared_ptr<cDissectionArea> const&)
    : mView(std::make_shared<cModelSceneView>(std::initializer_list<zopVolumeApp::PinSetType>{
          zopVolumeApp::kPinSetTypeDataset, zopVolumeApp::kPinSetTypeUser3D}))
{
    createTextRegions();
    mViewConnections.emplace_back(mView, mView->boundsChanged, [this](auto const&...) { layoutRegions(); });
    mViewConnections.emplace_back(mView, mView->toolActiveChanged,
                                  [this](bool) { updateRegionVisibility(); });
    // this serves as the key under which the destructor removes these listeners.
    Store::addPropertyListeners(
        {QRXProperty::kHoverStructure, QRXProperty::kShowLabels, QRXProperty::kShowHoverLabelAlways}, this,
        [this](QRXProperty id, boost::any const&) { onHoverProperty(int(id)); });
    Store::addPropertyListener(QRXProperty::kHeadsetBudgetReadout, this,
                               [this](QRXProperty, boost::any const&)
                               {
                                   followFrames(Store::getBoolProperty(QRXProperty::kHeadsetBudgetReadout));
                                   updateRegionVisibility();
                               });
}

cDissectionAreaController::~cDissectionAreaController()
{
    // The store is reached statically and does not end with the controller, so its listeners must
    // go explicitly. The regions are taken out because others may share the view and keep it
    // alive.
    Store::removeListeners(this);
    mViewConnections.clear();
    mView->removeTextRegion(mHoverText);
    mView->removeTextRegion(mTriangleReadout);
}

void cDissectionAreaController::createTextRegions()
{
    mHoverText = makeRegion(
        zopGraphics::Alignment(zopGraphics::kAlignHorizontalCenter | zopGraphics::kAlignTop), labelFont());
    mHoverText->setPadding(kHoverPadding);
    mTriangleReadout = makeRegion(zopGraphics::Alignment(zopGraphics::kAlignLeft | zopGraphics::kAlignBottom),
                                  readoutFont());
    // Needs both regions to exist, since it ends in updateRegionVisibility, which touches the
    // hover text and the readout.
    updateHoverText();
    mView->addTextRegion(mHoverText);
    mView->addTextRegion(mTriangleReadout);
}

// The hover text in the upper half of the view, the readout in the lower half.
void cDissectionAreaController::layoutRegions()
{
    auto const [upper, lower] =
        cCrossSectionAreaController::labelBounds(mView->getBounds().width, mView->getBounds().height);
    mHoverText->setBounds(upper, false);
    mTriangleReadout->setBounds(lower, false);
}

void cDissectionAreaController::setDataset(std::shared_ptr<cQuoravexDataset> dataset)
{
    if (dataset == mDataset)
        return;
    mDataset = std::move(dataset);
    mView->setQuoravexDataset(mDataset);
    updateHoverText();
}

// The low 16 bits of the label id are the object id, while the mask id shown is the full number.
// For 65541 (0x10005) the structure is looked up under 5 and the suffix reads "Mask Id: 65541".
// Without a dataset, model or structure the name is empty, and the structure id is given as 0 if
// ids are displayed. Label 0 yields an empty text even then.
zopCore::cString cDissectionAreaController::structureText(zopVolumeApp::cVolumeAppDataset const* dataset,
                                                          int labelId, bool displayIds)
{
    auto const terms = dataset ? dataset->getMorphidexStateModel() : nullptr;
    auto const objectId = zopMorphidex::ObjectId(labelId & 0xFFFF);
    auto const structure = terms && objectId != 0 ? terms->getStructureForObjectId(objectId) : nullptr;
    zopCore::cString text = structure ? zopMorphidex::getStructureDisplayName(*structure, "\n", " - ") : "";
    if (displayIds && labelId != 0)
        text += zopCore::cString::format(" (Structure Id: %d, Mask Id: %d)",
                                         structure ? int(structure->getId()) : 0, labelId);
    return text;
}

zopCore::cString cDissectionAreaController::triangleReadoutText(int triangles)
{
    // A count equal to the budget is still OK; only one more triangle gives the warning.
    auto const verdict = [triangles](int budget) { return triangles > budget ? "Warning" : "OK"; };
    return zopCore::cString("Quest 3:\t") + verdict(kQuest3TriangleBudget) + "\nQuest 2:\t" +
           verdict(kQuest2TriangleBudget);
}

void cDissectionAreaController::updateHoverText()
{
    zopCore::cString text;
    // This property replaces the structure name with the label text size, for example the
    // localised title followed by ": 14", or ": 0" without a font.
    if (Store::getBoolProperty(QRXProperty::kShowHoverLabelAlways))
    {
        auto const font = labelFont();
        text = zopCore::cNativeLocalization::getLocalizedString(kLabelTextSizeTitle) +
               zopCore::cString::format(": %d", font ? int(font->getSize()) : 0);
    }
    else
    {
        int const labelId = mHoverNumber ? mHoverNumber->getValue() : 0;
        // The name comes from the application's current dataset, not from mDataset.
        auto const dataset = cStateServices::get().currentDataset();
        text = structureText(dataset.get(), labelId, Store::getBoolProperty(QRXProperty::kDisplayIDs));
    }
    mHoverText->setText(text);
    // Follows setText because an empty text hides the region.
    updateRegionVisibility();
}

bool cDissectionAreaController::isHovering() const
{
    ToolType const tool = mView->getCurrentTool();
    // An active tool is enough by itself; the move and rotate tools count as hovering only during
    // a hold.
    return mView->isToolActive() || ((tool == kToolMove || tool == kToolRotate) && mView->isHoldActive());
}

void cDissectionAreaController::updateRegionVisibility()
{
    bool const sizeShown = Store::getBoolProperty(QRXProperty::kShowHoverLabelAlways);
    // The size display overrides both the label setting and the hovering test, but not the test
    // for an empty text.
    mHoverText->setVisible(
        ((Store::getBoolProperty(QRXProperty::kShowLabels) && isHovering()) || sizeShown) &&
        !mHoverText->getText().isEmpty());
    mTriangleReadout->setVisible(Store::getBoolProperty(QRXProperty::kHeadsetBudgetReadout));
}

void cDissectionAreaController::updateTriangleReadout(int triangles)
{
    mTriangleReadout->setText(triangleReadoutText(triangles));
}

void cDissectionAreaController::onHoverProperty(int id)
{
    switch (QRXProperty(id))
    {
    case QRXProperty::kShowHoverLabelAlways:
        followFontSize(Store::getBoolProperty(QRXProperty::kShowHoverLabelAlways));
        updateHoverText();
        mView->repaint();
        break;
    case QRXProperty::kHoverStructure:
        // The property carries a Number object, not a plain id. Its value can change without the
        // property changing, so the object itself has to be followed.
        followHoverNumber(
            Store::getProperty<std::shared_ptr<zopCore::Number<int>>>(QRXProperty::kHoverStructure));
        updateHoverText();
        break;
    default:
        // kShowLabels arrives here: it affects what is visible and not the text, so nothing is
        // rebuilt.
        updateRegionVisibility();
        break;
    }
}

void cDissectionAreaController::followHoverNumber(std::shared_ptr<zopCore::Number<int>> number)
{
    // The old number is disconnected before it is replaced. A null number leaves no connection,
    // and updateHoverText then works with id 0.
    mHoverConnection.reset();
    mHoverNumber = std::move(number);
    if (mHoverNumber)
        mHoverConnection = zopCore::cScopedConnection(mHoverNumber, mHoverNumber->getChangeEvent(),
                                                      [this](int, int) { updateHoverText(); });
}

// While the label text size is shown, the text follows the label font's size.
void cDissectionAreaController::followFontSize(bool follow)
{
    mFontConnection.reset();
    // Keeps the font being listened to, or null when the size is not shown, which ends the
    // following.
    mSizeFont = follow ? labelFont() : nullptr;
    if (mSizeFont)
        mFontConnection = zopCore::cScopedConnection(mSizeFont, mSizeFont->mSizeChangedEvent,
                                                     [this](int32_t)
                                                     {
                                                         updateHoverText();
                                                         mView->repaint();
                                                     });
}

void cDissectionAreaController::followFrames(bool follow)
{
    auto const renderer = mView->getRenderer();
    if (!renderer)
        return;
    // Disconnecting first means that turning the readout on twice still leaves one listener.
    mFrameConnection.reset();
    if (follow)
        mFrameConnection = zopCore::cScopedConnection(
            renderer, renderer->mFrameRenderedEvent,
            [this, raw = renderer.get()] { updateTriangleReadout(raw->getTriangleStatistic(0)); });
}

} // namespace Quoravex
