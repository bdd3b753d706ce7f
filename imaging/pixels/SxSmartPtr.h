#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

// Intrusive reference counting. The creator holds the first reference; whoever
// keeps the object beyond the current call takes its own with addRef and gives
// it back with release. The last release deletes the object.
class SxSmartPtr
{
public:
    SxSmartPtr() = default;
    // A copy is a new object: it starts with its own single reference.
    SxSmartPtr(const SxSmartPtr&) : refCount(1) {}
    SxSmartPtr& operator=(const SxSmartPtr&) = delete;
    virtual ~SxSmartPtr() = default;

    virtual void addRef() { refCount.fetch_add(1, std::memory_order_relaxed); }

    virtual void release()
    {
        if (refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

    int32_t getRefCount() const { return refCount.load(std::memory_order_relaxed); }

private:
    // Atomic, though a plain count would do if an image never changed hands between threads: the
    // renders, the preset previews and the filters' workers share images (the grain set, the papers,
    // the layers' outputs), and two threads changing a plain count at once could free an image twice.
    std::atomic<int32_t> refCount { 1 };
};

// Holds one counted reference and gives it back when it goes.
template <typename T> class SxRef
{
public:
    SxRef() = default;

    // Takes over a reference the caller already holds (a new object, or one
    // handed over by a function that returns a new image).
    static SxRef adopt(T* object) { return SxRef(object); }

    // Takes a reference of its own to an object someone else keeps.
    static SxRef share(T* object)
    {
        if (object != nullptr)
            object->addRef();
        return SxRef(object);
    }

    SxRef(const SxRef& other) : object(other.object)
    {
        if (object != nullptr)
            object->addRef();
    }

    SxRef(SxRef&& other) noexcept : object(std::exchange(other.object, nullptr)) {}

    SxRef& operator=(SxRef other) noexcept
    {
        std::swap(object, other.object);
        return *this;
    }

    ~SxRef()
    {
        if (object != nullptr)
            object->release();
    }

    // Hands the reference to the caller; this holder becomes empty.
    T* detach() { return std::exchange(object, nullptr); }

    T* get() const { return object; }
    T* operator->() const { return object; }
    T& operator*() const { return *object; }
    explicit operator bool() const { return object != nullptr; }

private:
    explicit SxRef(T* adopted) : object(adopted) {}

    T* object = nullptr;
};
