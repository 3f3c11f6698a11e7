/*
 * Checks where an icon label places its icon and its text, and that the named resource images load
 * in the expected form. The layout test walks one control through a longer text, a wider control
 * and the removal of the image, so each step starts from the state the step before it left.
 */
#include "UITestSupport.h"
#include "imaging/cImage.h"
#include "ui/cIconLabel.h"
#include "ui/cImageViewer.h"
#include "ui/cLabel.h"
#include "uibase/cImageSet.h"

#include <gtest/gtest.h>

using namespace zopUI;

namespace
{
// The pixels are left unset, because the layout depends on the size alone.
std::shared_ptr<zopImaging::cImage> imageOfWidth(uint32_t width)
{
    return std::make_shared<zopImaging::cImage>(zopImaging::cImage::Size{width, 8},
                                                zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8);
}
} // namespace

TEST(IconLabel, TheIconSitsLeftOfTheAlignedLabelAndTheLabelFillsWithoutOne)
{
    struct sCase
    {
        int width;
        zopGraphics::Alignment alignment;
        int labelWidth;
        uint32_t imageWidth;
        int labelX, iconX;
    };
    // The label gets its preferred width plus 2. Centred in 200, a label of 52 starts at (200 -
    // 52) / 2 = 74, and the icon of 16 ends 2 before it, at 56. Aligned right in 100, a label of
    // 32 starts at 68, and the icon of 10 again lands at 56.
    sCase const cases[] = {
        {200, zopGraphics::kAlignHorizontalCenter, 50, 16, 74, 56},
        {100, zopGraphics::kAlignRight, 30, 10, 68, 56},
    };
    for (auto const& c : cases)
    {
        auto label = std::make_shared<cIconLabel>();
        label->initialize();
        label->label()->setTextAlignment(c.alignment);
        label->setBounds({0, 0, c.width, 20});
        label->label()->setPreferredSize({c.labelWidth, 10});
        label->setImage(imageOfWidth(c.imageWidth));
        EXPECT_EQ(label->label()->getBounds(), (Bounds{c.labelX, 0, c.labelWidth + 2, 20}));
        EXPECT_EQ(label->icon()->getBounds(), (Bounds{c.iconX, 5, int(c.imageWidth), 10}));
        EXPECT_TRUE(label->icon()->isVisible());

        // A new preferred size must lay out the control by itself; setBounds() is not called in
        // between.
        label->label()->setPreferredSize({c.labelWidth + 10, 10});
        EXPECT_EQ(label->label()->getBounds().width, c.labelWidth + 12) << "a longer text places it again";
        label->setBounds({0, 0, c.width + 20, 20});
        // Extra room in the control does not stretch the label while an icon is shown.
        EXPECT_EQ(label->label()->getBounds().width, c.labelWidth + 12);

        label->setImage(nullptr);
        EXPECT_EQ(label->label()->getBounds(), (Bounds{0, 0, c.width + 20, 20}));
        EXPECT_FALSE(label->icon()->isVisible());
    }
}

TEST(IconLabel, ShowsTheControlsNamedResourceImages)
{
    for (char const* name : {"ShowPinsIcon", "HidePinsIcon", "SearchTemplate", "mappin.slash"})
    {
        auto const image = zopUI::cImageSet::loadImage(name);
        // Stops here when an image is missing, since the checks below dereference it.
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->getWidth(), 20u) << name;
        EXPECT_EQ(image->getColorSpace(), zopImaging::kColorSpaceRGBA) << name;
        // Byte 3 is the alpha of the first pixel in RGBA order.
        EXPECT_EQ(image->getConstData()[3], 0) << name << ": the corner is transparent";
    }
    auto label = std::make_shared<cIconLabel>();
    label->initialize();
    label->setBounds({0, 0, 110, 24});
    label->setImage(zopUI::cImageSet::loadImage("ShowPinsIcon"));
    EXPECT_TRUE(label->icon()->isVisible());
    EXPECT_EQ(label->icon()->getBounds().width, 20);
}
