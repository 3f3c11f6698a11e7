/*
 * Draws spline nodes, either as plain curves or as textured tubes and surfaces. Both ways first
 * check that the spline has enough points, fire the before-draw event and set the material, then
 * hand over to a common step that builds the mesh, applies the node's own transform and draws it
 * with the current shader program. Curves are drawn in every pass, while tubes are subject to the
 * pass test.
 */
#include "graphics/SplineNodes.h"
#include "graphics/cContextMeshBase.h"
#include "graphics/cContextShaderProgram.h"
#include "graphics/cRenderer.h"

namespace zopGraphics
{

namespace
{

// The cast is unchecked, so the node must be one of the spline nodes. A missing spline counts as
// having no points.
bool hasControlPoints(cNode const& node)
{
    auto const spline = static_cast<cSplineNodeBase const&>(node).getSpline();
    return spline && spline->getControlPointCount() > 0;
}

// A tube needs at least one curve segment; one being built point by point
// draws nothing until it has one, instead of failing the frame.
bool hasCurveSegments(cNode const& node)
{
    auto const spline = static_cast<cSplineNodeBase const&>(node).getSpline();
    return spline && spline->getControlPointCount() > 0 && spline->getSegmentCount() > 0;
}

} // namespace

void cRenderer::drawVertexSpline(std::shared_ptr<cNode> const& node, RenderState& state)
{
    if (!hasControlPoints(*node))
        return;
    // Drawn in every pass.
    noteContent(0);
    noteContent(1);
    noteContent(2);
    // A reference into the caller's state, so the switch from polygonal to lines would last beyond
    // this node. It is undone both after a normal draw and when a listener or the draw throws.
    cRenderOption& option = state.mRenderOption;
    bool const polygonal = option.getRenderMode() == cRenderOption::kPolygonal;
    if (polygonal)
        option.setRenderMode(cRenderOption::kLines);
    try
    {
        mBeforeDrawEvent.fire(this, state);
        applyMaterial(state);
        drawSplineMesh(node, state);
        mAfterDrawEvent.fire(this, state);
    }
    catch (...)
    {
        if (polygonal)
            option.setRenderMode(cRenderOption::kPolygonal);
        throw;
    }
    if (polygonal)
        option.setRenderMode(cRenderOption::kPolygonal);
}

void cRenderer::drawSplineNode(std::shared_ptr<cNode> const& node, RenderState& state)
{
    if (!hasCurveSegments(*node))
        return;
    // The tube's texture stays current for the nodes after it in the group.
    std::shared_ptr<cTexture> texture = static_cast<cMeshNodeBase const&>(*node).getColorTexture();
    if (texture && texture->isEnabled())
        state.mTexture.texture = std::move(texture);
    mBeforeDrawEvent.fire(this, state);
    applyMaterial(state);
    // Tested after the texture and material are set, so these are in place even in a pass that
    // leaves the tube out.
    if (!isDrawnInCurrentPass(state))
        return;
    drawSplineMesh(node, state);
    mAfterDrawEvent.fire(this, state);
}

void cRenderer::drawSplineMesh(std::shared_ptr<cNode> const& node, RenderState& state)
{
    std::shared_ptr<cContextMeshBase> const mesh = cContextMeshBase::make(node);
    // Asked before anything is bound or pushed, so a refused mesh can return without cleaning up.
    if (!countTriangles(state, mesh->getPrimitiveCount()))
        return;
    // Binds the textures and saves the matrices; its destructor undoes both on every way out,
    // including the early return below.
    cDrawScope const scope(*this, state);
    cTransform const& transform = static_cast<cMeshNodeBase const&>(*node).getTransform();
    if (transform.isEnabled())
        multiplyMatrices(state, transform.getMatrix());
    mesh->update(*mContext, state.mRenderOption);
    if (!state.mContextShaderProgram)
        return;
    state.mContextShaderProgram->apply(*mContext, &state, mesh->getVertexLayout());
    mesh->draw(*mContext, state.mRenderOption);
    state.mContextShaderProgram->unapply(*mContext);
}

} // namespace zopGraphics
