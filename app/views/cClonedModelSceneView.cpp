/*
 * Draws another view's scene through that view's camera, with a renderer of its own. The scene
 * root holds the source scene's body space, and before each draw the source's scene is prepared
 * for the size drawn here. Drawing for one eye takes the same path with the camera's eye switched
 * around it.
 */
#include "app/views/cClonedModelSceneView.h"

#include "app/views/cQRX3DScene.h"
#include "graphics/cCamera.h"
#include "graphics/cContext3D.h"
#include "graphics/cMetalRenderer.h"
#include "graphics/cRenderer.h"
#include "graphics/cSeparator.h"
#include "imaging/cImage.h"

namespace Quoravex
{

cModelSceneView::cClonedModelSceneView::cClonedModelSceneView(cModelSceneView& source, uint32_t number)
    : mSourceView(&source), mCloneNumber(number)
{
    std::shared_ptr<zopGraphics::cRenderer> renderer(zopGraphics::cMetalRenderer::make());
    setRenderer(renderer);
    // Read once, here; a source that has no renderer counts as headlight off.
    renderer->setHeadlightEnabled(source.getRenderer() && source.getRenderer()->isHeadlightEnabled());
    setCamera(source.getCamera());
    getSceneRoot()->addNode(source.get3DScene()->getBodySpace());
    mStereoConnection = zopCore::cScopedConnection(stereoChanged, [this](bool) { repaint(); });
}

cModelSceneView::cClonedModelSceneView::~cClonedModelSceneView() = default;

void cModelSceneView::cClonedModelSceneView::detachSource()
{
    // The null pointer makes renderScene and renderToImage return early.
    mSourceView = nullptr;
    getSceneRoot()->removeAllNodes();
}

void cModelSceneView::cClonedModelSceneView::renderScene()
{
    if (!mSourceView || !getRenderer() || !getContext3D())
        return;
    auto const size = getContext3D()->getSize();
    mSourceView->get3DScene()->prepareRender(int(size.x), int(size.y));
    cGraphicsView3D::renderScene();
}

void cModelSceneView::cClonedModelSceneView::renderEye(int eye)
{
    // With a camera that is not stereoscopic, neither eye draws.
    auto const camera = std::dynamic_pointer_cast<zopGraphics::cStereoscopicCamera>(getCamera());
    if (!camera)
        return;
    camera->setStereoEye(eye);
    renderScene();
    // The source view uses this same camera, so the eye must go back to the centre or its next
    // draw would start from the eye left here.
    camera->setStereoEye(zopGraphics::cStereoscopicCamera::Center);
}

void cModelSceneView::cClonedModelSceneView::renderSceneLeftEye()
{
    renderEye(zopGraphics::cStereoscopicCamera::Left);
}

void cModelSceneView::cClonedModelSceneView::renderSceneRightEye()
{
    renderEye(zopGraphics::cStereoscopicCamera::Right);
}

std::unique_ptr<zopImaging::cImage>
cModelSceneView::cClonedModelSceneView::renderToImage(ImageSize size, Color const* background)
{
    if (!mSourceView)
        return nullptr;
    mSourceView->get3DScene()->prepareRender(int(size.x), int(size.y));
    return cGraphicsView3D::renderToImage(size, background);
}

} // namespace Quoravex
