#include "app/state/cMPRState.h"

#include "app/base/QRXProperty.h"
#include "app/state/StateJSON.h"
#include "math/MathJSON.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Quoravex
{

namespace
{

bool isFinite(zopMath::RigidBodyTransformT<float> const& transform)
{
    zopMath::Vector3<float> const& t = transform.getTranslation();
    zopMath::QuaternionT<float> const& r = transform.getRotation();
    float values[] = {t.x, t.y, t.z, r.x, r.y, r.z, r.w};
    return std::all_of(std::begin(values), std::end(values),
                       [](float value) { return std::isfinite(value); });
}

} // namespace

json11::Json cMPRState::toJSON() const
{
    json11::Json::object object{{"viewWidthMM", static_cast<double>(mViewWidth)}};
    if (mTransform)
        object["transform"] = zopUtilities::rigidBodyTransformToJSON(*mTransform, true, false);
    return object;
}

// Without a "transform" object the state holds no transform: read as the
// identity it would put the crossing point at the volume's corner, where the
// cross-section views show nothing.
void cMPRState::readJSON(json11::Json const& json)
{
    mTransform.reset();
    if (json["transform"].is_object())
    {
        mTransform = zopUtilities::jsonToRigidBodyTransform(json["transform"]);
        if (!isFinite(*mTransform))
        {
            logStateProblem("cross-section transform with a value that is not finite left out");
            mTransform.reset();
        }
    }
    mViewWidth = jsonFloat(json["viewWidthMM"]);
}

void cMPRState::saveState()
{
    if (QRXPropertyStore::hasProperty(QRXProperty::kModelTransform))
        mTransform =
            QRXPropertyStore::getProperty<zopMath::RigidBodyTransformT<float>>(QRXProperty::kModelTransform);
    if (QRXPropertyStore::hasProperty(QRXProperty::kSliceWidth))
        mViewWidth = QRXPropertyStore::getProperty<float>(QRXProperty::kSliceWidth);
}

void cMPRState::applyState() const
{
    if (mTransform)
        QRXPropertyStore::setProperty(
            QRXProperty::kModelTransform,
            zopMath::RigidBodyTransformT<float>(mTransform->getTranslation(), mTransform->getRotation()));
    // A state without a cross-section part reads as width 0; applying that (or
    // any width that is not positive) would shrink the cross-section views'
    // slices to nothing, so the views keep the width they have.
    if (mViewWidth > 0)
        QRXPropertyStore::setProperty(QRXProperty::kSliceWidth, mViewWidth);
}

} // namespace Quoravex
