#pragma once
// Integer arithmetic that stops at the type's limits instead of wrapping. Wallets and prices are
// computed from stored and designer numbers; a sum or product past the limit stays at the limit,
// so no amount can turn negative and buying can never add to a wallet.
#include <limits>
#include <type_traits>

template <class T>
constexpr T saturatingAdd(T a, T b) {
  static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
  T r{};
  if (!__builtin_add_overflow(a, b, &r)) return r;
  return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <class T>
constexpr T saturatingSub(T a, T b) {
  static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
  T r{};
  if (!__builtin_sub_overflow(a, b, &r)) return r;
  return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <class T>
constexpr T saturatingMul(T a, T b) {
  static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
  T r{};
  if (!__builtin_mul_overflow(a, b, &r)) return r;
  return (a < 0) == (b < 0) ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}
