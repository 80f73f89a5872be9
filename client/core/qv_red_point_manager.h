#pragma once
// The red-dot tree: node id -> (enabled flag, parent id). A node is lit when
// its own flag is on or when anything below it is lit. Red-dot widgets
// register their nodes and poll IsEnabled. Main thread only.
//
// Nothing maps a parent to its children: each level of the downward walk
// scans the whole map. The walk never descends into the queried node, so
// parent links that lead back to it cannot loop (every node names one parent,
// so any loop the walk can reach passes through the queried node).

#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "client/core/qv_singleton.h"

template <class T>
class QVRedPointManager : public HXFramework::Singleton<QVRedPointManager<T>> {
 public:
  class QVRedValue {
   public:
    T id{};
    bool enable = false;
    std::optional<T> parent;  // may name an id that is not registered
  };

  // Creates the node when needed; replaces its parent and flag. An empty
  // text parent counts as none.
  bool Register(const T& id, std::optional<T> parent, bool enable) {
    QVRedValue& node = Register0(id, std::move(parent));
    node.enable = enable;
    return true;
  }

  // Nodes naming `id` as parent keep that parent id.
  bool Unregister(const T& id) { return map.erase(id) > 0; }

  QVRedValue* Get(const T& id) {
    auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
  }

  bool SetEnable(const T& id, bool enable) {
    QVRedValue* node = Get(id);
    if (!node) return false;
    node->enable = enable;
    return true;
  }

  // Also true for an id without a node of its own when a node naming it as
  // parent is lit.
  bool IsEnabled(const T& id) const { return IsEnabled0(id) || IsChildEnabled(id); }

 private:
  static std::optional<T> Normalized(std::optional<T> parent) {
    if constexpr (std::is_same_v<T, std::string>)
      if (parent && parent->empty()) return std::nullopt;
    return parent;
  }

  QVRedValue& Register0(const T& id, std::optional<T> parent) {
    auto [it, added] = map.try_emplace(id);
    if (added) it->second.id = id;
    it->second.parent = Normalized(std::move(parent));
    return it->second;
  }

  bool IsEnabled0(const T& id) const {
    auto it = map.find(id);
    return it != map.end() && it->second.enable;
  }

  // Whether a node below the id is lit (the id's own flag not counted).
  bool IsChildEnabled(const T& id) const { return IsChildEnabled0(id, id); }

  bool IsChildEnabled0(const T& x, const T& rootId) const {
    for (const auto& [key, node] : map)
      if (node.parent && *node.parent == x && node.enable) return true;
    for (const auto& [key, node] : map)
      if (node.parent && *node.parent == x && !(node.id == rootId) &&
          IsChildEnabled0(node.id, rootId))
        return true;
    return false;
  }

  std::unordered_map<T, QVRedValue> map;
};
