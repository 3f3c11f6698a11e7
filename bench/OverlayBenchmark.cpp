// Overlay controls: 500 buttons on one 2D surface; one button's look changes
// 1,000 times, each change followed by a render of the dirty region only.
#include "graphics/cGraphics2D.h"
#include "ui/overlay/cControllerContainer.h"
#include "ui/overlay/cOverlayControlButton.h"
#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/overlay/cOverlayController.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace zopUI;

namespace
{
// Measures how much is redrawn, and how long it takes, when one button in a grid of 25 by 20
// switches between pressed and normal. The controller, a panel holding the buttons and the
// renderer's 2D surface are set up and drawn once before timing. After each change the area of the
// dirty region is added up, and then the render follows.
constexpr int kColumns = 25;
constexpr int kRows = 20;

void OverlayButtonStateChange(benchmark::State& state)
{
    cOverlayControlMacTheme::useDefaultTheme();
    auto controller = std::make_shared<cOverlayController>();
    controller->getRootContainer()->setOverlayController(controller);
    controller->setFadeEnabled(false);
    controller->setSize({kColumns * 40, kRows * 30});
    auto panel =
        std::make_shared<cOverlayControlContainer>(zopMath::Rectangle<int>{0, 0, kColumns * 40, kRows * 30});
    std::vector<std::shared_ptr<cOverlayControlButton>> buttons;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
        {
            // Cells are 40 by 30 and buttons 36 by 26 with an offset of 2, which leaves 4 pixels
            // between neighbours, so no two buttons overlap.
            auto button = std::make_shared<cOverlayControlButton>(
                zopMath::Rectangle<int>{column * 40 + 2, row * 30 + 2, 36, 26}, 0, false);
            button->setAutoSize(false);
            button->setText("B");
            panel->addOverlayControl(button);
            buttons.push_back(button);
        }
    controller->addOverlayControl(panel);
    auto* graphics = controller->getRenderer()->getGraphics2D();
    auto render = [&]
    {
        graphics->beginDraw({0, 0, kColumns * 40, kRows * 30});
        controller->render({0, 0, 0, 0});
        graphics->endDraw();
    };
    render();
    // Index 250 is row 10, column 0, at x 2 and y 302.
    auto const& button = buttons[buttons.size() / 2];
    double pixels = 0;
    int changes = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < 1000; ++i)
        {
            // 1000 is even, so the inner loop ends on kNormal and its next run begins with
            // kPressed: each step asks for the other state than the step before.
            button->setVisualState(i % 2 == 0 ? cOverlayControlButton::kPressed
                                              : cOverlayControlButton::kNormal);
            auto const region = controller->getRootContainer()->getDirtyRegion().toRectangle();
            pixels += static_cast<double>(region.width) * region.height;
            ++changes;
            render();
        }
    }
    state.counters["pixels_per_change"] = pixels / changes;
    state.counters["surface_pixels"] = kColumns * 40.0 * kRows * 30.0;
    // kIsRate with kInvert gives time divided by changes: 2,000 changes in 1 second show as
    // 0.0005.
    state.counters["seconds_per_change"] = benchmark::Counter(
        static_cast<double>(changes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(OverlayButtonStateChange)->Unit(benchmark::kMillisecond);
} // namespace
