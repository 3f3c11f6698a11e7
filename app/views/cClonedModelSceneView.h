#pragma once

#include "app/views/cModelSceneView.h"
#include "core/cScopedConnection.h"
#include "ui/cGraphicsView3D.h"

#include <cstdint>
#include <memory>

namespace Quoravex
{

// A second view of a model scene view's scene through the same camera, drawn by
// a renderer of its own (for a further window or pane). It takes no input: the
// source view moves both. The source keeps its clones and tells them when it
// goes; a clone without a source draws nothing.
class cModelSceneView::cClonedModelSceneView : public zopUI::cGraphicsView3D
{
public:
    cClonedModelSceneView(cModelSceneView& source, uint32_t number);
    ~cClonedModelSceneView() override;

    cModelSceneView* getSourceView() const { return mSourceView; }
    uint32_t getCloneNumber() const { return mCloneNumber; }

    void renderScene() override;
    void renderSceneLeftEye() override;
    void renderSceneRightEye() override;
    std::unique_ptr<zopImaging::cImage> renderToImage(ImageSize size,
                                                      Color const* background = nullptr) override;
    void onManipulation(zopUI::ManipulationEventArg const&) override {}

private:
    friend class cModelSceneView;
    void detachSource();
    void renderEye(int eye);

    cModelSceneView* mSourceView;
    uint32_t mCloneNumber;
    zopCore::cScopedConnection mStereoConnection; // on the view's own stereo switch; last: it goes first
};

} // namespace Quoravex
