#pragma once

#include "io/Forward.h"

// Declarations of the utility types, for headers that only name them.
namespace zopUtilities
{

class cBase64;
class cBufferedDocument;
class cConcreteProgress;
class cController;
class cExtensionFileFilter;
class cFutureAction;
class cGroupUndoable;
class cLog;
class cPrependLog;
class cProgressPresenter;
class cSubProgress;
class cThreadedProgressAction;
class cTimer;
class cUUID;
class cUndoGroup;
class cUndoManager;
class cUndoable;
class cUndoableProducer;

} // namespace zopUtilities
