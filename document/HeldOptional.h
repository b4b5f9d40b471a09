#pragma once
// THeldOptional: a value that may be absent, as std::optional holds one, kept on the heap so
// that its absence costs a pointer instead of the value's whole size. For the facts of a chunk
// that most chunks of a large document never get.

#include <memory>
#include <optional>
#include <utility>

template <class T>
class THeldOptional {
public:
    THeldOptional() = default;
    THeldOptional(THeldOptional&&) noexcept = default;
    THeldOptional& operator=(THeldOptional&&) noexcept = default;

    THeldOptional& operator=(std::optional<T> value)
    {
        FValue = value ? std::make_unique<T>(std::move(*value)) : nullptr;
        return *this;
    }

    bool has_value() const { return FValue != nullptr; }
    explicit operator bool() const { return has_value(); }
    const T& operator*() const { return *FValue; }
    T& operator*() { return *FValue; }
    const T* operator->() const { return FValue.get(); }
    T* operator->() { return FValue.get(); }
    void reset() { FValue.reset(); }

private:
    std::unique_ptr<T> FValue;
};
