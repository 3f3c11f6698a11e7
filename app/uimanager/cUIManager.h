#pragma once

#include "app/base/QRXProperty.h"
#include "app/lessons/LessonServices.h"
#include "app/state/cViewState.h"
#include "app/uimanager/cApplicationStateCoordinator.h"
#include "core/EventBase.h"
#include "core/cScopedConnection.h"
#include "ui/UITypes.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace zopUI
{
class cKeyEvent;
class cComponent;
class cGraphicsView3D;
class cPanel;
class cQuestion;
class cWindow;
} // namespace zopUI

namespace zopImaging
{
class cImage;
}

namespace zopVolumeApp
{
class cCrossSectionScene;
class cVolumeAppDataset;
} // namespace zopVolumeApp

namespace Quoravex
{

class cAnatomyView;
class cCrossSectionArea;
class cCrossSectionAreaUndoableProducer;
class cDissectionAreaUndoableProducer;
class cUndoManager;
class cDatasetManager;
class cLessonView;
class cDissectionArea;
class cModelSceneView;
class cProsectionArea;
class cProsectionSceneView;
class cViewTemplate;

// The work areas of the main window, the lesson pane and the anatomy side
// panel, by area id.
struct sUIManagerPanes
{
    std::map<int, std::shared_ptr<zopUI::cComponent>> mAreas;
    std::shared_ptr<zopUI::cComponent> mLessonView;
    std::shared_ptr<cAnatomyView> mAnatomyView;
};

// Owns the content of the application's windows: the background panel that fills
// the main window, the work areas, the lesson pane, the anatomy side panel and
// the view templates that arrange them. Made and used on the main thread.
class cUIManager : public cApplicationStateCoordinator, public cProsectionCameraReset
{
public:
    using ComponentPtr = std::shared_ptr<zopUI::cComponent>;
    using TemplatePtr = std::shared_ptr<cViewTemplate>;

    // The UI manager of the application's windows with its work areas: the 3D
    // dissection view, the six cross-section areas, the prosection area, the
    // lesson pane and the anatomy side panel. Made on the main thread.
    // The lesson pane's page scripts reach the application through pageQuestion.
    static std::shared_ptr<cUIManager> create(std::shared_ptr<zopUI::cWindow> mainWindow,
                                              std::shared_ptr<zopUI::cWindow> secondWindow,
                                              std::shared_ptr<zopUI::cQuestion> const& pageQuestion);

    // Over panes made elsewhere (create, and tests).
    cUIManager(std::shared_ptr<zopUI::cWindow> mainWindow, std::shared_ptr<zopUI::cWindow> secondWindow,
               sUIManagerPanes panes);
    ~cUIManager() override;
    cUIManager(cUIManager const&) = delete;
    cUIManager& operator=(cUIManager const&) = delete;

    // The UI manager of the running application; empty before start-up made it.
    static std::shared_ptr<cUIManager> getPublished();

    // The managers the views follow, read from the services record when made;
    // the application hands a later one here. Null for none.
    void setDatasetManager(std::shared_ptr<cDatasetManager> const& manager);
    void setUndoManager(std::shared_ptr<cUndoManager> const& undo);

    zopCore::EventBase<TemplatePtr> mViewTemplateChanging;
    zopCore::EventBase<TemplatePtr, unsigned long> mViewTemplateChanged;
    zopCore::EventBase<bool> mStereoChanged;

    void beginLayoutUpdate() override {}
    void endLayoutUpdate() override {}
    void setAxesVisible(bool visible) override;
    bool areAxesVisible() const override;
    void resetModelRotation() override;
    void setBackfaceCulling(bool enabled) override;
    cQRX3DScene* get3DScene() const override;
    zopGraphics::cCamera* getCamera() const override;
    void getCameraState(Vec3& position, Vec3& focalPoint, Vec3& up, Vec2& extent) const override;
    void setCameraState(Vec3 const& position, Vec3 const& focalPoint, Vec3 const& up,
                        Vec2 const& extent) override;
    void setRotationCenter(Vec3 const& center) override;
    Vec3 getRotationCenter() const override;

    std::shared_ptr<zopUI::cWindow> getMainWindow() const { return mMainWindow; }
    std::shared_ptr<zopUI::cWindow> getSecondWindow() const { return mSecondWindow; }
    std::shared_ptr<zopUI::cPanel> getBackgroundPanel() const { return mBackgroundPanel; }
    ComponentPtr getLessonView() const { return mLessonView; }
    std::shared_ptr<cAnatomyView> getAnatomyView() const { return mAnatomyView; }
    ComponentPtr getArea(int id) const;
    // The area of the id as a cross-section area; empty for any other.
    std::shared_ptr<cCrossSectionArea> getCrossSectionAreaById(int id) const;
    // The main cross-section area of a plane axis: 0 sagittal, 1 coronal, any
    // other axial.
    std::shared_ptr<cCrossSectionArea> getCrossSectionArea(int axis) const;
    // The id of that very component among the areas; 0 for none.
    int getAreaId(ComponentPtr const& component) const;
    unsigned long getAuxColorVolumeIndex() const { return mAuxColorVolumeIndex; }
    // The colour volume the auxiliary cross-section areas show, handed to their
    // scenes (axial, coronal, sagittal); nothing when unchanged.
    void setAuxColorVolumeIndex(unsigned long index);
    // The lesson pane changed its page; the window's layout does not follow it.
    void lessonPageChanged() {}

    TemplatePtr getCurrentViewTemplate() const;
    unsigned long getCurrentViewTemplateIndex() const { return mCurrentViewTemplate; }
    // The first template of the kind and, unless the type is none, of that touch view type.
    TemplatePtr findViewTemplate(int kind, TouchViewType type) const;
    void setCurrentViewTemplate(TemplatePtr const& viewTemplate);
    void setCurrentViewTemplateIndex(unsigned long index);
    void selectViewTemplate(int kind, TouchViewType type);
    void relayoutViewTemplate(bool keep);

    // The work areas 1 and 8; empty when the pane of the id is another component.
    std::shared_ptr<cDissectionArea> getDissectionArea() const;
    std::shared_ptr<cProsectionArea> getProsectionArea() const;
    // The 3D dissection view; empty when the dissection area holds none.
    std::shared_ptr<cModelSceneView> getModelSceneView() const;
    // Turns the 3D dissection view to a standard direction, 0 to 5 (others read as 2).
    void setStandardView(int direction);
    // Turns the 3D dissection view's camera about the axis by the share of a full turn.
    void rotateView(zopMath::Vector3<float> const& axis, float turns);
    // The same two on the prosection view.
    void setProsectionStandardView(int direction);
    void rotateProsectionView(zopMath::Vector3<float> const& axis, float turns);

    // The view rotation of the main cross-section area of a plane axis (the
    // cross-section views always fit their section, so this is their only
    // per-view scale); setting it centres the view. Partners follow.
    void setCrossSectionViewScale(int axis, float scale) override;
    float getCrossSectionViewScale(int axis) const override;
    // The placement (with the flag), then the prosection view's camera.
    void resetProsectionView(bool placement) override;

    // The prosection view's counterparts of the camera operations; nothing
    // without a prosection view.
    zopGraphics::cCamera* getProsectionCamera() const;
    void getProsectionCameraState(Vec3& position, Vec3& focalPoint, Vec3& up, Vec2& extent) const;
    void setProsectionCameraState(Vec3 const& position, Vec3 const& focalPoint, Vec3 const& up,
                                  Vec2 const& extent);
    // Puts the prosection view's camera 1000 units above the prosection,
    // looking down at its origin with -z up. Moves at once: there is no animation.
    void resetProsectionCamera(int animation) override;

    // The grey level and transparency of the axis lines of the main cross-section
    // areas (2, 3 and 4, in that order); each redraws.
    void setCrossSectionAxisColor(float color, float alpha);

    // The arrow keys over the work areas: up and down move a cross section by one
    // voxel, or turn the 3D view about its x axis; left and right turn it about its
    // y axis. Answers whether the key was taken (the mouse over an area, no
    // modifier held, a dataset current). The position is in the main window.
    bool handleViewKey(zopUI::cKeyEvent const& event, zopUI::Location position);

    // The stereo flag of the 3D view's mirror in the second window; false without one.
    bool isStereoEnabled() const;
    // Fires mStereoChanged, then switches the mirror's stereo flag, when it changes.
    void setStereoEnabled(bool enabled);
    std::shared_ptr<zopUI::cGraphicsView3D> getStereoView() const { return mStereoView; }

    bool isFullScreen() const;
    // The main window and, when there is one, the second window.
    void setFullScreen(bool fullScreen);

    cViewState captureViewState() const;
    void applyViewState(cViewState const& state);

    // The thumbnail of the published UI manager's current arrangement, for a
    // bookmark or a shared state; empty when thumbnails are off, there is no UI
    // manager or the arrangement has no template. Main thread.
    static std::unique_ptr<zopImaging::cImage> createStateThumbnail();
    // The showing views drawn into the template of the current arrangement, the
    // cross sections without their axes.
    std::unique_ptr<zopImaging::cImage> makeStateThumbnail();

    // The current dataset's colour volumes; none without a current dataset.
    virtual std::optional<size_t> getCurrentColorVolumeCount() const;
    // Whether the dataset manager has an active prosection series.
    virtual bool hasActiveProsection() const;

protected:
    void repaint3DView() override;

private:
    static sUIManagerPanes makePanes(unsigned long auxColorVolumeIndex,
                                     std::shared_ptr<zopUI::cQuestion> const& pageQuestion);
    // The lesson pane: the lesson index of the product's site when it can be
    // reached, else the lessons of the resources.
    static std::shared_ptr<cLessonView> makeLessonView(std::shared_ptr<zopUI::cQuestion> const& pageQuestion);
    void linkSelectedArea();
    void linkDoubleTaps();
    // In the touch layout: restores an enlarged view, else enlarges the view's area.
    void toggleExpanded(std::shared_ptr<zopUI::cComponent> const& view);
    // Main and auxiliary cross-section areas of one plane show the same view:
    // a change of either's view rotation or offset is handed to the other, and
    // those of the main areas are fired as mViewScaleChanged.
    void linkPartners();
    void onSelectedAreaChanged(int area, bool selected);
    void onDatasetSwitched();
    void bindDataset();
    // The first visible area under the position of the main window.
    ComponentPtr areaAt(zopUI::Location position) const;
    void moveCrossSection(cCrossSectionArea const& area, int direction) const;
    // The scenes of the cross-section areas firstId to lastId, in id order.
    void forEachCrossSectionScene(int firstId, int lastId,
                                  std::function<void(zopVolumeApp::cCrossSectionScene&)> const& action) const;
    std::shared_ptr<cProsectionSceneView> getProsectionSceneView() const;
    // The 3D view mirrored in stereo in the second window.
    void makeStereoView();

    std::shared_ptr<zopUI::cWindow> mMainWindow;
    std::shared_ptr<zopUI::cPanel> mBackgroundPanel;
    std::vector<TemplatePtr> mViewTemplates;
    unsigned long mCurrentViewTemplate = 0;
    std::map<int, ComponentPtr> mAreas;
    unsigned long mAuxColorVolumeIndex = 1;
    ComponentPtr mLessonView;
    std::shared_ptr<cAnatomyView> mAnatomyView;
    std::shared_ptr<zopUI::cWindow> mSecondWindow;
    std::shared_ptr<zopUI::cGraphicsView3D> mStereoView;
    // The dataset manager whose prosection event is connected, and the dataset the
    // views show.
    std::weak_ptr<cDatasetManager> mDatasetManager;
    std::shared_ptr<zopVolumeApp::cVolumeAppDataset> mBoundDataset;
    // The areas' undo producers, recorded by the published undo manager.
    std::shared_ptr<cCrossSectionAreaUndoableProducer> mCrossSectionAreaUndo;
    std::shared_ptr<cDissectionAreaUndoableProducer> mDissectionAreaUndo;
    // Last, so that the listeners go before what they use: on the main window's
    // keys, the areas, their scenes and views and the stereo view; on the
    // dataset manager.
    std::vector<zopCore::cScopedConnection> mConnections;
    std::vector<zopCore::cScopedConnection> mDatasetManagerConnections;
};

} // namespace Quoravex
