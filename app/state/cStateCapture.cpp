/*
 * Fills a state record from what the running application shows, as the counterpart of applying
 * one. saveState takes the current dataset from cStateServices, replaces the parts one after
 * another, and only then marks the record ready and fires its change event. The anatomy is
 * gathered by captureAnatomy, which stores structure ids in place of model indexes.
 */
#include "app/base/cProductIdentity.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/state/StateJSON.h"
#include "app/state/cState.h"
#include "app/state/cStateServices.h"
#include "app/state/cStateViews.h"
#include "morphidex/cMorphidexStateModel.h"
#include "morphidex/cMorphidexStateModelState.h"
#include "volumeapp/cModel.h"
#include "volumeapp/cMorphidexPinSet.h"
#include "volumeapp/cPin.h"

namespace Quoravex
{

namespace
{

// This application as the writer of states.
std::shared_ptr<sStateProduct> applicationProduct()
{
    sProductIdentity const& identity = getProductIdentity();
    auto product = std::make_shared<sStateProduct>();
    product->mName = identity.mProductName;
    // Maker "Maker" and product "Product" give "maker.product".
    product->mIdentifier = (identity.mMakerName + "." + identity.mProductName).toLowerCase();
    product->mVersion = zopCore::cVersion(zopCore::cString("6.0"));
    return product;
}

// The display state of the dataset's structures with its labelled dataset pins
// and the transforms of its moved models.
std::shared_ptr<zopMorphidex::cMorphidexStateModelState> captureAnatomy(cQuoravexDataset& dataset)
{
    auto anatomy = std::make_shared<zopMorphidex::cMorphidexStateModelState>();
    auto model = dataset.getMorphidexStateModel();
    // Without a model the result is an empty anatomy, not null, so the record still has that part.
    if (!model)
        return anatomy;
    anatomy->captureState(model);
    if (auto const& pins = dataset.getDatasetPins())
        pins->forEachPin(
            [&anatomy](auto const& pin)
            {
                // A pin counts as identified while its text is visible, which is the same property
                // applyAnatomy sets from this list.
                if (pin->isTextVisible())
                    anatomy->getIdentifiedPins().push_back(pin->getStructureId());
            });
    auto const& models = dataset.getModels();
    // An index outside the model list is skipped: with 3 models, index 3 is ignored.
    for (unsigned index : dataset.getTransformedModelIds())
        if (index < models.size())
            anatomy->getTransforms()[model->getStructureIdForObjectId(models[index]->getStructureId())] =
                dataset.getModelTransform(index);
    return anatomy;
}

} // namespace

void cState::saveState()
{
    auto dataset = cStateServices::get().currentDataset();
    // Without a current dataset the record keeps its earlier parts and status, and no event is
    // fired.
    if (!dataset)
        return;
    setCreated(zopCore::cTimestamp());
    mProduct = applicationProduct();
    setDatasetReference(dataset->getDatasetReference());
    mAnatomy = captureAnatomy(*dataset);
    // The 3D and plane parts are captured only when views exist; otherwise the record keeps the
    // ones it already had.
    if (cStateViews::get())
    {
        m3D = std::make_shared<c3DState>();
        m3D->saveState();
        mPlanes = std::make_shared<cPlanesState>();
        mPlanes->saveState();
    }
    mMPR = std::make_shared<cMPRState>();
    mMPR->saveState();
    if (arePinsEnabled())
    {
        mUserPins = std::make_shared<cPinState>(zopVolumeApp::kPinSetTypeUser3D);
        mUserPins->saveState();
    }
    if (auto const views = cStateViews::get())
        if (auto viewState = views->captureViewState())
            mViews = std::make_shared<cViewState>(std::move(*viewState));
    mColors = std::make_shared<cCustomColorState>();
    mColors->saveState();
    mProsection = std::make_shared<cProsectionState>();
    mProsection->saveState();
    // No identifier means no prosection was captured. Dropping the part makes a later apply close
    // an open prosection.
    if (mProsection->mIdentifier.isEmpty())
        mProsection.reset();
    setStatus(kStateReady);
    mChangeEvent.fire(16);
}

} // namespace Quoravex
