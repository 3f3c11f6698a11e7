/*
 * Converts glTF files into pins files, one at a time or for a whole folder tree, where each file
 * found becomes a job for runPinsFileJobs.
 */
#include "app/developer/GLTFPins.h"

#include "io/JSON.h"

#include <cctype>
#include <string>

namespace Quoravex
{

bool convertGLTFFile(zopIO::cFile const& gltf, zopIO::cFile const& output,
                     PinsFileErrorCallback const& onError)
{
    json11::Json const document = readPinDocument(gltf);
    // The count is checked before the pins are built and the output is written.
    checkPinCount(countPinNodes(document), gltf);
    return writePinsFile(pinsFromGLTF(document), output, onError);
}

std::vector<std::filesystem::path> findGLTFFiles(std::filesystem::path const& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // The first file system error ends the search and the files found so far are returned; a
    // folder that cannot be opened gives an empty list.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    {
        std::string extension = it->path().extension().string();
        // Lower-casing lets "A.GLTF" match. The cast to unsigned char is needed because tolower is
        // undefined for negative values.
        for (char& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (extension == ".gltf" && it->is_regular_file(error))
            files.push_back(it->path());
    }
    return files;
}

void convertGLTFFolder(std::filesystem::path const& folder, PinsFileQuestion const& ask)
{
    std::vector<PinsFileJob> jobs;
    for (std::filesystem::path const& gltf : findGLTFFiles(folder))
    {
        // "a/heart.gltf" gives "a/heart-pins.json", beside its source.
        std::filesystem::path const output = gltf.parent_path() / (gltf.stem().string() + "-pins.json");
        // Both paths are captured by copy, as the jobs run after this loop has ended.
        jobs.push_back([gltf, output](PinsFileErrorCallback const& onError)
                       { return convertGLTFFile(gltf.string().c_str(), output.string().c_str(), onError); });
    }
    runPinsFileJobs(jobs, "Save Pin Error - Continue?", ask);
}

} // namespace Quoravex
