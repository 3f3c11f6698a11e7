/*
 * Keeps an array of shared mesh nodes and passes their changes on as its own. Adding or replacing
 * a mesh goes through follow, which links each distinct mesh once, so the array may hold
 * duplicates and nulls while mFollowed holds neither. Context queries and releases walk the array,
 * skip nulls and include the base class's part.
 */
#include "graphics/cStateInvariantMeshCollection.h"

#include <algorithm>

namespace zopGraphics
{

using zopCore::cString;

namespace
{

// The count line in describe spells out this 10 as text, so both have to change together.
constexpr uint64_t kDescribedMeshes = 10;

} // namespace

cStateInvariantMeshCollection::cStateInvariantMeshCollection(cString name)
    : cMeshNodeBase(kStateInvariantMeshCollectionNode, std::move(name))
{
}

cStateInvariantMeshCollection::~cStateInvariantMeshCollection()
{
    // Unlinks while mFollowed still owns the meshes, so each raw pointer is valid even if the
    // array no longer holds that mesh.
    for (std::shared_ptr<cMeshNodeBase> const& mesh : mFollowed)
        unlinkChild(mesh.get());
    while (!mMeshes.isEmpty())
        mMeshes.removeLast();
}

void cStateInvariantMeshCollection::addMesh(std::shared_ptr<cMeshNodeBase> mesh)
{
    follow(mesh);
    mMeshes.append(std::move(mesh));
    notifyChanged();
}

void cStateInvariantMeshCollection::replaceMesh(uint64_t index, std::shared_ptr<cMeshNodeBase> mesh)
{
    if (index >= mMeshes.count())
        zopCore::throwIndexOutsideOfArrayBounds();
    follow(mesh);
    std::shared_ptr<cMeshNodeBase> const replaced = mMeshes[index];
    mMeshes[index] = std::move(mesh);
    auto const followed = std::find(mFollowed.begin(), mFollowed.end(), replaced);
    // The old mesh is unlinked only when no cell holds it any more: with A, A, B, replacing index
    // 0 by C keeps A linked, and replacing index 1 as well unlinks it. Replacing a mesh by itself
    // changes no link.
    if (followed != mFollowed.end() && std::find(mMeshes.begin(), mMeshes.end(), replaced) == mMeshes.end())
    {
        unlinkChild(replaced.get());
        mFollowed.erase(followed);
    }
    notifyChanged();
}

void cStateInvariantMeshCollection::follow(std::shared_ptr<cMeshNodeBase> const& mesh)
{
    if (!mesh || std::find(mFollowed.begin(), mFollowed.end(), mesh) != mFollowed.end())
        return;
    linkChild(mesh.get());
    mFollowed.push_back(mesh);
}

bool cStateInvariantMeshCollection::hasContextObjects() const
{
    if (cMeshNodeBase::hasContextObjects())
        return true;
    return std::any_of(mMeshes.begin(), mMeshes.end(),
                       [](std::shared_ptr<cMeshNodeBase> const& mesh)
                       { return mesh && mesh->hasContextObjects(); });
}

void cStateInvariantMeshCollection::releaseContextObjects(int contextId)
{
    for (std::shared_ptr<cMeshNodeBase> const& mesh : mMeshes)
        if (mesh)
            mesh->releaseContextObjects(contextId);
    cMeshNodeBase::releaseContextObjects(contextId);
}

cString cStateInvariantMeshCollection::describe(char const* prefix, cString const& suffix) const
{
    auto const count = static_cast<int64_t>(mMeshes.count());
    cString text = cMeshNodeBase::describe(prefix, suffix);
    if (mMeshes.count() > kDescribedMeshes)
        text += cString::format("%s  mesh count: %i (showing 10)%s", prefix, count, suffix);
    else
        text += cString::format("%s  mesh count: %i%s", prefix, count, suffix);
    std::string const meshPrefix = std::string(prefix) + "\t";
    // With 12 meshes this visits indices 0 to 9; a null one uses up its turn without adding a
    // line.
    for (uint64_t i = 0; i < std::min(mMeshes.count(), kDescribedMeshes); ++i)
        if (mMeshes[i])
            text += mMeshes[i]->describe(meshPrefix.c_str(), suffix) + suffix;
    return text;
}

} // namespace zopGraphics
