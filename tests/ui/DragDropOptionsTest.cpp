/*
 * Checks how drop options judge a file against their filters and when setting a file is announced.
 * A small filter that compares path endings stands in for real ones.
 */
#include "ui/cDragDropOptions.h"

#include <gtest/gtest.h>

using namespace zopUI;

namespace
{
class cExtensionFilter : public zopUtilities::cFilter<zopIO::cFile>
{
public:
    explicit cExtensionFilter(std::string extension) : mExtension(std::move(extension)) {}
    bool accept(zopIO::cFile const& file) const override
    {
        std::string const path = file.localPath();
        // The size test must come first: for a path shorter than the extension the subtraction
        // would wrap around and compare would throw. For "/tmp/a.jpg" and ".jpg" it compares the 4
        // characters from position 6. Case matters.
        return path.size() >= mExtension.size() &&
               path.compare(path.size() - mExtension.size(), mExtension.size(), mExtension) == 0;
    }

private:
    std::string mExtension;
};
} // namespace

TEST(DragDropOptions, FiltersDecideAndAnEmptyListAcceptsEverything)
{
    cDragDropOptions options;
    EXPECT_TRUE(options.accepts(zopIO::cFile("/tmp/a.txt")));
    // A null filter is not stored, so the count below is 2.
    options.addFilter(nullptr);
    options.addFilter(std::make_shared<cExtensionFilter>(".png"));
    options.addFilter(std::make_shared<cExtensionFilter>(".jpg"));
    EXPECT_EQ(options.getFilters().size(), 2u);
    // One accepting filter is enough: ".png" refuses this path and ".jpg" takes it.
    EXPECT_TRUE(options.accepts(zopIO::cFile("/tmp/a.jpg")));
    EXPECT_FALSE(options.accepts(zopIO::cFile("/tmp/a.txt")));
}

TEST(DragDropOptions, AnotherFileFiresOnce)
{
    cDragDropOptions options;
    std::vector<std::string> fired;
    options.fileChanged.connect(nullptr,
                                [&](zopIO::cFile const& file) { fired.push_back(file.localPath()); });
    options.setFile(zopIO::cFile("/tmp/a.png"));
    // An equal file fires nothing.
    options.setFile(zopIO::cFile("/tmp/a.png"));
    options.setFile(zopIO::cFile("/tmp/b.png"));
    EXPECT_EQ(fired, (std::vector<std::string>{"/tmp/a.png", "/tmp/b.png"}));
    EXPECT_EQ(options.getFile(), zopIO::cFile("/tmp/b.png"));
}
