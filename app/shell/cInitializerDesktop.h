#pragma once

#include "app/shell/cInitializer.h"
#include "core/cArray.h"
#include "core/cString.h"
#include "math/Point2.h"
#include "math/Rectangle.h"

#include <optional>
#include <vector>

namespace Quoravex
{

// The desktop's start-up stages: the managers, the main window (made on the main
// thread, handed to the worker through the thread boundary) and the finishing
// step that shows the windows.
class cInitializerDesktop : public cInitializer
{
public:
    // The main window's size before it is zoomed or given the command line's bounds.
    static constexpr int kInitialSize = 600;
    static constexpr int kMinimumWidth = 800;
    static constexpr int kMinimumHeight = 600;
    // Milliseconds after the windows show until the undo history records.
    static constexpr unsigned kUndoRecordingDelay = 500;

    void createMainWindow() override;
    void createDatasetManager() override;
    void createManagers() override;
    void createToolbarManager() override;
    bool finishInitialization() override;
    // Shows the windows: the command line's bounds ("winX", "winY", "winXNeg",
    // "winYNeg", "winW", "winH") when width and height are both given, else zoomed.
    void showUI();
    // Empties the undo history and lets it record, kUndoRecordingDelay after now.
    static void startUndoRecordingLater();

    // The bounds the command line gives; none unless width and height are non-zero.
    static std::optional<zopMath::Rectangle<int>> windowBoundsFromOptions(cQuoravex const& application);
    // Where the stereo display's window opens: at the origin of the first screen
    // whose origin is not (0, 0) (a secondary screen), else at the fallback.
    static zopMath::Point2<int> secondWindowOrigin(std::vector<zopMath::Rectangle<int>> const& screens,
                                                   zopMath::Point2<int> fallback);

protected:
    int loadDatasets() override;
};

} // namespace Quoravex
