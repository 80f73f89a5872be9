#pragma once
// Layout files: object trees with components and their initial values, the
// templates of windows and widgets. Main thread only.
//
// A layout is one JSON object, the root node. A node:
//
//   {
//     "name": "Camera",              text, default "GameObject"
//     "active": true,                bool, default true
//     "layer": 5,                    integer, default 0
//     "position": [0, -20, 0],       local position, 3 numbers, default zero
//     "rotation": [0, 90, 0],        local Euler angles in degrees, default zero
//     "scale": [1, 1, 1],            local scale, default one
//     "components": [                in order; each needs a registered "kind"
//       {"kind": "UILabel", "text": "Retry", ...}
//     ],
//     "children": [ {node}, ... ]    in order
//   }
//
// Other keys are ignored. Objects are found afterwards by path of names
// ("Camera/RetryButton"). The whole layout is checked before any object is
// made (shape, types, known kinds); the tree is built inactive and activated
// when complete, so components wake with their values applied. Any failure
// (malformed JSON, a bad field, an unknown kind, a factory that throws) logs
// one error naming the source and the node path and leaves nothing behind.

#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/engine/game_object.h"

namespace engine {

class Layout {
 public:
  // Builds the tree under `parent` (nullptr: a root of the active scene).
  // `source` names the layout in errors (a file name). nullptr on failure.
  static GameObject* Build(std::string_view text, std::string_view source,
                           GameObject* parent = nullptr);
  static GameObject* BuildTree(const nlohmann::json& layout, std::string_view source,
                           GameObject* parent = nullptr);
  // Reads and builds a layout file; a missing or unreadable file is an error.
  static GameObject* BuildFile(const std::filesystem::path& file, GameObject* parent = nullptr);

  // Parses and checks the shape and the kinds without building (component
  // values are the factories' to judge): empty when fine, else the error.
  static std::string Check(std::string_view text, std::string_view source);
};

// Reads an array of 3 numbers (as layouts write vectors); anything else throws
// std::invalid_argument. For component factories too.
Vector3 ReadVector3(const nlohmann::json& value);

// Reads a layout number as T with a range check, for every number a layout
// (or a component factory) takes: a value that is not a number, or one that T
// cannot hold, throws std::invalid_argument instead of converting with
// undefined behaviour. An integer field takes a fraction truncated toward zero.
template <class T>
T ReadNumber(const nlohmann::json& value) {
  static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
  if (!value.is_number()) throw std::invalid_argument("expected a number");
  auto outOfRange = [&] { return std::invalid_argument(value.dump() + " is out of range"); };
  if constexpr (std::is_floating_point_v<T>) {
    const double v = value.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max())) throw outOfRange();
    return static_cast<T>(v);
  } else {
    if (value.is_number_unsigned()) {
      const auto v = value.get<uint64_t>();
      if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) throw outOfRange();
      return static_cast<T>(v);
    }
    if (value.is_number_integer()) {
      const auto v = value.get<int64_t>();
      if constexpr (std::is_unsigned_v<T>) {
        if (v < 0 || static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max()))
          throw outOfRange();
      } else {
        if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
            v > static_cast<int64_t>(std::numeric_limits<T>::max()))
          throw outOfRange();
      }
      return static_cast<T>(v);
    }
    // A float for an integer field: in range once truncated. The bounds are
    // compared as doubles, where min() is exact and max() + 1 a power of two.
    const double v = std::trunc(value.get<double>());
    const double upper = 2.0 * static_cast<double>(std::numeric_limits<T>::max() / 2 + 1);
    if (!std::isfinite(v) || v < static_cast<double>(std::numeric_limits<T>::min()) || v >= upper) throw outOfRange();
    return static_cast<T>(v);
  }
}

// The number under `key` of a component's values, or `fallback` when absent;
// a bad value throws std::invalid_argument naming the key.
template <class T>
T ReadNumber(const nlohmann::json& props, std::string_view key, T fallback) {
  auto it = props.find(key);
  if (it == props.end()) return fallback;
  try {
    return ReadNumber<T>(*it);
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument("\"" + std::string(key) + "\": " + e.what());
  }
}

}  // namespace engine
