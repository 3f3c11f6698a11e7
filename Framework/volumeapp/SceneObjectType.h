#pragma once

#include <cstdint>

namespace zopVolumeApp
{

// The object type of a hit identity in the anatomical scenes: what a hit fell on.
enum SceneObjectType : int32_t
{
    kSceneObjectNone = 0,
    kSceneObjectModel = 1,
    kSceneObjectPlane = 2,
    kSceneObjectDatasetPin = 3,
    kSceneObjectUser3DPin = 4,
    // Structure models whose pins stand upright (the prosection's meshes).
    kSceneObjectUprightModel = 5,
    kSceneObjectProsectionPin = 6,
    kSceneObjectUserProsectionPin = 7,
};

} // namespace zopVolumeApp
