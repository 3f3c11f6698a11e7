/*
 * Checks which setters of a graphics context notify, ignore or reset, using the generic context
 * directly and a small recording subclass for the onscreen one. Events are gathered in local
 * vectors, so a repeated or missing notification shows up in the comparison.
 */
#include "graphics/cContext3D.h"

#include <gtest/gtest.h>

#include <vector>

using zopGraphics::cContext3D;
using zopGraphics::cGenericContext3D;
using zopGraphics::cOnscreenContext3D;

namespace
{

// Answers the overridden calls with fixed results and keeps each clear depth it is given, in
// order.
class RecordingContext : public cOnscreenContext3D
{
public:
    std::vector<float> clearDepths;

    bool queryCapability1() const override { return true; }
    bool queryCapability2() const override { return true; }
    bool queryCapability3() const override { return true; }
    bool beginFrame() override { return true; }
    void endFrame() override {}
    void release() override {}
    void setClearDepth(float depth) override { clearDepths.push_back(depth); }
    void update() override {}
};

} // namespace

TEST(Context3DTest, DefaultsSizeEventAndStereo)
{
    cGenericContext3D context;
    EXPECT_FALSE(context.beginFrame());
    EXPECT_FALSE(context.isSRGB());
    EXPECT_EQ(context.getClearColor(), zopMath::Color4<float>::kBlack);
    EXPECT_EQ(context.getSize().x, 0u);

    std::vector<unsigned> widths;
    context.getSizeChangedEvent().connect(&widths, [&](cContext3D::Size const& s) { widths.push_back(s.x); });
    context.setSize({640, 480});
    context.setSize({640, 480});
    context.setSize({640, 481});
    // Three calls give two events: the repeated size is ignored, while a change of height alone
    // still counts.
    EXPECT_EQ(widths, (std::vector<unsigned>{640, 640}));

    context.enableStereo(true);
    EXPECT_FALSE(context.isStereoEnabled());
    // A request made while stereo is unavailable is ignored, so it has to be repeated after this
    // call.
    context.setStereoAvailable(true);
    context.enableStereo(true);
    EXPECT_TRUE(context.isStereoEnabled());
}

TEST(Context3DTest, OnscreenEyeAndClearValues)
{
    auto context = std::make_shared<RecordingContext>();
    std::vector<int> eyes;
    context->getEyeChangedEvent().connect(&eyes, [&](int32_t eye) { eyes.push_back(eye); });
    context->setEye(2);
    context->setEye(2);
    EXPECT_EQ(eyes, std::vector<int>{2});

    context->setClearColor({1, 0, 0, 0.5f});
    context->resetClearValues();
    EXPECT_EQ(context->getClearColor(), zopMath::Color4<float>::kBlack);
    // The reset passes a depth of 1 to the virtual setClearDepth exactly once.
    EXPECT_EQ(context->clearDepths, std::vector<float>{1.0f});
    EXPECT_EQ(context->getSampleCount(), 1);
    EXPECT_EQ(context->getMaxSampleCount(), 0);
}
