#pragma once

#include "core/cMutex.h"
#include "graphics/cNode.h"

#include <memory>

namespace zopGraphics
{

// The passes of a frame; a separator's phase decides in which its subtree is drawn.
enum RenderPhase : int
{
    kRenderPhaseOpaque = 0,
    kRenderPhaseTransparent = 1,
    kRenderPhaseOverlay = 2,
    kRenderPhaseAll = 3
};

// The ordinary group of a scene: a render phase for its subtree and an optional
// recursive lock that lets code change the subtree from another thread while the
// renderer walks it. The lock exists only after the first lockForChange, so that
// must happen before another thread starts changing a subtree being drawn.
class cSeparator : public cNode
{
public:
    explicit cSeparator(zopCore::cString name = zopCore::cString());

    int getRenderPhase() const { return mRenderPhase; }
    void setRenderPhase(int phase)
    {
        mRenderPhase = phase;
        notifyChanged();
    }
    // Whether a subtree of this phase is drawn in the pass: phase 0 is skipped in
    // the transparency pass, phase 1 in the opaque pass, any other in none.
    static bool drawsInPass(int phase, int pass);

    // Creates the lock when needed, then takes it.
    void lockForChange();
    // Take and release the lock when it exists; never create it.
    void lock();
    void unlock();
    bool hasLock() const { return mLock != nullptr; }

private:
    std::unique_ptr<zopCore::cMutex> mLock;
    int mRenderPhase = kRenderPhaseAll;
};

// Draws all of its children (-3), none (-1) or the selected one.
class cSwitch : public cNode
{
public:
    static constexpr int kSelectNone = -1;
    static constexpr int kSelectAll = -3;

    explicit cSwitch(zopCore::cString name = zopCore::cString());

    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;
    PropertyList getProperties(bool detailed) const override;

    int getWhichChild() const { return mWhich; }
    // Accepts -1, -3 and a child index; anything else throws "Invalid selection index.".
    void setWhichChild(int which);
    // Empty for -1, without children, or when the selected child was removed
    // since the selection (a stale selection draws nothing rather than failing
    // in the middle of a frame); the first child for -3.
    NodePtr getSelectedNode() const;

private:
    int mWhich = kSelectAll;
};

} // namespace zopGraphics
