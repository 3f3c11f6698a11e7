#pragma once

#include "core/cString.h"
#include "morphidex/MorphidexTypes.h"
#include "volumeapp/PinTypes.h"
#include "volumeapp/cPin.h"

#include <vector>

namespace Quoravex
{

// The structures the pin editor offers as label completions for one pin: the
// pin manager's candidates (QRXProperty 44), narrowed by the typed text when
// the candidates are the whole term database, with their display texts.
class cPinEditorRelatedStructureManager
{
public:
    cPinEditorRelatedStructureManager() = default;
    virtual ~cPinEditorRelatedStructureManager() = default;
    cPinEditorRelatedStructureManager(cPinEditorRelatedStructureManager const&) = delete;
    cPinEditorRelatedStructureManager& operator=(cPinEditorRelatedStructureManager const&) = delete;

    // Asks the pin manager for the pin's candidates (none for an empty pin)
    // and applies the text.
    virtual void update(zopVolumeApp::PinPtr const& pin, zopVolumeApp::PinSetType type,
                        zopCore::cString const& text);
    // An empty text, or candidates that are not the whole database, let all
    // pass; otherwise those whose name with side holds the text, any case.
    virtual void setFilter(zopCore::cString const& text);

    zopMorphidex::StructureList const& getFilteredStructures() const { return mFilteredStructures; }
    std::vector<zopCore::cString> const& getFilteredTexts() const { return mFilteredTexts; }

private:
    zopMorphidex::StructureList mStructures;
    bool mFilterable = false;
    zopMorphidex::StructureList mFilteredStructures;
    std::vector<zopCore::cString> mFilteredTexts;
};

} // namespace Quoravex
