#include "core/cExceptionBase.h"
#include "geometry/cTriangleRayIndex.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

using kwrGeometry::cTriangleRayIndex;
using Vector3 = zopMath::Vector3<float>;
using Triangles = std::vector<cTriangleRayIndex::sTriangle>;

namespace
{

struct sAnswer
{
    int64_t mRank = -1;
    float mT = 0;

    bool operator==(sAnswer const&) const = default;
};

// The loop over every triangle in rank order, the first of equally near hits winning.
template <typename Accept>
sAnswer everyTriangle(Triangles const& triangles, Vector3 const& origin, Vector3 const& direction,
                      Accept const& accept)
{
    sAnswer best;
    float nearest = std::numeric_limits<float>::max();
    for (size_t k = 0; k < triangles.size(); ++k)
    {
        float t, u, v;
        if (kwrGeometry::castRayAtTriangle(origin, direction, triangles[k].a, triangles[k].b, triangles[k].c,
                                           true, t, u, v) &&
            t < nearest && accept(static_cast<uint32_t>(k), t))
        {
            nearest = t;
            best = {static_cast<int64_t>(k), t};
        }
    }
    return best;
}

// The index's answer; the corners and the tag it gives for a hit must be those
// of the triangle of that rank (tag 0 for an index built without tags).
template <typename Accept>
sAnswer indexed(cTriangleRayIndex const& index, Triangles const& triangles, Vector3 const& origin,
                Vector3 const& direction, Accept const& accept, std::vector<uint32_t> const* tags = nullptr)
{
    sAnswer answer;
    cTriangleRayIndex::sTriangle corners{};
    uint32_t tag = 1;
    answer.mRank = index.cast(origin, direction, answer.mT, accept, &corners, &tag);
    if (answer.mRank < 0)
    {
        answer.mT = 0;
        return answer;
    }
    auto const rank = static_cast<size_t>(answer.mRank);
    auto const& expected = triangles[rank];
    EXPECT_TRUE(corners.a == expected.a && corners.b == expected.b && corners.c == expected.c);
    EXPECT_EQ(tag, tags ? (*tags)[rank] : 0u);
    return answer;
}

// A bumpy grid of shared edges, a copy of part of it (exact ties between
// ranks far apart), scattered triangles and a few degenerate ones.
Triangles makeSoup()
{
    Triangles triangles;
    auto height = [](int i, int j) { return 0.3f * std::sin(0.4f * float(i)) * std::cos(0.3f * float(j)); };
    int const n = 30;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
            Vector3 const a{float(i), float(j), height(i, j)}, b{float(i + 1), float(j), height(i + 1, j)};
            Vector3 const c{float(i), float(j + 1), height(i, j + 1)};
            Vector3 const d{float(i + 1), float(j + 1), height(i + 1, j + 1)};
            triangles.push_back({a, b, d});
            triangles.push_back({a, d, c});
        }
    for (size_t k = 0; k < 400; ++k)
        triangles.push_back(triangles[k * 3]);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> place(-5.0f, 35.0f), offset(-1.0f, 1.0f);
    for (int k = 0; k < 1000; ++k)
    {
        Vector3 const centre{place(random), place(random), place(random) * 0.2f};
        triangles.push_back({centre + Vector3{offset(random), offset(random), offset(random)},
                             centre + Vector3{offset(random), offset(random), offset(random)},
                             centre + Vector3{offset(random), offset(random), offset(random)}});
    }
    triangles.push_back({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
    triangles.push_back({{2, 2, 0}, {3, 3, 0}, {4, 4, 0}});
    return triangles;
}

} // namespace

// Every cast answers exactly as the loop over every triangle: the same rank and
// the same parameter, bit for bit, with and without a filter, built on one
// thread or on four (the workers sharing ranges), with the hit's corners and
// tag. The rays include axis-parallel ones (zero components) and rays through
// grid vertices and edges.
TEST(TriangleRayIndexTest, CastsMatchTheLoopOverEveryTriangle)
{
    Triangles const triangles = makeSoup();
    cTriangleRayIndex const single(triangles, 1);
    std::vector<uint32_t> tags(triangles.size());
    for (size_t k = 0; k < tags.size(); ++k)
        tags[k] = static_cast<uint32_t>(k * 7 + 3);
    cTriangleRayIndex const shared(Triangles(triangles), tags, 4);
    EXPECT_EQ(single.getTriangleCount(), triangles.size());
    EXPECT_THROW(cTriangleRayIndex(Triangles(triangles), {1, 2}, 1), zopCore::cExceptionBase);

    auto const all = [](uint32_t, float) { return true; };
    auto const oddAhead = [](uint32_t rank, float t) { return rank % 2 == 1 && t > 0.5f; };
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-10.0f, 40.0f), turn(-1.0f, 1.0f);
    std::uniform_int_distribution<int> grid(0, 30), kind(0, 3);
    int hits = 0;
    for (int k = 0; k < 1000; ++k)
    {
        Vector3 origin{place(random), place(random), place(random) * 0.3f};
        Vector3 direction{turn(random), turn(random), turn(random)};
        switch (kind(random))
        {
        case 0: // straight down onto a grid vertex
            origin = {float(grid(random)), float(grid(random)), 3};
            direction = {0, 0, -1};
            break;
        case 1: // along an axis
            direction = {0, turn(random) < 0 ? -1.0f : 1.0f, 0};
            break;
        case 2: // towards a point of a grid edge
            direction =
                Vector3{float(grid(random)) + turn(random) * 0.5f + 0.5f, float(grid(random)), 0} - origin;
            break;
        default:
            break;
        }
        sAnswer const expected = everyTriangle(triangles, origin, direction, all);
        ASSERT_EQ(indexed(single, triangles, origin, direction, all), expected) << k;
        ASSERT_EQ(indexed(shared, triangles, origin, direction, all, &tags), expected) << k;
        ASSERT_EQ(indexed(shared, triangles, origin, direction, oddAhead, &tags),
                  everyTriangle(triangles, origin, direction, oddAhead))
            << k;
        hits += expected.mRank >= 0;
    }
    EXPECT_GT(hits, 300);
}

TEST(TriangleRayIndexTest, EmptyIndexAndZeroDirectionMeetNothing)
{
    float t = 5;
    auto const all = [](uint32_t, float) { return true; };
    EXPECT_EQ(cTriangleRayIndex().cast({0, 0, 0}, {1, 0, 0}, t, all), -1);
    EXPECT_EQ(cTriangleRayIndex(Triangles{}, 4).cast({0, 0, 0}, {1, 0, 0}, t, all), -1);
    cTriangleRayIndex const one(Triangles{{{0, -1, -1}, {0, 1, -1}, {0, 0, 1}}}, 1);
    EXPECT_EQ(one.cast({-1, 0, 0}, {0, 0, 0}, t, all), -1);
    EXPECT_EQ(t, 5);
    EXPECT_EQ(one.cast({-1, 0, 0}, {2, 0, 0}, t, all), 0);
    EXPECT_EQ(t, 0.5f);
    EXPECT_EQ(one.cast({1, 0, 0}, {2, 0, 0}, t, all), -1) << "behind the origin";
}

namespace
{

// Enough triangles that the first levels are cut by all workers together: a
// finer bumpy grid with scattered triangles, or one triangle repeated (no cut
// between their centres) beside a few others.
Triangles makeLargeSoup(bool repeated)
{
    Triangles triangles;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(0.0f, 100.0f), offset(-0.5f, 0.5f);
    if (repeated)
    {
        triangles.assign(70000, {{10, 10, -1}, {60, 10, 1}, {10, 60, 0}});
        for (int k = 0; k < 500; ++k)
        {
            Vector3 const centre{place(random), place(random), offset(random)};
            triangles.push_back(
                {centre + Vector3{-1, 0, 0.1f}, centre + Vector3{1, 0, -0.1f}, centre + Vector3{0, 1, 0}});
        }
        return triangles;
    }
    int const n = 200;
    auto height = [](int i, int j) { return std::sin(0.2f * float(i)) * std::cos(0.15f * float(j)); };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
            float const s = 100.0f / float(n);
            Vector3 const a{s * float(i), s * float(j), height(i, j)};
            Vector3 const b{s * float(i + 1), s * float(j), height(i + 1, j)};
            Vector3 const c{s * float(i), s * float(j + 1), height(i, j + 1)};
            Vector3 const d{s * float(i + 1), s * float(j + 1), height(i + 1, j + 1)};
            triangles.push_back({a, b, d});
            triangles.push_back({a, d, c});
        }
    for (int k = 0; k < 20000; ++k)
    {
        Vector3 const centre{place(random), place(random), place(random) * 0.1f - 5.0f};
        triangles.push_back({centre + Vector3{offset(random), offset(random), offset(random)},
                             centre + Vector3{offset(random), offset(random), offset(random)},
                             centre + Vector3{offset(random), offset(random), offset(random)}});
    }
    return triangles;
}

} // namespace

// An index built on four workers, the first levels cut by all of them and the
// subtrees collapsed apart, answers every cast as the one built on the calling
// thread and as the loop over every triangle, and takes the same memory; so
// do one built on three workers (pieces of the passes not shared out evenly),
// one built from a vector handed over, which it frees while building, and one
// whose triangles are handed by rank as it asks for them.
TEST(TriangleRayIndexTest, FourWorkersAnswerAsTheCallingThread)
{
    auto const all = [](uint32_t, float) { return true; };
    for (bool const repeated : {false, true})
    {
        SCOPED_TRACE(repeated ? "one triangle repeated" : "grid and scattered triangles");
        Triangles const triangles = makeLargeSoup(repeated);
        cTriangleRayIndex const single(triangles, 1);
        cTriangleRayIndex const shared(triangles, 4);
        cTriangleRayIndex const three(triangles, 3);
        cTriangleRayIndex const handed(Triangles(triangles), 4);
        cTriangleRayIndex const sourced([&triangles](uint32_t rank) { return triangles[rank]; },
                                        std::vector<uint32_t>(triangles.size()), 4);
        EXPECT_EQ(shared.getMemorySize(), single.getMemorySize());
        EXPECT_EQ(sourced.getMemorySize(), single.getMemorySize());
        EXPECT_EQ(three.getMemorySize(), single.getMemorySize());
        EXPECT_EQ(handed.getMemorySize(), single.getMemorySize());
        EXPECT_EQ(handed.getTriangleCount(), triangles.size());
        std::mt19937 random(13);
        std::uniform_real_distribution<float> place(-10.0f, 110.0f), turn(-1.0f, 1.0f);
        int hits = 0;
        for (int k = 0; k < 120; ++k)
        {
            Vector3 const origin{place(random), place(random), 20.0f * turn(random)};
            Vector3 const direction = k % 3 == 0 ? Vector3{0, 0, origin.z > 0 ? -1.0f : 1.0f}
                                                 : Vector3{turn(random), turn(random), turn(random)};
            sAnswer const expected = everyTriangle(triangles, origin, direction, all);
            ASSERT_EQ(indexed(single, triangles, origin, direction, all), expected) << k;
            ASSERT_EQ(indexed(shared, triangles, origin, direction, all), expected) << k;
            ASSERT_EQ(indexed(handed, triangles, origin, direction, all), expected) << k;
            ASSERT_EQ(indexed(sourced, triangles, origin, direction, all), expected) << k;
            hits += expected.mRank >= 0;
        }
        EXPECT_GT(hits, 8);
        // Many more rays, each index against the one built on the calling thread.
        for (int k = 0; k < 3000; ++k)
        {
            Vector3 const origin{place(random), place(random), 20.0f * turn(random)};
            Vector3 const direction{turn(random), turn(random), turn(random)};
            sAnswer const expected = indexed(single, triangles, origin, direction, all);
            ASSERT_EQ(indexed(shared, triangles, origin, direction, all), expected) << k;
            ASSERT_EQ(indexed(three, triangles, origin, direction, all), expected) << k;
            ASSERT_EQ(indexed(handed, triangles, origin, direction, all), expected) << k;
            ASSERT_EQ(indexed(sourced, triangles, origin, direction, all), expected) << k;
        }
    }
}

// Where the processor has the eight-lane kernel, it answers every cast as the
// portable one: the same rank, the same bits of t and the same corners, with and
// without a filter, for rays from outside and from within the triangles.
TEST(TriangleRayIndexTest, WideKernelAnswersAsThePortableOne)
{
    if (!cTriangleRayIndex::hasWideKernel())
        GTEST_SKIP() << "this processor has no eight-lane kernel";
    Triangles const triangles = makeLargeSoup(false);
    std::vector<uint32_t> tags(triangles.size());
    for (size_t k = 0; k < tags.size(); ++k)
        tags[k] = static_cast<uint32_t>(tags.size() - k);
    cTriangleRayIndex const index(Triangles(triangles), tags, 4);
    auto const all = [](uint32_t, float) { return true; };
    auto const some = [](uint32_t rank, float t) { return rank % 3 != 0 && t > 0.5f; };
    std::mt19937 random(29);
    std::uniform_real_distribution<float> place(-10.0f, 110.0f), turn(-1.0f, 1.0f);
    int hits = 0;
    for (int k = 0; k < 4000; ++k)
    {
        Vector3 const origin{place(random), place(random), (k % 2 == 0 ? 20.0f : 4.0f) * turn(random)};
        Vector3 const direction = k % 5 == 0 ? Vector3{0, turn(random), origin.z > 0 ? -1.0f : 1.0f}
                                             : Vector3{turn(random), turn(random), turn(random)};
        for (bool const filtered : {false, true})
        {
            float wideT = -1, portableT = -1;
            cTriangleRayIndex::sTriangle wideCorners{}, portableCorners{};
            uint32_t wideTag = 0, portableTag = 0;
            int64_t const wide = filtered ? index.cast(origin, direction, wideT, some, &wideCorners, &wideTag)
                                          : index.cast(origin, direction, wideT, all, &wideCorners, &wideTag);
            int64_t const portable =
                filtered
                    ? index.castPortable(origin, direction, portableT, some, &portableCorners, &portableTag)
                    : index.castPortable(origin, direction, portableT, all, &portableCorners, &portableTag);
            ASSERT_EQ(wide, portable) << k << (filtered ? " filtered" : "");
            ASSERT_EQ(wideTag, portableTag) << k;
            ASSERT_EQ(wideTag, wide >= 0 ? tags[static_cast<size_t>(wide)] : 0u) << k;
            ASSERT_EQ(std::bit_cast<uint32_t>(wideT), std::bit_cast<uint32_t>(portableT)) << k;
            ASSERT_TRUE(wideCorners.a == portableCorners.a && wideCorners.b == portableCorners.b &&
                        wideCorners.c == portableCorners.c)
                << k;
            hits += wide >= 0;
        }
    }
    EXPECT_GT(hits, 1000);
}
