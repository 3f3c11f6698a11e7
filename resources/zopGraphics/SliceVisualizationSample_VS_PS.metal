<FORWARD>
// The fallback slice shading, chosen after the regular slice program failed to
// build on this machine: the slice image is read texel by texel (no filtering)
// and stretched by the colour levels; the label mask is not drawn over it.
// Pixels whose alpha is 0 hold no data and are dropped.
#ifdef QRX_FRAGMENT_STAGE
layout(std140, binding = FRAGMENT_BUFFER(2)) uniform SliceArguments
{
    float highlightAlpha;
    int showVisibleOnly;
    int highlightOnBlack;
    vec3 lowerColorLevel;
    vec3 upperColorLevel;
} uSlice;
#endif
</FORWARD>
<FRAGMENT>
<BODY>
    {
        vec3 shown = vec3(1.0);
        if (isBound(uColorTexture))
        {
            ivec2 size = textureSize(uColorTexture, 0);
            ivec2 texel = clamp(ivec2(vTextureCoordinate * vec2(size)), ivec2(0), size - 1);
            vec4 sampled = texelFetch(uColorTexture, texel, 0);
            if (sampled.a < 0.5)
                discard;
            shown = pow(max(sampled.rgb, vec3(0.0)), vec3(1.0 / kGamma));
        }
        vec3 range = max(uSlice.upperColorLevel - uSlice.lowerColorLevel, vec3(1.0 / 255.0));
        shown = clamp((shown - uSlice.lowerColorLevel) / range, 0.0, 1.0);
        color = vec4(pow(shown, vec3(kGamma)), 1.0);
    }
</BODY>
</FRAGMENT>
