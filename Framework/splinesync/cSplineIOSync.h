#pragma once

#include "core/cArray.h"
#include "core/cString.h"
#include "geometry/tubes/cSplinedStructure.h"
#include "geometry/tubes/sCylinderControlPoint.h"
#include "io/cSQLCommand.h"

#include "json11.hpp"

#include <cstdint>
#include <string>

namespace zopSpline
{

// Records edits of round splines (one record per changed control point or end
// attachment, successive edits of one collapsing into one record) and turns
// the records into JSON for the local anatomy web service or into stored-
// procedure commands; also fetches and posts JSON documents there.
class cSplineIOSync
{
public:
    struct sCylindricalSplineChange
    {
        sCylindricalSplineChange(kwrGeometry::sCylinderControlPoint const& point, uint64_t splineNumber,
                                 uint64_t pointIndex)
            : mControlPoint(point), mSplineNumber(splineNumber), mPointIndex(pointIndex)
        {
        }
        sCylindricalSplineChange(uint64_t splineNumber, uint64_t pointIndex)
            : mSplineNumber(splineNumber), mPointIndex(pointIndex)
        {
        }

        kwrGeometry::sCylinderControlPoint mControlPoint;
        uint64_t mSplineNumber = 0;
        uint64_t mPointIndex = 0;
    };
    using sAttachmentChange = kwrGeometry::cSplinedStructure::sSplineAttachment;

    // Change kinds of the conversions.
    static constexpr int kAdd = 0;
    static constexpr int kUpdate = 1;
    static constexpr int kDelete = 2;

    // The service listens on the local machine at the port (a setting).
    explicit cSplineIOSync(int port = 8733) : mPort(port) {}

    static cSplineIOSync& instance();

    void setPort(int port) { mPort = port; }
    int getPort() const { return mPort; }
    std::string getBaseAddress() const;

    void recordControlPointChange(kwrGeometry::cSplinedGeometricObject const& spline, uint64_t index,
                                  bool ignore);
    void recordAttachmentChange(sAttachmentChange const& change, bool ignore);
    void recordSpline(kwrGeometry::cSplinedGeometricObject const& spline,
                      kwrGeometry::cSplinedStructure const& structure);

    static json11::Json::object pointChangeToJSON(sCylindricalSplineChange const& change, int kind);
    static json11::Json::object attachmentChangeToJSON(sAttachmentChange const& change, int kind);
    static void pointChangeToCommand(sCylindricalSplineChange const& change, zopIO::cSQLCommand& command,
                                     int kind);
    // Deleting an attachment names "SplineAttachment_Delete", never a point
    // procedure.
    static void attachmentChangeToCommand(sAttachmentChange const& change, zopIO::cSQLCommand& command,
                                          int kind);

    json11::Json get(zopCore::cString const& path) const;
    json11::Json post(zopCore::cString const& path, json11::Json const& body) const;
    static json11::Json parseJSON(char const* text, std::string& error);

    zopCore::cArray<sCylindricalSplineChange> mPointChanges;
    zopCore::cArray<sAttachmentChange> mAttachmentChanges;

private:
    int mPort;
};

} // namespace zopSpline
