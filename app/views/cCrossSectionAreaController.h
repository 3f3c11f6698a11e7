#pragma once

#include "app/base/QRXProperty.h"
#include "core/Number.h"
#include "core/cScopedConnection.h"
#include "core/cString.h"
#include "graphics/cTextRegion.h"
#include "math/Rectangle.h"
#include "math/RigidBodyTransformT.h"
#include "math/Vector3.h"
#include "math/cBoundingBox.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zopGraphics
{
class cFont;
}

namespace zopVolumeApp
{
class cPlane;
class cVolumeAppDataset;
} // namespace zopVolumeApp

namespace Quoravex
{

class cCrossSectionView;
class cPlaneManager;

// The two labels of a cross-section view: the structure under the pointer at
// the top, and the section plane's name ("Axial", "Sagittal", "Coronal") with
// the number of the slice shown below. While the hover label is shown always,
// a change of the label font's size shows the new size in the top label.
class cCrossSectionAreaController
{
public:
    explicit cCrossSectionAreaController(std::shared_ptr<cCrossSectionView> view);
    ~cCrossSectionAreaController();
    cCrossSectionAreaController(cCrossSectionAreaController const&) = delete;
    cCrossSectionAreaController& operator=(cCrossSectionAreaController const&) = delete;

    void setQuoravexDataset(std::shared_ptr<zopVolumeApp::cVolumeAppDataset> dataset);

    // The slice label's text: "<plane>: <n>" with n the slice of the volume
    // along the view's axis through the section centre (0 for positions below
    // half a voxel and for a zero voxel size), also while the section is turned;
    // "<plane>: ---" while the plane misses the volume.
    static zopCore::cString sliceText(zopCore::cString const& plane,
                                      zopMath::RigidBodyTransformT<float> const& section,
                                      zopMath::Vector3<float> const& voxelSize, int axis, bool cutsVolume);
    // Whether the plane through the point with the normal has volume on both sides.
    static bool cutsBox(zopMath::Vector3<float> const& point, zopMath::Vector3<float> const& normal,
                        zopMath::cBoundingBox<float> const& box);
    // The labels' bounds in a view of that size: structure label above, slice label below.
    static std::pair<zopMath::Rectangle<float>, zopMath::Rectangle<float>> labelBounds(int width, int height);

    zopGraphics::cTextRegion const& getStructureLabel() const { return *mStructureLabel; }
    zopGraphics::cTextRegion const& getSliceLabel() const { return *mSliceLabel; }

    // The planes' plane of the view's axis (the application's planes from the
    // start), drawn in state 0 when the application asks so; null for none.
    void setPlaneManager(std::shared_ptr<cPlaneManager> const& planes);

private:
    void propertyChanged(QRXProperty id);
    void setFont(std::shared_ptr<zopGraphics::cFont> font);
    void refreshLabels();
    void showFontSizeLabel();
    void setHoveredNumber(std::shared_ptr<zopCore::Number<int>> number);
    void applyFont();
    void updateSliceLabel();
    void updateStructureLabel();
    void updateLabelVisibility();
    void layoutLabels();

    std::shared_ptr<zopVolumeApp::cVolumeAppDataset> mDataset;
    std::shared_ptr<cCrossSectionView> mView;
    std::shared_ptr<zopVolumeApp::cPlane> mPlane;
    std::shared_ptr<zopGraphics::cFont> mFont;
    std::shared_ptr<zopGraphics::cTextRegion> mStructureLabel;
    std::shared_ptr<zopGraphics::cTextRegion> mSliceLabel;
    std::shared_ptr<zopCore::Number<int>> mHoveredObject;
    // Last, so that the listeners go before what they use: on the view, the
    // label font, the hovered number and the dataset.
    std::vector<zopCore::cScopedConnection> mViewConnections;
    zopCore::cScopedConnection mFontConnection;
    zopCore::cScopedConnection mHoverConnection;
    zopCore::cScopedConnection mDatasetConnection;
};

} // namespace Quoravex
