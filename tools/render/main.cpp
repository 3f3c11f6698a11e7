// render: draws a scene file or a built-in test scene headlessly and writes a PNG.
//
//   render [--size WxH] [--eye x,y,z] [--target x,y,z] [--up x,y,z] [--ortho]
//          [--mode polygonal|lines|points|linepoints] [--background r,g,b]
//          (--scene NAME | FILE) OUTPUT.png
//
// FILE is read by its extension (.iv, .obj, .ply). Without --eye the camera frames the
// scene's box. --list prints the built-in scene names.

#include "BuiltinScenes.h"
#include "SceneRendering.h"

#include "core/cExceptionBase.h"
#include "imaging/ImageFiles.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace
{

int usage()
{
    std::fprintf(stderr, "usage: render [--size WxH] [--eye x,y,z] [--target x,y,z] [--up x,y,z] [--ortho]\n"
                         "              [--mode polygonal|lines|points|linepoints] [--background r,g,b]\n"
                         "              (--scene NAME | FILE) OUTPUT.png\n"
                         "       render --list\n");
    return 2;
}

bool parseVector(char const* text, zopMath::Vector3<float>& v)
{
    return std::sscanf(text, "%f,%f,%f", &v.x, &v.y, &v.z) == 3;
}

} // namespace

int main(int argc, char** argv)
{
    zopRenderTool::sRenderSettings settings;
    std::string sceneName;
    std::string paths[2];
    int count = 0;
    std::map<std::string, int32_t> const modes{
        {"polygonal", 1}, {"lines", 2}, {"points", 3}, {"linepoints", 4}};
    for (int i = 1; i < argc; ++i)
    {
        std::string const arg = argv[i];
        bool const hasValue = i + 1 < argc;
        zopMath::Vector3<float> v;
        if (arg == "--list")
        {
            for (std::string const& name : zopRenderTool::getBuiltinSceneNames())
                std::printf("%s\n", name.c_str());
            return 0;
        }
        if (arg == "--ortho")
            settings.camera.orthographic = true;
        else if (arg == "--size" && hasValue)
        {
            if (std::sscanf(argv[++i], "%ux%u", &settings.width, &settings.height) != 2 ||
                settings.width == 0 || settings.height == 0 || settings.width > 16384 ||
                settings.height > 16384)
                return usage();
        }
        else if ((arg == "--eye" || arg == "--target" || arg == "--up" || arg == "--background") && hasValue)
        {
            if (!parseVector(argv[++i], v))
                return usage();
            if (arg == "--eye")
                settings.camera.eye = v;
            else if (arg == "--target")
                settings.camera.target = v;
            else if (arg == "--up")
                settings.camera.up = v;
            else
                settings.background = {v.x, v.y, v.z, 1.0f};
        }
        else if (arg == "--mode" && hasValue)
        {
            auto const found = modes.find(argv[++i]);
            if (found == modes.end())
                return usage();
            settings.renderMode = found->second;
        }
        else if (arg == "--scene" && hasValue)
            sceneName = argv[++i];
        else if (arg.empty() || arg[0] == '-' || count == 2)
            return usage();
        else
            paths[count++] = arg;
    }
    if (count != (sceneName.empty() ? 2 : 1))
        return usage();
    try
    {
        auto const scene = sceneName.empty() ? zopRenderTool::loadSceneFile(paths[0])
                                             : zopRenderTool::makeBuiltinScene(sceneName);
        zopRenderTool::cHeadlessRenderer renderer;
        auto const image = renderer.render(scene, settings);
        zopImaging::writeImage(*image, zopCore::cString(paths[count - 1]), 0);
        std::printf("%ux%u written to %s\n", settings.width, settings.height, paths[count - 1].c_str());
    }
    catch (zopCore::cExceptionBase const& e)
    {
        std::fprintf(stderr, "render: %s\n", e.getMessage().toStdString().c_str());
        return 1;
    }
    return 0;
}
