#pragma once

// Declarations of the core types, for headers that only name them.
namespace zopCore
{

template <typename... Args>
class EventBase;
template <typename... Args>
class LockedEventBase;
template <typename T>
class cArray;
template <typename T, typename SizeT>
class cBuffer;
class cError;
class cExceptionBase;
class cMutex;
class cObjectBase;
class cProgress;
class cRunnable;
class cString;
class cThread;
class cThreadPool;

} // namespace zopCore
