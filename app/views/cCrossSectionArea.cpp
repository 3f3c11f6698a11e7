/*
 * Joins one cross-section view to its label controller and menu handler. The view and controller
 * exist from construction, while the menu handler and layout wait for initialize. A dataset change
 * binds or unbinds the scene and the controller together, depending on whether the dataset has the
 * area's colour volume.
 */
#include "app/views/cCrossSectionArea.h"

#include "app/views/cCrossSectionAreaController.h"
#include "app/views/cCrossSectionAreaMenuHandler.h"
#include "app/views/cCrossSectionView.h"
#include "graphics/cSliceVisualization.h"
#include "ui/cBorderLayoutManager.h"
#include "volumeapp/cVolumeAppDataset.h"
#include "volumeapp/cVolumeAppIdentifiableObjectStateModel.h"

namespace Quoravex
{
namespace
{
std::shared_ptr<cCrossSectionView> makeView(uint32_t axis, uint64_t colorVolumeIndex)
{
    if (colorVolumeIndex == 0)
        return std::make_shared<cCrossSectionView>(
            axis,
            std::initializer_list<zopVolumeApp::PinSetType>{zopVolumeApp::kPinSetTypeDataset,
                                                            zopVolumeApp::kPinSetTypeUser3D},
            colorVolumeIndex);
    return std::make_shared<cCrossSectionView>(axis, std::initializer_list<zopVolumeApp::PinSetType>{},
                                               colorVolumeIndex);
}
} // namespace

// mView is declared before mController, so the view already exists when the controller is built
// from it.
cCrossSectionArea::cCrossSectionArea(uint32_t axis, uint64_t colorVolumeIndex)
    : mView(makeView(axis, colorVolumeIndex)),
      mController(std::make_unique<cCrossSectionAreaController>(mView)), mAxis(axis)
{
}

cCrossSectionArea::~cCrossSectionArea() = default;

void cCrossSectionArea::initialize()
{
    cPanel::initialize();
    // Adding the area to a parent initialises it again: it is set up once.
    if (mMenuHandler)
        return;
    // shared_from_this needs a shared_ptr that already owns the area, which is not so during
    // construction.
    mMenuHandler = std::make_shared<cCrossSectionAreaMenuHandler>(
        std::static_pointer_cast<cCrossSectionArea>(shared_from_this()));
    auto layout = std::make_shared<zopUI::cBorderLayoutManager>();
    setLayoutManager(layout);
    layout->addComponent(mView, zopUI::kBorderCenter);
}

void cCrossSectionArea::setSelected(bool selected)
{
    if (selected == mSelected)
        return;
    // Stored before firing, so a listener that asks isSelected gets the new value.
    mSelected = selected;
    selectedChanged.fire(selected);
}

std::shared_ptr<zopUI::cComponent> cCrossSectionArea::getContentComponent() const
{
    return mView;
}

void cCrossSectionArea::datasetChanged(DatasetPtr const& dataset, DatasetPtr const&)
{
    auto const& scene = mView->getCrossSectionScene();
    // Indices start at 0: with one colour volume in the dataset, an area of index 1 fails 1 < 1
    // and is unbound.
    bool const shown = dataset && scene->getColorVolumeIndex() < dataset->getColorVolumeCount();
    scene->setDataset(shown ? dataset : nullptr);
    // A newly bound dataset gets the view's size and, while the view is shown,
    // its slice generators.
    if (shown)
        mView->updateViewSize();
    if (shown && mView->isDisplayable())
        scene->setGeneratorsEnabled(true);
    mController->setQuoravexDataset(shown ? dataset : nullptr);
    // This tests dataset, not shown, so an area whose colour volume is missing still gets the mask
    // textures.
    if (!dataset)
        return;
    auto const& slice = scene->getSliceVisualization();
    if (auto const states = dataset->getIdentifiableObjectStateModel())
        slice->setMaskSelectionTexture(states->getNode());
    slice->setMaskColorTableTexture(dataset->getMaskColorTableTexture());
}

} // namespace Quoravex
