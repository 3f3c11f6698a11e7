#pragma once

#include "core/cString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Quoravex
{

class cQuoravexDataset;

// How a dataset is looked up by identifier.
enum DatasetMatchType : int32_t
{
    kMatchExact = 0,
    kMatchBest = 1,
    kMatchBestWithApproval = 2
};

// A dataset proposed for a requested identifier, with the number of leading
// dot-separated parts the two identifiers share.
struct sDatasetMatch
{
    zopCore::cString mIdentifier;
    std::shared_ptr<cQuoravexDataset> mDataset;
    int mScore = 0;
};

// Finds a dataset of a list by identifier: the exact one (letter case ignored),
// else the one sharing most leading dot-separated parts, the current dataset
// winning a tie; a best match far from the request is asked about first. A
// view over the dataset manager's list for one lookup; main thread.
class cDatasetLookup
{
public:
    using DatasetPtr = std::shared_ptr<cQuoravexDataset>;

    cDatasetLookup(std::vector<DatasetPtr> const& datasets, DatasetPtr current);

    // The dataset found, with the number of shared parts in score for a best match.
    DatasetPtr find(zopCore::cString const& identifier, DatasetMatchType matchType, int& score) const;
    // Hands the dataset found to the callback; with approval, a best match that
    // differs from the request is handed only once the user accepts it.
    void byIdentifier(zopCore::cString const& identifier, DatasetMatchType matchType,
                      std::function<void(DatasetPtr)> callback) const;
    // Accepts a match that shares enough parts: at once when the request starts
    // with the dataset's identifier, else after the user's answer.
    static void approve(sDatasetMatch const& match, std::function<void(bool)> callback);

private:
    std::vector<DatasetPtr> const& mDatasets;
    DatasetPtr mCurrent;
};

} // namespace Quoravex
