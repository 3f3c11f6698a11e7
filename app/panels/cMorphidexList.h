#pragma once

#include "core/EventBase.h"
#include "core/cScopedConnection.h"
#include "core/cString.h"
#include "math/Color4.h"
#include "morphidex/MorphidexTypes.h"

#include <memory>

namespace zopMorphidex
{
class cMorphidexStateModel;
class cMorphidexStateModelEvent;
} // namespace zopMorphidex

namespace Quoravex
{

// The alphabetical list of the structures that the current dataset contains,
// together with every structure they are part of. It follows the dataset
// manager's current dataset, also one that is current when the list is made,
// and forwards the state model's changes.
class cMorphidexList
{
public:
    explicit cMorphidexList(bool englishOnSecondLine);
    cMorphidexList(cMorphidexList const&) = delete;
    cMorphidexList& operator=(cMorphidexList const&) = delete;
    virtual ~cMorphidexList();

    void setMorphidexStateModel(std::shared_ptr<zopMorphidex::cMorphidexStateModel> const& model);
    std::shared_ptr<zopMorphidex::cMorphidexStateModel> const& getMorphidexStateModel() const
    {
        return mMorphidexStateModel;
    }
    zopMorphidex::StructureList const& getStructures() const { return mStructures; }
    zopCore::cString const& getText() const { return mText; }
    void setText(zopCore::cString const& text);
    // Gives the structure and all its parts the colour in the current dataset's
    // colour table; kClear puts back the colour the table gives each object.
    void applyHighlightColor(zopMorphidex::StructurePtr const& structure,
                             zopMath::Color4<unsigned char> const& color);

    zopCore::EventBase<zopCore::cString const&> mTextEvent;
    zopCore::EventBase<> mListChangedEvent;
    zopCore::EventBase<zopMorphidex::cMorphidexStateModelEvent const&> mStateChangedEvent;

private:
    void rebuild();

    zopCore::cString mText;
    std::shared_ptr<zopMorphidex::cMorphidexStateModel> mMorphidexStateModel;
    zopMorphidex::StructureList mStructures;
    // Last, so that they go first: on the state model, and on the dataset
    // manager's changes, which replace it.
    zopCore::cScopedConnection mStateModelConnection;
    zopCore::cScopedConnection mDatasetConnection;
};

} // namespace Quoravex
