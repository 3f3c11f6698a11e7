/*
 * Checks how a thumbnail is named and put together: an arrangement is turned into a template name,
 * a view picture is pasted into a template, and a whole thumbnail is composed by name. The pasting
 * tests fill the template grey and the view red, then look for the red rows. Rows are read in
 * storage order, so both row orders of an image are covered.
 */
#include "app/uimanager/StateThumbnail.h"
#include "app/state/cViewState.h"
#include "imaging/cImage.h"

#include <gtest/gtest.h>

#include <array>

using namespace Quoravex;
using zopImaging::cImage;

TEST(StateThumbnailTest, TheTemplateNameFollowsTheArrangement)
{
    // The first number picks the family of names: 6 gives the touch names, 3 the classic one and 0
    // the bare one. In the touch family the second number gives the stem, so 14 becomes "all" and
    // 15 "aux_all". Expanding the axial area adds its own suffix for 10 but plain "_expanded" for
    // 14.
    struct sCase
    {
        sThumbnailArrangement mArrangement;
        char const* mName;
    } const cases[] = {
        {{6, 14, false, 0}, "touchThumbnailTemplate-all"},
        {{6, 9, false, kAreaCoronal}, "touchThumbnailTemplate-aux_mpr_expanded"},
        {{6, 10, false, kAreaAxial}, "touchThumbnailTemplate-mpr_lesson_expanded_axial"},
        {{6, 14, false, kAreaAxial}, "touchThumbnailTemplate-all_expanded"},
        {{6, 12, true, kAreaAxial}, "touchThumbnailTemplate-mpr_3d_expanded"},
        {{6, 15, false, 0}, "touchThumbnailTemplate-aux_all"},
        {{6, 5, false, 0}, "touchThumbnailTemplate-_3d"},
        {{6, 1, true, 0}, "touchThumbnailTemplate-_expanded"},
        {{6, 4, true, 0}, "touchThumbnailTemplate-3d"},
        {{3, 14, false, kAreaAxial}, "classicThumbnailTemplate"},
        {{0, 14, false, 0}, "ThumbnailTemplate"},
    };
    for (sCase const& c : cases)
        EXPECT_EQ(getThumbnailTemplateName(c.mArrangement), c.mName) << c.mName;
}

namespace
{

using Size = cImage::Size;
using Pixel = std::array<unsigned char, 4>;

// The row is counted in memory, so in a bottom-up image row 0 is the lowest line of the picture.
Pixel pixelAt(cImage const& image, unsigned x, unsigned storageRow)
{
    Pixel pixel{};
    image.getPixel(x, storageRow, pixel.data());
    return pixel;
}

// A template of 200 x 400 filled grey, and a view picture of one colour.
struct sImages
{
    explicit sImages(int32_t rowOrder)
        : mTemplate(rowOrder, Size(200, 400), zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8),
          mView(rowOrder, Size(50, 100), zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8)
    {
        Pixel const grey{9, 9, 9, 255};
        Pixel const red{255, 0, 0, 255};
        mTemplate.fill(grey.data());
        mView.fill(red.data());
    }
    // The storage rows of the template that received the view in column x.
    std::pair<int, int> redRows(unsigned x) const
    {
        // Stays -1 when the column holds no red, which is how a view placed wholly outside is
        // recognised.
        int first = -1;
        int last = -1;
        for (unsigned row = 0; row < mTemplate.getHeight(); ++row)
            if (pixelAt(mTemplate, x, row)[0] == 255)
            {
                first = first < 0 ? static_cast<int>(row) : first;
                last = static_cast<int>(row);
            }
        return {first, last};
    }
    cImage mTemplate;
    cImage mView;
};

} // namespace

TEST(StateThumbnailTest, ARectangleFromTheTopLandsInTheBottomRowsOfABottomUpImage)
{
    sImages images(cImage::kBottomUp);
    // The 0 is measured from the top of the picture, so the 100 view rows end up in storage rows
    // 400 - 100 = 300 to 399, and columns 10 to 59.
    placeThumbnailView(images.mTemplate, images.mView, 10, 0);
    EXPECT_EQ(images.redRows(10), (std::pair{300, 399}));
    EXPECT_EQ(images.redRows(59), (std::pair{300, 399}));
    EXPECT_EQ(images.redRows(60), (std::pair{-1, -1}));
    EXPECT_EQ(pixelAt(images.mTemplate, 9, 399)[0], 9);
}

TEST(StateThumbnailTest, RectanglesOutsideTheTemplateAreClipped)
{
    struct sCase
    {
        // At -20, -30 the 50 x 100 view keeps columns 0 to 29 and 70 rows: storage rows 0 to 69
        // top-down, 330 to 399 bottom-up. At y -100 it ends just above the template and leaves no
        // row.
        int32_t mRowOrder;
        int mX;
        int mY;
        unsigned mColumn;
        std::pair<int, int> mRows;
    } const cases[] = {
        {cImage::kTopDown, 10, 0, 10, {0, 99}},        {cImage::kTopDown, -20, -30, 0, {0, 69}},
        {cImage::kTopDown, 180, 350, 199, {350, 399}}, {cImage::kBottomUp, -20, -30, 29, {330, 399}},
        {cImage::kBottomUp, 180, 350, 180, {0, 49}},   {cImage::kBottomUp, 300, 0, 199, {-1, -1}},
        {cImage::kTopDown, 0, -100, 0, {-1, -1}},
    };
    for (sCase const& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mX << ", " << c.mY << " order " << c.mRowOrder);
        sImages images(c.mRowOrder);
        placeThumbnailView(images.mTemplate, images.mView, c.mX, c.mY);
        EXPECT_EQ(images.redRows(c.mColumn), c.mRows);
    }
}

TEST(StateThumbnailTest, ATemplateOfThreeChannelsGivesAnOpaqueRGBAThumbnail)
{
    // The last argument 0 keeps a value that is already in the environment.
    setenv("QRX_RESOURCES_DIR", QRX_RESOURCES_DIR, 0);
    // A null picture for a view must still give a thumbnail.
    auto const thumbnail = composeThumbnail("touchThumbnailTemplate-all", {{"dissection", nullptr}});
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->getColorSpace(), zopImaging::kColorSpaceRGBA);
    EXPECT_EQ(thumbnail->getSize(), Size(400, 250));
    EXPECT_EQ(pixelAt(*thumbnail, 0, 0)[3], 255);
    EXPECT_EQ(pixelAt(*thumbnail, 399, 249)[3], 255);

    EXPECT_EQ(composeThumbnail("touchThumbnailTemplate-nothing", {}), nullptr);
}
