#pragma once

namespace Quoravex
{

// Which optional members cState::outputJSON writes; "identifier", "version" and
// the "state" object with its dataset, camera, cross-section, planes, views and
// user-pin members are always written.
enum StateOutputFlags : int
{
    OutputName = 0x1,
    OutputDescription = 0x2,
    OutputThumbnail = 0x4,
    OutputURL = 0x8,
    OutputAnatomy = 0x10,
    OutputStructureColors = 0x20,
    OutputProsection = 0x40,
    OutputCreated = 0x80, // the creation time and the product record
    OutputExtraData = 0x100,
    OutputAll = 0x1ff,
};

// The parts of a state that applyState sets.
enum ApplyStateOptions : int
{
    SwitchDataset = 0x1,
    ApplyAnatomy = 0x2,
    ApplyModelTransforms = 0x4,
    ApplyStructureColors = 0x8, // only together with ApplyAnatomy
    Apply3D = 0x10,
    ApplyMPR = 0x20,
    ApplyViews = 0x40,
    ApplyPlanes = 0x80,
    ApplyUserPins = 0x100,
    ApplyProsection = 0x200,
    ApplyAllButSwitch = 0x3fe,
};

// What applyState reports to its callback.
enum StateApplyResult : int
{
    Applied = 0,
    NotApplied = 1, // not ready, or deferred until the state's dataset has loaded
    DatasetNotFound = 2,
};

// The lifecycle of a state record.
enum StateStatus : int
{
    kStateReady = 0,
    kStatePending = 1,
    kStateEmpty = 2,
    kStateUnusable = 3,
};

// Why a record is unusable.
enum StateStatusDetail : int
{
    kStateDetailNone = 0,
    kStateDetailVersion1Section = 1, // a section of a format "1.0" state failed to convert
    kStateDetailNewerFormat = 2,
};

} // namespace Quoravex
