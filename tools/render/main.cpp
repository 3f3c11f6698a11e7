// render: draws a scene file or a built-in test scene headlessly and writes a PNG.
//
//   render [--size WxH] [--eye x,y,z] [--target x,y,z] [--up x,y,z] [--ortho]
//          [--mode polygonal|lines|points|linepoints] [--background r,g,b]
//          (--scene NAME | FILE) OUTPUT.png
//   render --dataset FOLDER [--terms FILE] [--planes] [--clip] [--pins] [--cross-section x|y|z]
//          [--size WxH] [--eye x,y,z] [--target x,y,z] [--up x,y,z] OUTPUT.png
//
// FILE is read by its extension (.iv, .obj, .ply). Without --eye the camera frames the
// scene's box. --list prints the built-in scene names. --dataset opens a dataset folder
// and draws its models and skin seen from the front; --planes adds three section planes
// through the centre showing slice images, --clip lets the transverse plane clip, --pins
// shows the dataset's pins; --cross-section draws the section view of one axis instead.

#include "BuiltinScenes.h"
#include "DatasetRendering.h"
#include "SceneRendering.h"

#include "core/cExceptionBase.h"
#include "imaging/ImageFiles.h"

#include <cstdio>
#include <cstdlib>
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
                         "       render --dataset FOLDER [--terms FILE] [--planes] [--clip] [--pins]\n"
                         "              [--cross-section x|y|z] [--size WxH] [--eye x,y,z] OUTPUT.png\n"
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
    // Keeps a folder named by the caller.
    setenv("QRX_RESOURCES_DIR", QRX_SOURCE_RESOURCES_DIR, 0);
    zopRenderTool::sRenderSettings settings;
    std::string sceneName;
    zopRenderTool::sDatasetView dataset;
    bool datasetOption = false;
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
        else if (arg == "--dataset" && hasValue)
            dataset.folder = argv[++i];
        else if (arg == "--terms" && hasValue)
        {
            datasetOption = true;
            dataset.terms = argv[++i];
        }
        else if (arg == "--planes")
            datasetOption = dataset.planes = true;
        else if (arg == "--clip")
            datasetOption = dataset.clip = true;
        else if (arg == "--pins")
            datasetOption = dataset.pins = true;
        else if (arg == "--cross-section" && hasValue)
        {
            std::string const axis = argv[++i];
            if (axis.size() != 1 || axis[0] < 'x' || axis[0] > 'z')
                return usage();
            datasetOption = true;
            dataset.crossSectionAxis = uint32_t(axis[0] - 'x');
        }
        else if (arg.empty() || arg[0] == '-' || count == 2)
            return usage();
        else
            paths[count++] = arg;
    }
    bool const datasetMode = !dataset.folder.empty();
    if (count != (sceneName.empty() && !datasetMode ? 2 : 1) || (datasetMode && !sceneName.empty()) ||
        (datasetOption && !datasetMode))
        return usage();
    try
    {
        if (datasetMode)
        {
            zopRenderTool::cHeadlessRenderer renderer;
            auto const image = zopRenderTool::renderDataset(renderer, dataset, settings);
            zopImaging::writeImage(*image, zopCore::cString(paths[0]), 0);
            std::printf("%ux%u written to %s\n", settings.width, settings.height, paths[0].c_str());
            return 0;
        }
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
