#pragma once
// Pieces other screens build popups with: data-driven popups (a record names
// its asset, F_Create turns it into a shown popup), a pop-in scale animation
// on real time, and values bound to a widget object for click handlers. Main
// thread only.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"

class WindowPopupModeBase {
 public:
  virtual ~WindowPopupModeBase() = default;
  virtual std::string v_PrefabPath() const = 0;
};

// A popup base whose creation step checks that a camera shows the popup.
class WinPopupBase : public engine::Component {
 public:
  // An active camera among the object's children, then among its parents;
  // without one an error goes to the log and the popup is still made.
  static void CheckCamera(engine::GameObject* go);

 protected:
  void Awake() override { CheckCamera(gameObject()); }
};

class WindowPopupBase : public engine::Component {
 public:
  std::shared_ptr<WindowPopupModeBase> v_Data;

  virtual void SetData(const std::shared_ptr<WindowPopupModeBase>& data) = 0;
  virtual void F_Close() = 0;

  // The T of a new popup made from the record's asset; nullptr (logged) when
  // the asset is missing.
  template <class T>
  static T* F_Create(const std::shared_ptr<WindowPopupModeBase>& data) {
    if (!data) return nullptr;
    engine::GameObject* go = Instantiate(data->v_PrefabPath());
    if (!go) return nullptr;
    T* popup = go->GetComponent<T>();
    if (!popup) popup = go->AddComponent<T>();
    popup->v_Data = data;
    popup->SetData(data);
    return popup;
  }

 private:
  static engine::GameObject* Instantiate(const std::string& path);
};

class QVUIPopupAnimation : public engine::Component {
 public:
  using Callback = std::function<void()>;
  static QVUIPopupAnimation* Create(engine::GameObject* go, Callback cb);
  static QVUIPopupAnimation* Create(engine::GameObject* go, engine::Vector3 from, engine::Vector3 to, Callback cb);
  void SetInfo(engine::Vector3 from, engine::Vector3 to, Callback cb);

  engine::Vector3 m_scaleFrom{0.2f, 0.2f, 1};
  engine::Vector3 m_scaleTo{1.05f, 1.05f, 1};
  Callback m_popupFinCB;

 protected:
  void Awake() override;

 private:
  engine::Routine Popup();
};

class QVParamsBinder : public engine::Component {
 public:
  void BindParams(std::vector<std::any> args) { _parames = std::move(args); }
  static void BindParams(engine::GameObject* go, std::vector<std::any> args);
  const std::vector<std::any>& GetParams() const { return _parames; }
  static const std::vector<std::any>* GetParams(engine::GameObject* go);

  // Element `index` as T; T's default (logged) for a missing index or
  // another type.
  template <class T>
  T GetParam(size_t index) const {
    if (index >= _parames.size()) {
      engine::Debug::LogError("QVParamsBinder.GetParam: no value at index " + std::to_string(index));
      return T{};
    }
    if (const T* v = std::any_cast<T>(&_parames[index])) return *v;
    if (_parames[index].has_value())
      engine::Debug::LogError("QVParamsBinder.GetParam: value " + std::to_string(index) + " has another type");
    return T{};
  }
  template <class T>
  static T GetParam(engine::GameObject* go, size_t index) {
    QVParamsBinder* b = go ? go->GetComponent<QVParamsBinder>() : nullptr;
    return b ? b->GetParam<T>(index) : T{};
  }

  std::vector<std::any> _parames;
};
