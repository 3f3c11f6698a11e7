#pragma once

#include "geometry/tubes/cSplinedStructure.h"
#include "io/cInputStream.h"
#include "io/cOutputStream.h"
#include "io/cTextStreamReader.h"
#include "io/cTextStreamWriter.h"

#include <cstdint>
#include <memory>

namespace kwrGeometry
{

// The splined-structure text file: "SplinedStructure", the version, the spline
// blocks and the attachment lines, tab-separated with "\r\n" line ends.
//
// Versions 2 to 4 store only the structure id of each identifier (read back as
// (id, 0)); version 5, which the writer writes, stores structure id and number
// so that several splines of one structure and their attachments survive a
// round trip. Irregular control points carry point, up and v-axis from version
// 4 on, point and up before.
std::unique_ptr<cSplinedStructure> readSplinedStructure(std::shared_ptr<zopIO::cInputStream> const& stream);
void writeSplinedStructure(cSplinedStructure const& structure,
                           std::shared_ptr<zopIO::cOutputStream> const& stream);
std::unique_ptr<cSplinedGeometricObject> readSplineRecord(zopIO::cTextStreamReader& reader, int16_t version);
void writeSplineRecord(cSplinedGeometricObject const& spline, zopIO::cTextStreamWriter& writer);

} // namespace kwrGeometry
