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
//     "tag": "Grass",                text, default "Untagged"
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

#include <filesystem>
#include <string>
#include <string_view>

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

}  // namespace engine
