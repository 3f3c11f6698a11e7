#pragma once

#include "core/Number.h"
#include "core/cScopedConnection.h"
#include "morphidex/MorphidexTypes.h"
#include "morphidex/cColorTable.h"
#include "morphidex/cIdentifiableObjectStateModel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zopVolumeApp
{
class cModel;
class cVolumeAppIdentifiableObjectStateModel;
} // namespace zopVolumeApp

namespace Quoravex
{

class cQuoravexDataset;

// Keeps the models of the current dataset in step with the display states of
// its structures: a model is shown while its structure's visible bit is set,
// hidden (with its transform reset) otherwise, and tinted while its structure
// is highlighted or, with automatic highlighting, under the pointer. It also
// shows a structure's dataset pin while the structure is pinned.
//
// Follows the dataset manager's dataset-changed event, the current dataset's
// state model and colour table, and the hovered-structure number; all work runs
// on the thread that fires those events.
class cModelManager
{
public:
    using DatasetPtr = std::shared_ptr<cQuoravexDataset>;

    // Alpha of the highlight colour per unit of weight (highlighted, hovered).
    static constexpr float kHighlightAlpha = 0.35f;

    cModelManager();
    virtual ~cModelManager();
    cModelManager(cModelManager const&) = delete;
    cModelManager& operator=(cModelManager const&) = delete;

    bool getAutoHighlight() const { return mAutoHighlight; }
    // Also tints the model under the pointer; switching it on updates the
    // hovered structure at once.
    void setAutoHighlight(bool on);

    // Moves the state-model and colour-table listeners to the new dataset and
    // updates its models once they are loaded.
    void datasetChanged(DatasetPtr newDataset, DatasetPtr oldDataset);
    // Re-applies the highlight of the structure's model (the hover flag counts
    // as highlighted).
    void updateStructure(zopMorphidex::ObjectId id, bool hover);
    void onStatesChanged(zopMorphidex::cIdentifiableObjectStateModelEvent const& changes);

private:
    uint8_t stateOf(zopMorphidex::ObjectId id) const;
    void showFromState(zopVolumeApp::cModel& model, uint8_t state, zopMorphidex::cColorTable const* table);
    void applyHighlight(zopVolumeApp::cModel& model, bool highlighted,
                        zopMorphidex::cColorTable const* table);
    void onModelsLoaded(DatasetPtr const& dataset);
    void onColorsChanged(DatasetPtr const& dataset, zopMorphidex::cColorTable::ObjectColorMap const& changes);

    std::shared_ptr<zopVolumeApp::cVolumeAppIdentifiableObjectStateModel> mStateModel;
    bool mAutoHighlight = false;
    // The followed hovered-structure number and dataset.
    std::shared_ptr<zopCore::Number<int>> mHoverStructure;
    std::weak_ptr<cQuoravexDataset> mDataset;
    // Expires with the manager, so that a late models-loaded call does nothing.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
    // Last, so that the listeners go before what they use: the dataset manager's,
    // the hovered number's and the followed dataset's (its state model and colours).
    zopCore::cScopedConnection mManagerConnection;
    zopCore::cScopedConnection mHoverConnection;
    std::vector<zopCore::cScopedConnection> mDatasetConnections;
};

} // namespace Quoravex
