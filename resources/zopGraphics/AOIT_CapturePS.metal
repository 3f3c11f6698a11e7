<FORWARD>
// Order-independent transparency, capture step (GLSL 4.50 for the GPU layer).
// Composed on top of the program current for the transparent geometry: the
// fragment's shaded colour is recorded in a per-pixel list instead of being
// blended, and the resolve step sorts and composites the lists.
//
// Fragment buffer 3: the node pool, records of 12 bytes (colour as RGBA8,
// window depth, link to the pixel's previous record as index + 1, 0 ending
// the list). Fragment buffer 4: the number of records handed out. Fragment
// buffer 5: one list head per viewport pixel (index + 1, 0 for an empty list).
// Fragment buffer 6: the viewport width in pixels.
#ifdef QRX_FRAGMENT_STAGE
// The depth test against the opaque depth runs before the fragment function,
// so fragments hidden by opaque geometry are never recorded.
layout(early_fragment_tests) in;

struct TransparentFragment
{
    uint color;
    float depth;
    uint next;
};

layout(std430, binding = FRAGMENT_BUFFER(3)) buffer TransparentFragmentPool
{
    TransparentFragment uFragmentPool[];
};
layout(std430, binding = FRAGMENT_BUFFER(4)) buffer TransparentFragmentCounter
{
    uint uFragmentCount;
};
layout(std430, binding = FRAGMENT_BUFFER(5)) buffer TransparentFragmentHeads
{
    uint uFragmentHeads[];
};
layout(std430, binding = FRAGMENT_BUFFER(6)) readonly buffer TransparentViewportWidth
{
    uint uViewportWidth;
};
#endif
</FORWARD>
<FRAGMENT>
<BODY>
    {
        // When the pool is full the counter still counts (so the overflow can
        // be seen), but the fragment is left out: nothing is written past the
        // pool's end. Pixels outside the viewport the heads were made for are
        // left out as well.
        uint recordIndex = atomicAdd(uFragmentCount, 1u);
        uvec2 pixel = uvec2(gl_FragCoord.xy);
        uint headIndex = pixel.y * uViewportWidth + pixel.x;
        if (recordIndex < uint(uFragmentPool.length()) && pixel.x < uViewportWidth &&
            headIndex < uint(uFragmentHeads.length()))
        {
            uFragmentPool[recordIndex].color = packUnorm4x8(clamp(color, 0.0, 1.0));
            uFragmentPool[recordIndex].depth = gl_FragCoord.z;
            uFragmentPool[recordIndex].next = atomicExchange(uFragmentHeads[headIndex], recordIndex + 1u);
        }
    }
</BODY>
</FRAGMENT>
