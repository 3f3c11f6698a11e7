// Image files by extension: the first byte picks the reader (PNG, JPEG, the BC1
// container, KTX, BMP), the rest is the file.

#include "imaging/ImageFiles.h"

#include "FuzzInput.h"
#include "core/cExceptionBase.h"

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static char const* const kNames[] = {"f.png", "f.jpg", "f.bc1", "f.ktx", "f.bmp"};
    auto stream = fuzzStream(data + 1, size - 1);
    try
    {
        auto image = zopImaging::readImage(*stream, kNames[data[0] % 5]);
        unsigned char pixel[8];
        if (image->getWidth() > 0 && image->getHeight() > 0)
            image->getPixel(image->getWidth() - 1, image->getHeight() - 1, pixel);
    }
    catch (zopCore::cExceptionBase const&)
    {
    }
    return 0;
}
