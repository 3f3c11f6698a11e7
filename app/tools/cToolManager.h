#pragma once

#include "app/views/ViewTypes.h"
#include "core/EventBase.h"
#include "core/cScopedConnection.h"
#include "core/cString.h"
#include "math/Color4.h"
#include "ui/cKeyEvent.h"
#include "ui/cKeyType.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace zopUI
{
class cWindow;
}

namespace Quoravex
{

// What the tool cursor depends on besides the tool: the structure under the
// pointer (0 none), its object state bits (1 available, 2 visible, 4
// highlighted), the colour it shows and the highlight colour in force.
struct sToolCursorInput
{
    int mStructure = 0;
    uint8_t mState = 0;
    zopMath::Color4<unsigned char> mShownColor;
    zopMath::Color4<unsigned char> mHighlightColor;
};

// The current tool of the views, the keys that select tools and the tools that
// hold while modifier keys are down (spring-loaded tools). Typed keys that
// select no tool go out through mUnhandledKeyEvent for others to bind.
class cToolManager
{
public:
    cToolManager();
    virtual ~cToolManager();
    cToolManager(cToolManager const&) = delete;
    cToolManager& operator=(cToolManager const&) = delete;

    zopCore::EventBase<ToolType> mToolChangedEvent;
    zopCore::EventBase<zopUI::KeyType, int&> mUnhandledKeyEvent;

    ToolType getTool() const { return mTool; }
    void setTool(ToolType tool);

    // The cursor over the model for the current tool and the structure under
    // the pointer: a registered cursor, 1 (the arrow) for tools that do not act
    // on structures or without a dataset, 0 when the cursor is not registered.
    int getToolCursor() const;
    // The name of the tool cursor; empty for the arrow.
    static zopCore::cString getToolCursorName(ToolType tool, sToolCursorInput const& input);

    void onKeyEvent(zopUI::cKeyEvent const& event, int& action);
    // Takes the tool keys typed in the window (the main window of the UI
    // manager, handed when the application makes it).
    void attachToWindow(std::shared_ptr<zopUI::cWindow> const& window);

private:
    void initialize();
    bool handleTypedKey(zopUI::cKeyEvent const& event, int& action);

    ToolType mTool = kToolHighlight;
    ToolType mSavedTool = kToolNone;
    int mHeldModifiers = 0;
    std::map<zopUI::KeyType, ToolType> mToolKeys;
    std::map<std::pair<ToolType, int>, ToolType> mModifierTools;
    std::weak_ptr<zopUI::cWindow> mWindow;
    zopCore::cScopedConnection mWindowConnection; // its key listener
};

} // namespace Quoravex
