#pragma once

#include "core/cString.h"
#include "imaging/cImage.h"
#include "imaging/cImageStreamIO.h"
#include "io/cFile.h"
#include "io/cInputStream.h"
#include "io/cOutputStream.h"
#include "io/cURI.h"

#include <cstdint>
#include <memory>

namespace zopImaging
{

// The reader/writer for a name's extension (.png, .jpg/.jpeg, .bmp, .bc1, .ktx,
// without regard to case); throws "Unrecognized image extension." otherwise.
std::unique_ptr<cImageStreamIO> createImageStreamIO(zopCore::cString const& name);

// Throws "Unable to construct cInputStreamProducer from '%s.'" when no producer
// serves the URI.
std::unique_ptr<cImage> readImage(zopIO::cURI const& uri);
std::unique_ptr<cImage> readImage(zopIO::cFile const& file, uint32_t options);
std::unique_ptr<cImage> readImage(zopIO::cInputStream& stream, zopCore::cString const& name);
void readImage(cImage& image, zopCore::cString const& path, uint32_t options);

void writeImage(cImage const& image, zopCore::cString const& path, uint32_t options);
void writeImage(cImage const& image, zopIO::cFile const& file, uint32_t options);
void writeImage(cImage const& image, zopIO::cOutputStream& stream, zopCore::cString const& name,
                uint32_t options);

// Resource images by name (".png" appended unless present), from "resource:///".
bool resourceImageExists(zopCore::cString const& name);
std::unique_ptr<cImage> readResourceImage(zopCore::cString const& name);
// The "@2x" variant when it exists (isRetina true), else the plain image.
std::unique_ptr<cImage> readResourceImageWithRetina(zopCore::cString const& name, bool& isRetina);

} // namespace zopImaging
