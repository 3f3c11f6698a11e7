#include "app/views/PinLabelLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

using Quoravex::sScreenLabel;

// A label 60 by 10 pixels placed 10 units above its head, moving up the screen
// by one pixel per unit of distance.
sScreenLabel labelAbove(float x, float y)
{
    return {x, y, 0, -1, 10, 30, 5};
}

bool apart(sScreenLabel const& a, float distanceA, sScreenLabel const& b, float distanceB)
{
    float const ax = a.mHeadX + a.mStepX * distanceA, ay = a.mHeadY + a.mStepY * distanceA;
    float const bx = b.mHeadX + b.mStepX * distanceB, by = b.mHeadY + b.mStepY * distanceB;
    return std::abs(ax - bx) >= a.mHalfWidth + b.mHalfWidth ||
           std::abs(ay - by) >= a.mHalfHeight + b.mHalfHeight;
}

} // namespace

// Labels of pins that stand close together are moved apart, away from their
// heads; labels that are apart already, or that cannot move, keep their place.
TEST(PinLabelLayout, LabelsThatWouldCoverEachOtherMoveApart)
{
    struct sCase
    {
        char const* mName;
        std::vector<sScreenLabel> mLabels;
    };
    std::vector<sCase> const cases{
        {"four heads on one spot",
         {labelAbove(100, 100), labelAbove(101, 100), labelAbove(99, 101), labelAbove(100, 102)}},
        {"a row of heads closer than a label's width",
         {labelAbove(100, 100), labelAbove(140, 103), labelAbove(180, 98)}},
        {"labels below their heads", {{100, 100, 0, 1, 10, 30, 5}, {110, 102, 0, 1, 10, 30, 5}}},
    };
    for (sCase const& c : cases)
    {
        std::vector<float> const distances = Quoravex::separatedLabelDistances(c.mLabels);
        ASSERT_EQ(distances.size(), c.mLabels.size()) << c.mName;
        for (size_t i = 0; i < distances.size(); ++i)
        {
            EXPECT_GE(distances[i], c.mLabels[i].mDistance)
                << c.mName << ": labels only move away from their heads";
            for (size_t j = i + 1; j < distances.size(); ++j)
                EXPECT_TRUE(apart(c.mLabels[i], distances[i], c.mLabels[j], distances[j]))
                    << c.mName << ": labels " << i << " and " << j;
        }
    }

    std::vector<sScreenLabel> const apartAlready{labelAbove(100, 100), labelAbove(300, 100)};
    EXPECT_EQ(Quoravex::separatedLabelDistances(apartAlready), (std::vector<float>{10, 10}));
    std::vector<sScreenLabel> const fixed{{100, 100, 0, 0, 10, 30, 5}, {100, 100, 0, 0, 10, 30, 5}};
    EXPECT_EQ(Quoravex::separatedLabelDistances(fixed), (std::vector<float>{10, 10}));
}
