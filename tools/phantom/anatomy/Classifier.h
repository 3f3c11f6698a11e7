#pragma once

#include <cstdint>
#include <vector>

#include "tools/phantom/anatomy/Body.h"

namespace phantom
{

// What fills a point of the body: an object id (1..255), or one of the fillers below.
enum eFiller : int
{
    kAir = 0,
    kFat = -1,
    kMuscle = -2
};

// Classifies points of the body model by the label rule: the structure of highest priority whose
// function is <= 0 there, then the one-voxel skin layer, subcutaneous fat within 15 mm of the
// surface, muscle elsewhere inside and air outside. A grid of cells lists the candidate structures
// of each cell so that a point evaluates only a few functions.
class cClassifier
{
public:
    cClassifier(cBody const& body, sBox region);

    int classify(sVec3 const& p) const;
    // The same rule over a known neighbourhood: only the given classes can occur at p (objects
    // sorted by rank(), fillers as they were found around p).
    int classifyAmong(sVec3 const& p, std::vector<int> const& objects, bool evaluateFiller, int filler) const;
    // The order in which structures win: lower ranks first.
    int rank(int objectId) const { return mRank[size_t(objectId)]; }
    // The tissue colour of a class (fillers included); black for air.
    sRGB colour(int code) const;
    int grey(int code) const;

private:
    // Whether the structure takes the point by the label rule.
    bool owns(sStructure const& s, sVec3 const& p) const;

    static constexpr double kCell = 16;
    cBody const& mBody;
    sBox mRegion;
    int mNx, mNy, mNz;
    std::vector<uint32_t> mStart; // candidates of cell c: mCandidates[mStart[c] .. mStart[c + 1])
    std::vector<uint16_t> mCandidates;
    std::vector<sBox> mBoxes;         // by structure index: where its label function can be negative
    std::vector<int8_t> mBodyState;   // per cell: 1 all air, -1 all deep inside, 0 evaluate
    std::vector<size_t> mObjectIndex; // object id -> structure index
    std::vector<int> mRank;           // object id -> position in priority order
};

} // namespace phantom
