#pragma once

#include "core/cLocale.h"
#include "core/cString.h"
#include "imaging/cImage.h"
#include "imaging/cImageStreamIO.h"
#include "io/cFile.h"
#include "io/cInputStream.h"
#include "io/cOutputStream.h"
#include "io/cURI.h"

#include <cstdint>
#include <memory>
#include <optional>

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

// Resource images by name (".png" appended unless present): from "resource:///"
// with the locale that names none, else from the resource localised for the
// locale. Reading a missing localised resource throws
// "Image resource not found: " followed by the file name.
bool resourceImageExists(zopCore::cString const& name,
                         zopCore::cLocale const& locale = zopCore::cLocale::kNoLocale);
std::unique_ptr<cImage> readResourceImage(zopCore::cString const& name,
                                          zopCore::cLocale const& locale = zopCore::cLocale::kNoLocale);
// The "@2x" variant when it exists unlocalised (isRetina true), else the plain
// image; either read with the locale.
std::unique_ptr<cImage>
readResourceImageWithRetina(zopCore::cString const& name, bool& isRetina,
                            zopCore::cLocale const& locale = zopCore::cLocale::kNoLocale);

// Bundle images: the file name + ".png" in the localisation bundle's folder when
// one is set, else (or when it lacks the file) in the application's resources
// folder. Names never leave their folder.
std::optional<zopCore::cString> findBundleImagePath(zopCore::cString const& name);
bool bundleImageExists(zopCore::cString const& name);
// Null when the bundle has no such image.
std::unique_ptr<cImage> loadBundleImage(zopCore::cString const& name);
// The "@2x" image when the bundle has it (isRetina true), else the plain one.
std::unique_ptr<cImage> loadBundleImageWithRetina(zopCore::cString const& name, bool& isRetina);

} // namespace zopImaging
