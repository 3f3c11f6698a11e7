#pragma once

#include "morphidex/cIdentifiableObjectStateModel.h"
#include "utilities/cUndoable.h"
#include "utilities/cUndoableProducer.h"

namespace zopMorphidex
{

// Records every change that a per-object state model reports as one undo step
// and hands it to the undo managers listening to it.
class cIdentifiableObjectStateModelUndoableProducer : public zopUtilities::cUndoableProducer
{
public:
    using ObjectModelPtr = std::shared_ptr<cIdentifiableObjectStateModel>;

    cIdentifiableObjectStateModelUndoableProducer() = default;
    ~cIdentifiableObjectStateModelUndoableProducer() override;

    ObjectModelPtr getIdentifiableObjectStateModel() const { return mIdentifiableObjectStateModel; }
    // Follows another model (may be empty); the steps already made keep theirs.
    void setIdentifiableObjectStateModel(ObjectModelPtr model);
    // Nothing while the producer is suppressed (an undo step is applying).
    void onStateChanged(cIdentifiableObjectStateModelEvent const& event);

private:
    ObjectModelPtr mIdentifiableObjectStateModel;
};

// One recorded change of object states: undo puts the old states back, redo the
// new ones, each as one batch, while the producer records nothing.
class cIdentifiableObjectStateModelUndoable : public zopUtilities::cUndoable
{
public:
    using ObjectModelPtr = std::shared_ptr<cIdentifiableObjectStateModel>;

    // String-table ids of the titles: all changes of one kind get the text of
    // that kind (the next id when there are several), anything else the
    // general text.
    static constexpr int kUndoGeneral = 120;
    static constexpr int kRedoGeneral = 159;
    static constexpr int kUndoHighlight = 129;
    static constexpr int kRedoHighlight = 168;
    static constexpr int kUndoRemoveHighlight = 131;
    static constexpr int kRedoRemoveHighlight = 170;
    static constexpr int kUndoShow = 133;
    static constexpr int kRedoShow = 172;
    static constexpr int kUndoHide = 135;
    static constexpr int kRedoHide = 174;

    cIdentifiableObjectStateModelUndoable(std::shared_ptr<zopUtilities::cUndoableProducer> producer,
                                          ObjectModelPtr model,
                                          cIdentifiableObjectStateModelEvent const& event);
    ~cIdentifiableObjectStateModelUndoable() override;

    bool canUndo() const override { return true; }
    bool canRedo() const override { return false; }
    zopCore::cString getRedoTitle() const override;
    zopCore::cString getUndoTitle() const override;
    void redo() override;
    void undo() override;

    // The string-table id of the title (undo or redo).
    int getTitleId(bool undo) const;
    cIdentifiableObjectStateModelEvent::ChangeMap const& getChanges() const { return mChanges; }

private:
    void apply(bool newStates);

    cIdentifiableObjectStateModelEvent::ChangeMap mChanges;
    ObjectModelPtr mIdentifiableObjectStateModel;
};

} // namespace zopMorphidex
