#pragma once

#include "graphics/cStateInvariantMeshCollection.h"
#include "spline/cSpline.h"
#include "volumeapp/cModel.h"

#include <memory>
#include <vector>

namespace zopVolumeApp
{

// A model that shows splines as tubes (vessels, nerves): one spline through a
// single tube node, several through a mesh collection holding one tube per
// spline in the order of the splines. The splines reach the model through
// their owner reference, so a spline's own visibility setter shows or hides
// the whole model.
class cSplineModel : public cModel, public zopSpline::cSplineModelBase
{
public:
    using SplinePtr = std::shared_ptr<zopSpline::cSpline>;

    // Throws "Spline model must contain valid spline object." without a spline.
    cSplineModel(zopCore::cString const& name, uint16_t objectId, SplinePtr spline);
    ~cSplineModel() override;

    // A shared model made with the constructor and recorded as the spline's owner.
    static std::shared_ptr<cSplineModel> create(zopCore::cString const& name, uint16_t objectId,
                                                SplinePtr spline);

    // Appends the spline; the first addition moves the single tube into a new
    // collection. The spline's owner is left as it is.
    void addSpline(SplinePtr spline);
    std::vector<SplinePtr> const& getSplines() const { return mSplines; }

    bool isVisible() const override;
    void setVisible(bool visible) override;
    Bounds getBounds() override;
    // The single tube node, else the collection.
    NodePtr getNode() const override;

private:
    // A tube node over the spline's geometric object; throws "Unhandled spline
    // type." for any other kind.
    static std::shared_ptr<zopGraphics::cMeshNodeBase> makeTubeNode(zopSpline::cSpline const& spline);
    void growBounds(zopSpline::cSpline const& spline);
    void follow(zopSpline::cSpline& spline);
    void onSplineChanged(zopSpline::cSpline& spline);

    std::vector<SplinePtr> mSplines;
    std::shared_ptr<zopGraphics::cMeshNodeBase> mSingleNode;
    std::shared_ptr<zopGraphics::cStateInvariantMeshCollection> mCollection;
};

} // namespace zopVolumeApp
