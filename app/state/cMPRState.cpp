#include "app/state/cMPRState.h"

#include "app/shell/QRXProperty.h"
#include "app/state/StateJSON.h"
#include "math/MathJSON.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Quoravex
{

json11::Json cMPRState::toJSON() const
{
    return json11::Json::object{
        {"transform", zopUtilities::rigidBodyTransformToJSON(mTransform, true, false)},
        {"viewWidthMM", static_cast<double>(mViewWidth)}};
}

void cMPRState::readJSON(json11::Json const& json)
{
    mTransform = zopUtilities::jsonToRigidBodyTransform(json["transform"]);
    zopMath::Vector3<float> const& t = mTransform.getTranslation();
    zopMath::QuaternionT<float> const& r = mTransform.getRotation();
    float values[] = {t.x, t.y, t.z, r.x, r.y, r.z, r.w};
    if (!std::all_of(std::begin(values), std::end(values), [](float value) { return std::isfinite(value); }))
    {
        logStateProblem("cross-section transform with a value that is not finite left out");
        mTransform = {};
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
    QRXPropertyStore::setProperty(
        QRXProperty::kModelTransform,
        zopMath::RigidBodyTransformT<float>(mTransform.getTranslation(), mTransform.getRotation()));
    // A state without a cross-section part reads as width 0; applying that (or
    // any width that is not positive) would shrink the cross-section views'
    // slices to nothing, so the views keep the width they have.
    if (mViewWidth > 0)
        QRXPropertyStore::setProperty(QRXProperty::kSliceWidth, mViewWidth);
}

} // namespace Quoravex
