#pragma once

#include "core/cPropertyStore.h"

namespace Quoravex
{

// The ids of the application's process-wide property store: its settings, shared
// values and managers. The numbers are part of the application's vocabulary (states,
// preferences and peers name them), so every id keeps its number; numbers not listed
// are not used. The comment gives the value type stored under the id.
enum class QRXProperty : int
{
    kMorphidex = 0,      // shared zopMorphidex::cMorphidex: the anatomy-term database
    kHoverStructure = 1, // shared zopCore::Number<int>: structure under the pointer (0 none)
    kModelTransform = 3, // zopMath::RigidBodyTransformT<float>: the current dataset's model transform
    kShowCrossSectionNumbers = 4,  // bool
    kAxesVisible = 5,              // bool: the cross-section views show their axes
    kSliceWidth = 6,               // float
    kHeadsetBudgetReadout = 7,     // bool
    kCurrentDataset = 9,           // shared cQuoravexDataset
    kDevelopment = 10,             // shared cDevelopment: the developer tools
    kDevelopmentFeatures = 11,     // bool
    kLabelFont = 12,               // shared zopGraphics::cFont: labels and texts in the views
    kPinManagerColor = 13,         // zopMath::Color4<float>
    kSceneColor = 14,              // zopMath::Color4<float>
    kShowLabels = 15,              // bool: "Show Labels" of the structure under the pointer
    kShowHoverLabelAlways = 16,    // bool: that label also when kShowLabels is false
    kLessonHTMLPane = 17,          // shared zopUI::cHTMLPane
    kApplyViewState = 18,          // bool: applying a state also applies its view arrangement
    kPlanesClip = 21,              // bool: at least one section plane clips the model
    kBackgroundColor = 22,         // zopMath::Color3<float>
    kBackgroundColors = 23,        // std::vector<std::pair<zopMath::Color3<float>, zopCore::cString>>
    kHighlightColor = 24,          // zopMath::Color4<unsigned char> (kClear: none chosen)
    kColorPalettes = 25,           // std::vector<std::shared_ptr<zopUI::cColorPalette>>
    kCurrentColorPalette = 26,     // shared zopUI::cColorPalette
    kClassroomManager = 27,        // shared cClassroomManager
    kDatasetManager = 29,          // shared cDatasetManager
    kFavoritesManager = 30,        // shared cFavoritesManager (bookmarks)
    kMenuManager = 31,             // shared cMenuManager
    kModelManager = 32,            // shared cModelManager
    kPlaneManager = 33,            // shared cPlaneManager
    kStateCoordinator = 34,        // shared cApplicationStateCoordinator
    kSharedStateManager = 35,      // shared cSharedStateManager
    kSynchronizedStateClient = 36, // shared cSynchronizedStateClient
    kToolbarManager = 38,          // shared cToolbarManager
    kToolManager = 39,             // shared cToolManager
    kUIManager = 40,               // shared cUIManager
    kUndoManager = 41,             // shared Quoravex::cUndoManager
    kXRStateController = 43,       // shared cXRStateController
    kPinManager = 44,              // shared zopVolumeApp::cPinManager (the application pin manager)
    kRegionsView = 45,             // shared zopMorphidex::cMorphidexView ("regions.json")
    kSystemsView = 46,             // shared zopMorphidex::cMorphidexView ("systems.json")
    kLayersView = 47,              // shared zopMorphidex::cMorphidexView ("layers.json")
    kFirstTimeUser = 48,           // bool
    // Preference flags (bool); the key each is overridden by is in the application properties.
    kExportImages = 49,
    kStereo = 50,
    kStateSharing = 51,
    kPronunciations = 52,
    kForceUpdateCheck = 53,
    kDisableUpdates = 54,
    kShowHideCheck = 55, // the negation of the preference "DisableHideCheck"
    kDebugOptions = 56,
    kTableGestures = 57,
    kTableLayout = 58,
    kTavlon = 59,
    kFullscreen = 60,
    kPinFeatures = 61,              // bool
    kPlaneDrawStateZero = 62,       // bool
    kThumbnails = 63,               // bool: state thumbnails are made
    kSelectedCrossSectionArea = 64, // int: 0 transverse, 1 coronal, 2 sagittal
    kLessonIndexAddress = 66,       // zopCore::cString
    kLoadAllDatasetsOnStartup = 67, // bool
    kUnloadDatasetOnSwitch = 68,    // bool
    kDisplayIDs = 69,               // bool: texts also give structure and mask ids
    kDebugOutput = 70,              // Quoravex::DebugOutput
};

using QRXPropertyStore = zopCore::cPropertyStore<QRXProperty>;

} // namespace Quoravex
