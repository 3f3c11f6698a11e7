/*
 * Keeps the visibility, highlight, transform and pins of the 3D models in step with the structure
 * states, the colour table and the pointer. A dataset change drops the listeners on the old
 * dataset and subscribes to the new one's state model and colour table. Once the models are
 * loaded, onModelsLoaded() brings them in line with the states, and later changes arrive as
 * events. Materials are set in applyHighlight(), which also looks up the hovered structure itself.
 * The callbacks capture the manager, so they must be withdrawn before it goes.
 */
#include "app/shell/cModelManager.h"

#include "app/base/HighlightColor.h"
#include "app/base/QRXProperty.h"
#include "app/datasets/cDatasetManager.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/views/cQRX3DScene.h"
#include "graphics/AppearanceNodes.h"
#include "graphics/cMeshNodeBase.h"
#include "math/Color4.h"
#include "volumeapp/cModel.h"
#include "volumeapp/cMorphidexPinSet.h"
#include "volumeapp/cPin.h"
#include "volumeapp/cVolumeAppIdentifiableObjectStateModel.h"

#include <boost/any.hpp>

namespace Quoravex
{

namespace
{

using Color = zopMorphidex::cColorTable::Color;
using DatasetPtr = cModelManager::DatasetPtr;
using zopMorphidex::kStateHighlighted;
using zopMorphidex::kStatePinned;
using zopMorphidex::kStateVisible;

DatasetPtr currentDataset()
{
    return QRXPropertyStore::getProperty<std::shared_ptr<cQuoravexDataset>>(QRXProperty::kCurrentDataset);
}

// Returns 0 when there is no hover property, the same value that setAutoHighlight() takes as
// nothing hovered.
int hoveredStructure()
{
    auto const hover =
        QRXPropertyStore::getProperty<std::shared_ptr<zopCore::Number<int>>>(QRXProperty::kHoverStructure);
    return hover ? hover->getValue() : 0;
}

// A null table is allowed, as a dataset may have none; the colour is then kClear.
Color colorOf(zopMorphidex::cColorTable const* table, zopMorphidex::ObjectId id, bool typeColor)
{
    return table ? table->getColor(id, typeColor) : Color::kClear;
}

// The plain pointer does not keep the table alive, so use it only while holding the dataset.
zopMorphidex::cColorTable* colorTableOf(DatasetPtr const& dataset)
{
    return dataset ? dataset->getColorTable().get() : nullptr;
}

} // namespace

cModelManager::cModelManager()
{
    // The structures remote users point at in the 3D scenes are highlighted as
    // under the pointer.
    cQRX3DScene::setPointedStructureHighlighter([this](uint16_t id, bool pointed)
                                                { updateStructure(zopMorphidex::ObjectId(id), pointed); });
    QRXPropertyStore::addPropertyListener(
        QRXProperty::kDatasetManager, this,
        [this](QRXProperty, boost::any const& value)
        {
            // boost::any_cast to a value throws on an empty any, so an unset property must be
            // turned away first.
            if (value.empty())
                return;
            // The assignment ends the connection to an earlier manager, so dataset changes are
            // followed on one manager at a time.
            if (auto const manager = boost::any_cast<std::shared_ptr<cDatasetManager>>(value))
                mManagerConnection =
                    zopCore::cScopedConnection(manager, manager->mDatasetChangedEvent,
                                               [this](DatasetPtr newDataset, DatasetPtr oldDataset)
                                               { datasetChanged(newDataset, oldDataset); });
        });
    // Read once: the shared number is kept in the member and later hover changes arrive through
    // its event. If the property is empty now, the manager does not listen for hovering.
    mHoverStructure =
        QRXPropertyStore::getProperty<std::shared_ptr<zopCore::Number<int>>>(QRXProperty::kHoverStructure);
    if (mHoverStructure)
        mHoverConnection =
            zopCore::cScopedConnection(mHoverStructure, mHoverStructure->getChangeEvent(),
                                       [this](int newId, int oldId)
                                       {
                                           // Both calls pass false because applyHighlight() checks
                                           // for itself which structure is hovered. Moving from 5
                                           // to 7 repaints 5 from its state alone and gives 7 the
                                           // extra weight if automatic highlighting is on.
                                           updateStructure(zopMorphidex::ObjectId(oldId), false);
                                           updateStructure(zopMorphidex::ObjectId(newId), false);
                                       });
}

cModelManager::~cModelManager()
{
    // The highlighter is static and captures this manager, so it would outlive it; an empty
    // function takes its place.
    cQRX3DScene::setPointedStructureHighlighter({});
    QRXPropertyStore::removeListeners(this);
}

void cModelManager::setAutoHighlight(bool on)
{
    if (on == mAutoHighlight)
        return;
    mAutoHighlight = on;
    // The pointer may already rest on a structure, and no hover event would come for it, so it is
    // repainted at once.
    if (int const hovered = hoveredStructure(); on && hovered != 0)
        updateStructure(zopMorphidex::ObjectId(hovered), true);
}

void cModelManager::datasetChanged(DatasetPtr newDataset, DatasetPtr oldDataset)
{
    // The old listeners go first, so no event of the old dataset reaches the manager while its
    // members change. With no new dataset, mStateModel stays null and stateOf() answers 0.
    mDatasetConnections.clear();
    mStateModel.reset();
    mDataset = newDataset;
    if (!newDataset)
        return;
    mStateModel = newDataset->getIdentifiableObjectStateModel();
    if (mStateModel)
        mDatasetConnections.emplace_back(
            mStateModel, mStateModel->mStateChangedEvent,
            [this](zopMorphidex::cIdentifiableObjectStateModelEvent const& changes)
            { onStatesChanged(changes); });
    if (auto const table = newDataset->getColorTable())
        mDatasetConnections.emplace_back(
            table, table->mColorsChangedEvent,
            [this, newDataset](zopMorphidex::cColorTable::ObjectColorMap const& changes)
            { onColorsChanged(newDataset, changes); });
    // The callback may run long after this method, when the manager or the dataset is gone. Weak
    // pointers keep neither alive, and the expired flag stops the call before it uses this.
    std::weak_ptr<bool> alive = mAlive;
    std::weak_ptr<cQuoravexDataset> dataset = newDataset;
    // The flag only tells whether the models arrived later; a dataset that was
    // already loaded has its models too.
    newDataset->onModelsLoaded(
        [this, alive, dataset](bool)
        {
            if (auto const loaded = dataset.lock(); loaded && !alive.expired())
                onModelsLoaded(loaded);
        });
}

void cModelManager::onModelsLoaded(DatasetPtr const& dataset)
{
    auto const states = dataset->getIdentifiableObjectStateModel();
    zopMorphidex::cColorTable const* const table = colorTableOf(dataset);
    for (auto const& model : dataset->getModels())
    {
        zopMorphidex::ObjectId const id = model->getStructureId();
        // A model with id 0 has no structure whose state could be applied, so it is left as it is.
        if (id == 0)
            continue;
        // Without a state model the state counts as 0: the model is hidden, not highlighted and
        // its transform reset.
        uint8_t const state = states ? states->getState(id) : 0;
        showFromState(*model, state, table);
        if ((state & kStateVisible) == 0)
            dataset->resetModelTransform(dataset->getModelIndexForStructure(id));
    }
}

void cModelManager::onColorsChanged(DatasetPtr const& dataset,
                                    zopMorphidex::cColorTable::ObjectColorMap const& changes)
{
    auto const states = dataset->getIdentifiableObjectStateModel();
    // The second value of each entry is not needed, since applyHighlight() reads the current
    // colour from the table.
    for (auto const& [id, oldColor] : changes)
    {
        auto const model = dataset->getModelForStructure(id);
        if (!model)
            continue;
        bool const highlighted = states && (states->getState(id) & kStateHighlighted) != 0;
        applyHighlight(*model, highlighted, colorTableOf(dataset));
        // Fired also when the flag stayed, so that listeners repaint the new colour.
        model->mHighlightChangedEvent.fire(*model, highlighted);
    }
}

void cModelManager::onStatesChanged(zopMorphidex::cIdentifiableObjectStateModelEvent const& changes)
{
    DatasetPtr const dataset = currentDataset();
    if (!dataset)
        return;
    zopMorphidex::cColorTable const* const table = colorTableOf(dataset);
    for (auto const& [id, change] : changes.getChanges())
    {
        auto const model = dataset->getModelForStructure(id);
        if (!model)
            continue;
        uint8_t const state = change.mNewState;
        if (state & kStateVisible)
            showFromState(*model, state, table);
        else
        {
            // ~0u means that the structure has no model index, and there is then no transform to
            // reset.
            if (unsigned const index = dataset->getModelIndexForStructure(id); index != ~0u)
                dataset->resetModelTransform(index);
            model->setVisible(false);
            // Only the model's flag is cleared; the material is set again by showFromState() when
            // the structure becomes visible.
            model->setHighlighted(false);
        }
        // Pins follow their own bit, so a pin can be shown while its structure is hidden.
        if (auto const& pins = dataset->getDatasetPins())
            if (auto const pin = pins->getPinForObject(id))
                pin->setVisible((state & kStatePinned) != 0);
    }
}

// Adds hover to the stored state: true highlights in any case, while false falls back to the
// state's own highlight bit. An id without a model changes nothing.
void cModelManager::updateStructure(zopMorphidex::ObjectId id, bool hover)
{
    DatasetPtr const dataset = currentDataset();
    auto const model = dataset ? dataset->getModelForStructure(id) : nullptr;
    if (model)
        applyHighlight(*model, hover || (stateOf(id) & kStateHighlighted) != 0, colorTableOf(dataset));
}

uint8_t cModelManager::stateOf(zopMorphidex::ObjectId id) const
{
    return mStateModel ? mStateModel->getState(id) : 0;
}

void cModelManager::showFromState(zopVolumeApp::cModel& model, uint8_t state,
                                  zopMorphidex::cColorTable const* table)
{
    model.setVisible((state & kStateVisible) != 0);
    applyHighlight(model, (state & kStateHighlighted) != 0, table);
}

void cModelManager::applyHighlight(zopVolumeApp::cModel& model, bool highlighted,
                                   zopMorphidex::cColorTable const* table)
{
    // Set before the node is checked, so a model without a mesh node still carries the right flag.
    model.setHighlighted(highlighted);
    auto const node = std::dynamic_pointer_cast<zopGraphics::cMeshNodeBase>(model.getNode());
    if (!node)
        return;
    zopGraphics::cMaterial& material = node->getMaterial();
    material.setEnabled(highlighted);

    zopMorphidex::ObjectId const id = model.getStructureId();
    Color color = colorOf(table, id, false);
    int weight = highlighted ? 1 : 0;
    // Weights add up: highlighted gives 1, hovered under automatic highlighting gives 1 more, so
    // both together double the alpha. Hovering also replaces the structure's colour with the tool
    // colour.
    if (mAutoHighlight && hoveredStructure() == int(id))
    {
        ++weight;
        color = highlightToolColor();
    }
    if (weight == 0)
    {
        // An empty mask takes the highlight colour out of use, so the colour set earlier can stay
        // in the material.
        material.setPropertyMask(0);
        return;
    }
    // The channels go from 0 to 255 down to 0 to 1: 51 becomes 0.2. The alpha comes from the
    // weight, not from the table's colour.
    material.setHighlightColor(
        {color.red / 255.0f, color.green / 255.0f, color.blue / 255.0f, kHighlightAlpha * float(weight)});
    material.setPropertyMask(zopGraphics::cMaterial::kMaskHighlight);
}

} // namespace Quoravex
