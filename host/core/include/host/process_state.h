#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace host {

// Process-wide state of script classes. Every `Static<T>` registers itself, so one call puts
// every such field back to its initial value: a test's fresh start, or a restart of the game.
void ResetProcessState();

// The values of every plain static field (numbers, flags, small structs; not references) as
// bytes, in the order the fields were made, so that a recorded run starts again from the same
// process state in this build. Restore refuses (false) bytes that came from another build.
std::string SnapshotProcessState();
bool RestoreProcessState(std::string_view bytes);

namespace detail {
void RegisterStaticReset(std::function<void()> reset);
void RegisterStaticBytes(void* value, std::size_t size);
}

// A static field of a script class: lives for the process, keeps its value across scene loads,
// and is put back to `initial` only by ResetProcessState(). Declare as
// `static inline host::Static<float> timer1{20.0f};` and use it like the value it holds.
template <class T>
class Static {
 public:
  Static() : Static(T{}) {}
  Static(T initial) : initial_(initial), value_(std::move(initial)) {  // NOLINT: implicit by design
    detail::RegisterStaticReset([this] { value_ = initial_; });
    if constexpr (std::is_trivially_copyable_v<T>) detail::RegisterStaticBytes(&value_, sizeof(T));
  }
  Static(const Static&) = delete;

  operator T&() { return value_; }              // NOLINT
  operator const T&() const { return value_; }  // NOLINT
  T& get() { return value_; }
  const T& get() const { return value_; }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }

  Static& operator=(const Static& o) {
    value_ = o.value_;
    return *this;
  }
  template <class U>
  Static& operator=(U&& v) {
    value_ = std::forward<U>(v);
    return *this;
  }
  template <class U>
  Static& operator+=(const U& v) {
    value_ += v;
    return *this;
  }
  template <class U>
  Static& operator-=(const U& v) {
    value_ -= v;
    return *this;
  }
  template <class U>
  Static& operator*=(const U& v) {
    value_ *= v;
    return *this;
  }
  template <class U>
  Static& operator/=(const U& v) {
    value_ /= v;
    return *this;
  }
  Static& operator++() {
    ++value_;
    return *this;
  }
  Static& operator--() {
    --value_;
    return *this;
  }
  T operator++(int) { return value_++; }
  T operator--(int) { return value_--; }

 private:
  T initial_;
  T value_;
};

}  // namespace host
