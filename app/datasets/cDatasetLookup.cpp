#include "app/datasets/cDatasetLookup.h"
#include "app/datasets/cDatasetApplication.h"
#include "app/datasets/cQuoravexDataset.h"
#include "core/cNativeLocalization.h"
#include "core/cStringTokenizer.h"

namespace Quoravex
{

namespace
{

constexpr int kApproveDatasetText = 781;
constexpr int kMinimumApprovableScore = 3;

zopCore::cString identifierOf(cQuoravexDataset const& dataset)
{
    return dataset.getDatasetReference().getIdentifier();
}

// The number of leading dot-separated parts the identifiers share, letter case ignored.
int sharedLeadingParts(zopCore::cString const& a, zopCore::cString const& b)
{
    zopCore::cStringTokenizer left(a, zopCore::cString("."));
    zopCore::cStringTokenizer right(b, zopCore::cString("."));
    int shared = 0;
    while (left.hasMoreTokens() && right.hasMoreTokens() &&
           left.nextToken().equalsIgnoreCase(right.nextToken()))
        ++shared;
    return shared;
}

} // namespace

cDatasetLookup::cDatasetLookup(std::vector<DatasetPtr> const& datasets, DatasetPtr current)
    : mDatasets(datasets), mCurrent(std::move(current))
{
}

cDatasetLookup::DatasetPtr cDatasetLookup::find(zopCore::cString const& identifier,
                                                DatasetMatchType matchType, int& score) const
{
    if (identifier.isEmpty())
        return nullptr;
    for (DatasetPtr const& dataset : mDatasets)
        if (identifierOf(*dataset).equalsIgnoreCase(identifier))
            return dataset;
    if (matchType == kMatchExact)
        return nullptr;
    int best = 0;
    DatasetPtr result;
    for (DatasetPtr const& dataset : mDatasets)
    {
        int const shared = sharedLeadingParts(identifier, identifierOf(*dataset));
        if (shared > best || (shared == best && shared > 0 && dataset == mCurrent))
        {
            best = shared;
            result = dataset;
        }
    }
    score = best;
    return result;
}

void cDatasetLookup::byIdentifier(zopCore::cString const& identifier, DatasetMatchType matchType,
                                  std::function<void(DatasetPtr)> callback) const
{
    int score = 0;
    DatasetPtr const found = find(identifier, matchType, score);
    // A dataset found by the exact pass needs no approval, whatever its letter case.
    if (matchType != kMatchBestWithApproval || !found || identifierOf(*found).equalsIgnoreCase(identifier))
    {
        callback(found);
        return;
    }
    approve(sDatasetMatch{identifier, found, score},
            [found, callback](bool approved) { callback(approved ? found : nullptr); });
}

void cDatasetLookup::approve(sDatasetMatch const& match, std::function<void(bool)> callback)
{
    if (match.mScore < kMinimumApprovableScore)
    {
        callback(false);
        return;
    }
    zopCore::cString const found = identifierOf(*match.mDataset);
    if (match.mIdentifier.startsWith(found))
    {
        callback(true);
        return;
    }
    zopCore::cString const text =
        zopCore::cNativeLocalization::getString(kApproveDatasetText)
            .replace(zopCore::cString("<LOADING_DATASET_IDENTIFIER>"), match.mIdentifier)
            .replace(zopCore::cString("<LOADED_DATASET_NAME>"), match.mDataset->getName())
            .replace(zopCore::cString("<LOADED_DATASET_IDENTIFIER>"), found);
    zopUI::cOptionPaneOptions options(nullptr, text, zopCore::cString(), 2, 4);
    callback(cDatasetApplication::get()->ask(options) == 1);
}

} // namespace Quoravex
