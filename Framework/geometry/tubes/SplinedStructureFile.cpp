/*
 * Converts a cSplinedStructure to and from tab-separated text. The reader settles the version
 * first, because the layout of ids and control points depends on it, then takes the splines and
 * last the attachments, whose ids are checked against the splines already read. The writer emits
 * the same sequence in the newest version. Both sides are strictly sequential and the text has no
 * field names, so each read has to match the order in which the values are printed.
 */
#include "geometry/tubes/SplinedStructureFile.h"

#include "core/cExceptionBase.h"
#include "geometry/tubes/SplineJSON.h"
#include "geometry/tubes/cCylindricalSpline.h"
#include "geometry/tubes/cIrregularCylindricalSpline.h"

namespace kwrGeometry
{

namespace
{

// Both the version stamped on written files and the highest one accepted. A layout change needs a
// higher number here and a version branch in the readers.
constexpr int16_t kWrittenVersion = 5;
using Vector3 = zopMath::Vector3<float>;

Vector3 readVector(zopIO::cTextStreamReader& reader)
{
    // Separate statements fix the order x, y, z; as arguments of an ordinary function call the
    // three reads could run in any order.
    float const x = reader.readFloat();
    float const y = reader.readFloat();
    float const z = reader.readFloat();
    return {x, y, z};
}

cGeometricObjectId readId(zopIO::cTextStreamReader& reader, int16_t version)
{
    // The cast undoes the signed form that writeId prints: -1 in the text becomes id 65535.
    uint16_t const structureId = uint16_t(reader.readShort());
    // Before version 5 the text holds no number, so nothing may be consumed here; a read would
    // swallow the next field.
    uint16_t const number = version >= 5 ? uint16_t(reader.readShort()) : 0;
    return {structureId, number};
}

void writeId(zopIO::cTextStreamWriter& writer, cGeometricObjectId id)
{
    // Ids above 32767 are printed as negatives so that they fit the signed short readId takes:
    // 40000 is written as -25536.
    writer.printf("%d\t%d", int(int16_t(id.getStructureId())), int(int16_t(id.getNumber())));
}

} // namespace

std::unique_ptr<cSplinedGeometricObject> readSplineRecord(zopIO::cTextStreamReader& reader, int16_t version)
{
    cGeometricObjectId const id = readId(reader, version);
    // Version 2 records carry no type word and are all round.
    std::string const type = version > 2 ? reader.readWord().toStdString() : "C";
    if (type == "C")
    {
        auto spline = std::make_unique<cCylindricalSpline>(id, zopCore::cString());
        // Taken as unsigned, so a stored -1 means 65535 points and not an empty loop.
        int const count = uint16_t(reader.readShort());
        for (int i = 0; i < count; ++i)
        {
            sCylinderControlPoint point;
            point.point = readVector(reader);
            point.radius = reader.readFloat();
            point.up = readVector(reader);
            spline->addControlPoint(point);
        }
        // Called after the loop so that it gets the complete list of points; irregular splines
        // have no such step.
        conditionCylindricalSpline(*spline);
        return spline;
    }
    if (type == "I")
    {
        auto spline = std::make_unique<cIrregularCylindricalSpline>(id, zopCore::cString());
        int const count = uint16_t(reader.readShort());
        // Stored once per spline and applied to each of its control points, which gives them the
        // equal vertex counts that addControlPoint demands.
        int const vertices = uint16_t(reader.readShort());
        for (int i = 0; i < count; ++i)
        {
            Vector3 const point = readVector(reader);
            Vector3 const up = readVector(reader);
            // Version 3 is the one that needs the fallback, since version 2 has no type word and
            // so no irregular splines. Nothing is consumed in that case.
            Vector3 const vAxis = version >= 4 ? readVector(reader) : Vector3{0, 1, 0};
            // Starts with 0 outline vertices because the loop below appends them. The record joins
            // the spline once its outline is complete, as the vertex count is compared at that
            // moment.
            sIrregularCylinderControlPoint record(point, 0, up, vAxis);
            for (int k = 0; k < vertices; ++k)
            {
                float const x = reader.readFloat();
                float const y = reader.readFloat();
                record.addControlPoint({x, y});
            }
            spline->addControlPoint(record);
        }
        return spline;
    }
    // The length of an unknown record can't be told, so there is no way to skip to the next one.
    throw zopCore::cExceptionBase(zopCore::cString::format("Unrecognized spline type '%s'", type.c_str()));
}

namespace
{

// An attachment may name only splines of the file; the message says which
// attachment and which of its two fields.
void checkAttachedSpline(zopCore::cArray<cSplinedStructure::SplinePtr> const& splines, cGeometricObjectId id,
                         int attachment, char const* field)
{
    for (cSplinedStructure::SplinePtr const& spline : splines)
        if (spline->getId() == id)
            return;
    throw zopCore::cExceptionBase(zopCore::cString::format(
        "Spline attachment %d names spline %d:%d as its %s, which the file does not hold.", attachment,
        int(id.getStructureId()), int(id.getNumber()), field));
}

} // namespace

std::unique_ptr<cSplinedStructure> readSplinedStructure(std::shared_ptr<zopIO::cInputStream> const& stream)
{
    zopIO::cTextStreamReader reader(stream);
    // Text that doesn't open with a word has no header: it counts as version 2 and its first
    // number is already the spline count.
    int16_t version = 2;
    if (reader.getTokenType() == zopIO::cTextStreamReader::kIdentifier)
    {
        zopCore::cString const word = reader.readWord();
        if (word.toStdString() != "SplinedStructure")
            throw zopCore::cExceptionBase(zopCore::cString("Incorrect file identifier ") + word);
        version = reader.readShort();
        // Checked before any record is read, because the record readers branch on the version
        // without testing its range: 1 and 6 are both refused here.
        if (version < 2 || version > kWrittenVersion)
            throw zopCore::cExceptionBase(
                zopCore::cString::format("Incompatible file version %d", int(version)));
    }
    zopCore::cArray<cSplinedStructure::SplinePtr> splines;
    int const splineCount = uint16_t(reader.readShort());
    for (int i = 0; i < splineCount; ++i)
        splines.append(readSplineRecord(reader, version));
    zopCore::cArray<cSplinedStructure::sSplineAttachment> attachments;
    int const attachmentCount = uint16_t(reader.readShort());
    for (int i = 0; i < attachmentCount; ++i)
    {
        cSplinedStructure::sSplineAttachment attachment;
        attachment.splineId = readId(reader, version);
        attachment.targetId = readId(reader, version);
        // Any non-zero value becomes 1, so 7 and -1 both select the same end.
        attachment.end = reader.readShort() != 0 ? 1 : 0;
        attachment.t = reader.readFloat();
        // The attachment index is passed as i + 1, so messages count attachments from 1.
        checkAttachedSpline(splines, attachment.splineId, i + 1, "spline");
        checkAttachedSpline(splines, attachment.targetId, i + 1, "target");
        attachments.append(attachment);
    }
    return std::make_unique<cSplinedStructure>(splines, attachments, false);
}

void writeSplineRecord(cSplinedGeometricObject const& spline, zopIO::cTextStreamWriter& writer)
{
    // Leaves the line open; the format strings of both branches begin with the tab that follows
    // the id.
    writeId(writer, spline.getId());
    if (auto const* round = dynamic_cast<cCylindricalSpline const*>(&spline))
    {
        writer.printf("\tC\t%d\r\n", int(round->getControlPointCount()));
        // The loop covers the phantoms at both ends too, so the end tangents survive. Five
        // decimals are kept: a radius of 0.123456 reads back as 0.12346.
        for (uint32_t i = 0; i < round->getControlPointCount(); ++i)
        {
            sCylinderControlPoint const& p = round->getControlPoint(i);
            writer.printf("%.5f\t%.5f\t%.5f\t%.5f\t%.5f\t%.5f\t%.5f\r\n", p.point.x, p.point.y, p.point.z,
                          p.radius, p.up.x, p.up.y, p.up.z);
        }
        return;
    }
    // A reference cast, so a spline of any other class throws std::bad_cast instead of being
    // written under the wrong letter.
    auto const& irregular = dynamic_cast<cIrregularCylindricalSpline const&>(spline);
    writer.printf("\tI\t%d\t%d\r\n", int(irregular.getControlPointCount()),
                  int(irregular.getOutlineVertexCount()));
    for (uint32_t i = 0; i < irregular.getControlPointCount(); ++i)
    {
        sIrregularCylinderControlPoint const& p = irregular.getControlPoint(i);
        writer.printf("%.5f\t%.5f\t%.5f\t%.5f\t%.5f\t%.5f\t%.5f\t%.5f\t%.5f\r\n", p.point.x, p.point.y,
                      p.point.z, p.up.x, p.up.y, p.up.z, p.vAxis.x, p.vAxis.y, p.vAxis.z);
        for (uint32_t k = 0; k < p.getControlPointCount(); ++k)
            writer.printf("%.5f\t%.5f\r\n", p.getControlPoint(k).x, p.getControlPoint(k).y);
    }
}

void writeSplinedStructure(cSplinedStructure const& structure,
                           std::shared_ptr<zopIO::cOutputStream> const& stream)
{
    zopIO::cTextStreamWriter writer(stream);
    writer.printf("SplinedStructure\r\n%d\r\n%d\r\n", int(kWrittenVersion),
                  int(structure.getSplines().count()));
    for (cSplinedStructure::SplinePtr const& spline : structure.getSplines())
        writeSplineRecord(*spline, writer);
    // Fetched once, so the printed count and the lines after it come from the same list.
    zopCore::cArray<cSplinedStructure::sSplineAttachment> const attachments =
        structure.getAttachmentsBySpline();
    writer.printf("%d\r\n", int(attachments.count()));
    for (cSplinedStructure::sSplineAttachment const& attachment : attachments)
    {
        writeId(writer, attachment.splineId);
        writer.printf("\t");
        writeId(writer, attachment.targetId);
        writer.printf("\t%d\t%.5f\r\n", int(attachment.end), double(attachment.t));
    }
}

} // namespace kwrGeometry
