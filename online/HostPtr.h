#pragma once

#include <utility>

namespace fendrel {

// Owns one reference of a reference-counted host object: released when the holder goes.
template <class T>
class HostPtr {
public:
    HostPtr() = default;
    ~HostPtr() { reset(); }

    // Takes over a reference the caller already holds (a fresh object starts at one).
    static HostPtr Adopt(T* object)
    {
        HostPtr p;
        p.object_ = object;
        return p;
    }
    // Adds a reference of its own.
    static HostPtr Share(T* object)
    {
        if (object != nullptr)
            object->AddRef();
        return Adopt(object);
    }

    HostPtr(const HostPtr& other)
        : object_(other.object_)
    {
        if (object_ != nullptr)
            object_->AddRef();
    }
    HostPtr(HostPtr&& other) noexcept
        : object_(std::exchange(other.object_, nullptr))
    { }
    HostPtr& operator=(HostPtr other) noexcept
    {
        std::swap(object_, other.object_);
        return *this;
    }

    void reset()
    {
        if (T* old = std::exchange(object_, nullptr))
            old->Release();
    }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

} // namespace fendrel
