/*
 * Checks a colour chooser model and the native panel object behind it, without opening a real
 * panel. A factory installed for the whole process hands out a recording subclass, so a call to
 * show the panel ends up as an entry in a vector. Colours then travel both ways: setupFor turns
 * the model into panel settings, and colorPicked carries a choice back into the model and its
 * colorChanged event.
 */
#include "ui/cColorChooser.h"
#include "ui/cNativeColorChooser.h"
#include "ui/cNativeComponentFactory.h"

#include <gtest/gtest.h>

using namespace zopUI;
using Color = cColorChooser::Color;

namespace
{
class cRecordingColorChooser : public cNativeColorChooser
{
public:
    using cNativeColorChooser::cNativeColorChooser;
    std::vector<sColorPanelSetup> shown;

protected:
    void showPanel(sColorPanelSetup const& setup) override { shown.push_back(setup); }
};

class cColorFactory : public cNativeComponentFactory
{
public:
    // Keeps the created object alive after the chooser is gone, which the last part of the picking
    // test depends on.
    std::shared_ptr<cRecordingColorChooser> last;
    std::shared_ptr<cNativeColorChooser>
    createColorChooser(std::shared_ptr<cColorChooser> const& chooser) override
    {
        last = std::make_shared<cRecordingColorChooser>(chooser);
        return last;
    }
};
} // namespace

TEST(ColorChooser, EqualColoursFireNothingAndNamesAreReplaced)
{
    auto chooser = std::make_shared<cColorChooser>();
    int fired = 0;
    chooser->colorChanged.connect(nullptr, [&](Color const&) { ++fired; });
    // Clear black equals the colour a new chooser starts with, so this call is silent. The next
    // one is a real change and the third repeats it, which leaves one event.
    chooser->setCurrentColor({0, 0, 0, 0});
    chooser->setCurrentColor({1, 0, 0, 1});
    chooser->setCurrentColor({1, 0, 0, 1});
    EXPECT_EQ(fired, 1);
    chooser->addAvailableColor("red", {1, 0, 0, 1});
    chooser->addAvailableColor("red", {0.5f, 0, 0, 1});
    ASSERT_EQ(chooser->availableColors().size(), 1u);
    EXPECT_EQ(chooser->availableColors().at("red"), (Color{0.5f, 0, 0, 1}));
}

TEST(ColorChooser, ThePanelShowsTheColourWithItsAlphaAndTheListReversed)
{
    auto chooser = std::make_shared<cColorChooser>();
    chooser->setCurrentColor({0.2f, 0.4f, 0.6f, 0.5f});
    chooser->addAvailableColor("b", {0, 0, 1, 1});
    chooser->addAvailableColor("B", {0, 1, 0, 1});
    // The names sort as "B", "a", "b" because capitals come before small letters in byte order.
    // The panel list is the reverse of that.
    chooser->addAvailableColor("a", {1, 0, 0, 1});

    sColorPanelSetup withAlpha = cNativeColorChooser::setupFor(*chooser);
    EXPECT_TRUE(withAlpha.showsAlpha);
    EXPECT_EQ(withAlpha.color, (Color{0.2f, 0.4f, 0.6f, 0.5f}));
    EXPECT_EQ(withAlpha.listName, "ZOP Palette");
    std::vector<std::string> names;
    for (auto const& entry : withAlpha.list)
        names.push_back(entry.name.toStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "B"}));

    chooser->setAlphaEnabled(false);
    chooser->setAvailableColorsPaletteName("Mine");
    sColorPanelSetup opaque = cNativeColorChooser::setupFor(*chooser);
    // With alpha switched off, the stored 0.5 is replaced by 1.0 in the setup, while red, green
    // and blue stay as they were.
    EXPECT_EQ(opaque.color, (Color{0.2f, 0.4f, 0.6f, 1.0f}));
    EXPECT_EQ(opaque.listName, "Mine");

    EXPECT_TRUE(cNativeColorChooser::setupFor(cColorChooser()).list.empty());
}

TEST(ColorChooser, APickedColourReachesTheModelAndAGoneModelIsSafe)
{
    auto factory = std::make_shared<cColorFactory>();
    cNativeComponentFactory::set(factory);
    auto chooser = std::make_shared<cColorChooser>();
    chooser->showColorChooser();
    // Uninstalled before the first ASSERT, because a failing ASSERT leaves the test at once and
    // the factory would stay in place for later tests.
    cNativeComponentFactory::set(nullptr);
    auto native = factory->last;
    ASSERT_EQ(native, chooser->nativeColorChooser());
    EXPECT_EQ(native->shown.size(), 1u);
    EXPECT_FALSE(native->isClosed());

    // Picked while the model still holds its default (clear) colour.
    std::vector<Color> seen;
    chooser->colorChanged.connect(nullptr, [&](Color const& c) { seen.push_back(c); });
    native->colorPicked({0, 1, 0, 1});
    EXPECT_EQ(seen, std::vector<Color>{Color(0, 1, 0, 1)});
    native->panelClosed();
    EXPECT_TRUE(native->isClosed());

    // From here on the native object has no model. A pick must do nothing, and a request to show
    // must not reach showPanel, so the count stays at 1.
    chooser.reset();
    native->colorPicked({1, 1, 1, 1});
    native->showColorChooser();
    EXPECT_EQ(native->shown.size(), 1u);
}
