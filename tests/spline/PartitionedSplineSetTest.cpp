/*
 * Checks the bounds and ray picks of a partitioned spline set against straight tubes whose answers
 * can be worked out by hand. Splines built along x, with one shared model that reports itself
 * visible, go into an array, the set is made from that array, and picks come back as an index into
 * it plus a segment number. A last test feeds the set a different tube class and expects creation
 * to fail.
 */
#include "geometry/tubes/cCylindricalSpline.h"
#include "geometry/tubes/cIrregularCylindricalSpline.h"
#include "spline/cPartitionedSplineSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

namespace
{

using zopSpline::ConstSplinePtr;
using zopSpline::cPartitionedSplineSet;
using zopSpline::cSpline;
using Vec = zopMath::Vector3<float>;

class cVisibleModel : public zopSpline::cSplineModelBase
{
public:
    bool isVisible() const override { return true; }
    void setVisible(bool) override {}
};

// A spline along x from x0 to x0 + segments at height y, radius 0.5.
std::shared_ptr<cSpline> makeSpline(float x0, float y, int segments,
                                    std::shared_ptr<cVisibleModel> const& model)
{
    auto spline = std::make_shared<cSpline>(std::make_shared<zopMorphidex::cStructure>(5, "Nerve", "N", 0));
    auto tube = std::make_shared<kwrGeometry::cCylindricalSpline>(spline->getId(), "");
    // One control point is added beyond each end, because a segment needs a neighbour on both
    // sides. With segments = 1 the points lie at x0 - 1, x0, x0 + 1 and x0 + 2, and the tube
    // covers x0 to x0 + 1.
    for (int i = -1; i <= segments + 1; ++i)
        tube->addControlPoint({{x0 + float(i), y, 0}, 0.5f, {0, 1, 0}});
    spline->setSplinedObject(tube);
    spline->setModel(model);
    return spline;
}

TEST(PartitionedSplineSet, SampledBounds)
{
    auto const model = std::make_shared<cVisibleModel>();
    auto const spline = makeSpline(0, 0, 1, model);
    zopCore::cArray<ConstSplinePtr> splines;
    splines.append(spline);
    cPartitionedSplineSet set(splines);
    Vec centre;
    zopMath::cBoundingBox<float> box;
    set.getObjectBounds(spline, centre, box);
    EXPECT_NEAR(-0.5f, box.minimum.x, 1e-5f);
    EXPECT_NEAR(1.5f, box.maximum.x, 1e-4f);
    EXPECT_NEAR(0.5f, box.maximum.z, 1e-5f);
    // The expected centre is 0.55, not the box's middle of (-0.5 + 1.5) / 2 = 0.5, so the centre
    // cannot be replaced by one taken from the box.
    EXPECT_NEAR(0.5f * 1.1f, centre.x, 1e-4f);
}

TEST(PartitionedSplineSet, RayPicksAgreeWithTheTubeRadius)
{
    auto const model = std::make_shared<cVisibleModel>();
    zopCore::cArray<ConstSplinePtr> splines;
    for (int k = 0; k < 6; ++k)
        splines.append(makeSpline(0, float(k) * 3, 8, model));
    auto const set = cPartitionedSplineSet::create(splines, 2);

    struct sCase
    {
        Vec origin, direction;
        int32_t spline, segment;
        float distance;
    };
    // Spline k lies at y = 3k. The ray at y = 6.49 passes 0.49 from spline 2 and hits, while 6.51
    // passes 0.51 away and misses the radius of 0.5. The third ray starts at z = 10 with length 5
    // and ends before the tube, so the direction's length limits the reach. Distances are in world
    // units, not fractions of the direction: 10 for a direction 20 long.
    for (sCase const c :
         {sCase{{2.5f, 6.49f, 10}, {0, 0, -20}, 2, 2, 10}, sCase{{2.5f, 6.51f, 10}, {0, 0, -20}, -1, -1, 0},
          sCase{{5.5f, 12, 10}, {0, 0, -5}, -1, -1, 0}, sCase{{7.5f, 9, -4}, {0, 0, 8}, 3, 7, 4}})
    {
        int32_t segment = -1;
        float distance = 0;
        int32_t const hit = set->intersect(c.origin, c.direction, segment, distance);
        EXPECT_EQ(c.spline, hit) << c.origin.x << " " << c.origin.y;
        // On a miss the segment and distance are not checked.
        if (hit < 0)
            continue;
        EXPECT_EQ(c.segment, segment);
        EXPECT_NEAR(c.distance, distance, 1e-3f);
    }
}

TEST(PartitionedSplineSet, OtherTubesAreRefused)
{
    auto spline = std::make_shared<cSpline>(std::make_shared<zopMorphidex::cStructure>(5, "Nerve", "N", 0));
    spline->setSplinedObject(std::make_shared<kwrGeometry::cIrregularCylindricalSpline>(spline->getId(), ""));
    zopCore::cArray<ConstSplinePtr> splines;
    splines.append(spline);
    EXPECT_THROW(cPartitionedSplineSet::create(splines, 2), std::bad_cast);
}

} // namespace
