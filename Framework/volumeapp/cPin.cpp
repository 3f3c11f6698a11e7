/*
 * Holds the values of one pin, tells listeners about changes and converts the pin from and to
 * JSON. Setters pass through announceChange and completeChange, which share a pending flag and a
 * batch counter so that nested changes give a single event pair. The label mode records whether
 * the label follows the structure's name; readJSON may leave it undecided until setStructure
 * compares the two. The text direction is derived from the direction, text normal and side
 * fallback, and is renewed when those are set.
 */
#include "volumeapp/cPin.h"

#include "math/MathJSON.h"
#include "math/QuaternionT.h"
#include "morphidex/cStructure.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace zopVolumeApp
{

namespace
{

constexpr int kEnglish = 2;
constexpr float kParallelLimit = 0.00001f;

// One value serves all pins; being atomic, it can be read on one thread while another sets it.
std::atomic<int> sLabelLanguage{kEnglish};

// A JSON number truncated toward zero and kept in 16 bits (70000 gives 4464);
// values beyond the integer range, and NaN, read as 0 rather than overflowing.
uint16_t keep16Bits(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 9.0e18)
        return 0;
    // The step through a signed 64-bit integer keeps negative numbers well defined: -1 gives
    // 65535. The limit above stays just below 2^63, beyond which the conversion would be
    // undefined.
    return static_cast<uint16_t>(static_cast<int64_t>(value));
}

// A colour channel of 0..1 as a byte: times 255, truncated, kept in 8 bits.
int channelToByte(float channel)
{
    double const scaled = static_cast<double>(channel) * 255.0;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.0e18)
        return 0;
    // Truncation means 0.5 gives 127, not 128.
    return static_cast<uint8_t>(static_cast<int64_t>(scaled));
}

bool isQuaternionArray(json11::Json const& json)
{
    if (!json.is_array() || json.array_items().size() != 4)
        return false;
    for (auto const& item : json.array_items())
        if (!item.is_number())
            return false;
    return true;
}

// A direction: four numbers are a rotation of the x axis, anything else a vector.
zopMath::Vector3<float> readDirection(json11::Json const& json)
{
    if (!isQuaternionArray(json))
        return zopUtilities::jsonToVector3(json);
    // The x axis rotated by q v q*: a zero quaternion gives the zero vector, any
    // other one the rotation of its unit quaternion.
    zopMath::QuaternionT<float> rotation = zopUtilities::jsonToQuaternion(json);
    float const norm = std::sqrt(rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z +
                                 rotation.w * rotation.w);
    // The negated comparison also catches NaN, which would pass a test for norm <= 0. Of the rest,
    // x, y, z = 0 with w = 2 becomes the identity and gives the direction (1, 0, 0).
    if (!(norm > 0.0f) || !std::isfinite(norm))
        return {};
    rotation = {rotation.x / norm, rotation.y / norm, rotation.z / norm, rotation.w / norm};
    zopMath::Vector3<float> direction = rotation.rotateVector(zopMath::Vector3<float>(1.0f, 0.0f, 0.0f));
    direction.normalize();
    return direction;
}

} // namespace

// The mode tests the member, not the parameter, which has been moved from by then. This relies on
// mStructure being declared before mLabelMode, since members are initialised in declaration order.
cPin::cPin(PinSetType pinSetType, uint16_t structureId, zopMorphidex::StructurePtr structure)
    : mPinSetType(pinSetType), mPinId(zopUtilities::cUUID::generate()), mStructureId(structureId),
      mStructure(std::move(structure)), mLabelMode(mStructure ? kPinLabelStructureText : kPinLabelCustom),
      mStructureAvailable(structureId != 0)
{
}

cPin::cPin(PinSetType pinSetType, json11::Json const& json) : mPinSetType(pinSetType)
{
    readJSON(json);
}

// The shared-from-this base is constructed afresh, so the copy does not share the original's
// ownership.
cPin::cPin(cPin const& other) : std::enable_shared_from_this<cPin>(), mPinSetType(other.mPinSetType)
{
    copyValues(other);
}

cPin& cPin::operator=(cPin const& other)
{
    if (this == &other || hasEqualValues(other))
        return *this;
    // Listeners of the first event still read the old values, those of the second the new ones.
    announceChange();
    copyValues(other);
    completeChange();
    return *this;
}

// Leaves out the events, the batch counter, the pending flag and the structure-applied mark, which
// belong to the object and not to its value. A new value member has to be added here and in
// hasEqualValues, or assignment would miss it.
void cPin::copyValues(cPin const& other)
{
    mPinId = other.mPinId;
    mPinSetType = other.mPinSetType;
    mStructureId = other.mStructureId;
    mStructure = other.mStructure;
    mLabelMode = other.mLabelMode;
    mStructureAvailable = other.mStructureAvailable;
    mLabel = other.mLabel;
    mColor = other.mColor;
    mPosition = other.mPosition;
    mDirection = other.mDirection;
    mTextDirection = other.mTextDirection;
    mTextNormal = other.mTextNormal;
    mTextSideFallback = other.mTextSideFallback;
    mVisible = other.mVisible;
    mTextVisible = other.mTextVisible;
}

bool cPin::hasEqualValues(cPin const& other) const
{
    return mPinId == other.mPinId && mPinSetType == other.mPinSetType && mStructureId == other.mStructureId &&
           mStructure == other.mStructure && mLabelMode == other.mLabelMode &&
           mStructureAvailable == other.mStructureAvailable && mLabel == other.mLabel &&
           mColor == other.mColor && mPosition == other.mPosition && mDirection == other.mDirection &&
           mTextDirection == other.mTextDirection && mTextNormal == other.mTextNormal &&
           mTextSideFallback == other.mTextSideFallback && mVisible == other.mVisible &&
           mTextVisible == other.mTextVisible;
}

void cPin::announceChange()
{
    // Inside a batch nothing fires, as beginUpdate has already announced the change; a pending
    // change is not announced twice.
    if (mChangePending || mUpdateCount != 0)
        return;
    mChangePending = true;
    mWillChangeEvent.fire();
}

void cPin::completeChange()
{
    if (!mChangePending || mUpdateCount != 0)
        return;
    // The flag is cleared before firing, so a listener that changes the pin again starts a pair of
    // its own.
    mChangePending = false;
    mChangedEvent.fire();
}

void cPin::beginUpdate()
{
    // The announcement must precede the increment, since a counter above 0 silences it. With two
    // nested batches the counter goes 1, 2, 1, 0: will-change fires at the first begin, changed at
    // the last end.
    announceChange();
    ++mUpdateCount;
}

void cPin::endUpdate()
{
    // An endUpdate without a beginUpdate leaves the counter at 0 and, with nothing pending, fires
    // nothing.
    if (mUpdateCount > 0)
        --mUpdateCount;
    completeChange();
}

void cPin::setStructureId(uint16_t structureId)
{
    change(mStructureId, structureId);
}

void cPin::setStructure(zopMorphidex::StructurePtr const& structure)
{
    mStructure = structure;
    // Null only detaches the structure; label, mode and the applied mark stay, and no event fires.
    if (!structure)
        return;
    beginUpdate();
    zopCore::cString const english = structure->getName(kEnglish);
    zopCore::cString const local = getLabelName(*structure);
    // An undecided mode is settled here. An empty label on a pin with a structure id follows the
    // structure; otherwise the label must equal the English or the local name to do so.
    if (mLabelMode == kPinLabelUndecided)
    {
        if (mLabel.isEmpty() && mStructureId != 0)
            mLabelMode = kPinLabelStructureText;
        else
            mLabelMode = mLabel == english || mLabel == local ? kPinLabelStructureText : kPinLabelCustom;
    }
    // Only the first structure attached may rewrite the label: one saved as the English name
    // changes to the local name, while a later call leaves the label alone. setLabel keeps the
    // mode, as the new text is one of the structure's names.
    if (!mStructureApplied && mLabelMode == kPinLabelStructureText && mLabel != local)
        setLabel(local);
    mStructureApplied = true;
    endUpdate();
}

void cPin::setLabel(zopCore::cString const& label)
{
    if (label == mLabel)
        return;
    if (mStructure)
    {
        zopCore::cString const english = mStructure->getName(kEnglish);
        // A text that is neither of the structure's names makes the label custom. The way back is
        // not automatic: in custom mode, entering the structure's name leaves the mode custom.
        if (mLabelMode == kPinLabelStructureText)
        {
            if (label != english && label != mStructure->getName(getLanguage()))
                mLabelMode = kPinLabelCustom;
        }
        else if (mLabelMode == kPinLabelUndecided)
        {
            mLabelMode = label == english ? kPinLabelStructureText : kPinLabelCustom;
        }
    }
    change(mLabel, label);
}

zopCore::cString cPin::getText() const
{
    return mStructure ? mStructure->getNameWithSide() : mLabel;
}

void cPin::setColor(zopMath::Color3<float> const& color)
{
    change(mColor, color);
}

void cPin::setPosition(zopMath::Vector3<float> const& position)
{
    change(mPosition, position);
}

void cPin::setDirection(zopMath::Vector3<float> const& direction)
{
    if (direction == mDirection)
    {
        // The text direction may have been set on its own since, so it is renewed even for an
        // equal direction; events fire only if it differs.
        renewTextDirection();
        return;
    }
    // The pair is opened here and closed once. If the text direction changes, the setter inside
    // renewTextDirection fires the changed event and the last call finds nothing pending; if not,
    // the last call fires it. Either way listeners see both new values.
    announceChange();
    mDirection = direction;
    renewTextDirection();
    completeChange();
}

void cPin::setTextDirection(zopMath::Vector3<float> const& textDirection)
{
    change(mTextDirection, textDirection);
}

void cPin::setTextNormal(zopMath::Vector3<float> const& normal, zopMath::Vector3<float> const& sideFallback)
{
    announceChange();
    mTextNormal = normal;
    mTextSideFallback = sideFallback;
    renewTextDirection();
    completeChange();
}

void cPin::renewTextDirection()
{
    // With normal (0, 0, -1) and direction (0, 1, 0) the side is (1, 0, 0) and the text direction
    // (0, 1, 0): the direction's part perpendicular to the normal, at unit length. A direction
    // along the normal, or a zero one, has no such part, so the fallback side is used.
    zopMath::Vector3<float> side = mTextNormal.cross(mDirection);
    if (side.length() < kParallelLimit)
        side = mTextSideFallback;
    else
        side.normalize();
    setTextDirection(side.cross(mTextNormal));
}

void cPin::setVisible(bool visible)
{
    change(mVisible, visible);
}

void cPin::setTextVisible(bool visible)
{
    // change ignores equal values by itself; this test keeps the text-visibility event from firing
    // for them too.
    if (visible == mTextVisible)
        return;
    change(mTextVisible, visible);
    mTextVisibilityEvent.fire(visible);
}

int cPin::getLanguage()
{
    return sLabelLanguage.load();
}

void cPin::setLanguage(int language)
{
    sLabelLanguage.store(language);
}

zopCore::cString cPin::getLabelName(zopMorphidex::cStructure const& structure)
{
    zopCore::cString const local = structure.getName(getLanguage());
    return local.isEmpty() ? structure.getName(kEnglish) : local;
}

void cPin::readJSON(json11::Json const& json)
{
    if (json["pinId"].is_string())
        mPinId = zopUtilities::cUUID(zopCore::cString(json["pinId"].string_value()));
    else if (json["identifier"].is_string())
        mPinId = zopUtilities::cUUID(zopCore::cString(json["identifier"].string_value()));
    else
        mPinId = zopUtilities::cUUID::generate();

    // A non-null "id" wins over "structureId"; if it is not a number, json11 reads it as 0.
    if (!json["id"].is_null())
        mStructureId = keep16Bits(json["id"].number_value());
    else if (json["structureId"].is_number())
        mStructureId = keep16Bits(json["structureId"].number_value());
    mVisible = true;

    json11::Json const& label = json["label"];
    // No structure is attached yet, so setLabel only stores the text; the mode is read afterwards.
    if (label["name"].is_string())
        setLabel(zopCore::cString(label["name"].string_value()));
    mTextVisible = label["visible"].is_bool() ? label["visible"].bool_value() : true;
    if (label["isStructureText"].is_bool())
        mLabelMode = label["isStructureText"].bool_value() ? kPinLabelStructureText : kPinLabelCustom;
    else
        mLabelMode = kPinLabelUndecided;

    json11::Json const& available = json["isStructureAvailable"];
    mStructureAvailable = available.is_bool() ? available.bool_value() : true;
    mPosition = zopUtilities::jsonToVector3(json["position"]);
    mDirection = readDirection(json["direction"]);
    // The file holds colours as bytes, the pin as fractions: 255 becomes 1.0 and 51 becomes 0.2.
    zopMath::Color3<unsigned char> const bytes = zopUtilities::jsonToColor3(json["color"]);
    mColor = {bytes.red / 255.0f, bytes.green / 255.0f, bytes.blue / 255.0f};
}

// The pin's own visibility and its text vectors are not written, so a pin read back starts visible
// with the default text normal. A direction read as a rotation is written as a plain vector.
json11::Json cPin::toJSON(bool withLabel) const
{
    json11::Json::object object{
        {"pinId", mPinId.toString().toStdString()},
        {"structureId", static_cast<int>(mStructureId)},
        {"isStructureAvailable", mStructureAvailable},
        {"position", zopUtilities::vector3ToJSON(mPosition, true)},
        {"direction", zopUtilities::vector3ToJSON(mDirection, true)},
        {"color", json11::Json::array{channelToByte(mColor.red), channelToByte(mColor.green),
                                      channelToByte(mColor.blue)}},
    };
    if (withLabel)
        object["label"] = json11::Json::object{{"name", mLabel.toStdString()},
                                               {"visible", mTextVisible},
                                               {"isStructureText", isStructureText()}};
    return object;
}

} // namespace zopVolumeApp
