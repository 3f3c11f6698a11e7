/*
 * Tests how images are found by name in the resources folder, in a localisation bundle and in the
 * folder of a locale. Each test writes small PNG files whose widths differ, so the width of the
 * loaded image tells which file was chosen. The fixture changes an environment variable and the
 * bundle setting, both shared by the whole process, and puts them back after each test.
 */
#include "core/cNativeLocalization.h"
#include "imaging/ImageFiles.h"

#include "ExceptionMessage.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace zopImaging;

namespace
{

// Points the resources folder at a temporary folder for one test.
class BundleImagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char const* previous = std::getenv("QRX_RESOURCES_DIR");
        mHadPrevious = previous != nullptr;
        // Copied into a string because the setenv() call below may invalidate the pointer from
        // getenv(). The flag keeps an unset variable apart from an empty one, so TearDown() can
        // restore either state.
        mPrevious = previous ? previous : "";
        ::setenv("QRX_RESOURCES_DIR", mResources.path().c_str(), 1);
    }
    void TearDown() override
    {
        zopCore::cNativeLocalization::setBundle({});
        if (mHadPrevious)
            ::setenv("QRX_RESOURCES_DIR", mPrevious.c_str(), 1);
        else
            ::unsetenv("QRX_RESOURCES_DIR");
    }

    void image(TempFolder const& folder, std::string const& name, unsigned width)
    {
        // Names such as localized/fr/flag.png need their folders to exist before the file is
        // written.
        std::filesystem::create_directories(std::filesystem::path(folder.path(name)).parent_path());
        writeImage(cImage({width, 1}, kColorSpaceRGB, kComponentUInt8), zopCore::cString(folder.path(name)),
                   0);
    }

    TempFolder mResources;
    bool mHadPrevious = false;
    std::string mPrevious;
};

} // namespace

TEST_F(BundleImagesTest, LoadsTheDoubleResolutionImageWhenPresent)
{
    image(mResources, "both.png", 2);
    image(mResources, "both@2x.png", 4);
    image(mResources, "plain.png", 3);
    bool isRetina = false;
    // The name is given without extension or @2x. The 4 pixel wide @2x file wins over the 2 pixel
    // one, and the flag reports that choice.
    auto both = loadBundleImageWithRetina("both", isRetina);
    ASSERT_TRUE(both);
    EXPECT_TRUE(isRetina);
    EXPECT_EQ(both->getWidth(), 4u);
    auto plain = loadBundleImageWithRetina("plain", isRetina);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(isRetina);
    EXPECT_EQ(plain->getWidth(), 3u);
    EXPECT_FALSE(loadBundleImageWithRetina("missing", isRetina));
    // A failed load also sets the flag, so the true from an earlier call doesn't linger.
    EXPECT_FALSE(isRetina);
    EXPECT_TRUE(bundleImageExists("plain"));
    // The extension is added to the name, so this would look for plain.png.png.
    EXPECT_FALSE(bundleImageExists("plain.png"));
}

TEST_F(BundleImagesTest, LooksInTheLocalisationBundleFirstAndNeverLeavesTheFolder)
{
    TempFolder bundle;
    image(bundle, "shared.png", 5);
    image(mResources, "shared.png", 6);
    image(mResources, "main.png", 7);
    zopCore::cNativeLocalization::setBundle(bundle.path());
    // Both folders have this image and the bundle's one, 5 wide, is taken; main exists only in the
    // resources folder and is found there next.
    EXPECT_EQ(loadBundleImage("shared")->getWidth(), 5u);
    EXPECT_EQ(loadBundleImage("main")->getWidth(), 7u);
    EXPECT_EQ(findBundleImagePath("main"), zopCore::cString(mResources.path("main.png")));

    image(mResources, "sub/inner.png", 2);
    EXPECT_TRUE(bundleImageExists("sub/inner"));
    EXPECT_FALSE(bundleImageExists(
        "../" + std::filesystem::path(mResources.path()).parent_path().filename().string() + "/main"));
    // An absolute name is refused although main.png does exist at that path.
    EXPECT_FALSE(bundleImageExists(zopCore::cString(mResources.path("main"))));
}

TEST_F(BundleImagesTest, ResourceImagesOfALocale)
{
    image(mResources, "flag.png", 2);
    image(mResources, "localized/fr/flag.png", 3);
    zopCore::cLocale const french(zopCore::cString("fr"));
    // The locale picks the file under localized/fr; without a locale the plain one is used.
    EXPECT_EQ(readResourceImage("flag", french)->getWidth(), 3u);
    EXPECT_EQ(readResourceImage("flag")->getWidth(), 2u);
    // Starts as true so that the check below proves the call wrote false.
    bool isRetina = true;
    EXPECT_EQ(readResourceImageWithRetina("flag", isRetina, french)->getWidth(), 3u);
    EXPECT_FALSE(isRetina);
    EXPECT_TRUE(resourceImageExists("flag", french));
    EXPECT_FALSE(resourceImageExists("none", french));
    EXPECT_EQ(messageOf([&] { readResourceImage("none", french); }), "Image resource not found: none.png");
}
