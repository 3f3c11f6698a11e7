#pragma once

#include <glib-object.h>

#include <utility>

namespace platform::toolkit
{

// One strong reference to a GObject (a widget, a texture, a model), released
// when the holder goes. Copies take another reference.
template <class T>
class ObjectRef
{
public:
    ObjectRef() = default;

    // Takes over a reference the caller owns; a floating reference (a new
    // widget) is sunk, so the holder owns it either way.
    static ObjectRef adopt(T* object)
    {
        ObjectRef ref;
        ref.mObject = object;
        if (object && g_object_is_floating(object))
            g_object_ref_sink(object);
        return ref;
    }
    // Adds a reference to an object owned elsewhere.
    static ObjectRef share(T* object)
    {
        ObjectRef ref;
        ref.mObject = object ? static_cast<T*>(g_object_ref_sink(object)) : nullptr;
        return ref;
    }

    ObjectRef(ObjectRef const& other) : mObject(other.mObject)
    {
        if (mObject)
            g_object_ref(mObject);
    }
    ObjectRef(ObjectRef&& other) noexcept : mObject(std::exchange(other.mObject, nullptr)) {}
    ObjectRef& operator=(ObjectRef other) noexcept
    {
        std::swap(mObject, other.mObject);
        return *this;
    }
    ~ObjectRef()
    {
        if (mObject)
            g_object_unref(mObject);
    }

    T* get() const { return mObject; }
    explicit operator bool() const { return mObject != nullptr; }

private:
    T* mObject = nullptr;
};

} // namespace platform::toolkit
