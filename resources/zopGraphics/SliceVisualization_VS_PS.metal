<FORWARD>
// Slice shading (GLSL 4.50 for the GPU layer), composed on top of the default
// program: the slice image from the colour texture (unit 0) unlit, stretched
// by the colour levels, with the label mask over it.
//
// Unit 1 "maskTexture": one 16-bit label per slice pixel. Unit 2
// "maskSelectionTexture": one byte per label, non-zero when selected. Unit 3
// "maskColorTableTexture": one colour per label. Both tables hold label L at
// column (L & 0xFF), row (L >> 8).
//
// Levels: each display channel maps lowerColorLevel..upperColorLevel to 0..1.
// Selected labels are tinted with their table colour by highlightAlpha (over
// black instead of the image with highlightOnBlack; no tint at all while the
// alpha is 0, as it is without a complete mask); with showVisibleOnly the
// pixels of labels that are not selected are black. Without a mask (1 x 1) the
// image shows with its levels only. Pixels whose alpha is 0 hold no data
// (outside the volume's content): they are dropped, so the square around the
// slice neither shows black nor hides what lies behind it.
#ifdef QRX_FRAGMENT_STAGE
layout(std140, binding = FRAGMENT_BUFFER(2)) uniform SliceArguments
{
    float highlightAlpha;
    int showVisibleOnly;
    int highlightOnBlack;
    vec3 lowerColorLevel;
    vec3 upperColorLevel;
} uSlice;

layout(binding = 1) uniform usampler2D maskTexture;
layout(binding = 2) uniform usampler2D maskSelectionTexture;
layout(binding = 3) uniform sampler2D maskColorTableTexture;

bool isInside(ivec2 cell, ivec2 size)
{
    return all(greaterThanEqual(cell, ivec2(0))) && all(lessThan(cell, size));
}

// Display values of a colour read from an (on sRGB targets linear) texture.
vec3 displayColor(vec3 color)
{
    return pow(max(color, vec3(0.0)), vec3(1.0 / kGamma));
}
#endif
</FORWARD>
<FRAGMENT>
<BODY>
    {
        vec3 shown = vec3(1.0);
        if (isBound(uColorTexture))
        {
            vec4 sampled = texture(uColorTexture, vTextureCoordinate);
            if (sampled.a < 0.5)
                discard;
            shown = displayColor(sampled.rgb);
        }
        vec3 range = max(uSlice.upperColorLevel - uSlice.lowerColorLevel, vec3(1.0 / 255.0));
        shown = clamp((shown - uSlice.lowerColorLevel) / range, 0.0, 1.0);

        ivec2 maskSize = textureSize(maskTexture, 0);
        if (maskSize.x > 1)
        {
            ivec2 texel = clamp(ivec2(vTextureCoordinate * vec2(maskSize)), ivec2(0), maskSize - 1);
            uint label = texelFetch(maskTexture, texel, 0).r;
            ivec2 cell = ivec2(int(label & 0xFFu), int(label >> 8));
            bool selected = isInside(cell, textureSize(maskSelectionTexture, 0)) &&
                            texelFetch(maskSelectionTexture, cell, 0).r != 0u;
            if (uSlice.showVisibleOnly != 0 && !selected)
                shown = vec3(0.0);
            if (selected && uSlice.highlightAlpha > 0.0 && isInside(cell, textureSize(maskColorTableTexture, 0)))
            {
                vec3 labelColor = displayColor(texelFetch(maskColorTableTexture, cell, 0).rgb);
                vec3 under = uSlice.highlightOnBlack != 0 ? vec3(0.0) : shown;
                shown = mix(under, labelColor, uSlice.highlightAlpha);
            }
        }
        color = vec4(pow(shown, vec3(kGamma)), 1.0);
    }
</BODY>
</FRAGMENT>
