#include "core/cApplication.h"
#include "volumeui/cCrossSectionView.h"

#include <gtest/gtest.h>

#include <memory>

// A view that outlives the application (its windows go after it at quit) must
// not make a new application to find the main window it followed.
TEST(CrossSectionView, DroppedAfterTheApplicationMakesNoNewOne)
{
    ASSERT_FALSE(zopCore::cApplication::existingApplication());
    auto view = std::make_unique<zopVolumeApp::cCrossSectionView>(2, 0, nullptr, zopCore::cString());
    EXPECT_EQ(view->getCrossSectionScene()->getAxis(), 2);
    int made = 0;
    zopCore::cApplication::setFactory(
        [&made]
        {
            ++made;
            return std::shared_ptr<zopCore::cApplication>();
        });
    view.reset();
    zopCore::cApplication::setFactory({});
    EXPECT_EQ(made, 0);
}
