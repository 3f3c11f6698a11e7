// The renderer's default program (GLSL 4.50 for the GPU layer): the transform,
// material and light blocks, the vertex layouts selected by the function
// constants, a colour texture on unit 0 and a normal map on unit 10.
//
// With function constant 5 set the program leaves out the eye position (its
// varying and its work): the lighting then treats the light as directional and
// adds no specular term. The renderer sets it only where that changes nothing.
//
// Programs that extend it add their sections at the markers: declarations in
// front of the FORWARD marker, parameters in front of ARGUMENTS, code in front of
// EARLY (before the default's own work) and in front of RETURN (after it). The
// fragment function computes "color"; its return part writes it out.

#define HAS_NORMALS FUNCTION_CONSTANT_0
#define HAS_TEXTURE_COORDINATES FUNCTION_CONSTANT_1
#define HAS_VERTEX_COLORS FUNCTION_CONSTANT_2
#define HAS_TANGENTS FUNCTION_CONSTANT_4
#ifdef FUNCTION_CONSTANT_5
#define WITHOUT_EYE_POSITION FUNCTION_CONSTANT_5
#else
#define WITHOUT_EYE_POSITION 0
#endif
const float kGamma = FUNCTION_CONSTANT_3;

// Vertex buffer 1: 192 bytes, column-major matrices.
layout(std140, binding = VERTEX_BUFFER(1)) uniform TransformUniforms
{
    mat4 modelViewProjection;
    mat4 modelView;
    mat4 normalMatrix;
} uTransform;

#ifdef QRX_VERTEX_STAGE
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
// The texture coordinate, or in layout 5 the vertex colour.
layout(location = 2) in vec4 aAttribute2;
layout(location = 3) in vec4 aTangent;
#define STAGE_LINK out
#else
#define STAGE_LINK in
#endif

#if !WITHOUT_EYE_POSITION
layout(location = 0) STAGE_LINK vec3 vEyePosition;
#endif
layout(location = 1) STAGE_LINK vec3 vNormal;
layout(location = 2) STAGE_LINK vec2 vTextureCoordinate;
layout(location = 3) STAGE_LINK vec3 vColor;
layout(location = 4) STAGE_LINK vec4 vTangent;

#ifdef QRX_FRAGMENT_STAGE
// Fragment buffer 0: 96 bytes.
layout(std140, binding = FRAGMENT_BUFFER(0)) uniform MaterialUniforms
{
    vec4 firstColor;
    vec4 diffuseColor;
    vec4 specularColor;
    vec4 emissiveColor;
    vec4 highlightColor;
    float shininess;
    float transparency;
    int faceLighting;
    int padding;
} uMaterial;

// Fragment buffer 1: 64 bytes, one light in eye space.
layout(std140, binding = FRAGMENT_BUFFER(1)) uniform LightUniforms
{
    vec4 position;
    vec4 color;
    vec4 reserved;
    float diffuseIntensity;
    float specularIntensity;
    float spotCosCutoff;
    float spotExponent;
} uLight;

layout(binding = 0) uniform sampler2D uColorTexture;
layout(binding = 10) uniform sampler2D uNormalMap;
layout(location = 0) out vec4 oColor;

// Colours are given as they should show; on an sRGB target they are made linear
// first.
vec3 linearColor(vec3 color)
{
    return kGamma == 1.0 ? color : pow(max(color, vec3(0.0)), vec3(kGamma));
}

bool isBound(sampler2D textureUnit)
{
    return textureSize(textureUnit, 0).x > 0;
}

vec3 surfaceNormal()
{
    vec3 normal = normalize(vNormal);
#if HAS_TANGENTS
    if (isBound(uNormalMap) && dot(vTangent.xyz, vTangent.xyz) > 0.0)
    {
        vec3 tangent = normalize(vTangent.xyz - normal * dot(normal, vTangent.xyz));
        vec3 bitangent = cross(normal, tangent) * (vTangent.w < 0.0 ? -1.0 : 1.0);
        vec3 mapped = texture(uNormalMap, vTextureCoordinate).xyz * 2.0 - 1.0;
        normal = normalize(mat3(tangent, bitangent, normal) * mapped);
    }
#endif
    if (uMaterial.faceLighting == 2 && !gl_FrontFacing)
        normal = -normal;
    return normal;
}

vec4 shadeFragment()
{
    vec4 texel = vec4(1.0);
#if HAS_TEXTURE_COORDINATES
    if (isBound(uColorTexture))
        texel = texture(uColorTexture, vTextureCoordinate);
#endif
    vec3 diffuse = linearColor(uMaterial.diffuseColor.rgb);
#if HAS_VERTEX_COLORS
    diffuse = linearColor(vColor);
#endif
    vec3 color = linearColor(uMaterial.firstColor.rgb);
#if HAS_NORMALS
    if (uMaterial.faceLighting != 0)
    {
        vec3 normal = surfaceNormal();
        vec3 lightColor = linearColor(uLight.color.rgb);
#if WITHOUT_EYE_POSITION
        float lambert = max(dot(normal, normalize(uLight.position.xyz)), 0.0);
        color += linearColor(uMaterial.emissiveColor.rgb) + diffuse * lightColor * lambert * uLight.diffuseIntensity;
#else
        vec3 toLight = uLight.position.w == 0.0 ? normalize(uLight.position.xyz)
                                                : normalize(uLight.position.xyz - vEyePosition);
        float lambert = max(dot(normal, toLight), 0.0);
        vec3 halfway = normalize(toLight + normalize(-vEyePosition));
        float highlight = lambert > 0.0 ? pow(max(dot(normal, halfway), 0.0), max(uMaterial.shininess * 128.0, 1.0)) : 0.0;
        color += linearColor(uMaterial.emissiveColor.rgb) + diffuse * lightColor * lambert * uLight.diffuseIntensity +
                 linearColor(uMaterial.specularColor.rgb) * lightColor * highlight * uLight.specularIntensity;
#endif
    }
#else
    if (uMaterial.faceLighting != 0)
        color += diffuse + linearColor(uMaterial.emissiveColor.rgb);
#endif
    color *= texel.rgb;
    color = mix(color, linearColor(uMaterial.highlightColor.rgb), uMaterial.highlightColor.a);
    return vec4(color, (1.0 - uMaterial.transparency) * texel.a);
}
#endif

//FORWARD

vertex void vertex_main( /*ARGUMENTS*/)
{
    vec4 position = vec4(aPosition, 1.0);
//EARLY
#if !WITHOUT_EYE_POSITION
    vEyePosition = (uTransform.modelView * position).xyz;
#endif
    vNormal = HAS_NORMALS != 0 ? mat3(uTransform.normalMatrix) * aNormal : vec3(0.0);
    vTextureCoordinate = HAS_TEXTURE_COORDINATES != 0 ? aAttribute2.xy : vec2(0.0);
    vColor = HAS_VERTEX_COLORS != 0 ? aAttribute2.xyz : vec3(1.0);
    vTangent = HAS_TANGENTS != 0 ? vec4(mat3(uTransform.modelView) * aTangent.xyz, aTangent.w) : vec4(0.0);
    gl_Position = uTransform.modelViewProjection * position;
    gl_PointSize = 3.0;
//RETURN
}

fragment void fragment_main( /*ARGUMENTS*/)
{
    vec4 color = vec4(0.0);
//EARLY
    color = shadeFragment();
//RETURN
    oColor = color;
}

