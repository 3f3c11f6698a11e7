/*
 * Tests the client that collects spline edits and exchanges them as JSON with a web service. The
 * first test watches the two lists of pending changes, where a newer edit of the same thing
 * replaces the older one. The second pins the JSON text of single changes and the parser's error
 * reports. The third sends real requests to a loopback server that echoes what it receives.
 */
#include "geometry/tubes/cCylindricalSpline.h"
#include "splinesync/cSplineIOSync.h"

#include "cLoopbackServer.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using kwrGeometry::cCylindricalSpline;
using zopSpline::cSplineIOSync;

std::string dump(json11::Json const& json)
{
    return json.dump();
}

TEST(SplineIOSync, RecordsCollapse)
{
    cSplineIOSync sync;
    cCylindricalSpline five({1, 5}, ""), six({1, 6}, "");
    for (int i = 0; i < 4; ++i)
    {
        five.addControlPoint({{float(i), 0, 0}, 1, {0, 1, 0}});
        six.addControlPoint({{float(i), 1, 0}, 1, {0, 1, 0}});
    }
    sync.recordControlPointChange(five, 3, false);
    five.setControlPointPosition(3, {7, 7, 7});
    sync.recordControlPointChange(five, 3, false);
    ASSERT_EQ(1u, sync.mPointChanges.count());
    // The entry holds the position from the second call, so a collapsed record carries the latest
    // state.
    EXPECT_EQ(zopMath::Vector3<float>(7, 7, 7), sync.mPointChanges[0].mControlPoint.point);
    sync.recordControlPointChange(six, 3, false);
    sync.recordControlPointChange(six, 2, true);
    // The two calls for spline 6 add one entry between them: the count goes from 1 to 2, not to 3.
    EXPECT_EQ(2u, sync.mPointChanges.count());

    sync.recordAttachmentChange({{1, 6}, {1, 5}, 1, 0.25f}, false);
    sync.recordAttachmentChange({{1, 6}, {1, 5}, 1, 0.75f}, false);
    ASSERT_EQ(1u, sync.mAttachmentChanges.count());
    // Same parent, child and end, so the later t replaces the earlier one.
    EXPECT_FLOAT_EQ(0.75f, sync.mAttachmentChanges[0].t);

    kwrGeometry::cSplinedStructure structure("s");
    auto const member = std::make_shared<cCylindricalSpline>(kwrGeometry::cGeometricObjectId(1, 7), "");
    for (int i = 0; i < 4; ++i)
        member->addControlPoint({{float(i), 2, 0}, 1, {0, 1, 0}});
    structure.addSpline(member);
    structure.attachSpline({1, 5}, 0, {1, 7}, false, 0.5f);
    sync.recordSpline(*member, structure);
    // Recording a whole spline adds its four control points to the two entries already pending,
    // and its one attachment to the one pending.
    EXPECT_EQ(6u, sync.mPointChanges.count());
    EXPECT_EQ(2u, sync.mAttachmentChanges.count());
}

TEST(SplineIOSync, JSONForms)
{
    cSplineIOSync::sCylindricalSplineChange const change({{1, 2, 3}, 0.5f, {0, 1, 0}}, 5, 3);
    // The second argument selects the form: 2 gives just the point's index and the spline's
    // number, while 1 also carries the point's data, such as the radius.
    EXPECT_EQ("{\"pointIx\": 3, \"splineId\": 5}", dump(cSplineIOSync::pointChangeToJSON(change, 2)));
    EXPECT_EQ(0.5, cSplineIOSync::pointChangeToJSON(change, 1)["radius"].number_value());
    cSplineIOSync::sAttachmentChange const tail{{1, 6}, {1, 5}, 1, 0.25f};
    // End 1 is written as "T". The value 0.25 is exact in binary, so widening the float to a
    // double adds no stray digits to the text.
    EXPECT_EQ("{\"attachToSplineID\": 6, \"splineId\": 5, \"t\": 0.25, \"type\": \"T\"}",
              dump(cSplineIOSync::attachmentChangeToJSON(tail, 0)));

    std::string error;
    EXPECT_TRUE(cSplineIOSync::parseJSON(nullptr, error).is_null());
    EXPECT_EQ("null input", error);
    // Comments are accepted in the input.
    EXPECT_TRUE(cSplineIOSync::parseJSON("{} // note", error).is_object());
    EXPECT_TRUE(cSplineIOSync::parseJSON("{", error).is_null());
    EXPECT_FALSE(error.empty());
}

TEST(SplineIOSync, GetAndPostAgainstTheService)
{
    qrxTest::cLoopbackServer server;
    // The handlers are registered before the server starts. This one returns the request path,
    // which shows the prefix that get() puts before the resource name.
    server.getServer().Get(
        ".*", [](httplib::Request const& request, httplib::Response& response)
        { response.set_content("{\"path\": \"" + request.path + "\"}", "application/json"); });
    server.getServer().Post(".*",
                            [](httplib::Request const& request, httplib::Response& response)
                            {
                                // For a path containing "empty" no content is set, and post() must
                                // turn the empty reply into a null value instead of throwing.
                                if (request.path.find("empty") == std::string::npos)
                                    response.set_content(request.body, "application/json");
                            });
    server.start();
    cSplineIOSync sync(server.getPort());
    EXPECT_EQ("/AnatomyService.svc/json/Splines", sync.get("Splines")["path"].string_value());
    json11::Json const body = json11::Json::object{{"splineId", 5}};
    EXPECT_EQ(5, sync.post("Points", body)["splineId"].int_value());
    EXPECT_TRUE(sync.post("empty", body).is_null());
}

} // namespace
