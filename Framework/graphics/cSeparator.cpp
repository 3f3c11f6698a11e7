/*
 * Filters subtrees by render phase, guards them with a lock made on demand, and lets a switch
 * choose which children take part. The selection is checked when it is set and again when it is
 * read, because children can be removed in between.
 */
#include "graphics/cSeparator.h"

#include "core/cExceptionBase.h"

namespace zopGraphics
{

using zopCore::cString;

cSeparator::cSeparator(cString name) : cNode(kSeparatorNode, std::move(name)) {}

bool cSeparator::drawsInPass(int phase, int pass)
{
    if (phase == kRenderPhaseOpaque)
        return pass != kRenderPhaseTransparent;
    if (phase == kRenderPhaseTransparent)
        return pass != kRenderPhaseOpaque;
    return true;
}

void cSeparator::lockForChange()
{
    // The lock stays for the node's life once made, so a lockForChange must be followed by an
    // unlock.
    if (!mLock)
        mLock = std::make_unique<zopCore::cMutex>();
    mLock->requestAccess();
}

void cSeparator::lock()
{
    if (mLock)
        mLock->requestAccess();
}

void cSeparator::unlock()
{
    if (mLock)
        mLock->releaseAccess();
}

cSwitch::cSwitch(cString name) : cNode(kSwitchNode, std::move(name)) {}

cString cSwitch::describe(char const* prefix, cString const&) const
{
    return cString::format("%s  which:     %d", prefix, mWhich);
}

cNode::PropertyList cSwitch::getProperties(bool detailed) const
{
    PropertyList properties = cNode::getProperties(detailed);
    properties.emplace_back("which", cString(std::to_string(mWhich)));
    return properties;
}

void cSwitch::setWhichChild(int which)
{
    // The sign is tested before the cast, which would turn -2 into a huge index. With three
    // children, 0 to 2, -1 and -3 pass, while -2 and 3 throw.
    bool const isChild = which >= 0 && static_cast<uint64_t>(which) < getNodes().count();
    if (which != kSelectNone && which != kSelectAll && !isChild)
        throw zopCore::cExceptionBase("Invalid selection index.");
    // Comes after the check, so setting a stale selection once more throws instead of returning
    // quietly.
    if (which == mWhich)
        return;
    mWhich = which;
    notifyChanged();
}

cNode::NodePtr cSwitch::getSelectedNode() const
{
    NodeArray const& children = getNodes();
    if (mWhich == kSelectNone || children.isEmpty())
        return nullptr;
    if (mWhich == kSelectAll)
        return children[0];
    if (mWhich < 0 || static_cast<uint64_t>(mWhich) >= children.count())
        return nullptr;
    return children[static_cast<uint64_t>(mWhich)];
}

} // namespace zopGraphics
