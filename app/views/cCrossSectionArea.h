#pragma once

#include "core/EventBase.h"
#include "ui/cContainer.h"

#include <cstdint>
#include <memory>

namespace zopVolumeApp
{
class cVolumeAppDataset;
}

namespace Quoravex
{

class cCrossSectionAreaController;
class cCrossSectionAreaMenuHandler;
class cCrossSectionView;

// The panel of one cross-section view: one section axis of one colour volume
// of the current dataset, with the view's label controller. Areas of colour
// volume 0 show the dataset's and the user's pins; an area whose colour volume
// the dataset lacks shows no slice.
class cCrossSectionArea : public zopUI::cPanel
{
public:
    using DatasetPtr = std::shared_ptr<zopVolumeApp::cVolumeAppDataset>;

    cCrossSectionArea(uint32_t axis, uint64_t colorVolumeIndex);
    ~cCrossSectionArea() override;

    zopCore::EventBase<bool> selectedChanged;

    void initialize() override;
    std::shared_ptr<cCrossSectionView> const& getCrossSectionView() const { return mView; }
    cCrossSectionAreaController& getController() const { return *mController; }
    // The area's menu items ("Save Cross Section Image As …", "Show Cross Section
    // Numbers"); made by the first initialize.
    std::shared_ptr<cCrossSectionAreaMenuHandler> const& getMenuHandler() const { return mMenuHandler; }
    uint32_t getAxis() const { return mAxis; }
    bool isSelected() const { return mSelected; }
    void setSelected(bool selected);
    std::shared_ptr<zopUI::cComponent> getContentComponent() const;
    // Binds the view's scene and the controller to the current dataset.
    void datasetChanged(DatasetPtr const& dataset, DatasetPtr const& previous);

private:
    std::shared_ptr<cCrossSectionView> mView;
    std::unique_ptr<cCrossSectionAreaController> mController;
    std::shared_ptr<cCrossSectionAreaMenuHandler> mMenuHandler;
    uint32_t mAxis;
    bool mSelected = false;
};

} // namespace Quoravex
