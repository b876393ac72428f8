// An allocator whose containers leave new elements uninitialised: a read
// buffer is always filled by the read before it is looked at, so zeroing
// it first (128 KiB for each file read) would only cost time and pages.
#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace platform {

template <typename T>
struct UninitializedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UninitializedAllocator<U>;
  };

  UninitializedAllocator() = default;
  template <typename U>
  UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}

  // A new element without a value: default-initialised, not zeroed.
  template <typename U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

}  // namespace platform
