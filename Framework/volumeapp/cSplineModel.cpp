/*
 * Shows one or more splines as tube meshes and keeps the meshes in step with the splines. A model
 * starts with a single tube node; the second spline moves that node into a mesh collection, which
 * holds all tubes from then on. A spline's position in the list is also its mesh position in the
 * collection, and the change listener uses this to swap just the affected tube. Bounds and
 * visibility are kept for the model as a whole.
 */
#include "volumeapp/cSplineModel.h"

#include "core/cExceptionBase.h"
#include "geometry/tubes/cCylindricalSpline.h"
#include "geometry/tubes/cIrregularCylindricalSpline.h"
#include "graphics/SplineNodes.h"

namespace zopVolumeApp
{

cSplineModel::cSplineModel(zopCore::cString const& name, uint16_t objectId, SplinePtr spline)
    : cModel(name, objectId)
{
    if (!spline)
        throw zopCore::cExceptionBase(zopCore::cString("Spline model must contain valid spline object."));
    mSplines.push_back(spline);
    growBounds(*spline);
    mSingleNode = makeTubeNode(*spline);
    addNode(mSingleNode);
    follow(*spline);
}

cSplineModel::~cSplineModel()
{
    for (SplinePtr const& spline : mSplines)
        spline->mSplinedObjectChangedEvent.disconnect(this);
}

std::shared_ptr<cSplineModel> cSplineModel::create(zopCore::cString const& name, uint16_t objectId,
                                                   SplinePtr spline)
{
    // The constructor rejects a null spline, so the dereference below is reached only with a valid
    // one. The back link is weak because the model already owns the spline, and a shared link
    // would keep both alive forever.
    auto model = std::make_shared<cSplineModel>(name, objectId, spline);
    spline->setModel(std::weak_ptr<zopSpline::cSplineModelBase>(model));
    return model;
}

void cSplineModel::addSpline(SplinePtr spline)
{
    if (!spline)
        throw zopCore::cExceptionBase(zopCore::cString("Spline model must contain valid spline object."));
    mSplines.push_back(spline);
    growBounds(*spline);
    if (!mCollection)
    {
        mCollection = std::make_shared<zopGraphics::cStateInvariantMeshCollection>(zopCore::cString());
        // The first tube goes in before the new one so that it takes position 0, matching its
        // spline's place in mSplines.
        mCollection->addMesh(mSingleNode);
        mSingleNode.reset();
        removeAllNodes();
        addNode(mCollection);
    }
    mCollection->addMesh(makeTubeNode(*spline));
    follow(*spline);
}

bool cSplineModel::isVisible() const
{
    NodePtr const node = getNode();
    return node && node->isEnabled();
}

void cSplineModel::setVisible(bool visible)
{
    if (visible == isVisible())
        return;
    // The node changes before the splines are told, which ends the recursion: on hiding, a
    // spline's callback asks for false, isVisible is already false, and the call returns. The
    // event therefore fires once.
    getNode()->setEnabled(visible);
    // Each spline calls back here and finds nothing left to change.
    for (SplinePtr const& spline : mSplines)
        spline->setVisible(visible);
    mVisibilityChangedEvent.fire(*this, visible);
}

cModel::Bounds cSplineModel::getBounds()
{
    // Splines without an object or with an empty box add nothing when they join, so as long as the
    // bounds are empty every spline is asked again.
    if (mBounds.isEmpty())
        for (SplinePtr const& spline : mSplines)
            growBounds(*spline);
    return mBounds;
}

cModel::NodePtr cSplineModel::getNode() const
{
    if (mSingleNode)
        return mSingleNode;
    return mCollection;
}

std::shared_ptr<zopGraphics::cMeshNodeBase> cSplineModel::makeTubeNode(zopSpline::cSpline const& spline)
{
    // A spline without an object fails both casts and ends in the exception below, as an unknown
    // type does.
    std::shared_ptr<kwrGeometry::cSplinedGeometricObject> const object = spline.getSplinedObject();
    if (auto round = std::dynamic_pointer_cast<kwrGeometry::cCylindricalSpline>(object))
    {
        auto node = std::make_shared<zopGraphics::cCylindricalSplineNode>(round, zopCore::cString());
        node->setVerticesPerLoop(10);
        node->setSegmentsPerControlPoint(5);
        return node;
    }
    if (auto irregular = std::dynamic_pointer_cast<kwrGeometry::cIrregularCylindricalSpline>(object))
    {
        auto node =
            std::make_shared<zopGraphics::cIrregularCylindricalSplineNode>(irregular, zopCore::cString());
        node->setVerticesPerLoop(5);
        node->setSegmentsPerControlPoint(5);
        return node;
    }
    throw zopCore::cExceptionBase(zopCore::cString("Unhandled spline type."));
}

void cSplineModel::growBounds(zopSpline::cSpline const& spline)
{
    std::shared_ptr<kwrGeometry::cSplinedGeometricObject> const object = spline.getSplinedObject();
    if (!object)
        return;
    Bounds const box = object->getBoundingBox(false);
    if (box.isEmpty())
        return;
    // Two opposite corners are enough for an axis-aligned box: (0,0,0)-(2,1,1) extended by
    // (1,-1,0)-(3,0,4) gives (0,-1,0)-(3,1,4).
    mBounds.extend(box.minimum);
    mBounds.extend(box.maximum);
}

void cSplineModel::follow(zopSpline::cSpline& spline)
{
    // A spline added twice keeps its one listener.
    spline.mSplinedObjectChangedEvent.connect(
        this, [this](zopSpline::cSpline& changed) { onSplineChanged(changed); }, true);
}

void cSplineModel::onSplineChanged(zopSpline::cSpline& spline)
{
    std::shared_ptr<zopGraphics::cMeshNodeBase> node = makeTubeNode(spline);
    if (mCollection)
    {
        // Only the changed spline's tube is replaced; the others keep their nodes.
        for (size_t i = 0; i < mSplines.size(); ++i)
            if (mSplines[i].get() == &spline)
                mCollection->replaceMesh(i, node);
        return;
    }
    // A fresh node would lose the hidden state, so it is carried over from the node being replaced
    // before that one is dropped.
    node->setEnabled(mSingleNode ? mSingleNode->isEnabled() : true);
    removeAllNodes();
    mSingleNode = node;
    addNode(node);
}

} // namespace zopVolumeApp
