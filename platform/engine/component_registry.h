#pragma once
// Component kinds by name, so layout files (layout.h) can put components on
// objects and give them their initial values. Main thread only.
//
// A factory adds its component to the object and applies the values it knows
// from `props`, the component's JSON object in the layout (its "kind"
// included). It reports a bad value by throwing (nlohmann::json's own
// exceptions from .at()/.get() will do, or any std::exception); the layout
// loader turns that into a logged error naming the file, the node and the
// kind. Layouts build their objects inactive and activate the finished tree,
// so Awake and OnEnable see the initial values.
//
//   engine::ComponentRegistry::Register<UILabel>("UILabel",
//       [](UILabel& label, const nlohmann::json& props) {
//         label.text = props.value("text", std::string());
//       });

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/game_object.h"

namespace engine {

class ComponentRegistry {
 public:
  using Factory = std::function<Component*(GameObject& target, const nlohmann::json& props)>;

  // Registers (or replaces) a kind.
  static void Register(std::string kind, Factory factory);
  // A kind made by AddComponent<T>(), then `apply`(component, props).
  template <class T, class Apply>
    requires std::invocable<Apply&, T&, const nlohmann::json&>
  static void Register(std::string kind, Apply apply) {
    Register(std::move(kind),
             Factory([apply = std::move(apply)](GameObject& target,
                                                const nlohmann::json& props) -> Component* {
               T* component = target.AddComponent<T>();
               apply(*component, props);
               return component;
             }));
  }
  // A kind with no initial values.
  template <class T>
  static void Register(std::string kind) {
    Register<T>(std::move(kind), [](T&, const nlohmann::json&) {});
  }

  static void Unregister(std::string_view kind);
  static bool IsRegistered(std::string_view kind);
  static std::vector<std::string> Kinds();  // sorted
  // Runs `registers`; answers the kinds it added, sorted (a kind it
  // registers again that stood before is not among them).
  static std::vector<std::string> KindsAddedBy(const std::function<void()>& registers);
  static void Clear();
  // Moves on with every change of the kinds: what was made by the factories
  // is made the same way while it stays.
  static std::uint64_t Revision();

  // Runs the kind's factory. Throws std::invalid_argument for an unknown kind
  // or a factory that made nothing, and lets the factory's own exceptions
  // through; the layout loader reports them.
  static Component* Create(GameObject& target, std::string_view kind, const nlohmann::json& props);
};

}  // namespace engine
