/*
 * Assigns a class code to a point of the body by testing signed functions in priority order. The
 * constructor sorts the structures once and bins them into cubic cells. classify() then tests just
 * the candidates of the point's cell and, when none takes the point, picks a filler from the depth
 * below the body surface. classifyAmong() skips the grid and tests a list supplied by the caller.
 * The body is held by reference and the tables store indices into its structure list, so the body
 * must outlive the classifier and that list must keep its order.
 */
#include "tools/phantom/anatomy/Classifier.h"

#include <algorithm>
#include <cmath>

namespace phantom
{

namespace
{

constexpr double kFatDepth = cBody::kFatDepth;
sRGB const kFatColour{236, 210, 150};
sRGB const kMuscleColour{150, 60, 55};

} // namespace

cClassifier::cClassifier(cBody const& body, sBox region) : mBody(body), mRegion(region)
{
    // Rounding up keeps a partial last cell: an extent of 40 gives ceil(40 / 16) = 3 cells. A flat
    // region still gets one.
    mNx = std::max(1, int(std::ceil((region.max.x - region.min.x) / kCell)));
    mNy = std::max(1, int(std::ceil((region.max.y - region.min.y) / kCell)));
    mNz = std::max(1, int(std::ceil((region.max.z - region.min.z) / kCell)));
    auto const& structures = body.structures();
    std::vector<size_t> order;
    // Object ids index this table and mRank directly, so they must stay below 256.
    mObjectIndex.assign(256, 0);
    for (size_t i = 0; i < structures.size(); ++i)
        if (structures[i].objectId > 1)
        {
            // Object 1 stays out of the candidates because classify() derives it from surface
            // depth; below it gets just an index, for colour() and grey().
            order.push_back(i);
            mObjectIndex[size_t(structures[i].objectId)] = i;
        }
        else if (structures[i].objectId == 1)
            mObjectIndex[1] = i;
    // A stable sort lets structures of equal priority win in structure-list order.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return structures[a].priority > structures[b].priority; });
    mRank.assign(256, 1 << 20);
    for (size_t n = 0; n < order.size(); ++n)
        mRank[size_t(structures[order[n]].objectId)] = int(n);
    std::vector<sBox> boxes;
    mBoxes.assign(structures.size(), sBox{});
    for (size_t i : order)
    {
        boxes.push_back(structures[i].labelShape->box().grown(structures[i].labelDilation + 1));
        mBoxes[i] = boxes.back();
    }

    size_t cells = size_t(mNx) * mNy * mNz;
    mStart.assign(cells + 1, 0);
    mBodyState.assign(cells, 0);
    // 0.866 is half the diagonal of a unit cube, so this bounds how far the value at the cell
    // centre can differ from the rest of the cell, with slack for functions steeper than a
    // distance.
    double margin = kCell * 0.866 * 1.5 + 1;
    for (int k = 0; k < mNz; ++k)
        for (int j = 0; j < mNy; ++j)
            for (int i = 0; i < mNx; ++i)
            {
                size_t c = (size_t(k) * mNy + j) * mNx + i;
                sVec3 lo = region.min + sVec3{i * kCell, j * kCell, k * kCell};
                sBox cell{lo, lo + sVec3{kCell, kCell, kCell}};
                // Cells are visited in index order, so one cell's candidates end where the next
                // cell's start. They are appended in priority order, which classify() relies on.
                mStart[c] = uint32_t(mCandidates.size());
                for (size_t n = 0; n < order.size(); ++n)
                {
                    sBox const& b = boxes[n];
                    if (b.min.x <= cell.max.x && b.max.x >= cell.min.x && b.min.y <= cell.max.y &&
                        b.max.y >= cell.min.y && b.min.z <= cell.max.z && b.max.z >= cell.min.z)
                        mCandidates.push_back(uint16_t(order[n]));
                }
                double f = body.bodySurface()->eval((cell.min + cell.max) * 0.5);
                // The margin is about 21.8, so a centre value above 21.8 means air throughout and
                // one below -36.8 means muscle wherever no structure owns the point.
                mBodyState[c] = f > margin ? 1 : f < -(kFatDepth + margin) ? -1 : 0;
            }
    mStart[cells] = uint32_t(mCandidates.size());
}

bool cClassifier::owns(sStructure const& s, sVec3 const& p) const
{
    // Subtracting the dilation moves the surface outward: a value of 1.5 with dilation 2 becomes
    // -0.5 and counts as inside.
    if (s.labelShape->eval(p) - s.labelDilation > 0)
        return false;
    // A widened structure still leaves the skin and fat to the filler.
    return s.labelDilation == 0 || mBody.bodySurface()->eval(p) <= -kFatDepth;
}

int cClassifier::classify(sVec3 const& p) const
{
    // Clamping puts a point on the region's upper face into the last cell.
    int i = std::clamp(int((p.x - mRegion.min.x) / kCell), 0, mNx - 1);
    int j = std::clamp(int((p.y - mRegion.min.y) / kCell), 0, mNy - 1);
    int k = std::clamp(int((p.z - mRegion.min.z) / kCell), 0, mNz - 1);
    size_t c = (size_t(k) * mNy + j) * mNx + i;
    auto const& structures = mBody.structures();
    for (uint32_t n = mStart[c]; n < mStart[c + 1]; ++n)
    {
        sStructure const& s = structures[mCandidates[n]];
        if (!mBoxes[mCandidates[n]].contains(p))
            continue;
        if (owns(s, p))
            return s.objectId;
    }
    if (mBodyState[c] > 0)
        return kAir;
    if (mBodyState[c] < 0)
        return kMuscle;
    double f = mBody.bodySurface()->eval(p);
    if (f > 0)
        return kAir;
    // With voxel size 1, a value of -0.5 gives skin, -10 gives fat and -20 gives muscle.
    if (f > -mBody.voxelSize())
        return 1;
    return f > -kFatDepth ? kFat : kMuscle;
}

int cClassifier::classifyAmong(sVec3 const& p, std::vector<int> const& objects, bool evaluateFiller,
                               int filler) const
{
    auto const& structures = mBody.structures();
    // The first owner wins, so the order of the list decides overlaps.
    for (int o : objects)
    {
        sStructure const& s = structures[mObjectIndex[size_t(o)]];
        if (owns(s, p))
            return o;
    }
    if (!evaluateFiller)
        return filler;
    double f = mBody.bodySurface()->eval(p);
    if (f > 0)
        return kAir;
    if (f > -mBody.voxelSize())
        return 1;
    return f > -kFatDepth ? kFat : kMuscle;
}

sRGB cClassifier::colour(int code) const
{
    if (code == kAir)
        return {0, 0, 0};
    if (code == kFat)
        return kFatColour;
    if (code == kMuscle)
        return kMuscleColour;
    return mBody.structures()[mObjectIndex[size_t(code)]].colour;
}

int cClassifier::grey(int code) const
{
    if (code == kAir)
        return -1000;
    if (code == kFat)
        return -100;
    if (code == kMuscle)
        return 40;
    return mBody.structures()[mObjectIndex[size_t(code)]].grey;
}

} // namespace phantom
