// phantom-gen: writes the synthetic phantom datasets, the term database and their truth files.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "tools/phantom/containers/EncVariant.h"
#include "tools/phantom/containers/PakVariant.h"
#include "tools/phantom/containers/ZipVariant.h"
#include "tools/phantom/package/Generator.h"
#include "tools/phantom/package/Signing.h"
#include "tools/phantom/partitions/StoredPartitions.h"

namespace
{

int usage()
{
    std::fprintf(
        stderr,
        "usage: phantom-gen all --out DIR [--preset tiny|small|medium|large] [--seed N]\n"
        "                   [--datasets body,head,prosections] [--texture mild|flat] [--iv text|binary]\n"
        "                   [--no-ct] [--fixtures] [--base-url URL]\n"
        "       phantom-gen terms --out DIR\n");
    // Exit code 2 marks wrong usage and is distinct from the 1 that main returns for a caught
    // exception.
    return 2;
}

// Cuts the text at commas and drops empty pieces: "body,,head," gives body and head, and an empty
// text gives an empty list. Spaces are kept, so "body, head" yields " head", which matches no
// dataset name in generateAll.
std::vector<std::string> split(std::string const& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // With start equal to the size, find reports nothing and the empty rest is dropped; start then
    // becomes size + 1, which ends the loop.
    while (start <= text.size())
    {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        if (comma > start)
            parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return parts;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    std::string command = argv[1];
    phantom::sOptions options;
    try
    {
        for (int i = 2; i < argc; ++i)
        {
            std::string arg = argv[i];
            // Captures i by reference, so taking a value moves the option loop past it and the
            // value is not parsed as an option of its own.
            auto value = [&]() -> std::string
            {
                if (i + 1 >= argc)
                    throw std::invalid_argument(arg + " needs a value");
                return argv[++i];
            };
            if (arg == "--out")
                options.out = value();
            else if (arg == "--preset")
                options.presetName = value();
            else if (arg == "--seed")
                options.seed = std::stoull(value());
            else if (arg == "--datasets")
                options.datasets = split(value());
            else if (arg == "--texture")
            {
                std::string t = value();
                if (t != "mild" && t != "flat")
                    throw std::invalid_argument("--texture takes mild or flat");
                options.mildTexture = t == "mild";
            }
            else if (arg == "--iv")
            {
                std::string t = value();
                if (t != "text" && t != "binary")
                    throw std::invalid_argument("--iv takes text or binary");
                // Stores 0 or 1. The model writer falls back to the preset for a negative value,
                // so giving --iv in either form overrides the preset's choice.
                options.binaryModels = t == "binary";
            }
            else if (arg == "--no-ct")
                options.ct = false;
            else if (arg == "--fixtures")
                options.fixtures = true;
            else if (arg == "--key")
                options.keyFolder = value();
            else if (arg == "--disk")
                options.disk = true;
            else if (arg == "--variants")
                options.variants = true;
            else if (arg == "--base-url")
                options.baseUrl = value();
            else
                throw std::invalid_argument("unknown option " + arg);
        }
        // The result is dropped: the call is made for its exception, which stops an unknown preset
        // name before any file is written.
        phantom::preset(options.presetName);
        // Passed as a function that generateAll calls with the output folder once the selected
        // datasets have been written.
        options.storePartitions = phantom::writeStoredPartitions;
        auto start = std::chrono::steady_clock::now();
        // The command is compared after the options are parsed, so a bad option is reported even
        // when the command is unknown too.
        if (command == "all")
        {
            phantom::generateAll(options);
            if (options.variants)
            {
                // These follow generateAll, so the datasets selected for this run already lie
                // under the output folder.
                phantom::writeZipVariant(options.out, options.keyFolder);
                phantom::writePakVariant(options.out, options.keyFolder);
                phantom::writeEncVariant(options.out, options.keyFolder);
            }
        }
        else if (command == "keygen")
            phantom::makeSigningKey(options.out);
        else if (command == "terms")
            phantom::generateTerms(options.out);
        else
            return usage();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("phantom-gen %s: %s written in %.1f s\n", command.c_str(), options.out.c_str(), seconds);
        return 0;
    }
    catch (std::exception const& e)
    {
        // Bad options, a --seed that std::stoull cannot read and errors thrown during generation
        // all end here, with the message on stderr.
        std::fprintf(stderr, "phantom-gen: %s\n", e.what());
        return 1;
    }
}
