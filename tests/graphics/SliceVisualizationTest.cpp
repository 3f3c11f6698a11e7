/*
 * Exercises a slice through an image, with an optional label mask, from its node tree up to drawn
 * pixels. The first tests set display modes, transforms, textures and labels and read the state
 * back through node indices, events and shader arguments. The picture tests then render the image
 * branch with Metal and compare two pixels with computed colours. The tests share one label
 * layout: a 16-bit label addresses the selection and colour tables with its low byte as column and
 * its high byte as row.
 */
#include "core/cExceptionBase.h"
#include "graphics/AppearanceNodes.h"
#include "graphics/TransformNodes.h"
#include "graphics/cCamera.h"
#include "graphics/cMetalRenderer.h"
#include "graphics/cNativeContext3DMetal.h"
#include "graphics/cSeparator.h"
#include "graphics/cShaderProgram.h"
#include "graphics/cSliceVisualization.h"
#include "graphics/cTexture.h"
#include "imaging/cImage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

using namespace zopGraphics;
using zopMath::Vector3;

namespace
{

using Pixel = zopMath::Vector2<uint32_t>;

// Writes no pixels. The label tests count on the entries they have not set reading as unselected.
std::shared_ptr<cTexture> textureOf(uint32_t width, uint32_t height, zopImaging::ColorSpace space,
                                    zopImaging::ComponentType type)
{
    auto image = std::make_shared<zopImaging::cImage>(zopImaging::cImage::Size{width, height}, space, type);
    return std::make_shared<cTexture>(image, "texture");
}

// A mask of width x height 16-bit labels, label 0x0102 in the left half and 5
// in the right half.
std::shared_ptr<cTexture> halfAndHalfMask(uint32_t width, uint32_t height)
{
    auto texture = textureOf(width, height, zopImaging::kColorSpaceG, zopImaging::kComponentUInt16);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            // Label 0x0102 has different low and high bytes, so its table entry is column 2, row
            // 1, and swapped bytes would be noticed. Label 5 is column 5, row 0.
            uint16_t const label = x < width / 2 ? 0x0102 : 5;
            texture->getImage()->setPixel(x, y, &label);
        }
    return texture;
}

TEST(SliceVisualization, DisplayModesSetSwitchMaterialOptionAndRoot)
{
    cSliceVisualization slice("", "plane");
    EXPECT_EQ(slice.getNode(0)->getName(), "plane-color");
    EXPECT_EQ(slice.getNode(1)->getName(), "plane-image");
    EXPECT_EQ(slice.getNode(7)->getName(), "ColorImage");
    for (int branch : {0, 1})
        EXPECT_EQ(slice.getDisplayMode(branch), 0);
    // The casts are unchecked, so the index has to name a node of that type: 5 is the material and
    // 8 the render option of branch 0, and 1 is the root of the image branch.
    auto& material = static_cast<cMaterial&>(*slice.getNode(5));
    auto& root = static_cast<cSeparator&>(*slice.getNode(1));
    EXPECT_FALSE(material.isEnabled());
    EXPECT_EQ(root.getRenderPhase(), kRenderPhaseOpaque);

    // The colour waits in image mode and shows once the branch is filled.
    slice.setColor(0, {1, 0, 0});
    EXPECT_EQ(material.getDiffuseColor(), (zopMath::Color3<float>{1, 1, 1}));
    slice.setDisplayMode(0, 1);
    EXPECT_EQ(material.getDiffuseColor(), (zopMath::Color3<float>{1, 0, 0}));
    EXPECT_TRUE(material.isEnabled());
    EXPECT_EQ(slice.getDisplayMode(0), 1);
    // A mode beyond the range is limited to the last one, so 5 becomes 2, which draws lines.
    slice.setDisplayMode(0, 5);
    EXPECT_EQ(slice.getDisplayMode(0), 2);
    EXPECT_EQ(static_cast<cRenderOption&>(*slice.getNode(8)).getRenderMode(), cRenderOption::kLines);

    // The image branch accepts mode 3, which hides it by disabling its root. The root also leaves
    // the opaque phase.
    slice.setDisplayMode(1, 3);
    EXPECT_FALSE(root.isEnabled());
    EXPECT_EQ(root.getRenderPhase(), kRenderPhaseAll);
    EXPECT_EQ(slice.getDisplayMode(1), 3);
}

TEST(SliceVisualization, TransformsKeepUnitDepthAndReportOnce)
{
    cSliceVisualization slice("", "plane");
    int fired = 0;
    // The address of the counter serves only as the key of the connection.
    slice.mTransformChangedEvent.connect(&fired, [&](cSliceVisualization*) { ++fired; });
    zopMath::TransformT<float> transform;
    transform.setScaleFactor({2, 3, 4});
    transform.setTranslation({1, 0, 0});
    slice.setTransform(transform);
    EXPECT_EQ(fired, 1);
    // The depth factor 4 is replaced by 1; the width and height factors and the translation are
    // kept.
    EXPECT_EQ(slice.getTransform().getScaleFactor(), (Vector3<float>{2, 3, 1}));
    EXPECT_EQ(slice.getTransform().getTranslation(), (Vector3<float>{1, 0, 0}));
}

TEST(SliceVisualization, SegmentsFindTheirSlicePixel)
{
    cSliceVisualization slice("", "plane");
    slice.setMaskImageTexture(halfAndHalfMask(512, 256));
    struct sCase
    {
        Vector3<float> start;
        Vector3<float> end;
        bool hit;
        float t;
        Pixel pixel;
    };
    // The slice spans -0.5 to 0.5 in the plane z = 0, so the pixel is (x + 0.5) * 512 and (y +
    // 0.5) * 256. x = 0 gives 256, and x = 0.6 gives 563.2, cut to 563 and outside. Each segment
    // runs from z = 1 to z = -1 and meets the plane at t = 0.5. A miss beside the slice still
    // delivers t and pixel.
    for (sCase const& c : {
             sCase{{0, 0, 1}, {0, 0, -1}, true, 0.5f, {256, 128}},
             sCase{{-0.5f, -0.5f, 1}, {-0.5f, -0.5f, -1}, true, 0.5f, {0, 0}},
             sCase{{0.6f, 0, 1}, {0.6f, 0, -1}, false, 0.5f, {563, 128}},
             // Just outside on the low side: a coordinate of -2 pixels never passes.
             sCase{{-0.51f, 0, 1}, {-0.51f, 0, -1}, false, 0.5f, {0xFFFFFFFFu, 128}},
         })
    {
        float t = -1;
        Pixel pixel{7, 7};
        EXPECT_EQ(slice.hitTestSlice(c.start, c.end, t, pixel), c.hit);
        EXPECT_FLOAT_EQ(t, c.t);
        EXPECT_EQ(pixel, c.pixel);
    }
    float t = 0;
    Pixel pixel{7, 7};
    EXPECT_FALSE(slice.hitTestSlice({0, 0, 1}, {1, 0, 1}, t, pixel)); // parallel
    // From z = 3 to z = 1 the plane would be reached at t = 3 / 2 = 1.5, beyond the segment's end.
    // The pixel is left untouched in this case and in the parallel one.
    EXPECT_FALSE(slice.hitTestSlice({0, 0, 3}, {0, 0, 1}, t, pixel)); // ends before the slice
    EXPECT_GT(t, 1.0f);
    EXPECT_EQ(pixel, (Pixel{7, 7}));

    // Through a moved and scaled slice, and without a mask the colour image counts.
    zopMath::TransformT<float> transform;
    transform.setTranslation({0, 0, 2});
    transform.setScaleFactor({2, 2, 1});
    slice.setTransform(transform);
    // A 1 x 1 mask counts as no mask, so the size of the colour image decides the pixel.
    slice.setMaskImageTexture(textureOf(1, 1, zopImaging::kColorSpaceG, zopImaging::kComponentUInt16));
    slice.getColorImageTexture()->setImage(std::make_shared<zopImaging::cImage>(
        zopImaging::cImage::Size{100, 50}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8));
    EXPECT_FALSE(slice.hasMask());
    EXPECT_EQ(slice.getMaskValue({0, 0}), 0);
    // The slice now lies at z = 2, again half-way along the segment. x = 0.5 divided by the scale
    // 2 is 0.25, and (0.25 + 0.5) * 100 gives column 75; the middle of 50 rows is 25.
    EXPECT_TRUE(slice.hitTestSlice({0.5f, 0, 3}, {0.5f, 0, 1}, t, pixel));
    EXPECT_EQ(pixel, (Pixel{75, 25}));
}

TEST(SliceVisualization, LabelsAreReadSelectedAndReported)
{
    cSliceVisualization slice("", "plane");
    slice.setMaskImageTexture(halfAndHalfMask(8, 4));
    EXPECT_EQ(slice.getMaskValue({1, 1}), 0x0102);
    EXPECT_EQ(slice.getMaskValue({6, 3}), 5);
    // Column 8 is just outside the 8 pixel wide mask; such a pixel reads as label 0.
    EXPECT_EQ(slice.getMaskValue({8, 0}), 0);

    EXPECT_FALSE(slice.isLabelSelected(0x0102));
    slice.setLabelSelected(0x0102, true); // no selection table: nothing happens
    // Four rows cover the labels up to 0x03FF, which leaves label 0x0502 without an entry.
    auto selection = textureOf(256, 4, zopImaging::kColorSpaceG, zopImaging::kComponentUInt8);
    slice.setMaskSelectionTexture(selection);
    EXPECT_EQ(selection->getName(), "MaskSelection");
    int changes = 0;
    slice.mMaskChangedEvent.connect(&changes, [&](cSliceVisualization*) { ++changes; });
    zopImaging::cImage::sRowRange reported{};
    // Records which rows the image reports as changed. The end is exclusive, so rows 1 to 2 mean
    // that only row 1, holding the one changed entry, has to be uploaded again.
    selection->getImage()->mChangedEvent.connect(&reported,
                                                 [&](zopImaging::cImage*, unsigned first, unsigned end) {
                                                     reported = {first, end};
                                                 });

    slice.setLabelSelected(0x0102, true);
    uint8_t byte = 0;
    selection->getImage()->getPixel(2, 1, &byte);
    EXPECT_EQ(byte, 3);
    EXPECT_EQ(reported.mFirst, 1u);
    EXPECT_EQ(reported.mEnd, 2u);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(slice.isLabelSelected(0x0102));
    EXPECT_FALSE(slice.isLabelSelected(0x0103));
    EXPECT_FALSE(slice.isLabelSelected(0x0502)); // row 5 lies outside the table
    slice.setLabelSelected(0x0102, false);
    EXPECT_FALSE(slice.isLabelSelected(0x0102));

    // A replaced table no longer reports.
    slice.setMaskSelectionTexture(nullptr);
    selection->getImage()->setModified(true);
    EXPECT_EQ(changes, 2);
}

TEST(SliceVisualization, ArgumentsWaitForACompleteMask)
{
    cSliceVisualization slice("", "plane");
    // Arguments are refreshed only by updateShaderArguments, so it has to run before the value is
    // read. The values are stored as integer words, which is why the float is copied out bytewise
    // and not converted.
    auto const alpha = [&]
    {
        slice.updateShaderArguments();
        float value = 0;
        std::memcpy(&value, slice.getMaskShader()->getArgument("highlightAlpha").values.data(), sizeof value);
        return value;
    };
    slice.setMaskImageTexture(halfAndHalfMask(8, 4));
    slice.setMaskSelectionTexture(textureOf(256, 256, zopImaging::kColorSpaceG, zopImaging::kComponentUInt8));
    // Mask and selection alone are not enough: the highlight stays at 0 until the colour table is
    // there too, and then becomes 0.5.
    EXPECT_EQ(alpha(), 0.0f);
    slice.setMaskColorTableTexture(
        textureOf(256, 256, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8));
    EXPECT_EQ(alpha(), 0.5f);
    slice.setShowVisibleOnly(true);
    slice.setColorLevels({0.1f, 0.2f, 0.3f}, {0.7f, 0.8f, 0.9f});
    slice.updateShaderArguments();
    EXPECT_EQ(slice.getMaskShader()->getArgument("showVisibleOnly").values[0], 1u);
    float upper[3] = {};
    std::memcpy(upper, slice.getMaskShader()->getArgument("upperColorLevel").values.data(), sizeof upper);
    EXPECT_EQ(upper[2], 0.9f);
}

TEST(SliceVisualization, ARefusedColourImageLeavesTheSwitchesWhole)
{
    cSliceVisualization slice("", "plane");
    auto const original = slice.getColorImageTexture();
    EXPECT_THROW(slice.setColorImageTexture(nullptr), zopCore::cExceptionBase);
    EXPECT_EQ(slice.getColorImageTexture(), original);
    // Both switches hold the same texture as their child 2. The refused call must not have removed
    // it from either, and the replacement below has to arrive in both.
    EXPECT_EQ(slice.getNode(3)->indexOfNode(original.get()), 2);
    EXPECT_EQ(slice.getNode(4)->indexOfNode(original.get()), 2);

    auto replacement = std::make_shared<cTexture>("mine");
    slice.setColorImageTexture(replacement);
    EXPECT_EQ(replacement->getName(), "ColorImage");
    EXPECT_EQ(slice.getNode(3)->indexOfNode(replacement.get()), 2);
    EXPECT_EQ(slice.getNode(4)->indexOfNode(replacement.get()), 2);
}

// The textured slice drawn through the renderer: a grey image at 0.6 under a
// half-and-half label mask, label 0x0102 (left) selected and red in the table.
class SlicePictureTest : public ::testing::Test
{
protected:
    static constexpr uint32_t kWidth = 64;
    static constexpr uint32_t kHeight = 48;

    void SetUp() override
    {
        mContext = std::dynamic_pointer_cast<cNativeContext3DMetal>(cNativeContext3DMetal::make());
        ASSERT_TRUE(mContext && mContext->getDevice());
        mRenderer.reset(cMetalRenderer::make());
        mRenderer->setContext(mContext);
        mRenderer->setViewportSize({kWidth, kHeight});

        auto image = std::make_shared<zopImaging::cImage>(
            zopImaging::cImage::Size{8, 8}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8);
        // 153 is 0.6 * 255, the grey level from which the expected colours are worked out.
        std::memset(image->getData(), 153, image->getDataSize());
        mSlice.getColorImageTexture()->setImage(image);
        mSlice.setMaskImageTexture(halfAndHalfMask(8, 8));
        mSlice.setMaskSelectionTexture(
            textureOf(256, 256, zopImaging::kColorSpaceG, zopImaging::kComponentUInt8));
        auto table = textureOf(256, 256, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8);
        uint8_t const red[3] = {255, 0, 0};
        // Column 2, row 1 is the entry of label 0x0102; the call to setLabelSelected below marks
        // the same position in the selection table.
        table->getImage()->setPixel(2, 1, red);
        mSlice.setMaskColorTableTexture(table);
        mSlice.setLabelSelected(0x0102, true);
        // The slice fills most of the view.
        zopMath::TransformT<float> transform;
        transform.setScaleFactor({2, 2, 1});
        mSlice.setTransform(transform);
    }

    // Blue, green, red in the middle of the left (label 0x0102) and right
    // (label 5) halves of the slice.
    std::pair<std::array<int, 3>, std::array<int, 3>> render()
    {
        cCamera camera(cCamera::Perspective, zopCore::cString());
        camera.setPosition({0, 0, 3});
        EXPECT_TRUE(mContext->beginFrameWithTarget({kWidth, kHeight}, {0, 0, 0, 1}, nullptr));
        mRenderer->setCamera(camera);
        mRenderer->render(mSlice.getNode(1));
        // The frame has to be finished before its pixels are read back.
        mContext->finish();
        std::vector<uint8_t> pixels(kWidth * kHeight * 4);
        mContext->getColorTexture()->getBytes(pixels.data(), kWidth * 4,
                                              platform::gpu::sRegion::make2D(0, 0, kWidth, kHeight), 0);
        auto const at = [&](uint32_t x)
        {
            // Four bytes per pixel, in the middle row: for x = 26 the offset is (24 * 64 + 26) * 4
            // = 6248.
            size_t const i = (static_cast<size_t>(kHeight / 2) * kWidth + x) * 4;
            return std::array<int, 3>{pixels[i], pixels[i + 1], pixels[i + 2]};
        };
        // Six pixels to either side of the centre, columns 26 and 38, keep the samples away from
        // the border between the labels.
        return {at(kWidth / 2 - 6), at(kWidth / 2 + 6)};
    }

    // Expects the channels in 0 to 255, blue first as in the target's memory. The tolerance of 3
    // takes up rounding, as several expected values are fractions.
    static void expectColor(std::array<int, 3> const& bgr, double blue, double green, double red)
    {
        EXPECT_NEAR(bgr[0], blue, 3) << "blue";
        EXPECT_NEAR(bgr[1], green, 3) << "green";
        EXPECT_NEAR(bgr[2], red, 3) << "red";
    }

    std::shared_ptr<cNativeContext3DMetal> mContext;
    std::unique_ptr<cMetalRenderer> mRenderer;
    // Declared last and therefore destroyed first, while the renderer and the context still exist.
    cSliceVisualization mSlice{"", "slice"};
};

TEST_F(SlicePictureTest, SelectedLabelsAreTintedOverTheLevelledImage)
{
    // Plain image, selected half tinted half-way to red.
    auto [left, right] = render();
    // The highlight mixes half of the image with half of the table colour: 153 / 2 = 76.5 for blue
    // and green, and 76.5 + 127.5 = 204 for red.
    expectColor(right, 153, 153, 153);
    expectColor(left, 76.5, 76.5, 204);

    // Levels 0.25..0.75 stretch 0.6 to 0.7.
    mSlice.setColorLevels({0.25f, 0.25f, 0.25f}, {0.75f, 0.75f, 0.75f});
    // (0.6 - 0.25) / 0.5 = 0.7, which is 178.5 of 255. The tint is mixed in after the levels:
    // 89.25 for blue and green, and 89.25 + 127.5 = 216.75 for red.
    std::tie(left, right) = render();
    expectColor(right, 178.5, 178.5, 178.5);
    expectColor(left, 89.25, 89.25, 216.75);

    // Only the selected label shows; its tint over black.
    mSlice.setShowVisibleOnly(true);
    mSlice.setHighlightOnBlack(true);
    // Label 5 is not selected and goes black. On the left the image is replaced by black before
    // the tint, so just the red half, 127.5, remains.
    std::tie(left, right) = render();
    expectColor(right, 0, 0, 0);
    expectColor(left, 0, 0, 127.5);

    // Without the colour table nothing is tinted.
    mSlice.setShowVisibleOnly(false);
    mSlice.setMaskColorTableTexture(nullptr);
    // The selection and the levels are still set, so the left half shows the stretched grey of
    // 178.5 without red.
    std::tie(left, right) = render();
    expectColor(left, 178.5, 178.5, 178.5);
}

} // namespace
