/*
 * Keeps one pin's candidates from update, so that setFilter can run again on a new text without
 * asking the pin manager.
 */
#include "app/popups/cPinStructureCandidates.h"

#include "app/base/QRXProperty.h"
#include "app/state/cStateServices.h"
#include "core/cSystem.h"
#include "morphidex/Languages.h"
#include "morphidex/cStructure.h"
#include "volumeapp/cPinManager.h"

namespace Quoravex
{

void cPinEditorRelatedStructureManager::update(zopVolumeApp::PinPtr const& pin, zopVolumeApp::PinSetType type,
                                               zopCore::cString const& text)
{
    // Cleared first, so that a null pin or an expired manager leaves an empty list and not the
    // previous pin's candidates.
    mStructures.clear();
    mFilterable = false;
    auto const manager = cStateServices::get().mPinManager.lock();
    if (pin && manager)
        mStructures = manager->relatedStructures(*pin, type, mFilterable);
    setFilter(text);
}

void cPinEditorRelatedStructureManager::setFilter(zopCore::cString const& text)
{
    mFilteredStructures.clear();
    mFilteredTexts.clear();
    zopCore::cString const wanted = text.toLowerCase();
    for (zopMorphidex::StructurePtr const& structure : mStructures)
    {
        if (!structure)
            continue;
        if (mFilterable && !text.isEmpty() && !structure->getNameWithSide().toLowerCase().contains(wanted))
            continue;
        // The two lists grow together: text i belongs to structure i, so a skipped structure must
        // be left out of both.
        mFilteredStructures.push_back(structure);
        mFilteredTexts.push_back(
            zopMorphidex::getStructureDisplayName(*structure, zopCore::cSystem::getLineSeparator(), " - "));
    }
}

} // namespace Quoravex
