/*
 * Models a human body as labelled solids for the phantom, together with the named groups and the
 * typed parent-child relations over them. The constructor runs the whole build: it adds the
 * objects with their shapes, clips them below the surface, appends the groups, records the
 * relations and finally sorts the structures by id. During the build the structures are found
 * through an index from object id to position, which has to be rebuilt once sorting has moved
 * them. Coordinates have x growing to the patient's left, y towards the front and z towards the
 * feet. Neighbouring organs are joined by repeating the same literal points, so a point changed in
 * one place usually has to be changed in its neighbour too.
 */
#include "tools/phantom/anatomy/Body.h"

#include <cmath>
#include <stdexcept>

namespace phantom
{

namespace
{

// Positions are written as offsets from this median plane, so the body can be moved sideways by
// changing the one constant.
constexpr double x0 = cBody::kMidline;
constexpr double kPi = 3.14159265358979323846;

// Object ids number the solids, structure ids are what the relations store. The two ranges of
// literals overlap: S(100) is the ascending aorta, a bare 100 is the group "Human body". A
// forgotten S() therefore still compiles and links another structure.
int S(int objectId)
{
    return cBody::structureIdOf(objectId);
}

// Both ends are included and the results are structure ids: range(4, 10) gives the seven cervical
// vertebrae. If first is greater than last, the list is empty.
std::vector<int> range(int first, int last)
{
    std::vector<int> ids;
    for (int o = first; o <= last; ++o)
        ids.push_back(S(o));
    return ids;
}

// Piecewise linear lookup that holds the end values outside the table. The table must not be empty
// and its z values must ascend.
double interpolate(std::vector<std::pair<double, double>> const& table, double z)
{
    if (z <= table.front().first)
        return table.front().second;
    for (size_t i = 0; i + 1 < table.size(); ++i)
        if (z <= table[i + 1].first)
        {
            // The division cannot meet a zero span in an ascending table: if two entries had the
            // same z, a z not above it would already have matched at the earlier entry. Example
            // with the spine table: z = 247.5 lies halfway between 215 and 280, so t = 0.5 and the
            // result is (192 + 197) / 2 = 194.5.
            double t = (z - table[i].first) / (table[i + 1].first - table[i].first);
            return table[i].second + (table[i + 1].second - table[i].second) * t;
        }
    return table.back().second;
}

// The y of the vertebral bodies' centres along the spine's curve (lordosis, kyphosis, lordosis).
double spineY(double z)
{
    // Static, so the table is built once although it is read for each vertebra, disc and rib. A
    // larger y is further forward: 197 at z 280 is the forward bend of the neck, 160 at z 480 the
    // backward bend of the chest, 190 at z 760 the forward bend of the loins.
    static std::vector<std::pair<double, double>> const table{{180, 192}, {215, 192}, {280, 197}, {348, 182},
                                                              {480, 160}, {600, 165}, {660, 175}, {760, 190},
                                                              {845, 182}, {900, 160}, {955, 148}, {990, 152}};
    return interpolate(table, z);
}

// Measures of one vertebra: z is the height of the body's centre, rx and ry its half extents,
// archRadius the thickness radius of the arch, and spinous the length of the process that points
// backwards.
struct sVertebra
{
    double z, rx, ry, halfHeight, archRadius, spinous;
};

// The three regions join without a gap: 215 + 7 * 19 = 348 starts the thoracic part and 348 + 12 *
// 26 = 660 the lumbar part. The added 0.5 puts a body in the middle of its slot, so T1 (index 7)
// is centred at 361. Bodies are lower than their slots, for instance 13 of 19 in the neck, and the
// remainder is room for the discs.
sVertebra vertebra(int index) // 0..23: C1..C7, T1..T12, L1..L5
{
    if (index < 7)
        return {215 + (index + 0.5) * 19, 14, 10, 6.5, 4, 22};
    if (index < 19)
        return {348 + (index - 7 + 0.5) * 26, 18, 14, 9.5, 5, 30};
    return {660 + (index - 19 + 0.5) * 37, 24, 18, 14, 6, 28};
}

// Centre of the spinal canal at any height, for the cord, which does not stop at vertebra centres.
// The half depths 10, 14 and 18 and the distance 9 repeat the values in vertebra() and
// vertebraShape() and must change with them. Example: at z 420 the spine is at y 170, so the canal
// is at 170 - 14 - 9 = 147.
double canalY(double z)
{
    double ry = z < 348 ? 10 : z < 660 ? 14 : 18;
    return spineY(z) - ry - 9;
}

// Joins a body, an arch round the canal and the processes into one solid. The parts are made to
// overlap so that the union has no gaps.
Shape vertebraShape(int index)
{
    sVertebra v = vertebra(index);
    double y = spineY(v.z);
    double yc = y - v.ry - 9;
    // The arch is built from capsules round a centre line, so adding their radius leaves an
    // opening of about 8 units, more than the cord's radius of 5.
    double R = 8 + v.archRadius;
    std::vector<Shape> parts;
    parts.push_back(
        ellipticCylinder({{v.z - v.halfHeight, x0, y, v.rx, v.ry}, {v.z + v.halfHeight, x0, y, v.rx, v.ry}}));
    // Six chords of 30 degrees approximate the rear half circle. The sine is subtracted from yc,
    // which sends the arch backwards, and its two ends lie level with the canal's centre.
    for (int k = 0; k < 6; ++k)
    {
        double a0 = kPi * k / 6, a1 = kPi * (k + 1) / 6;
        parts.push_back(capsule({x0 + R * std::cos(a0), yc - R * std::sin(a0), v.z},
                                {x0 + R * std::cos(a1), yc - R * std::sin(a1), v.z}, v.archRadius));
    }
    for (double s : {-1.0, 1.0})
    {
        // Pedicles close the ring: they run from the ends of the arch to 0.7 R sideways and 0.6 ry
        // behind the centre of the body, a point inside the ellipse in all three regions.
        parts.push_back(
            capsule({x0 + s * R, yc, v.z}, {x0 + s * R * 0.7, y - v.ry * 0.6, v.z}, v.archRadius));
        // Transverse processes. In the chest their tips lie at 13 + 18 + 9 = 40 from the midline,
        // and the ribs start at 43, close enough for the two radii to overlap.
        parts.push_back(capsule({x0 + s * R, yc - 2, v.z}, {x0 + s * (R + 18 + v.rx * 0.5), yc - 6, v.z},
                                v.archRadius * 0.9));
    }
    // The spinous process also drops by half the body's height, since z grows towards the feet.
    parts.push_back(capsule({x0, yc - R, v.z}, {x0, yc - R - v.spinous, v.z + v.halfHeight}, v.archRadius));
    return unite(parts);
}

// A flat triangular plate of the given thickness through three points.
Shape trianglePlate(sVec3 a, sVec3 b, sVec3 c, double thickness)
{
    // The three points must not lie on one line, or the cross product is zero and there is no
    // normal. A half-space keeps the side its normal points away from, so the two opposed planes
    // leave a slab of the given thickness.
    sVec3 n = normalized(cross(b - a, c - a));
    sVec3 centroid = (a + b + c) / 3;
    Shape plate = intersect(halfSpace(centroid + n * (thickness / 2), n),
                            halfSpace(centroid - n * (thickness / 2), -n));
    sVec3 corners[3] = {a, b, c};
    for (int i = 0; i < 3; ++i)
    {
        sVec3 p = corners[i], q = corners[(i + 1) % 3];
        sVec3 out = normalized(cross(q - p, n));
        // The direction of the cross product depends on the order of the corners. Turning it away
        // from the centroid makes the plate independent of that order, which is needed because
        // mirrored plates have the opposite winding.
        if (dot(out, centroid - p) > 0)
            out = -out;
        plate = intersect(plate, halfSpace(p, out));
    }
    // Half-spaces are unbounded, so the corners' box gives the plate a finite extent. Its margin
    // of 4 must stay above half the thickness, or the box would cut into the plate; the scapula
    // uses a thickness of 4, so half is 2.
    sBox box;
    box.add(a);
    box.add(b);
    box.add(c);
    return intersect(plate,
                     roundBox((box.min + box.max) * 0.5, (box.max - box.min) * 0.5 + sVec3{4, 4, 4}, 0));
}

// The tube is a shared object because a structure refers to it with an interval of samples. In
// this way the parts of the aorta or the colon are sections of one tube and have matching ends.
Tube tube(std::vector<sVec3> points, std::vector<double> radii)
{
    if (radii.size() == 1)
        radii.assign(points.size(), radii[0]);
    return std::make_shared<cTube>(std::move(points), std::move(radii));
}

// Mirrors a point to the patient's right (s = -1) or keeps it on the left (s = 1).
sVec3 side(double s, double dx, double y, double z)
{
    // dx is a distance from the midline and not an x coordinate: side(-1, 185, 205, 345) lies at
    // x0 - 185.
    return {x0 + s * dx, y, z};
}

sRGB const kBone{232, 224, 200};
sRGB const kArtery{200, 40, 40};
sRGB const kVein{60, 60, 150};
sRGB const kNerve{245, 220, 90};
sRGB const kPulmonary{170, 60, 120};

// Priorities: vessels > nerves > organ parts > organs > cartilage > bones > skin.
constexpr int kVessel = 50, kNervePriority = 48, kPart = 40, kOrgan = 30, kCartilage = 22, kBonePriority = 20;

} // namespace

// The first string is the key under which relate() stores a relation and relationships() finds it.
// A key that differs between the two places raises no error but gives an empty list. The list is
// static, so the returned reference stays valid.
std::vector<sRelationshipType> const& relationshipTypes()
{
    static std::vector<sRelationshipType> const types{
        {"part-of", "parts", "part-of.json"},     {"branch", "branches", "branch.json"},
        {"regional", "regions", "regional.json"}, {"systemic", "systems", "systemic.json"},
        {"tissue", "tissues", "tissue.json"},     {"group", "members", "group.json"},
        {"layer", "members", "layer.json"}};
    return types;
}

cBody::cBody(double voxelSize) : mVoxel(voxelSize)
{
    // Must run first: it sets mBody and the shapes that keepUnderFat() clips. Groups and relations
    // need no geometry and follow later.
    addObjects();
    keepUnderFat();
    addGroups();
    addRelationships();
    // Sorting moves the structures, which makes the positions stored by add() stale. The index is
    // therefore cleared and filled again below, and a lookup by object id between the two steps
    // would hit the wrong structure.
    std::sort(mStructures.begin(), mStructures.end(),
              [](auto const& a, auto const& b) { return a.id < b.id; });
    mObjectIndex.clear();
    for (size_t i = 0; i < mStructures.size(); ++i)
    {
        auto& s = mStructures[i];
        // Groups have object id 0. They get no index entry, and they are allowed to have no shape.
        if (s.objectId)
        {
            mObjectIndex[s.objectId] = i;
            if (!s.shape)
                throw std::logic_error("object without a shape: " + s.name);
            if (!s.labelShape)
                s.labelShape = s.shape;
        }
    }
}

// Searches objects and groups alike by structure id, in linear time. An unknown id raises
// std::out_of_range, so the result needs no check. If an id were used twice, the first entry would
// be returned.
sStructure const& cBody::byId(int id) const
{
    for (auto const& s : mStructures)
        if (s.id == id)
            return s;
    throw std::out_of_range("no structure " + std::to_string(id));
}

// An unknown type gives an empty list and not an exception. The lookup uses find() because
// operator[] would insert an entry, which a const method cannot do. The children are copied, so a
// caller may change the result.
std::vector<sRelationship> cBody::relationships(std::string const& type) const
{
    std::vector<sRelationship> result;
    auto found = mRelations.find(type);
    if (found == mRelations.end())
        return result;
    for (auto const& [parent, children] : found->second)
        result.push_back({parent, children});
    return result;
}

// Registers the object without a shape; setShape(), setTube() or addTubes() must follow with the
// same object id. The returned reference is for setting short names at once: the next add() may
// reallocate the vector and leave it dangling.
sStructure& cBody::add(int objectId, char const* en, char const* es, sRGB colour, int grey, int priority,
                       int side)
{
    sStructure s;
    s.objectId = objectId;
    s.id = S(objectId);
    s.name = en;
    s.nameEs = es;
    s.colour = colour;
    s.grey = grey;
    s.priority = priority;
    s.side = side;
    // Taken before the push, when the size is still the position the new structure will get.
    mObjectIndex[objectId] = mStructures.size();
    mStructures.push_back(s);
    return mStructures.back();
}

// Uses one solid for both the shape and its label. at() throws for an id that add() has not seen,
// so a mistyped number shows up during construction. An earlier shape is replaced.
void cBody::setShape(int objectId, Shape shape)
{
    auto& s = mStructures[mObjectIndex.at(objectId)];
    s.shape = shape;
    s.labelShape = shape;
}

// Makes a structure out of the samples from..to of a tube, both ends included. The value
// size_t(-1) stands for the last sample.
void cBody::setTube(int objectId, Tube t, size_t from, size_t to)
{
    if (to == size_t(-1))
        to = t->samples().size() - 1;
    auto& s = mStructures[mObjectIndex.at(objectId)];
    s.tubes = {{t, from, to}};
    s.shape = tubePart(t, from, to);
    // The label's solid takes 0.75 of a voxel as an extra argument, 1.5 for a voxel size of 2. It
    // thus depends on the resolution of the grid, while the plain shape does not.
    s.labelShape = tubePart(t, from, to, 0.75 * mVoxel);
}

// Counterpart of setTube() for a structure made of several whole tubes. The list of tubes is
// appended to, but both shapes are rebuilt from the argument alone, so the tubes of a structure
// have to be passed in one call.
void cBody::addTubes(int objectId, std::vector<Tube> const& tubes)
{
    auto& s = mStructures[mObjectIndex.at(objectId)];
    std::vector<Shape> shapes, labels;
    for (auto const& t : tubes)
    {
        s.tubes.push_back({t, 0, t->samples().size() - 1});
        shapes.push_back(tubeShape(t));
        labels.push_back(tubeShape(t, 0.75 * mVoxel));
    }
    s.shape = unite(shapes);
    s.labelShape = unite(labels);
}

// Cuts the inner structures back to the body shrunk by the fat depth, so that bones or vessels
// near the surface do not reach the skin. Shape and label are clipped alike, while the stored
// tubes keep their full course.
void cBody::keepUnderFat()
{
    Shape const underFat = offset(mBody, -kFatDepth);
    // Object 1 is the skin, whose shape is the body itself and must keep its full size. Groups,
    // with object id 0, are skipped by the same test.
    for (auto& s : mStructures)
        if (s.objectId > 1)
        {
            s.shape = intersect(s.shape, underFat);
            s.labelShape = intersect(s.labelShape, underFat);
        }
}

// Creates the type and the parent on first use and appends on later calls, so a parent's children
// can be given in several steps. Duplicates are not filtered out, and a child may stand under
// several parents.
void cBody::relate(std::string const& type, int parent, std::vector<int> children)
{
    auto& list = mRelations[type][parent];
    list.insert(list.end(), children.begin(), children.end());
}

// Each object is added under a fixed number, which addRelationships() repeats as a literal, so
// renumbering has to be done in both methods. For paired organs sideIndex 0 gives s = 1, the left
// side and the lower number, and sideIndex 1 the mirrored right side with the next number. The
// side stored in the structure is 1 for left and 2 for right.
void cBody::addObjects()
{
    // Body surface: smooth union of head, neck, trunk and limbs.
    std::vector<Shape> surface{ellipsoid({x0, 208, 134}, {90, 110, 120}),
                               capsule({x0, 205, 220}, {x0, 212, 340}, 55),
                               ellipticCylinder({{320, x0, 205, 150, 110},
                                                 {345, x0, 210, 165, 122},
                                                 {480, x0, 210, 160, 122},
                                                 {620, x0, 215, 145, 115},
                                                 {760, x0, 215, 140, 110},
                                                 {880, x0, 205, 160, 115},
                                                 {960, x0, 200, 170, 110}})};
    for (double s : {1.0, -1.0})
    {
        // Upper arm and forearm share the point (215, 205, 640) and the radius 38 there, so the
        // limb has no step at the elbow. The leg does the same at z 1270 with radius 55.
        surface.push_back(capsule(side(s, 185, 205, 345), side(s, 215, 205, 640), 48, 38));
        surface.push_back(capsule(side(s, 215, 205, 640), side(s, 215, 215, 880), 38, 27));
        surface.push_back(ellipsoid(side(s, 215, 215, 980), {26, 55, 105}));
        surface.push_back(capsule(side(s, 95, 215, 930), side(s, 95, 215, 1270), 80, 55));
        surface.push_back(capsule(side(s, 95, 215, 1270), side(s, 95, 210, 1700), 55, 35));
        surface.push_back(roundBox(side(s, 95, 290, 1740), {45, 110, 31}, 20));
    }
    // The blend of 25 rounds the creases where limbs and trunk meet. The result is kept as a
    // member because keepUnderFat() needs it after this method has returned.
    mBody = smoothUnite(surface, 25);

    // The skin's solid is the full body and not a thin layer. Its priority of 10 is the lowest in
    // use, so the other structures prevail wherever they overlap it.
    add(1, "Skin", "Piel", {224, 172, 150}, 30, 10);
    setShape(1, mBody);

    // Skull and mandible.
    add(2, "Skull", "Cráneo", kBone, 1200, kBonePriority);
    {
        // A hollow ellipsoid, kept above z 172 so that the skull is open at the bottom, where the
        // brainstem leaves it.
        Shape cranium = intersect(shell(ellipsoid({x0, 205, 124}, {68, 86, 88}), 7),
                                  halfSpace({x0, 205, 172}, {0, 0, 1}));
        // The sockets have the centres of the eyeballs added further down. With radii of 18 and 12
        // there is a gap of 6 round the eye. They are cut out of cranium and face separately,
        // before the two are joined.
        Shape orbits = unite({sphere({x0 + 32, 276, 150}, 18), sphere({x0 - 32, 276, 150}, 18)});
        Shape face = roundBox({x0, 255, 176}, {40, 22, 14}, 8);
        setShape(2, unite({subtract(cranium, orbits), subtract(face, orbits)}));
    }
    add(3, "Mandible", "Mandíbula", kBone, 1200, kBonePriority);
    setTube(3, tube({{x0 - 50, 205, 165},
                     {x0 - 46, 222, 192},
                     {x0 - 36, 250, 205},
                     {x0, 262, 210},
                     {x0 + 36, 250, 205},
                     {x0 + 46, 222, 192},
                     {x0 + 50, 205, 165}},
                    {7}));

    // Vertebrae and the discs between them.
    char const* const groups[3] = {"C", "T", "L"};
    // Collected over the loop, because the discs together form the single object 30.
    std::vector<Shape> discs;
    for (int i = 0; i < 24; ++i)
    {
        // Turns the running index into the region and the number within it: 6 becomes C7, 7
        // becomes T1, 18 becomes T12 and 23 becomes L5.
        int group = i < 7 ? 0 : i < 19 ? 1 : 2;
        int number = i < 7 ? i + 1 : i < 19 ? i - 6 : i - 18;
        std::string shortName = groups[group] + std::to_string(number);
        auto& s = add(4 + i, ("Vertebra " + shortName).c_str(), ("Vértebra " + shortName).c_str(), kBone, 700,
                      kBonePriority);
        s.shortName = shortName;
        s.shortNameEs = shortName;
        setShape(4 + i, vertebraShape(i));
        // The disc made here lies below vertebra i, so starting at 1 leaves out the space between
        // C1 and C2.
        if (i >= 1)
        {
            sVertebra v = vertebra(i);
            double top = i + 1 < 24 ? v.z + v.halfHeight : 850.0;
            // A disc fills the space down to the next body. For C2 that is z 250 to 256, centred
            // at 253. L5 has no next vertebra, so its disc ends at 850, where the sacrum starts,
            // and spans 840.5 to 850.
            double bottom = i + 1 < 24 ? vertebra(i + 1).z - vertebra(i + 1).halfHeight : 850.0;
            if (i + 1 == 24)
                top = v.z + v.halfHeight;
            double z = (top + bottom) / 2, half = (bottom - top) / 2;
            discs.push_back(ellipticCylinder({{z - half, x0, spineY(z), v.rx * 0.95, v.ry * 0.95},
                                              {z + half, x0, spineY(z), v.rx * 0.95, v.ry * 0.95}}));
        }
    }
    add(28, "Sacrum", "Sacro", kBone, 700, kBonePriority);
    // Tapers along the spine's curve from 45 by 20 to 12 by 10. The coccyx starts at z 945, ten
    // units above the lower end, so that the two bones overlap.
    setShape(28, ellipticCylinder({{850, x0, spineY(850), 45, 20}, {955, x0, spineY(955), 12, 10}}));
    add(29, "Coccyx", "Cóccix", kBone, 700, kBonePriority);
    setShape(29, capsule({x0, spineY(945) + 2, 945}, {x0, spineY(945) + 10, 964}, 8, 3));
    add(30, "Intervertebral discs", "Discos intervertebrales", {205, 212, 218}, 80, kCartilage);
    setShape(30, unite(discs));
    add(31, "Sternum", "Esternón", kBone, 700, kBonePriority);
    setShape(31, roundBox({x0, 300, 460}, {16, 6, 100}, 5));

    // Ribs: tubes from the transverse processes round the thorax, sloping down anteriorly.
    static char const* const ribEs[12] = {"Primera", "Segunda", "Tercera", "Cuarta", "Quinta",   "Sexta",
                                          "Séptima", "Octava",  "Novena",  "Décima", "Undécima", "Duodécima"};
    static char const* const ribEn[12] = {"First",   "Second", "Third", "Fourth", "Fifth",    "Sixth",
                                          "Seventh", "Eighth", "Ninth", "Tenth",  "Eleventh", "Twelfth"};
    std::vector<Tube> cartilages;
    for (int sideIndex = 0; sideIndex < 2; ++sideIndex)
    {
        double s = sideIndex == 0 ? 1 : -1;
        for (int r = 0; r < 12; ++r)
        {
            // The left ribs take 32 to 43 and the right ones 44 to 55; the fifth right rib (r = 4)
            // is 32 + 12 + 4 = 48.
            int objectId = 32 + 12 * sideIndex + r;
            add(objectId, (std::string(ribEn[r]) + " rib").c_str(),
                (std::string(ribEs[r]) + " costilla").c_str(), kBone, 700, kBonePriority, sideIndex + 1);
            sVertebra v = vertebra(7 + r);
            double yc = spineY(v.z) - v.ry - 9;
            // Angle at which the bone ends, counted from the back. The first seven ribs run to 150
            // degrees, near the sternum, the next three to 130, and the last two stop at the side
            // at 70.
            double end = r < 7 ? 150 : r < 10 ? 130 : 70;
            // Half width of the rib cage, largest at the sixth rib with 128 and falling by 4 per
            // rib: 108 at the first, 104 at the twelfth.
            double a = 128 - std::abs(r - 5) * 4, b = 88;
            std::vector<sVec3> points{side(s, 8 + 18 + v.rx * 0.5 + 8, yc - 4, v.z)};
            // Four equal steps from 25 degrees give five points: 25, 56.25, 87.5, 118.75 and 150
            // for the upper ribs. The 0.1 makes up for rounding in the summed angle, which could
            // otherwise drop the last point and shorten the rib.
            for (double deg = 25; deg <= end + 0.1; deg += (end - 25) / 4)
            {
                double t = deg * kPi / 180;
                // The minus before the cosine puts small angles at the back and large ones at the
                // front. The rib sinks in proportion to the angle, by the full 40 at 150 degrees
                // but by 14.4 at 70.
                points.push_back(
                    side(s, a * std::sin(t), 220 - b * std::cos(t), v.z + 40 * (deg - 25) / 125));
            }
            auto t = tube(points, {6});
            setTube(objectId, t);
            if (r < 7)
            {
                sVec3 front = points.back();
                // Keeps the inner end of the cartilage on the sternum, which spans z 360 to 560.
                // The seventh rib ends at 517 + 40 = 557 and is moved up to 552; the others in
                // this branch lie within the limits. The end at 15 from the midline is inside the
                // sternum's half width of 16.
                double zs = std::clamp(front.z, 368.0, 552.0);
                cartilages.push_back(
                    tube({front, side(s, 36, 300, (front.z + zs) / 2), side(s, 15, 300, zs)}, {5}));
            }
        }
    }
    add(56, "Costal cartilages", "Cartílagos costales", {200, 214, 222}, 100, kCartilage);
    addTubes(56, cartilages);

    // Upper limbs.
    for (int sideIndex = 0; sideIndex < 2; ++sideIndex)
    {
        double s = sideIndex == 0 ? 1 : -1;
        int sd = sideIndex + 1;
        add(57 + sideIndex, "Clavicle", "Clavícula", kBone, 700, kBonePriority, sd);
        setTube(57 + sideIndex, tube({side(s, 15, 262, 352), side(s, 70, 256, 348), side(s, 120, 238, 344),
                                      side(s, 165, 212, 352)},
                                     {7}));
        add(59 + sideIndex, "Scapula", "Escápula", kBone, 700, kBonePriority, sd);
        // The plate of thickness 4 has sharp edges. Growing it by 2 on either side brings it to 8
        // and rounds the rim.
        setShape(59 + sideIndex, offset(trianglePlate(side(s, 60, 138, 360), side(s, 125, 150, 350),
                                                      side(s, 75, 134, 500), 4),
                                        2));
        add(61 + sideIndex, "Humerus", "Húmero", kBone, 700, kBonePriority, sd);
        setShape(61 + sideIndex, unite({sphere(side(s, 180, 205, 362), 22),
                                        capsule(side(s, 185, 205, 365), side(s, 212, 205, 630), 11)}));
        add(63 + sideIndex, "Radius", "Radio", kBone, 700, kBonePriority, sd);
        setShape(63 + sideIndex, capsule(side(s, 222, 212, 652), side(s, 218, 218, 870), 6));
        add(65 + sideIndex, "Ulna", "Cúbito", kBone, 700, kBonePriority, sd);
        setShape(65 + sideIndex, capsule(side(s, 206, 200, 645), side(s, 211, 209, 870), 6));
        add(67 + sideIndex, "Bones of hand", "Huesos de la mano", kBone, 700, kBonePriority, sd);
        {
            std::vector<Shape> hand{ellipsoid(side(s, 215, 215, 930), {8, 30, 30})};
            // The fingers are spread from front to back, 12 units apart in y, since the hand hangs
            // beside the thigh. Every second one is 12 longer.
            for (int f = 0; f < 5; ++f)
                hand.push_back(capsule(side(s, 215, 191 + f * 12, 955),
                                       side(s, 215, 191 + f * 12, 1040 + (f % 2) * 12), 4));
            setShape(67 + sideIndex, unite(hand));
        }
    }

    // Pelvis and lower limbs.
    for (int sideIndex = 0; sideIndex < 2; ++sideIndex)
    {
        double s = sideIndex == 0 ? 1 : -1;
        int sd = sideIndex + 1;
        add(69 + sideIndex, "Hip bone", "Hueso coxal", kBone, 700, kBonePriority, sd);
        {
            // The wing of the ilium is a piece of a hollow ellipsoid, kept above z 905 and more
            // than 42 from the midline. The normal is -s along x so that the cut faces the midline
            // on both sides.
            Shape ilium = intersect(
                shell(ellipsoid(side(s, 75, 190, 905), {72, 42, 58}), 8),
                intersect(halfSpace({0, 0, 905}, {0, 0, 1}), halfSpace(side(s, 42, 0, 0), {-s, 0, 0})));
            std::vector<sVec3> ring;
            // Nine points for eight segments: k = 8 falls on k = 0 again and closes the ring round
            // the head of the femur.
            for (int k = 0; k <= 8; ++k)
                ring.push_back(
                    side(s, 84, 215 + 25 * std::cos(2 * kPi * k / 8), 930 + 25 * std::sin(2 * kPi * k / 8)));
            std::vector<Shape> ringParts;
            for (size_t k = 0; k + 1 < ring.size(); ++k)
                ringParts.push_back(capsule(ring[k], ring[k + 1], 6));
            // The front strut ends 8 from the midline with a radius of 10, so it crosses the
            // middle by 2 and the two hip bones meet there.
            setShape(69 + sideIndex,
                     unite({ilium, unite(ringParts), capsule(side(s, 80, 240, 935), side(s, 8, 262, 950), 10),
                            capsule(side(s, 86, 195, 950), side(s, 66, 200, 1000), 11)}));
        }
        add(71 + sideIndex, "Femur", "Fémur", kBone, 700, kBonePriority, sd);
        // Head, neck, trochanter, shaft and condyles. Neck and shaft share the point (120, 210,
        // 960), and the head has the centre from which the neck starts, so the chain is unbroken.
        setShape(71 + sideIndex, unite({sphere(side(s, 90, 215, 930), 22),
                                        capsule(side(s, 90, 215, 930), side(s, 120, 210, 960), 14),
                                        sphere(side(s, 128, 200, 950), 14),
                                        capsule(side(s, 120, 210, 960), side(s, 95, 215, 1240), 14),
                                        ellipsoid(side(s, 95, 210, 1255), {35, 25, 20})}));
        add(73 + sideIndex, "Patella", "Rótula", kBone, 700, kBonePriority, sd);
        setShape(73 + sideIndex, ellipsoid(side(s, 95, 242, 1262), {20, 8, 22}));
        add(75 + sideIndex, "Tibia", "Tibia", kBone, 700, kBonePriority, sd);
        setShape(75 + sideIndex, unite({ellipsoid(side(s, 92, 215, 1292), {35, 25, 14}),
                                        capsule(side(s, 92, 218, 1300), side(s, 90, 220, 1690), 16)}));
        add(77 + sideIndex, "Fibula", "Peroné", kBone, 700, kBonePriority, sd);
        setShape(77 + sideIndex, capsule(side(s, 122, 205, 1305), side(s, 108, 207, 1670), 7));
        add(79 + sideIndex, "Bones of foot", "Huesos del pie", kBone, 700, kBonePriority, sd);
        {
            std::vector<Shape> foot{roundBox(side(s, 95, 270, 1740), {26, 76, 12}, 8)};
            // The toes fan out round the middle one, which is the longest: its tip is at y 370,
            // those of the outer toes at 358.
            for (int t = 0; t < 5; ++t)
                foot.push_back(capsule(side(s, 95 + (t - 2) * 10, 340, 1742),
                                       side(s, 95 + (t - 2) * 10, 370 - std::abs(t - 2) * 6, 1745), 4));
            setShape(79 + sideIndex, unite(foot));
        }
    }

    // Nervous system.
    sRGB const grey{205, 165, 155};
    for (int sideIndex = 0; sideIndex < 2; ++sideIndex)
    {
        double s = sideIndex == 0 ? 1 : -1;
        add(81 + sideIndex, "Cerebral hemisphere", "Hemisferio cerebral", grey, 35, kPart, sideIndex + 1);
        // With centres 31.5 from the midline and half widths of 30, the hemispheres leave a gap of
        // 3 between them.
        setShape(81 + sideIndex, ellipsoid(side(s, 31.5, 205, 112), {30, 78, 62}));
    }
    add(83, "Cerebellum", "Cerebelo", {190, 150, 140}, 40, kPart);
    setShape(83, ellipsoid({x0, 150, 168}, {45, 25, 20}));
    add(84, "Brainstem", "Tronco del encéfalo", {215, 190, 170}, 30, kPart);
    setShape(84, capsule({x0, 190, 150}, {x0, 183, 205}, 11));
    add(85, "Spinal cord", "Médula espinal", {240, 230, 200}, 30, 35);
    {
        std::vector<sVec3> cord;
        // The cord follows the canal's centre at these heights and ends at z 680, level with L1,
        // so the lower lumbar canal is empty.
        for (double z : {208.0, 260.0, 348.0, 420.0, 480.0, 560.0, 620.0, 680.0})
            cord.push_back({x0, canalY(z), z});
        setTube(85, tube(cord, {5}));
    }
    for (int sideIndex = 0; sideIndex < 2; ++sideIndex)
    {
        double s = sideIndex == 0 ? 1 : -1;
        int sd = sideIndex + 1;
        add(86 + sideIndex, "Eyeball", "Globo ocular", {240, 238, 232}, 10, kOrgan, sd);
        setShape(86 + sideIndex, sphere(side(s, 32, 276, 150), 12));
        add(88 + sideIndex, "Vagus nerve", "Nervio vago", kNerve, 30, kNervePriority, sd);
        setTube(88 + sideIndex, tube({side(s, 10, 195, 200), side(s, 28, 228, 260), side(s, 30, 225, 330),
                                      side(s, 22, 200, 450), side(s, 15, 215, 600)},
                                     {2.5}));
        add(90 + sideIndex, "Sciatic nerve", "Nervio ciático", kNerve, 30, kNervePriority, sd);
        setTube(90 + sideIndex, tube({side(s, 30, 150, 880), side(s, 80, 160, 950), side(s, 92, 175, 1100),
                                      side(s, 90, 180, 1250)},
                                     {5}));
        add(92 + sideIndex, "Femoral nerve", "Nervio femoral", kNerve, 30, kNervePriority, sd);
        setTube(92 + sideIndex,
                tube({side(s, 40, 185, 820), side(s, 80, 238, 930), side(s, 100, 242, 1050)}, {3}));
        add(94 + sideIndex, "Median nerve", "Nervio mediano", kNerve, 30, kNervePriority, sd);
        setTube(94 + sideIndex, tube({side(s, 130, 212, 362), side(s, 200, 212, 420), side(s, 218, 226, 640),
                                      side(s, 216, 222, 870)},
                                     {2.5}));
    }

    // Heart: one ellipsoid split into four chambers by nearest seed.
    {
        sVec3 c{x0 + 20, 250, 480};
        Shape heart = ellipsoid(c, {60, 45, 55});
        // The order of the seeds must match the name arrays below. Negative x is the patient's
        // right, which is why the right atrium has -30.
        std::vector<sVec3> seeds{c + sVec3{-30, -10, -20}, c + sVec3{15, -25, -25}, c + sVec3{-10, 25, 20},
                                 c + sVec3{30, 10, 20}};
        char const* en[4] = {"Right atrium", "Left atrium", "Right ventricle", "Left ventricle"};
        char const* es[4] = {"Atrio derecho", "Atrio izquierdo", "Ventrículo derecho",
                             "Ventrículo izquierdo"};
        char const* shortEn[4] = {"RA", "LA", "RV", "LV"};
        char const* shortEs[4] = {"AD", "AI", "VD", "VI"};
        for (int k = 0; k < 4; ++k)
        {
            auto& s = add(96 + k, en[k], es[k], k < 2 ? sRGB{165, 60, 62} : sRGB{140, 40, 45}, 40, kPart);
            s.shortName = shortEn[k];
            s.shortNameEs = shortEs[k];
            // A chamber is the part of the ellipsoid nearest to its own seed, so the four fill the
            // heart without gaps or overlaps. Moving one seed shifts the walls to its neighbours
            // as well.
            setShape(96 + k, partition(heart, seeds, size_t(k)));
        }
    }

    // Aorta: one tube cut into four segments at its control points.
    {
        auto aorta = tube({{x0 + 5, 250, 440},
                           {x0, 245, 400},
                           {x0 + 5, 228, 372},
                           {x0 + 15, 205, 362},
                           {x0 + 28, 182, 382},
                           {x0 + 30, 178, 450},
                           {x0 + 26, 182, 560},
                           {x0 + 14, 192, 630},
                           {x0 + 10, 200, 720},
                           {x0 + 8, 205, 840}},
                          {13, 13, 12.5, 12, 11.5, 11, 10.5, 10, 9.5, 9});
        // Ten control points make nine spans, so 2/9, 5/9 and 7/9 are the points with index 2, 5
        // and 7. Consecutive segments share the sample at the cut, which keeps the vessel closed
        // there. Adding a control point changes these fractions.
        size_t cuts[5] = {0, aorta->sampleAt(2.0 / 9), aorta->sampleAt(5.0 / 9), aorta->sampleAt(7.0 / 9),
                          aorta->samples().size() - 1};
        char const* en[4] = {"Ascending aorta", "Aortic arch", "Thoracic aorta", "Abdominal aorta"};
        char const* es[4] = {"Aorta ascendente", "Arco aórtico", "Aorta torácica", "Aorta abdominal"};
        for (int k = 0; k < 4; ++k)
        {
            add(100 + k, en[k], es[k], kArtery, 45, kVessel);
            setTube(100 + k, aorta, cuts[k], cuts[k + 1]);
        }
    }
    add(104, "Brachiocephalic trunk", "Tronco braquiocefálico", kArtery, 45, kVessel);
    setTube(104, tube({{x0 + 8, 215, 366}, {x0 - 10, 228, 348}, {x0 - 25, 235, 330}}, {7}));
    for (int sideIndex = 0; sideIndex < 2; ++sideIndex)
    {
        double s = sideIndex == 0 ? 1 : -1;
        int sd = sideIndex + 1;
        // The left arteries leave the arch directly. The right ones start at (-25, 235, 330) from
        // the midline, the end of the brachiocephalic trunk, and the branch relations follow the
        // same pattern.
        sVec3 subclavianStart = s > 0 ? sVec3{x0 + 24, 190, 372} : sVec3{x0 - 25, 235, 330};
        sVec3 carotidStart = s > 0 ? sVec3{x0 + 16, 208, 362} : sVec3{x0 - 25, 235, 330};
        add(105 + sideIndex, "Common carotid artery", "Arteria carótida común", kArtery, 45, kVessel, sd);
        setTube(105 + sideIndex, tube({carotidStart, side(s, 18, 228, 290), side(s, 20, 226, 220)}, {4}));
        add(107 + sideIndex, "Subclavian artery", "Arteria subclavia", kArtery, 45, kVessel, sd);
        setTube(107 + sideIndex, tube({subclavianStart, side(s, 70, 222, 335), side(s, 120, 215, 350)}, {5}));
        add(109 + sideIndex, "Brachial artery", "Arteria braquial", kArtery, 45, kVessel, sd);
        setTube(109 + sideIndex, tube({side(s, 120, 215, 350), side(s, 190, 212, 372), side(s, 212, 218, 500),
                                       side(s, 214, 226, 640)},
                                      {3.5}));
        // The right kidney lies 15 lower than the left. The same 720 and 735 are used for the
        // kidneys below, and the renal veins use 728 and 743, so these values belong together.
        double kidneyZ = s > 0 ? 720 : 735;
        add(111 + sideIndex, "Renal artery", "Arteria renal", kArtery, 45, kVessel, sd);
        setTube(111 + sideIndex,
                tube({side(s, 9, 202, 720), side(s, 30, 196, (720 + kidneyZ) / 2), side(s, 52, 188, kidneyZ)},
                     {3.5}));
        add(113 + sideIndex, "Common iliac artery", "Arteria ilíaca común", kArtery, 45, kVessel, sd);
        // Starts at the last control point of the aorta and ends where the femoral artery begins,
        // so the three join.
        setTube(113 + sideIndex,
                tube({{x0 + 8, 205, 840}, side(s, 30, 210, 870), side(s, 55, 215, 900)}, {5}));
        add(115 + sideIndex, "Femoral artery", "Arteria femoral", kArtery, 45, kVessel, sd);
        setTube(115 + sideIndex, tube({side(s, 55, 215, 900), side(s, 85, 232, 960), side(s, 92, 228, 1100),
                                       side(s, 86, 200, 1250)},
                                      {4}));
    }
    add(117, "Pulmonary trunk", "Tronco pulmonar", kPulmonary, 45, kVessel);
    setTube(117, tube({{x0 + 5, 272, 440}, {x0 + 12, 258, 410}, {x0 + 10, 238, 398}}, {12}));
    for (int sideIndex = 0; sideIndex < 2; ++sideIndex)
    {
        double s = sideIndex == 0 ? 1 : -1;
        add(118 + sideIndex, "Pulmonary artery", "Arteria pulmonar", kPulmonary, 45, kVessel, sideIndex + 1);
        setTube(118 + sideIndex,
                tube({{x0 + 10, 238, 398}, side(s, 35, 228, 408), side(s, 62, 215, 420)}, {8}));
    }
    {
        auto& svc = add(120, "Superior vena cava", "Vena cava superior", kVein, 45, kVessel);
        svc.shortName = "SVC";
        svc.shortNameEs = "VCS";
        setTube(120, tube({{x0 - 35, 250, 392}, {x0 - 33, 254, 420}, {x0 - 30, 255, 448}}, {9}));
        auto& ivc = add(121, "Inferior vena cava", "Vena cava inferior", kVein, 45, kVessel);
        ivc.shortName = "IVC";
        ivc.shortNameEs = "VCI";
        setTube(121,
                tube({{x0 - 20, 205, 850}, {x0 - 22, 200, 725}, {x0 - 25, 215, 600}, {x0 - 20, 235, 540}},
                     {12, 12, 11, 11}));
    }
    for (int sideIndex = 0; sideIndex < 2; ++sideIndex)
    {
        double s = sideIndex == 0 ? 1 : -1;
        int sd = sideIndex + 1;
        add(122 + sideIndex, "Internal jugular vein", "Vena yugular interna", kVein, 45, kVessel, sd);
        setTube(122 + sideIndex,
                tube({side(s, 30, 212, 215), side(s, 33, 214, 280), side(s, 60, 235, 338)}, {6}));
        add(124 + sideIndex, "Brachiocephalic vein", "Vena braquiocefálica", kVein, 45, kVessel, sd);
        // The two veins need separate courses, because the superior vena cava lies right of the
        // midline: the left one has to cross over in front, the right one descends almost
        // straight.
        if (s > 0)
            setTube(124, tube({side(s, 60, 235, 338), {x0 - 5, 255, 372}, {x0 - 33, 251, 392}}, {6}));
        else
            setTube(125, tube({side(s, 60, 235, 338), side(s, 45, 245, 370), {x0 - 35, 250, 392}}, {6}));
        double kidneyZ = s > 0 ? 728 : 743;
        add(126 + sideIndex, "Renal vein", "Vena renal", kVein, 45, kVessel, sd);
        // Both veins start at the inferior vena cava, right of the midline. The middle point s *
        // 20 - 10 is therefore not symmetric: +10 on the left, -30 on the right.
        setTube(126 + sideIndex, tube({{x0 - 21, 202, 725},
                                       {x0 + s * 20 - 10, 198, (725 + kidneyZ) / 2},
                                       side(s, 50, 195, kidneyZ)},
                                      {4}));
        add(128 + sideIndex, "Common iliac vein", "Vena ilíaca común", kVein, 45, kVessel, sd);
        setTube(128 + sideIndex,
                tube({{x0 - 20, 205, 850}, side(s, 25, 202, 880), side(s, 48, 205, 905)}, {6}));
        add(130 + sideIndex, "Femoral vein", "Vena femoral", kVein, 45, kVessel, sd);
        setTube(130 + sideIndex, tube({side(s, 48, 205, 905), side(s, 72, 218, 960), side(s, 78, 215, 1100),
                                       side(s, 76, 192, 1250)},
                                      {5}));
    }

    // Respiratory system.
    add(132, "Trachea", "Tráquea", {220, 200, 190}, -850, kOrgan + 5);
    setTube(132, tube({{x0, 236, 250}, {x0, 234, 330}, {x0, 228, 400}, {x0, 225, 440}}, {9}));
    sVec3 const domeRight{x0 - 75, 215, 655}, domeLeft{x0 + 75, 215, 670};
    // The dome, its right half 15 higher than the left, shapes the floor of the lungs, the
    // diaphragm and the top of the liver, so these move together when it changes.
    Shape dome = unite({ellipsoid(domeRight, {92, 108, 95}), ellipsoid(domeLeft, {92, 108, 95})});
    // Repeats the ellipsoid from which the chambers were cut. The two must stay equal, or the
    // hollow in the lungs no longer fits the heart.
    Shape heartBody = ellipsoid({x0 + 20, 250, 480}, {60, 45, 55});
    for (int sideIndex = 0; sideIndex < 2; ++sideIndex)
    {
        double s = sideIndex == 0 ? 1 : -1;
        add(133 + sideIndex, "Main bronchus", "Bronquio principal", {220, 200, 190}, -850, kOrgan + 5,
            sideIndex + 1);
        setTube(133 + sideIndex, tube({{x0, 225, 440}, side(s, 30, 220, 455), side(s, 55, 215, 470)}, {6}));
    }
    Shape mediastinum = roundBox({x0, 240, 460}, {32, 125, 170}, 10);
    for (int sideIndex = 0; sideIndex < 2; ++sideIndex)
    {
        double s = sideIndex == 0 ? 1 : -1;
        add(135 + sideIndex, "Lung", "Pulmón", {215, 150, 150}, -750, 25, sideIndex + 1);
        Shape lung = ellipsoid(side(s, 72, 214, 470), {54, 78, 140});
        // The box keeps the lungs apart by 32 on either side of the midline. Growing heart and
        // dome by 4 leaves a narrow gap to both. The lungs' priority of 25 lets the bronchi and
        // vessels that run through them prevail.
        setShape(135 + sideIndex,
                 subtract(subtract(subtract(lung, mediastinum), offset(heartBody, 4)), offset(dome, 4)));
    }
    add(137, "Diaphragm", "Diafragma", {160, 70, 60}, 40, 28);
    // The dome's shell is a closed surface. The half-space removes what lies below z 640, and the
    // cylinder limits the rest to the inside of the rib cage.
    setShape(137, intersect(intersect(shell(dome, 6), halfSpace({0, 0, 640}, {0, 0, 1})),
                            ellipticCylinder({{540, x0, 222, 148, 104}, {660, x0, 225, 140, 100}})));

    // Digestive system.
    add(138, "Esophagus", "Esófago", {190, 110, 100}, 35, kOrgan + 4);
    setTube(138, tube({{x0, 218, 250}, {x0 + 5, 214, 450}, {x0 + 22, 222, 600}, {x0 + 45, 235, 640}}, {8}));
    add(139, "Stomach", "Estómago", {210, 140, 120}, 30, kOrgan);
    // Begins at the end point of the esophagus and ends at the first point of the duodenum, with
    // the radius 12 of the latter.
    setTube(139, tube({{x0 + 45, 235, 640},
                       {x0 + 76, 245, 660},
                       {x0 + 80, 258, 700},
                       {x0 + 58, 268, 740},
                       {x0 + 20, 270, 750},
                       {x0 - 15, 270, 735}},
                      {14, 32, 38, 32, 22, 12}));
    add(140, "Liver", "Hígado", {110, 40, 30}, 60, kOrgan);
    // Intersecting with the dome shrunk by 4 keeps the liver under the diaphragm.
    setShape(140, intersect(ellipsoid({x0 - 48, 235, 628}, {80, 72, 58}), offset(dome, -4)));
    add(141, "Gallbladder", "Vesícula biliar", {90, 120, 60}, 15, kOrgan + 2);
    setShape(141, ellipsoid({x0 - 45, 285, 672}, {13, 13, 26}));
    add(142, "Pancreas", "Páncreas", {225, 185, 140}, 40, kOrgan);
    setTube(142, tube({{x0 - 35, 235, 732}, {x0, 226, 722}, {x0 + 50, 215, 706}, {x0 + 95, 196, 690}},
                      {12, 11, 9, 8}));
    add(143, "Spleen", "Bazo", {100, 35, 60}, 50, kOrgan);
    setShape(143, ellipsoid({x0 + 85, 195, 650}, {18, 30, 48}));
    add(144, "Duodenum", "Duodeno", {220, 160, 130}, 20, kPart);
    setTube(144, tube({{x0 - 15, 270, 735},
                       {x0 - 45, 260, 748},
                       {x0 - 55, 245, 775},
                       {x0 - 40, 235, 800},
                       {x0 - 5, 235, 805},
                       {x0 + 20, 242, 790}},
                      {12}));
    {
        // Starts at the end of the duodenum so that the intestine continues without a break.
        std::vector<sVec3> coil{{x0 + 20, 242, 790}};
        for (int row = 0; row < 4; ++row)
        {
            double z = 800 + 30 * row, y = row % 2 ? 258.0 : 272.0;
            for (int k = 0; k < 3; ++k)
            {
                double x = 60 - 60 * k;
                // Odd rows run the other way, so the coil turns back at a row's end: x goes 60, 0,
                // -60 and then -60, 0, 60. The y alternates between 272 and 258 to separate
                // neighbouring rows in depth.
                coil.push_back({x0 + (row % 2 ? -x : x), y, z});
            }
        }
        coil.push_back({x0 - 80, 245, 895});
        auto small = tube(coil, {14});
        // One tube is halved, and both parts include the sample at the middle.
        size_t half = small->sampleAt(0.5);
        add(145, "Jejunum", "Yeyuno", {220, 160, 130}, 20, kPart);
        setTube(145, small, 0, half);
        add(146, "Ileum", "Íleon", {220, 160, 130}, 20, kPart);
        setTube(146, small, half, small->samples().size() - 1);
    }
    {
        auto colon = tube({{x0 - 100, 240, 905},
                           {x0 - 98, 240, 870},
                           {x0 - 102, 235, 800},
                           {x0 - 90, 250, 690},
                           {x0, 292, 718},
                           {x0 + 92, 245, 680},
                           {x0 + 104, 225, 770},
                           {x0 + 96, 220, 860},
                           {x0 + 50, 232, 915},
                           {x0 + 10, 200, 930},
                           {x0 + 2, 178, 935},
                           {x0, 186, 958}},
                          {25, 25, 24, 23, 22, 22, 21, 20, 20, 19, 18, 18});
        size_t cuts[7] = {0};
        int points[7] = {0, 1, 3, 5, 7, 9, 11};
        // Twelve control points give eleven spans, hence the division by 11. The cuts fall on the
        // chosen points: 3 and 5 are the two flexures where the transverse colon begins and ends.
        for (int k = 0; k < 7; ++k)
            cuts[k] = colon->sampleAt(points[k] / 11.0);
        char const* en[6] = {"Cecum",         "Ascending colon", "Transverse colon", "Descending colon",
                             "Sigmoid colon", "Rectum"};
        char const* es[6] = {
            "Ciego", "Colon ascendente", "Colon transverso", "Colon descendente", "Colon sigmoide", "Recto"};
        for (int k = 0; k < 6; ++k)
        {
            add(147 + k, en[k], es[k], {200, 140, 110}, 20, kPart);
            setTube(147 + k, colon, cuts[k], cuts[k + 1]);
        }
    }

    // Urinary and endocrine organs.
    for (int sideIndex = 0; sideIndex < 2; ++sideIndex)
    {
        double s = sideIndex == 0 ? 1 : -1;
        int sd = sideIndex + 1;
        double z = s > 0 ? 720 : 735;
        add(153 + sideIndex, "Kidney", "Riñón", {120, 45, 40}, 35, kOrgan, sd);
        // The sphere hollows the inner side of the kidney to about 59 from the midline. The renal
        // artery and vein end in this hollow, at 52 and 50.
        setShape(153 + sideIndex,
                 subtract(ellipsoid(side(s, 75, 180, z), {28, 22, 55}), sphere(side(s, 44, 186, z), 15)));
        add(155 + sideIndex, "Ureter", "Uréter", {230, 200, 170}, 20, kOrgan + 3, sd);
        setTube(155 + sideIndex, tube({side(s, 52, 190, z + 12), side(s, 50, 196, 800), side(s, 42, 210, 890),
                                       side(s, 20, 236, 915)},
                                      {3}));
        // The number is 158 because the single bladder holds 157. At z - 63 with a half height of
        // 11 the gland reaches down to z - 52, so it overlaps the kidney's upper end at z - 55
        // slightly.
        add(158 + sideIndex, "Suprarenal gland", "Glándula suprarrenal", {200, 140, 60}, 35, kOrgan + 2, sd);
        setShape(158 + sideIndex, ellipsoid(side(s, 70, 180, z - 63), {15, 7, 11}));
    }
    add(157, "Urinary bladder", "Vejiga urinaria", {230, 190, 160}, 10, kOrgan);
    setShape(157, ellipsoid({x0, 240, 920}, {36, 26, 22}));
    add(160, "Thyroid gland", "Glándula tiroides", {150, 60, 60}, 60, kOrgan + 2);
    setShape(160,
             unite({ellipsoid({x0 + 15, 240, 300}, {8, 7, 20}), ellipsoid({x0 - 15, 240, 300}, {8, 7, 20}),
                    capsule({x0 - 14, 244, 310}, {x0 + 14, 244, 310}, 5)}));
}

// Appends the structures that have a name but no solid. They bypass add(), since they have no
// object id and need no entry in the index.
void cBody::addGroups()
{
    struct sGroup
    {
        int id;
        char const *en, *es;
        int side;
    };
    // These ids share one number space with the results of S() and must not coincide with them,
    // because byId() and the relations tell structures apart by id alone. Left and right groups
    // have the same names and differ in the side, 1 or 2.
    static sGroup const groups[] = {
        {100, "Human body", "Cuerpo humano", 0},
        {110, "Head", "Cabeza", 0},
        {111, "Neck", "Cuello", 0},
        {112, "Thorax", "Tórax", 0},
        {113, "Abdomen", "Abdomen", 0},
        {114, "Pelvis", "Pelvis", 0},
        {115, "Upper limb", "Miembro superior", 1},
        {116, "Upper limb", "Miembro superior", 2},
        {117, "Lower limb", "Miembro inferior", 1},
        {118, "Lower limb", "Miembro inferior", 2},
        {120, "Skeletal system", "Sistema esquelético", 0},
        {121, "Muscular system", "Sistema muscular", 0},
        {122, "Cardiovascular system", "Sistema cardiovascular", 0},
        {123, "Respiratory system", "Sistema respiratorio", 0},
        {124, "Digestive system", "Sistema digestivo", 0},
        {125, "Urinary system", "Sistema urinario", 0},
        {126, "Nervous system", "Sistema nervioso", 0},
        {127, "Endocrine system", "Sistema endocrino", 0},
        {128, "Lymphatic system", "Sistema linfático", 0},
        {129, "Integumentary system", "Sistema tegumentario", 0},
        {130, "Bone tissue", "Tejido óseo", 0},
        {131, "Cartilage tissue", "Tejido cartilaginoso", 0},
        {132, "Cardiac muscle tissue", "Tejido muscular cardíaco", 0},
        {133, "Nervous tissue", "Tejido nervioso", 0},
        {134, "Skeletal muscle tissue", "Tejido muscular esquelético", 0},
        {140, "Skin layer", "Capa cutánea", 0},
        {141, "Visceral layer", "Capa visceral", 0},
        {142, "Neurovascular layer", "Capa neurovascular", 0},
        {143, "Skeletal layer", "Capa esquelética", 0},
        {150, "Ribs", "Costillas", 0},
        {151, "Great vessels", "Grandes vasos", 0},
        {160, "Skeleton", "Esqueleto", 0},
        {161, "Vertebral column", "Columna vertebral", 0},
        {162, "Cervical vertebrae", "Vértebras cervicales", 0},
        {163, "Thoracic vertebrae", "Vértebras torácicas", 0},
        {164, "Lumbar vertebrae", "Vértebras lumbares", 0},
        {165, "Thoracic cage", "Caja torácica", 0},
        {166, "Pelvic girdle", "Cintura pélvica", 0},
        {167, "Skeleton of upper limb", "Esqueleto del miembro superior", 1},
        {168, "Skeleton of upper limb", "Esqueleto del miembro superior", 2},
        {169, "Skeleton of lower limb", "Esqueleto del miembro inferior", 1},
        {170, "Skeleton of lower limb", "Esqueleto del miembro inferior", 2},
        {171, "Heart", "Corazón", 0},
        {172, "Aorta", "Aorta", 0},
        {173, "Brain", "Encéfalo", 0},
        {174, "Cerebrum", "Cerebro", 0},
        {175, "Small intestine", "Intestino delgado", 0},
        {176, "Large intestine", "Intestino grueso", 0},
        {177, "Colon", "Colon", 0},
    };
    for (auto const& g : groups)
    {
        sStructure s;
        s.id = g.id;
        s.name = g.en;
        s.nameEs = g.es;
        s.side = g.side;
        mStructures.push_back(s);
    }
}

// Stores ids and not pointers or positions, so the later sort does no harm. Plain numbers are
// group ids, S() and range() give the ids of solids. The ids are not checked here, and a wrong one
// shows up only when it is looked up.
void cBody::addRelationships()
{
    // part-of
    relate("part-of", 100, {110, 111, 112, 113, 114, 115, 116, 117, 118, 160});
    relate("part-of", 160, {S(2), S(3), 161, 165, 166, 167, 168, 169, 170});
    relate("part-of", 161, {162, 163, 164, S(28), S(29), S(30)});
    relate("part-of", 162, range(4, 10));
    relate("part-of", 163, range(11, 22));
    relate("part-of", 164, range(23, 27));
    {
        // Assembled step by step because it mixes a range with single ids. The thoracic vertebrae
        // appear here and in the vertebral column, so the part-of relation is not a tree, and a
        // walk over it can reach a structure twice.
        std::vector<int> cage{S(31)};
        auto ribs = range(32, 55);
        cage.insert(cage.end(), ribs.begin(), ribs.end());
        cage.push_back(S(56));
        cage.push_back(163);
        relate("part-of", 165, cage);
    }
    relate("part-of", 166, {S(69), S(70), S(28), S(29)});
    // The left limb takes the lower number of a pair, here the odd ones. This does not hold for
    // all pairs, as the left eyeball is 86.
    relate("part-of", 167, {S(57), S(59), S(61), S(63), S(65), S(67)});
    relate("part-of", 168, {S(58), S(60), S(62), S(64), S(66), S(68)});
    relate("part-of", 169, {S(71), S(73), S(75), S(77), S(79)});
    relate("part-of", 170, {S(72), S(74), S(76), S(78), S(80)});
    relate("part-of", 171, range(96, 99));
    relate("part-of", 172, range(100, 103));
    relate("part-of", 173, {174, S(83), S(84)});
    relate("part-of", 174, {S(81), S(82)});
    relate("part-of", 175, range(144, 146));
    relate("part-of", 176, {S(147), 177, S(152)});
    relate("part-of", 177, range(148, 151));

    // branch
    relate("branch", S(101), {S(104), S(105), S(107)});
    relate("branch", S(104), {S(106), S(108)});
    relate("branch", S(107), {S(109)});
    relate("branch", S(108), {S(110)});
    relate("branch", S(103), {S(111), S(112), S(113), S(114)});
    relate("branch", S(113), {S(115)});
    relate("branch", S(114), {S(116)});
    relate("branch", S(117), {S(118), S(119)});
    relate("branch", S(132), {S(133), S(134)});
    // For veins the parent is the larger vessel, so the relation runs against the blood flow, from
    // the vena cava to the jugular vein.
    relate("branch", S(120), {S(124), S(125)});
    relate("branch", S(124), {S(122)});
    relate("branch", S(125), {S(123)});
    relate("branch", S(121), {S(126), S(127), S(128), S(129)});
    relate("branch", S(128), {S(130)});
    relate("branch", S(129), {S(131)});
    relate("branch", S(84), {S(88), S(89)});
    relate("branch", S(85), {S(90), S(91), S(92), S(93), S(94), S(95)});

    // regional
    relate("regional", 110, {S(2), S(3), 173, S(86), S(87)});
    // Regions overlap on purpose: what passes through several, such as the esophagus, the vagus
    // nerves or the spinal cord, is listed in each of neck and thorax.
    relate("regional", 111,
           {162, S(132), S(138), S(160), S(105), S(106), S(122), S(123), S(88), S(89), S(85)});
    relate("regional", 112,
           {171, S(135), S(136), 165, S(100), S(101), S(102), S(117), S(120), S(104), S(124), S(125), S(133),
            S(134), S(137), S(138), S(88), S(89), S(85)});
    relate("regional", 113,
           {S(140), S(141), S(139), S(142), S(143), 175, 176, S(153), S(154), S(158), S(159), S(103), S(121),
            S(111), S(112), S(126), S(127), 164});
    relate("regional", 114, {166, S(157), S(152), S(151), S(155), S(156), S(113), S(114), S(128), S(129)});
    relate("regional", 115, {167, S(109), S(94)});
    relate("regional", 116, {168, S(110), S(95)});
    relate("regional", 117, {169, S(115), S(130), S(92), S(90)});
    relate("regional", 118, {170, S(116), S(131), S(93), S(91)});

    // systemic
    relate("systemic", 120, {160});
    relate("systemic", 121, {S(137)});
    // Lists the roots of the vessels. The others are reached from them through the part-of and
    // branch relations, so a new artery needs an entry there and not here.
    relate("systemic", 122, {171, 172, S(117), S(120), S(121)});
    relate("systemic", 123, {S(132), S(135), S(136)});
    relate("systemic", 124, {S(138), S(139), 175, 176, S(140), S(141), S(142)});
    relate("systemic", 125, {S(153), S(154), S(155), S(156), S(157)});
    relate("systemic", 126, {173, S(85), S(86), S(87)});
    // The pancreas (142) belongs to the digestive system as well.
    relate("systemic", 127, {S(160), S(158), S(159), S(142)});
    relate("systemic", 128, {S(143)});
    relate("systemic", 129, {S(1)});

    // tissue
    {
        std::vector<int> bones;
        // The bones fill the numbers 2 to 80 apart from the discs (30) and the costal cartilages
        // (56), which go to the cartilage tissue below. A bone numbered outside this span would be
        // missed.
        for (int o = 2; o <= 80; ++o)
            if (o != 30 && o != 56 && !(o >= 81))
                bones.push_back(S(o));
        relate("tissue", 130, bones);
    }
    relate("tissue", 131, {S(30), S(56)});
    relate("tissue", 132, range(96, 99));
    {
        // The eyeballs, 86 and 87, lie between the cord and the nerves and are left out, which is
        // why two pieces are joined.
        std::vector<int> nervous{S(81), S(82), S(83), S(84), S(85)};
        auto nerves = range(88, 95);
        nervous.insert(nervous.end(), nerves.begin(), nerves.end());
        relate("tissue", 133, nervous);
    }
    relate("tissue", 134, {S(137)});

    // group
    relate("group", 150, range(32, 55));
    relate("group", 151, {S(100), S(101), S(117), S(120), S(121)});

    // layer
    relate("layer", 140, {S(1)});
    relate("layer", 141,
           {171,    S(135), S(136), S(132), S(138), S(139), S(140), S(141), S(142), S(143), 175,   176,
            S(153), S(154), S(155), S(156), S(157), S(158), S(159), S(160), S(137), 173,    S(86), S(87)});
    // Names the trunks only, as their branches follow from the branch relation. The aorta is given
    // as the group 172, which covers its four segments.
    relate("layer", 142, {172, S(117), S(120), S(121), S(85), S(88), S(89)});
    relate("layer", 143, {160});
}

} // namespace phantom
