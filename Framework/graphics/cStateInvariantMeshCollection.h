#pragma once

#include "core/cArray.h"
#include "graphics/cMeshNodeBase.h"

#include <memory>

namespace zopGraphics
{

// Many mesh nodes drawn, hit-tested and traversed with one shared render
// state: the renderer applies the state once for the collection and then draws
// every mesh of the array, each overriding only what its own nodes set. The
// meshes are not children; they are reached through getMeshes only.
class cStateInvariantMeshCollection : public cMeshNodeBase
{
public:
    using Meshes = zopCore::cArray<std::shared_ptr<cMeshNodeBase>>;

    explicit cStateInvariantMeshCollection(zopCore::cString name = zopCore::cString());
    ~cStateInvariantMeshCollection() override;

    // The base part's context objects, else any mesh's.
    bool hasContextObjects() const override;
    // Every mesh's, in array order, then the base part's.
    void releaseContextObjects(int contextId) override;
    // The base lines, the mesh count and the descriptions of the first ten meshes.
    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;

    // The array itself: meshes put in through it do not report their changes
    // through the collection.
    Meshes& getMeshes() { return mMeshes; }
    Meshes const& getMeshes() const { return mMeshes; }
    // Appends a mesh, or replaces the one at the index, whose changes then
    // travel on as changes of the collection.
    void addMesh(std::shared_ptr<cMeshNodeBase> mesh);
    void replaceMesh(uint64_t index, std::shared_ptr<cMeshNodeBase> mesh);

private:
    void follow(std::shared_ptr<cMeshNodeBase> const& mesh);

    Meshes mMeshes;
    // The meshes whose changes this collection follows, held while they are in it.
    std::vector<std::shared_ptr<cMeshNodeBase>> mFollowed;
};

} // namespace zopGraphics
