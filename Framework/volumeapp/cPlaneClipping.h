#pragma once

#include "graphics/AppearanceNodes.h"
#include "graphics/RenderState.h"
#include "graphics/cShaderProgram.h"
#include "math/Vector3.h"

#include <array>
#include <memory>
#include <vector>

namespace zopVolumeApp
{

class cModel;
class cPlane;
class cVolumeAppDataset;

// The GPU clipping of the skin by the section planes: the "planeClipping"
// program with its three arguments, the clip planes in world space computed
// once per frame from the planes that clip, and the two pre-render steps that
// turn them into eye space. The mesh collection of a dataset is drawn with a
// plane count of 0 (the models stay whole); the skin with the current count.
//
// A plane clips along its drawn slice (the z axis of its slice rotation, which
// follows the cross-section transform and the dataset's orientation of its
// axis): clip state 1 removes the side opposite that normal, clip state 2 the
// side it points to. Only the first five planes of the list are looked at.
class cPlaneClipping
{
public:
    static constexpr int kMaxPlanes = 5;
    static constexpr char const* kShaderFile = "PlaneClipping_VS_PS.metal";

    // The model material is the material current while the models are drawn;
    // the pre-render steps set its transparency.
    cPlaneClipping(bool stereo, std::shared_ptr<zopGraphics::cMaterial> modelMaterial);
    ~cPlaneClipping();
    cPlaneClipping(cPlaneClipping const&) = delete;
    cPlaneClipping& operator=(cPlaneClipping const&) = delete;

    std::shared_ptr<zopGraphics::cShaderProgram> const& getProgram() const { return mProgram; }
    bool isStereo() const { return mStereo; }

    // Rebuilds the world-space planes from the clipping planes among the first
    // five; without a dataset no plane clips. Entries hold a point of the
    // plane and the normal of the side that is removed.
    void computePlanes(std::vector<std::shared_ptr<cPlane>> const& planes, cVolumeAppDataset const* dataset);
    int getCount() const { return mCount; }
    zopMath::Vector3<float> const& getPosition(int index) const { return mPositions.at(size_t(index)); }
    zopMath::Vector3<float> const& getNormal(int index) const { return mNormals.at(size_t(index)); }

    // Before the mesh collection is drawn: every entry into eye space, the
    // current material opaque, no plane applied.
    void prepareCollection(zopGraphics::RenderState& state);
    // Before the skin is drawn: its transparency, the entries in its eye space
    // and the current plane count.
    // True when the skin has never been drawn and is fully transparent, so
    // another frame must follow.
    bool prepareSkin(zopGraphics::RenderState& state, cModel const& skin);

private:
    // Every entry into the eye space of the render state (both eyes in stereo).
    void writeEyeEntries(zopGraphics::RenderState& state);
    void setCurrentTransparency(zopGraphics::RenderState const& state, float transparency);

    bool mStereo;
    std::shared_ptr<zopGraphics::cMaterial> mModelMaterial;
    std::shared_ptr<zopGraphics::cShaderProgram> mProgram;
    std::array<zopMath::Vector3<float>, kMaxPlanes> mPositions{};
    std::array<zopMath::Vector3<float>, kMaxPlanes> mNormals{};
    int mCount = 0;
};

} // namespace zopVolumeApp
