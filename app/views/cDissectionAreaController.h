#pragma once

#include "core/Number.h"
#include "core/cErrorProducer.h"
#include "core/cScopedConnection.h"
#include "core/cString.h"
#include "graphics/cTextRegion.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zopGraphics
{
class cFont;
}

namespace zopVolumeApp
{
class cVolumeAppDataset;
}

namespace Quoravex
{

class cDissectionArea;
class cModelSceneView;
class cQuoravexDataset;

// Makes the dissection area's model scene view, keeps it on the current dataset
// and fills its two text regions: the name of the structure under the pointer
// (or the label text size while it is adjusted) at the top, and, while the
// headset readout is on, whether the triangles of the last frame fit the two
// headsets' budgets at the bottom left.
class cDissectionAreaController : public zopCore::cErrorProducer
{
public:
    static constexpr int kQuest3TriangleBudget = 1000000;
    static constexpr int kQuest2TriangleBudget = 550000;

    explicit cDissectionAreaController(std::shared_ptr<cDissectionArea> const& area);
    ~cDissectionAreaController() override;
    cDissectionAreaController(cDissectionAreaController const&) = delete;
    cDissectionAreaController& operator=(cDissectionAreaController const&) = delete;

    std::shared_ptr<cModelSceneView> const& getModelSceneView() const { return mView; }
    // Binds the view; the dataset already bound is not bound again (that would
    // frame the camera anew).
    void setDataset(std::shared_ptr<cQuoravexDataset> dataset);
    std::shared_ptr<cQuoravexDataset> const& getDataset() const { return mDataset; }

    zopGraphics::cTextRegion const& getHoverTextRegion() const { return *mHoverText; }
    zopGraphics::cTextRegion const& getTriangleReadoutRegion() const { return *mTriangleReadout; }

    // The hover text of a label id: the structure's display name, with the ids
    // appended when asked (also for a label id no structure has).
    static zopCore::cString structureText(zopVolumeApp::cVolumeAppDataset const* dataset, int labelId,
                                          bool displayIds);
    // Whether the triangle count fits each headset's budget.
    static zopCore::cString triangleReadoutText(int triangles);

private:
    void createTextRegions();
    void layoutRegions();
    void updateHoverText();
    void updateRegionVisibility();
    void updateTriangleReadout(int triangles);
    void onHoverProperty(int id);
    void followHoverNumber(std::shared_ptr<zopCore::Number<int>> number);
    void followFontSize(bool follow);
    void followFrames(bool follow);
    bool isHovering() const;

    std::shared_ptr<cQuoravexDataset> mDataset;
    std::shared_ptr<cModelSceneView> mView;
    std::shared_ptr<zopGraphics::cTextRegion> mHoverText;
    std::shared_ptr<zopGraphics::cTextRegion> mTriangleReadout;
    std::shared_ptr<zopCore::Number<int>> mHoverNumber;
    std::shared_ptr<zopGraphics::cFont> mSizeFont;
    // Last, so that the listeners go before what they use: on the view, the
    // hovered number, the label font and the renderer's frames.
    std::vector<zopCore::cScopedConnection> mViewConnections;
    zopCore::cScopedConnection mHoverConnection;
    zopCore::cScopedConnection mFontConnection;
    zopCore::cScopedConnection mFrameConnection;
};

} // namespace Quoravex
