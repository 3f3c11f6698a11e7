/*
 * Checks the rules by which a slider, a separator and a label store new values and announce them.
 * Each test drives one or more setters and compares the getters or the signals received. Listeners
 * are connected before the calls they watch, so an event too many or too few changes the count.
 */
#include "ui/cLabel.h"
#include "ui/cSlider.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zopUI;

TEST(Slider, SnapRule)
{
    struct sCase
    {
        size_t steps;
        float value, stored;
    };
    // With n steps the positions lie 1 / (n - 1) apart: 5 steps give 0.25, so 0.38 is 1.52
    // spacings and goes to 0.5, while 0.125, exactly halfway, goes up to 0.25. With 0 or 1 steps
    // the value is stored as given, even 1.5.
    for (sCase const c : std::vector<sCase>{{5, 0.3f, 0.25f},
                                            {5, 0.38f, 0.5f},
                                            {5, 0.125f, 0.25f},
                                            {5, 1.0f, 1.0f},
                                            {0, 0.3f, 0.3f},
                                            {1, 0.3f, 0.3f},
                                            {0, 1.5f, 1.5f}})
    {
        cSlider slider;
        slider.setSnapSteps(c.steps);
        slider.setValue(c.value);
        EXPECT_EQ(slider.getValue(), c.stored) << c.steps << " steps, " << c.value;
    }
}

TEST(Slider, EventsOnlyWithAPeer)
{
    auto slider = std::make_shared<cSlider>();
    std::vector<float> values;
    std::vector<size_t> steps;
    slider->valueChanged.connect(nullptr, [&](float v) { values.push_back(v); });
    slider->snapStepsChanged.connect(nullptr, [&](size_t n) { steps.push_back(n); });
    slider->setValue(0.4f);
    EXPECT_TRUE(values.empty());
    slider->initialize();
    slider->setValue(0.4f);
    EXPECT_TRUE(values.empty()) << "the stored value again";
    // Three steps allow 0, 0.5 and 1, so the stored 0.4 moves to 0.5 and both signals fire.
    slider->setSnapSteps(3);
    EXPECT_EQ(steps, (std::vector<size_t>{3}));
    EXPECT_EQ(values, (std::vector<float>{0.5f}));
}

TEST(Separator, ColourComparesAllComponents)
{
    cSeparator separator(1, 8);
    EXPECT_EQ(separator.getOrientation(), 1);
    EXPECT_EQ(separator.getInset(), 8);
    int fired = 0;
    separator.colorChanged.connect(nullptr, [&](zopMath::Color4<float> const&) { ++fired; });
    separator.setColor({0, 0, 0, 0});
    // Differs from the previous colour in alpha alone.
    separator.setColor({0, 0, 0, 0.5f});
    EXPECT_EQ(fired, 1);
}

TEST(Label, SettersAndTransparency)
{
    auto label = cLabel::make_label("a", zopGraphics::kAlignRight, nullptr);
    EXPECT_EQ(label->textAlignment(), zopGraphics::kAlignRight);
    EXPECT_EQ(label->lineBreakMode(), kLineBreakByClipping);
    int texts = 0;
    label->textChanged.connect(nullptr, [&](zopCore::cString const&) { ++texts; });
    label->setText("b");
    label->setText("b");
    EXPECT_EQ(texts, 1);
    label->setTransparentBackgroundEnabled(true);
    EXPECT_EQ(label->getBackgroundMode(), 3);
    label->setTransparentBackgroundEnabled(false);
    EXPECT_EQ(label->getBackgroundMode(), 3) << "opaque again keeps the mode";
    EXPECT_TRUE(cLabel::make_transparent_label("c", zopGraphics::kAlignLeft, nullptr)
                    ->transparentBackgroundEnabled());
}
