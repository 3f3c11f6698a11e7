// imgconv: reads an image file and writes it in the format of the output name.
//
//   imgconv [--drop-alpha] [--flip] INPUT OUTPUT
//
// Formats by extension: .png, .jpg/.jpeg, .bc1, .ktx (read and write) and .bmp
// (write only). Prints the size, colour space and compression of what was read.

#include "core/cExceptionBase.h"
#include "imaging/ImageFiles.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

int usage()
{
    std::fprintf(stderr, "usage: imgconv [--drop-alpha] [--flip] INPUT OUTPUT\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    uint32_t readOptions = 0;
    uint32_t writeOptions = 0;
    std::string paths[2];
    int count = 0;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--drop-alpha") == 0)
            writeOptions |= zopImaging::cImageStreamIO::kDropAlpha;
        else if (std::strcmp(argv[i], "--flip") == 0)
            readOptions |= zopImaging::cImageStreamIO::kFlipRowOrder;
        else if (argv[i][0] == '-' || count == 2)
            return usage();
        else
            paths[count++] = argv[i];
    }
    if (count != 2)
        return usage();
    try
    {
        auto image = zopImaging::readImage(zopIO::cFile(zopCore::cString(paths[0])), readOptions);
        std::printf("%s: %u x %u, %s, compression %d\n", paths[0].c_str(), image->getWidth(),
                    image->getHeight(),
                    zopImaging::getColorSpaceName(image->getColorSpace()).toStdString().c_str(),
                    image->getCompressionType());
        zopImaging::writeImage(*image, zopCore::cString(paths[1]), writeOptions);
    }
    catch (zopCore::cExceptionBase const& e)
    {
        std::fprintf(stderr, "imgconv: %s\n", e.getMessage().toStdString().c_str());
        return 1;
    }
    return 0;
}
