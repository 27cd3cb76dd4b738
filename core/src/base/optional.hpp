// An optional value held in place: a `T` or nothing, for every "maybe" of
// the engine.
#pragma once

#include <new>
#include <optional>  // std::nullopt_t, std::bad_optional_access
#include <type_traits>
#include <utility>

#include "base/always_inline.hpp"

namespace feldane {

template <class T>
class Optional;

namespace detail {

/// Kept out of the callers' code, which only test the flag.
[[noreturn, gnu::cold, gnu::noinline]] inline void optional_empty() { throw std::bad_optional_access(); }

template <class T>
inline constexpr bool kTrivialOptional = std::is_trivially_copy_constructible_v<T>&&
    std::is_trivially_move_constructible_v<T>&& std::is_trivially_copy_assignable_v<T>&&
        std::is_trivially_move_assignable_v<T>&& std::is_trivially_destructible_v<T>;

/// The flag and the room of an `Optional<T>`, with its copy, move and
/// destruction: left to the compiler (and trivial) when `T`'s are, else
/// written here once, the constructions and the destruction inline (a test
/// and a call of `T`'s own) and the assignments one function each.
template <class T, bool Trivial = kTrivialOptional<T>>
struct OptionalStorage {
  FELDANE_ALWAYS_INLINE constexpr OptionalStorage() noexcept : none_(), engaged_(false) {}

  union {
    char none_;
    T value_;
  };
  bool engaged_;
};

template <class T>
struct OptionalStorage<T, false> {
  static constexpr bool kNothrowMove = std::is_nothrow_move_constructible_v<T>;

  FELDANE_ALWAYS_INLINE constexpr OptionalStorage() noexcept : none_(), engaged_(false) {}
  FELDANE_ALWAYS_INLINE OptionalStorage(const OptionalStorage& other) requires std::is_copy_constructible_v<T>
      : none_(), engaged_(other.engaged_) {
    if (engaged_) ::new (static_cast<void*>(&value_)) T(other.value_);
  }
  FELDANE_ALWAYS_INLINE OptionalStorage(OptionalStorage&& other) noexcept(kNothrowMove)
      : none_(), engaged_(other.engaged_) {
    if (engaged_) ::new (static_cast<void*>(&value_)) T(static_cast<T&&>(other.value_));
  }
  OptionalStorage& operator=(const OptionalStorage& other) requires std::is_copy_constructible_v<T> {
    if (other.engaged_) {
      if (engaged_) {
        value_ = other.value_;
      } else {
        ::new (static_cast<void*>(&value_)) T(other.value_);
        engaged_ = true;
      }
    } else if (engaged_) {
      engaged_ = false;
      value_.~T();
    }
    return *this;
  }
  OptionalStorage& operator=(OptionalStorage&& other) noexcept(kNothrowMove&& std::is_nothrow_move_assignable_v<T>) {
    if (other.engaged_) {
      if (engaged_) {
        value_ = static_cast<T&&>(other.value_);
      } else {
        ::new (static_cast<void*>(&value_)) T(static_cast<T&&>(other.value_));
        engaged_ = true;
      }
    } else if (engaged_) {
      engaged_ = false;
      value_.~T();
    }
    return *this;
  }
  FELDANE_ALWAYS_INLINE ~OptionalStorage() {
    if (engaged_) value_.~T();
  }

  union {
    char none_;
    T value_;
  };
  bool engaged_;
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<Optional<T>> : std::true_type {};

/// What `Optional<T>` takes, besides itself and `std::nullopt`, to hold a
/// `T` built from it (an `Optional<U>` too, held whole in an
/// `Optional<Optional<U>>`).
template <class T, class U>
concept OptionalSource = std::is_constructible_v<T, U&&> && !std::is_same_v<std::remove_cvref_t<U>, std::nullopt_t> &&
                         !std::is_same_v<std::remove_cvref_t<U>, Optional<T>>;

}  // namespace detail

/// A `T` or nothing, read like a `std::optional<T>`: `has_value`, `value`
/// (which throws `std::bad_optional_access` when empty), `value_or`, `*`,
/// `->`, `emplace`, `reset`, construction from, assignment of and
/// comparison with a `T` or `std::nullopt`.
///
/// One of its own rather than a `std::optional`: the engine instantiates
/// it for well over a hundred types, and at the levels its build compiles
/// at (where nothing inlines that is not made to), each type brought the
/// standard one's layers of bases, every accessor a function of its own.
/// Here the accessors always inline, and copying, moving and destroying
/// are the compiler's own (trivial) where `T`'s are. Casts stand for
/// `std::move` and `std::forward`, each a function call too at those levels.
template <class T>
class Optional : private detail::OptionalStorage<T> {
  static_assert(!std::is_reference_v<T> && !std::is_same_v<std::remove_cv_t<T>, std::nullopt_t>,
                "Optional<T> holds an object type");
  using Storage = detail::OptionalStorage<T>;
  using Storage::engaged_;
  using Storage::value_;

 public:
  using value_type = T;

  FELDANE_ALWAYS_INLINE constexpr Optional() noexcept = default;
  FELDANE_ALWAYS_INLINE constexpr Optional(std::nullopt_t) noexcept {}
  template <class U = T>
  requires detail::OptionalSource<T, U> FELDANE_ALWAYS_INLINE constexpr explicit(!std::is_convertible_v<U&&, T>)
      Optional(U&& value) {
    construct(static_cast<U&&>(value));
  }

  FELDANE_ALWAYS_INLINE Optional(const Optional&) = default;
  FELDANE_ALWAYS_INLINE Optional(Optional&&) = default;
  FELDANE_ALWAYS_INLINE Optional& operator=(const Optional&) = default;
  FELDANE_ALWAYS_INLINE Optional& operator=(Optional&&) = default;
  FELDANE_ALWAYS_INLINE ~Optional() = default;

  FELDANE_ALWAYS_INLINE Optional& operator=(std::nullopt_t) noexcept {
    reset();
    return *this;
  }
  // (Not for a scalar `T` itself: `o = {}` empties `o`, as it does a
  // `std::optional`.)
  template <class U = T>
  requires detail::OptionalSource<T, U> && std::is_assignable_v<T&, U&&> &&
      (!(std::is_scalar_v<T> && std::is_same_v<T, std::decay_t<U>>)) FELDANE_ALWAYS_INLINE Optional&
      operator=(U&& value) {
    if (engaged_) {
      value_ = static_cast<U&&>(value);
    } else {
      construct(static_cast<U&&>(value));
    }
    return *this;
  }

  template <class... Args>
  FELDANE_ALWAYS_INLINE T& emplace(Args&&... args) {
    reset();
    construct(static_cast<Args&&>(args)...);
    return value_;
  }
  FELDANE_ALWAYS_INLINE void reset() noexcept {
    if (engaged_) {
      engaged_ = false;
      value_.~T();
    }
  }

  FELDANE_ALWAYS_INLINE constexpr bool has_value() const noexcept { return engaged_; }
  FELDANE_ALWAYS_INLINE constexpr explicit operator bool() const noexcept { return engaged_; }

  FELDANE_ALWAYS_INLINE constexpr T& operator*() & noexcept { return value_; }
  FELDANE_ALWAYS_INLINE constexpr const T& operator*() const& noexcept { return value_; }
  FELDANE_ALWAYS_INLINE constexpr T&& operator*() && noexcept { return static_cast<T&&>(value_); }
  FELDANE_ALWAYS_INLINE constexpr T* operator->() noexcept { return &value_; }
  FELDANE_ALWAYS_INLINE constexpr const T* operator->() const noexcept { return &value_; }

  FELDANE_ALWAYS_INLINE T& value() & {
    if (!engaged_) detail::optional_empty();
    return value_;
  }
  FELDANE_ALWAYS_INLINE const T& value() const& {
    if (!engaged_) detail::optional_empty();
    return value_;
  }
  FELDANE_ALWAYS_INLINE T&& value() && {
    if (!engaged_) detail::optional_empty();
    return static_cast<T&&>(value_);
  }

  template <class U>
  FELDANE_ALWAYS_INLINE T value_or(U&& fallback) const& {
    return engaged_ ? value_ : static_cast<T>(static_cast<U&&>(fallback));
  }
  template <class U>
  FELDANE_ALWAYS_INLINE T value_or(U&& fallback) && {
    return engaged_ ? static_cast<T&&>(value_) : static_cast<T>(static_cast<U&&>(fallback));
  }

  FELDANE_ALWAYS_INLINE friend constexpr bool operator==(const Optional& a, std::nullopt_t) noexcept {
    return !a.engaged_;
  }
  FELDANE_ALWAYS_INLINE friend constexpr bool operator==(const Optional& a, const Optional& b) {
    if (a.engaged_ != b.engaged_) return false;
    return !a.engaged_ || a.value_ == b.value_;
  }
  template <class U>
  requires(!detail::IsOptional<U>::value && !std::is_same_v<U, std::nullopt_t>) FELDANE_ALWAYS_INLINE
      friend constexpr bool
      operator==(const Optional& a, const U& b) {
    return a.engaged_ && a.value_ == b;
  }

 private:
  template <class... Args>
  FELDANE_ALWAYS_INLINE void construct(Args&&... args) {
    ::new (static_cast<void*>(&value_)) T(static_cast<Args&&>(args)...);
    engaged_ = true;
  }
};

template <class T>
Optional(T) -> Optional<T>;

}  // namespace feldane
