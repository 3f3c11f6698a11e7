#include "volumeapp/cPlaneClipping.h"

#include "core/cString.h"
#include "math/Matrix4.h"
#include "math/Vector4.h"
#include "utilities/TextResources.h"
#include "volumeapp/cModel.h"
#include "volumeapp/cPlane.h"
#include "volumeapp/cVolumeAppDataset.h"

namespace zopVolumeApp
{

namespace
{

using zopMath::Matrix4;
using zopMath::Vector3;
using zopMath::Vector4;

// M * (v, w), divided by the fourth component unless M is affine.
Vector3<float> toEye(Matrix4<float> const& m, Vector3<float> const& v, float w)
{
    Vector4<float> const r = m * Vector4<float>(v, w);
    bool const affine = m(3, 0) == 0 && m(3, 1) == 0 && m(3, 2) == 0 && m(3, 3) == 1;
    if (affine || r.w == 0)
        return {r.x, r.y, r.z};
    return {r.x / r.w, r.y / r.w, r.z / r.w};
}

// The program text; a stereo program holds two sets of entries.
zopCore::cString programSource(bool stereo)
{
    zopCore::cString const text = zopUtilities::loadTextResource(cPlaneClipping::kShaderFile, "zopGraphics");
    if (!stereo)
        return text;
    return text.replace("<FORWARD>\n", "<FORWARD>\n#define CLIP_PLANE_ENTRIES 10\n");
}

} // namespace

cPlaneClipping::cPlaneClipping(bool stereo, std::shared_ptr<zopGraphics::cMaterial> modelMaterial)
    : mStereo(stereo), mModelMaterial(std::move(modelMaterial)),
      mProgram(std::make_shared<zopGraphics::cShaderProgram>("planeClipping"))
{
    int const entries = stereo ? 2 * kMaxPlanes : kMaxPlanes;
    mProgram->setPixelShaderSource(programSource(stereo));
    mProgram->addArgument("clipPlaneCount", zopGraphics::ShaderArgument::kSignedInteger, 1, 1);
    mProgram->addArgument("clipPlanePositions", zopGraphics::ShaderArgument::kFloat, 3, entries);
    mProgram->addArgument("clipPlaneNormals", zopGraphics::ShaderArgument::kFloat, 3, entries);
    // Whatever the program draws starts unclipped; only the skin step sets a count.
    mProgram->activated.connect(this, [](zopGraphics::cShaderProgram* program, uint32_t)
                                { program->setArgumentValue("clipPlaneCount", int32_t(0)); });
}

cPlaneClipping::~cPlaneClipping()
{
    mProgram->activated.disconnect(this);
}

void cPlaneClipping::computePlanes(std::vector<std::shared_ptr<cPlane>> const& planes,
                                   cVolumeAppDataset const* dataset)
{
    mCount = 0;
    if (!dataset)
        return;
    for (size_t index = 0; index < planes.size() && index < size_t(kMaxPlanes); ++index)
    {
        cPlane const* plane = planes[index].get();
        if (!plane || !plane->isClipping())
            continue;
        // The plane as it is drawn: its slice rotation turns z onto the plane
        // normal, which the slices of a transverse plane point inferior. Clip
        // state 1 removes the opposite (superior) side.
        zopMath::TransformT<float> const placement = plane->getTransform();
        Vector3<float> normal = placement.getRotation().rotateVector({0, 0, 1});
        if (plane->getClipState() == kPlaneClipFront)
            normal = normal * -1.0f;
        mPositions[size_t(mCount)] = placement.getTranslation();
        mNormals[size_t(mCount)] = normal;
        ++mCount;
    }
}

void cPlaneClipping::writeEyeEntries(zopGraphics::RenderState& state)
{
    if (!state.mShaderProgram)
        return;
    int const eyes = mStereo ? 2 : 1;
    std::vector<float> positions(size_t(3 * kMaxPlanes * eyes));
    std::vector<float> normals(positions.size());
    for (int eye = 0; eye < eyes; ++eye)
    {
        Matrix4<float> const& m = eye == 0 ? state.mModelViewMatrix : state.mViewMatrix;
        for (int entry = 0; entry < kMaxPlanes; ++entry)
        {
            Vector3<float> const p = toEye(m, mPositions[size_t(entry)], 1);
            Vector3<float> const n = toEye(m, mNormals[size_t(entry)], 0);
            size_t const at = size_t(3 * (eye * kMaxPlanes + entry));
            positions[at] = p.x, positions[at + 1] = p.y, positions[at + 2] = p.z;
            normals[at] = n.x, normals[at + 1] = n.y, normals[at + 2] = n.z;
        }
    }
    state.mShaderProgram->setArgumentValue("clipPlanePositions", positions.data());
    state.mShaderProgram->setArgumentValue("clipPlaneNormals", normals.data());
}

void cPlaneClipping::prepareCollection(zopGraphics::RenderState& state)
{
    writeEyeEntries(state);
    setCurrentTransparency(state, 0);
    if (state.mShaderProgram)
        state.mShaderProgram->setArgumentValue("clipPlaneCount", int32_t(0));
}

bool cPlaneClipping::prepareSkin(zopGraphics::RenderState& state, cModel const& skin)
{
    bool anotherFrame = false;
    float const opacity = skin.getOpacity();
    zopGraphics::cNode const* node = skin.getNode().get();
    if ((node && node->getContextObject()) || opacity != 0)
        setCurrentTransparency(state, 1 - opacity);
    else
    {
        setCurrentTransparency(state, 0.95f);
        anotherFrame = true;
    }
    // The skin writes the planes from its own render state as well, so it is
    // cut right also in a frame where the collection is not drawn.
    writeEyeEntries(state);
    if (state.mShaderProgram)
        state.mShaderProgram->setArgumentValue("clipPlaneCount", int32_t(mCount));
    return anotherFrame;
}

// The current material is the scene's model material while the models are
// drawn; another material (the render state holds it read-only) is left alone.
void cPlaneClipping::setCurrentTransparency(zopGraphics::RenderState const& state, float transparency)
{
    if (mModelMaterial && state.mMaterial == mModelMaterial.get())
        mModelMaterial->setTransparency(transparency);
}

} // namespace zopVolumeApp
