// Order-independent transparency, resolve step (GLSL 4.50 for the GPU layer): a
// stand-alone program drawn once over the whole viewport after the capture
// step. Each pixel's list of transparent fragments (see AOIT_CapturePS.metal for
// the record layout) is sorted by depth and composited front to back; the
// result is premultiplied and blended over the opaque picture with
// (One, OneMinusSourceAlpha).
//
// At most kMaxLayers fragments per pixel are kept apart; a fragment beyond them
// is merged behind the farthest kept one, so very deep pixels stay close to the
// exact result instead of losing their far layers.

#ifdef QRX_VERTEX_STAGE
// Vertex buffer 1: the transform block; the rectangle is drawn with identity
// matrices.
layout(std140, binding = VERTEX_BUFFER(1)) uniform TransformUniforms
{
    mat4 modelViewProjection;
    mat4 modelView;
    mat4 normalMatrix;
} uTransform;

layout(location = 0) in vec3 aPosition;
#endif

#ifdef QRX_FRAGMENT_STAGE
struct TransparentFragment
{
    uint color;
    float depth;
    uint next;
};

layout(std430, binding = FRAGMENT_BUFFER(3)) readonly buffer TransparentFragmentPool
{
    TransparentFragment uFragmentPool[];
};
layout(std430, binding = FRAGMENT_BUFFER(5)) readonly buffer TransparentFragmentHeads
{
    uint uFragmentHeads[];
};
layout(std430, binding = FRAGMENT_BUFFER(6)) readonly buffer TransparentViewportWidth
{
    uint uViewportWidth;
};

layout(location = 0) out vec4 oColor;

const int kMaxLayers = 32;

// The premultiplied colour of back seen through front.
vec4 under(vec4 front, vec4 back)
{
    return front + (1.0 - front.a) * back;
}
#endif

//FORWARD

vertex void vertex_main( /*ARGUMENTS*/)
{
//EARLY
    gl_Position = uTransform.modelViewProjection * vec4(aPosition, 1.0);
//RETURN
}

fragment void fragment_main( /*ARGUMENTS*/)
{
    vec4 color = vec4(0.0);
//EARLY
    uvec2 pixel = uvec2(gl_FragCoord.xy);
    uint headIndex = pixel.y * uViewportWidth + pixel.x;
    if (pixel.x >= uViewportWidth || headIndex >= uint(uFragmentHeads.length()))
        discard;

    vec4 layers[kMaxLayers];
    float depths[kMaxLayers];
    for (int i = 0; i < kMaxLayers; ++i)
    {
        layers[i] = vec4(0.0);
        depths[i] = 0.0;
    }
    int count = 0;
    uint poolSize = uint(uFragmentPool.length());
    uint link = uFragmentHeads[headIndex];
    // Records are handed out in increasing order and each links to an earlier
    // one, so links strictly decrease; anything else ends the walk.
    while (link != 0u && link <= poolSize)
    {
        TransparentFragment record = uFragmentPool[link - 1u];
        vec4 straight = unpackUnorm4x8(record.color);
        vec4 layer = vec4(straight.rgb * straight.a, straight.a);
        int at = count;
        while (at > 0 && depths[at - 1] > record.depth)
            --at;
        if (count == kMaxLayers && at == kMaxLayers)
            layers[kMaxLayers - 1] = under(layers[kMaxLayers - 1], layer);
        else
        {
            vec4 pushedOut = layers[kMaxLayers - 1];
            int last = count == kMaxLayers ? kMaxLayers - 1 : count;
            for (int i = last; i > at; --i)
            {
                layers[i] = layers[i - 1];
                depths[i] = depths[i - 1];
            }
            layers[at] = layer;
            depths[at] = record.depth;
            if (count == kMaxLayers)
                layers[kMaxLayers - 1] = under(layers[kMaxLayers - 1], pushedOut);
            else
                ++count;
        }
        if (record.next >= link)
            break;
        link = record.next;
    }
    if (count == 0)
        discard;
    for (int i = 0; i < count; ++i)
        color = under(color, layers[i]);
//RETURN
    oColor = color;
}
