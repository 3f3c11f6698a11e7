#pragma once

#include "graphics/cNodeContextObject.h"

#include <vector>

// A per-context object that notes the context of each release.
class CountingContextObject : public zopGraphics::cNodeContextObject
{
public:
    explicit CountingContextObject(std::vector<int>& releases) : mReleases(releases) {}
    void release(int contextId) override { mReleases.push_back(contextId); }

private:
    std::vector<int>& mReleases;
};
