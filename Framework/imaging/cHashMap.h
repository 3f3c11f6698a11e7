#pragma once

#include "core/cExceptionBase.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace kwrUtilities
{

// A hash map of a fixed number of bins chosen at construction: a key goes to
// bin key mod bins; each bin is an array of (key, value) items. An index of
// (bin, slot) pairs keeps the insertion order, which iteration follows.
template <typename Key, typename Value>
class cHashMap
{
public:
    struct sHashIndex
    {
        uint32_t mBin;
        uint32_t mSlot;
    };
    using Item = std::pair<Key, Value>;

    explicit cHashMap(uint32_t binCount = 256) : mBins(binCount == 0 ? 1 : binCount) {}

    // Whether the key is present, with its bin and slot.
    bool find(Key const& key, uint32_t& bin, uint32_t& slot) const
    {
        bin = uint32_t(uint64_t(key) % mBins.size());
        auto const& items = mBins[bin];
        for (slot = 0; slot < items.size(); ++slot)
            if (items[slot].first == key)
                return true;
        return false;
    }
    bool contains(Key const& key) const
    {
        uint32_t bin, slot;
        return find(key, bin, slot);
    }
    // Inserts a key that find did not find; returns the new item's value.
    Value& insert(Key const& key, Value value)
    {
        uint32_t const bin = uint32_t(uint64_t(key) % mBins.size());
        auto& items = mBins[bin];
        if (items.capacity() == items.size())
            items.reserve(items.empty() ? 2 : items.size() * 2);
        items.emplace_back(key, std::move(value));
        mIndex.push_back({bin, uint32_t(items.size() - 1)});
        return items.back().second;
    }
    Value& value(uint32_t bin, uint32_t slot) { return item(bin, slot).second; }
    Value const& value(uint32_t bin, uint32_t slot) const { return item(bin, slot).second; }
    // Throws "Invalid key." for a missing key.
    Value& operator[](Key const& key)
    {
        uint32_t bin, slot;
        if (!find(key, bin, slot))
            throw zopCore::cExceptionBase("Invalid key.");
        return mBins[bin][slot].second;
    }
    Value const& operator[](Key const& key) const { return const_cast<cHashMap&>(*this)[key]; }

    uint32_t size() const { return uint32_t(mIndex.size()); }
    bool isEmpty() const { return mIndex.empty(); }
    uint32_t getBinCount() const { return uint32_t(mBins.size()); }
    void clear()
    {
        for (auto& items : mBins)
            items.clear();
        mIndex.clear();
    }
    // The entry inserted position-th, in insertion order.
    Item& at(uint32_t position)
    {
        if (position >= mIndex.size())
            throw zopCore::cExceptionBase("Index outside of array bounds");
        return item(mIndex[position].mBin, mIndex[position].mSlot);
    }
    Item const& at(uint32_t position) const { return const_cast<cHashMap&>(*this).at(position); }

    template <typename Function>
    void forEach(Function&& function) const
    {
        for (auto const& index : mIndex)
            function(mBins[index.mBin][index.mSlot]);
    }

private:
    Item& item(uint32_t bin, uint32_t slot)
    {
        if (bin >= mBins.size() || slot >= mBins[bin].size())
            throw zopCore::cExceptionBase("Index outside of array bounds");
        return mBins[bin][slot];
    }
    Item const& item(uint32_t bin, uint32_t slot) const
    {
        return const_cast<cHashMap&>(*this).item(bin, slot);
    }

    std::vector<std::vector<Item>> mBins;
    std::vector<sHashIndex> mIndex;
};

} // namespace kwrUtilities
