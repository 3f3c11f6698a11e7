<FORWARD>
// Plane clipping (GLSL 4.50 for the GPU layer), composed on top of the program
// before it: fragments on the positive side of any of the first clipPlaneCount
// planes are dropped. Positions and normals are in eye space, one entry per
// plane; a plane whose normal is reversed removes the other side.
#ifndef CLIP_PLANE_ENTRIES
#define CLIP_PLANE_ENTRIES 5
#endif
#ifdef QRX_FRAGMENT_STAGE
layout(std140, binding = FRAGMENT_BUFFER(2)) uniform PlaneClippingArguments
{
    int clipPlaneCount;
    vec3 clipPlanePositions[CLIP_PLANE_ENTRIES];
    vec3 clipPlaneNormals[CLIP_PLANE_ENTRIES];
} uClipping;
#endif
</FORWARD>
<FRAGMENT>
<EARLY>
    for (int plane = 0; plane < min(uClipping.clipPlaneCount, 5); ++plane)
    {
        if (dot(vEyePosition - uClipping.clipPlanePositions[plane], uClipping.clipPlaneNormals[plane]) > 0.0)
            discard;
    }
</EARLY>
</FRAGMENT>
