/*
 * Turns JSON layouts into object trees in two passes: CheckNode validates the whole document, then
 * MakeNode and Populate create the objects. Build and BuildFile both end in BuildTree, which runs
 * the two passes, while Check stops after the first. The second pass reads fields without testing
 * their types again, so it must not run on a layout that CheckNode has not passed. Inside,
 * failures travel as LayoutError with the node's path; the public functions turn them into a
 * message.
 */
#include "platform/engine/layout.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"

namespace engine {

namespace {

using nlohmann::json;

// A failure at one node (and possibly one component of it).
struct LayoutError : std::runtime_error {
  LayoutError(const std::string& path, const std::string& what)
      : std::runtime_error(what), path(path) {}
  std::string path;
};

// CheckNode rejects a name that is not text before it calls this, so in a checked layout the
// default stands only for an absent name.
std::string NodeName(const json& node) {
  auto it = node.find("name");
  return it != node.end() && it->is_string() ? it->get<std::string>() : "GameObject";
}

void CheckVector(const json& node, const char* key, const std::string& path) {
  auto it = node.find(key);
  if (it == node.end()) return;
  try {
    // Called only for its exceptions; the vector is read again when the node is made.
    ReadVector3(*it);
  } catch (const std::exception& e) {
    throw LayoutError(path, fmt::format("\"{}\": {}", key, e.what()));
  }
}

// Walks depth first and throws at the first fault, so one layout yields one error. The root has
// depth 0, so depth 64 still passes and 65 throws, which also bounds the recursion of Populate
// later.
void CheckNode(const json& node, const std::string& parentPath, int depth) {
  if (!node.is_object())
    throw LayoutError(parentPath.empty() ? "(root)" : parentPath + "/?", "a node must be an object");
  if (auto it = node.find("name"); it != node.end() && !it->is_string())
    throw LayoutError(parentPath + "/?", "\"name\" must be text");
  std::string path = parentPath.empty() ? NodeName(node) : parentPath + "/" + NodeName(node);
  if (depth > 64) throw LayoutError(path, "nested too deeply");
  if (auto it = node.find("active"); it != node.end() && !it->is_boolean())
    throw LayoutError(path, "\"active\" must be true or false");
  if (auto it = node.find("layer"); it != node.end()) {
    // An unsigned value too large for int64_t turns negative in the conversion and fails the lower
    // bound: 18446744073709551615 reads as -1.
    if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 31)
      throw LayoutError(path, "\"layer\" must be an integer from 0 to 31");
  }
  CheckVector(node, "position", path);
  CheckVector(node, "rotation", path);
  CheckVector(node, "scale", path);
  if (auto it = node.find("components"); it != node.end()) {
    if (!it->is_array()) throw LayoutError(path, "\"components\" must be an array");
    for (size_t i = 0; i < it->size(); ++i) {
      const json& c = (*it)[i];
      if (!c.is_object()) throw LayoutError(path, fmt::format("component {} must be an object", i));
      auto kind = c.find("kind");
      if (kind == c.end() || !kind->is_string())
        throw LayoutError(path, fmt::format("component {} has no \"kind\"", i));
      // Only the kind is tested here. A bad value inside the component surfaces later, when its
      // factory runs in Populate.
      if (!ComponentRegistry::IsRegistered(kind->get<std::string>()))
        throw LayoutError(path, fmt::format("component {}: unknown component kind '{}'", i,
                                            kind->get<std::string>()));
    }
  }
  if (auto it = node.find("children"); it != node.end()) {
    if (!it->is_array()) throw LayoutError(path, "\"children\" must be an array");
    for (const json& child : *it) CheckNode(child, path, depth + 1);
  }
}

// Makes one object with its name, layer and placement, but no components or children. For a child,
// "active" is left to Populate; for the root, to the end of BuildTree.
GameObject* MakeNode(const json& node, GameObject* parent) {
  GameObject* go = GameObject::Create(NodeName(node), parent);
  if (!parent) go->SetActive(false);  // the root stays inactive until the tree is done
  go->set_layer(node.value("layer", 0));
  Transform& t = go->transform();
  if (auto it = node.find("position"); it != node.end()) t.localPosition = ReadVector3(*it);
  if (auto it = node.find("rotation"); it != node.end()) t.SetLocalEulerAngles(ReadVector3(*it));
  if (auto it = node.find("scale"); it != node.end()) t.localScale = ReadVector3(*it);
  return go;
}

// Adds the node's components before it descends, both in file order. The path is carried along
// only for error messages.
void Populate(const json& node, GameObject* go, const std::string& path) {
  if (auto it = node.find("components"); it != node.end()) {
    for (size_t i = 0; i < it->size(); ++i) {
      const json& c = (*it)[i];
      const std::string kind = c.at("kind").get<std::string>();
      try {
        ComponentRegistry::Create(*go, kind, c);
      } catch (const std::exception& e) {
        // Gives a factory's exception the node path and the component's index, counted from 0. The
        // try covers only Create, so an error from a deeper node passes up with its own path
        // unchanged.
        throw LayoutError(path, fmt::format("component {} '{}': {}", i, kind, e.what()));
      }
    }
  }
  if (auto it = node.find("children"); it != node.end()) {
    for (const json& childNode : *it) {
      GameObject* child = MakeNode(childNode, go);
      std::string childPath = path + "/" + child->name();
      if (!childNode.value("active", true)) child->SetActive(false);
      Populate(childNode, child, childPath);
    }
  }
}

// For example: Layout 'Broken.json': node 'A/B': "children" must be an array.
std::string Describe(std::string_view source, const LayoutError& e) {
  return fmt::format("Layout '{}': node '{}': {}", source, e.path, e.what());
}

}  // namespace

// Both kinds of failure are std::invalid_argument: a wrong shape is caught here, and a number too
// large for float, such as 3.6e64, by ReadNumber.
Vector3 ReadVector3(const nlohmann::json& value) {
  if (!value.is_array() || value.size() != 3)
    throw std::invalid_argument("a vector must be an array of 3 numbers");
  for (const auto& v : value)
    if (!v.is_number()) throw std::invalid_argument("a vector must be an array of 3 numbers");
  return Vector3{ReadNumber<float>(value[0]), ReadNumber<float>(value[1]), ReadNumber<float>(value[2])};
}

std::string Layout::Check(std::string_view text, std::string_view source) {
  // With exceptions off, malformed text comes back as a discarded value, which has to be tested
  // before any use.
  json layout = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (layout.is_discarded()) return fmt::format("Layout '{}': not valid JSON", source);
  try {
    CheckNode(layout, "", 0);
  } catch (const LayoutError& e) {
    return Describe(source, e);
  }
  return {};
}

GameObject* Layout::Build(std::string_view text, std::string_view source, GameObject* parent) {
  json layout = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (layout.is_discarded()) {
    Debug::LogError(fmt::format("Layout '{}': not valid JSON", source));
    return nullptr;
  }
  return BuildTree(layout, source, parent);
}

GameObject* Layout::BuildTree(const nlohmann::json& layout, std::string_view source,
                          GameObject* parent) {
  try {
    // No object exists yet, so a failure here needs no cleanup.
    CheckNode(layout, "", 0);
  } catch (const LayoutError& e) {
    Debug::LogError(Describe(source, e));
    return nullptr;
  }
  // Declared outside the try so that the handlers can destroy a partly built tree; it stays null
  // if MakeNode throws.
  GameObject* root = nullptr;
  try {
    // Passes nullptr even when a parent was given, because MakeNode deactivates only an object
    // without a parent.
    root = MakeNode(layout, nullptr);
    Populate(layout, root, root->name());
  } catch (const LayoutError& e) {
    // This handler must come before the one for std::exception, which is a base of LayoutError and
    // would drop the node path from the message.
    Debug::LogError(Describe(source, e));
    if (root) DestroyImmediate(root);
    return nullptr;
  } catch (const std::exception& e) {
    Debug::LogError(fmt::format("Layout '{}': {}", source, e.what()));
    if (root) DestroyImmediate(root);
    return nullptr;
  }
  // Placed under the parent last, keeping the layout's local transform.
  if (parent) root->SetParent(parent, /*worldPositionStays=*/false);
  // Comes after SetParent, so components wake under their final parent. With "active": false the
  // root simply stays as MakeNode left it.
  if (layout.value("active", true)) root->SetActive(true);
  return root;
}

GameObject* Layout::BuildFile(const std::filesystem::path& file, GameObject* parent) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Debug::LogError(fmt::format("Layout '{}': cannot read the file", file.string()));
    return nullptr;
  }
  std::ostringstream text;
  // An empty file leaves the text empty, which is not valid JSON, so Build reports it and returns
  // nullptr.
  text << in.rdbuf();
  if (in.bad()) {
    Debug::LogError(fmt::format("Layout '{}': cannot read the file", file.string()));
    return nullptr;
  }
  return Build(text.str(), file.string(), parent);
}

}  // namespace engine
