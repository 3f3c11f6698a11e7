/*
 * Writes splined structures to text and reads them back through in-memory streams, and checks
 * older formats and error messages. The text holds a header, the splines with their control
 * points, and then the attachments, which refer to splines by identifier. The reader takes items
 * separated by spaces, tabs or line ends, so the hand-written inputs are laid out more loosely
 * than the written ones.
 */
#include "geometry/tubes/SplinedStructureFile.h"
#include "io/cBufferInputStream.h"
#include "io/cBufferOutputStream.h"

#include "ExceptionMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using kwrGeometry::cCylindricalSpline;
using kwrGeometry::cGeometricObjectId;
using kwrGeometry::cIrregularCylindricalSpline;
using kwrGeometry::cSplinedStructure;

std::shared_ptr<zopIO::cInputStream> streamOf(std::string const& text)
{
    auto buffer = std::make_shared<zopIO::ByteBuffer>(reinterpret_cast<unsigned char const*>(text.data()),
                                                      int(text.size()));
    // The stream is given the buffer by shared pointer, so the local variable may go out of scope
    // here.
    return std::make_shared<zopIO::cBufferInputStream>(buffer);
}

std::string write(cSplinedStructure const& structure)
{
    auto const out = std::make_shared<zopIO::cBufferOutputStream>();
    kwrGeometry::writeSplinedStructure(structure, out);
    auto const buffer = out->getBuffer();
    // The length is passed explicitly, as the buffer's content is not a null-terminated string.
    return std::string(reinterpret_cast<char const*>(buffer->getData()), size_t(buffer->getSize()));
}

TEST(SplinedStructureFile, RoundTripKeepsIdentifiersAndIrregularFrames)
{
    cSplinedStructure structure("vessel");
    for (uint16_t number : {7, 8})
    {
        auto round = std::make_shared<cCylindricalSpline>(cGeometricObjectId(12, number), "");
        for (int i = 0; i < 4; ++i)
            round->addControlPoint({{float(i), float(number), 0}, 0.5f, {0, 1, 0}});
        structure.addSpline(round);
    }
    auto irregular = std::make_shared<cIrregularCylindricalSpline>(cGeometricObjectId(12, 9), "");
    for (int i = 0; i < 4; ++i)
    {
        // vAxis differs from up on purpose of the check: a reader that filled it in from up, as
        // for version 3, would fail the comparison below.
        kwrGeometry::sIrregularCylinderControlPoint record({0, 0, float(i)}, 3, {0, 1, 0}, {1, 0, 0});
        // Giving just vertex 1 a value of its own makes a shifted vertex index visible.
        record.getControlPoint(1) = {1, 0.5f};
        irregular->addControlPoint(record);
    }
    structure.addSpline(irregular);
    structure.attachSpline({12, 7}, 0, {12, 8}, false, 0.5f);
    structure.attachSpline({12, 8}, 1, {12, 9}, false, 0.25f);

    std::string const text = write(structure);
    // Position 0 means the text starts with this: identifier, version 5, three splines, then the
    // first spline's two identifier numbers, its type letter C and its four points.
    EXPECT_EQ(0u, text.find("SplinedStructure\r\n5\r\n3\r\n12\t7\tC\t4\r\n"));
    auto const read = kwrGeometry::readSplinedStructure(streamOf(text));
    ASSERT_EQ(3u, read->getSplines().count());
    EXPECT_EQ(cGeometricObjectId(12, 8), read->getSplines()[1]->getId());
    ASSERT_EQ(2u, read->getAttachmentList().count());
    EXPECT_EQ(cGeometricObjectId(12, 7), read->getAttachmentList()[0].targetId);
    EXPECT_EQ(cGeometricObjectId(12, 9), read->getAttachmentList()[1].splineId);
    auto const& back = dynamic_cast<cIrregularCylindricalSpline const&>(*read->getSplines()[2]);
    EXPECT_EQ(zopMath::Vector3<float>(1, 0, 0), back.getControlPoint(2).vAxis);
    EXPECT_EQ(zopMath::Vector2<float>(1, 0.5f), back.getOutlineVertex(2, 1));
    // Comparing the complete text also covers values not checked one by one above, such as radii
    // and attachment parameters.
    EXPECT_EQ(text, write(*read));
}

TEST(SplinedStructureFile, OlderVersionsAndErrors)
{
    // Version 2 without identifier line: cylindrical splines without a type letter.
    auto const v2 = kwrGeometry::readSplinedStructure(streamOf("1\r\n12\t4\r\n"
                                                               "-1 0 0 1 0 1 0\r\n0 0 0 1 0 1 0\r\n"
                                                               "1 0 0 1 0 1 0\r\n2 0 0 1 0 1 0\r\n"
                                                               "1\r\n12\t12\t2\t0.5\r\n"));
    ASSERT_EQ(1u, v2->getSplines().count());
    // The file gives no second number, which is read as 0.
    EXPECT_EQ(cGeometricObjectId(12, 0), v2->getSplines()[0]->getId());
    EXPECT_EQ(1, v2->getAttachmentList()[0].end);

    // Version 3 irregular points carry point and up only.
    auto const v3 = kwrGeometry::readSplinedStructure(streamOf("SplinedStructure 3 1 4 I 3 1\r\n"
                                                               "0 0 0 0 1 0\r\n1 2\r\n0 0 1 0 1 0\r\n1 2\r\n"
                                                               "0 0 2 0 1 0\r\n1 2\r\n0\r\n"));
    auto const& irregular = dynamic_cast<cIrregularCylindricalSpline const&>(*v3->getSplines()[0]);
    // Without a stored vAxis the point takes its up vector, here (0, 1, 0).
    EXPECT_EQ(zopMath::Vector3<float>(0, 1, 0), irregular.getControlPoint(1).vAxis);

    // The identifier must match as a whole; a leading part of it is not enough.
    EXPECT_EQ("Incorrect file identifier Spline",
              messageOf([] { kwrGeometry::readSplinedStructure(streamOf("Spline 4")); }));
    // 1 and 6 are the nearest versions outside the accepted range of 2 to 5.
    for (char const* version : {"1", "6"})
        EXPECT_EQ(std::string("Incompatible file version ") + version,
                  messageOf(
                      [&] {
                          kwrGeometry::readSplinedStructure(
                              streamOf(std::string("SplinedStructure ") + version));
                      }));
    // Attachments are counted from 1 in the message, and the target is shown as both numbers, with
    // 0 for the one version 2 does not store.
    EXPECT_EQ("Spline attachment 1 names spline 99:0 as its target, which the file does not hold.",
              messageOf(
                  []
                  {
                      kwrGeometry::readSplinedStructure(streamOf("1\r\n12\t4\r\n"
                                                                 "-1 0 0 1 0 1 0\r\n0 0 0 1 0 1 0\r\n"
                                                                 "1 0 0 1 0 1 0\r\n2 0 0 1 0 1 0\r\n"
                                                                 "1\r\n12\t99\t2\t0.5\r\n"));
                  }));
    // The type letter is checked before any point is read, so the text can stop after the count.
    EXPECT_EQ("Unrecognized spline type 'X'",
              messageOf([] { kwrGeometry::readSplinedStructure(streamOf("SplinedStructure 4 1 3 X 2")); }));
}

} // namespace
