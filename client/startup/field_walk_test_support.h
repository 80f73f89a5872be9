/*
 * Reports which std::function members of a struct are set, with no list of its fields to maintain.
 * The work is done almost wholly at compile time: the member count is found by testing longer and
 * longer brace lists, and that count picks the one structured binding with the right number of
 * names. The bound members then go to a visitor that skips other types and records one bool per
 * std::function. No state is kept between calls, and the struct is only read, never copied.
 */
#pragma once
// Walks the members of a plain aggregate (a hook struct) in declaration
// order without naming them, so a test can check every std::function member
// of a struct, including members added later. Aggregates of up to 36
// members whose members are not themselves aggregates.

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace field_walk {

// Stands for any member in an unevaluated brace initialisation.
struct AnyMember {
  // Declared without a body because it is used only inside a requires expression, which checks
  // types and runs nothing. The target type U is deduced from the member being initialised, so one
  // placeholder fits an int, a string or a std::function alike.
  template <class U>
  operator U() const;
};

// Tells whether T accepts a brace list with as many entries as there are indices in I. The index
// values themselves do not matter, only how many there are.
template <class T, std::size_t... I>
constexpr bool InitialisesWith(std::index_sequence<I...>) {
  // The comma expression drops each index and leaves one AnyMember, so indices 0, 1, 2 test T{any,
  // any, any}. A list that is too long makes the requirement false instead of stopping the build.
  return requires { T{(static_cast<void>(I), AnyMember{})...}; };
}

// The number of members: the longest brace list the aggregate takes.
template <class T, std::size_t N = 0>
constexpr std::size_t MemberCount() {
  // Counts up from zero and stops at the first length that fails: with three members, lists of 1,
  // 2 and 3 entries compile, 4 does not, and the result is 3. Members left out of a shorter list
  // must therefore be initialisable from empty braces, or counting ends early. The cap bounds the
  // recursion, so a struct of 37 or more members gives 37, which the caller can tell from a valid
  // 36.
  if constexpr (N > 36)
    return N;
  else if constexpr (InitialisesWith<T>(std::make_index_sequence<N + 1>{}))
    return MemberCount<T, N + 1>();
  else
    return N;
}

// The default answer, which also covers plain function pointers and other callable types: they are
// not recorded.
template <class T>
struct IsFunction : std::false_type {};
// Matches a std::function of any signature, but only the bare type, so const and references must
// be stripped before asking.
template <class R, class... A>
struct IsFunction<std::function<R(A...)>> : std::true_type {};

// For each std::function member, in order, whether it is set.
template <class T>
std::vector<bool> FunctionsSet(const T& t) {
  // With a constructor in T, the brace test would count constructor arguments instead of members.
  static_assert(std::is_aggregate_v<T>);
  // Must be a compile-time constant, because the branches below choose on it with if constexpr.
  constexpr std::size_t n = MemberCount<T>();
  // Stops the build for a larger struct, which would otherwise match no branch and return an empty
  // list.
  static_assert(n <= 36, "too many members for the walker");
  std::vector<bool> out;
  // Takes the members by const reference, so no std::function is copied. The fold over the comma
  // operator runs left to right, which keeps the results in the order of the arguments.
  auto visit = [&out](const auto&... m) {
    (([&] {
       // The parameter's type is a const reference, so without remove_cvref_t no member would
       // match IsFunction. The cast is needed because the conversion of std::function to bool is
       // explicit; it gives false for an empty one. Other members are discarded at compile time,
       // so they need no conversion to bool.
       if constexpr (IsFunction<std::remove_cvref_t<decltype(m)>>::value) out.push_back(static_cast<bool>(m));
     }()),
     ...);
  };

  // A structured binding must name exactly as many variables as there are members, hence one
  // branch per count. Only the matching branch is instantiated; the others would not compile for
  // this T. A struct without members matches none and yields an empty result.
  if constexpr (n == 1) {
    // Binding by reference makes the names refer to the members of the caller's object.
    const auto& [m0] = t;
    visit(m0);
  }
  else if constexpr (n == 2) {
    const auto& [m0, m1] = t;
    visit(m0, m1);
  }
  else if constexpr (n == 3) {
    // For a struct holding an int, a set std::function and an empty one, m0 is skipped, m1 adds
    // true and m2 adds false, so the result is {true, false}. Positions in the result count
    // std::function members only, not all members.
    const auto& [m0, m1, m2] = t;
    visit(m0, m1, m2);
  }
  else if constexpr (n == 4) {
    const auto& [m0, m1, m2, m3] = t;
    visit(m0, m1, m2, m3);
  }
  else if constexpr (n == 5) {
    const auto& [m0, m1, m2, m3, m4] = t;
    visit(m0, m1, m2, m3, m4);
  }
  else if constexpr (n == 6) {
    const auto& [m0, m1, m2, m3, m4, m5] = t;
    visit(m0, m1, m2, m3, m4, m5);
  }
  else if constexpr (n == 7) {
    const auto& [m0, m1, m2, m3, m4, m5, m6] = t;
    visit(m0, m1, m2, m3, m4, m5, m6);
  }
  else if constexpr (n == 8) {
    const auto& [m0, m1, m2, m3, m4, m5, m6, m7] = t;
    visit(m0, m1, m2, m3, m4, m5, m6, m7);
  }
  else if constexpr (n == 9) {
    const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8] = t;
    visit(m0, m1, m2, m3, m4, m5, m6, m7, m8);
  }
  else if constexpr (n == 10) {
    const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9] = t;
    visit(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9);
  }
  else if constexpr (n == 11) {
    const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10] = t;
    visit(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10);
  }
  else if constexpr (n == 12) {
    const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11] = t;
    visit(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11);
  }
  else if constexpr (n == 13) {
    const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12] = t;
    visit(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12);
  }
  else if constexpr (n == 14) {
    const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13] = t;
    visit(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13);
  }
  else if constexpr (n == 15) {
    const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14] = t;
    visit(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14);
  }
  else if constexpr (n == 16) {
    const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15] = t;
    visit(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15);
  }
  else if constexpr (n == 17) {
    const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16] = t;
    visit(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16);
  }
  else if constexpr (n == 18) {
    // Names must be passed on in the order they are bound, since position is the caller's only
    // link from a result to its member.
    const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17] = t;
    visit(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17);
  }
  else if constexpr (n == 19) {
    const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18] = t;
    visit(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18);
  }
  else if constexpr (n == 20) {
    const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19] = t;
    visit(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19);
  }
  else if constexpr (n == 21) {
    const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20] = t;
    visit(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20);
  }
  else if constexpr (n == 22) {
    const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21] = t;
    visit(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21);
  }
  else if constexpr (n == 23) {
    const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22] = t;
    visit(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22);
  }
  else if constexpr (n == 24) {
    const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23] = t;
    visit(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23);
  }
  else if constexpr (n == 25) {
    const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24] = t;
    visit(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24);
  }
  else if constexpr (n == 26) {
    const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25] = t;
    visit(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25);
  }
  else if constexpr (n == 27) {
    const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26] = t;
    visit(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26);
  }
  else if constexpr (n == 28) {
    const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27] = t;
    visit(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27);
  }
  else if constexpr (n == 29) {
    const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28] = t;
    visit(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28);
  }
  else if constexpr (n == 30) {
    const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29] = t;
    visit(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29);
  }
  else if constexpr (n == 31) {
    const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30] = t;
    visit(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30);
  }
  else if constexpr (n == 32) {
    const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31] = t;
    visit(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31);
  }
  else if constexpr (n == 33) {
    const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32] = t;
    visit(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32);
  }
  else if constexpr (n == 34) {
    const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33] = t;
    visit(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33);
  }
  else if constexpr (n == 35) {
    const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34] = t;
    visit(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34);
  }
  else if constexpr (n == 36) {
    // The last branch agrees with the cap in MemberCount and with the assertion above. Raising the
    // limit means changing both of those and adding a branch for each new count; without the
    // branch, such a struct would compile and return an empty list.
    const auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35] = t;
    visit(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35);
  }
  // Holds one entry per std::function member. It is empty when the struct has none, so a test that
  // requires every entry to be true should also check the size.
  return out;
}

}  // namespace field_walk
