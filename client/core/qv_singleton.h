#pragma once
// Process-wide shared instances, one per derived class (the derived class
// passes itself as T):
//   QVSingleton<T>               created on first use, never replaced;
//   QVMonoSingleton<T>           a component found among the loaded objects,
//                                or created on an object of its own that is
//                                kept across scene loads;
//   HXFramework::Singleton<T>    created on first use with OnCreate, can be
//                                released (OnRemove) and created again.
// Main thread only; nothing is locked. The instances are never destroyed at
// process exit (no teardown-order hazards).

#include <memory>
#include <string>
#include <typeinfo>

#include "platform/engine/game_object.h"

// The name of the object a QVMonoSingleton creates: the demangled class name,
// its namespaces joined with "." ("QVUISystemRun", "HXFramework.Foo").
std::string QVSingletonObjectName(const std::type_info& type);

template <class T>
class QVSingleton {
 public:
  static T* Instance() {
    T*& instance = Slot();
    if (!instance) instance = new T();  // a throwing constructor leaves it empty
    return instance;
  }

 protected:
  QVSingleton() = default;
  ~QVSingleton() = default;

 private:
  static T*& Slot() {
    static T* _instance = nullptr;
    return _instance;
  }
};

template <class T>
class QVMonoSingleton : public engine::Component {
 public:
  // A component of T active in the loaded scenes, else a new object named
  // after T carrying a new T, kept across scene loads. A destroyed component
  // counts as none.
  static T* Instance() {
    engine::Handle<T>& instance = Slot();
    if (T* live = instance.Get()) return live;
    instance = engine::FindObjectOfType<T>();
    if (!instance) {
      engine::GameObject* go = engine::GameObject::Create(QVSingletonObjectName(typeid(T)));
      instance = go->AddComponent<T>();
      engine::DontDestroyOnLoad(go);
    }
    return instance.Get();
  }

 protected:
  // Drops the reference; destroys nothing. An override must call this one.
  void OnApplicationQuit() override { Slot().Reset(); }

 private:
  static engine::Handle<T>& Slot() {
    static auto* m_Instance = new engine::Handle<T>();
    return *m_Instance;
  }
};

namespace HXFramework {

// A replaced or released instance stays a working object for whoever still
// holds its shared_ptr.
template <class T>
class Singleton {
 public:
  virtual ~Singleton() = default;

  static std::shared_ptr<T> GetInstance() { return GetInstance(false); }
  // With create true, always a new instance (the old one is released first).
  static std::shared_ptr<T> GetInstance(bool create) {
    std::shared_ptr<T>& instance = Slot();
    if (!instance || create) {
      if (instance) instance->Release();
      instance = std::make_shared<T>();
      static_cast<Singleton&>(*instance).OnCreate();
    }
    return instance;
  }

  // Removes the shared instance of T, whichever object it is called on.
  void Release() {
    std::shared_ptr<T>& instance = Slot();
    if (!instance || Removing()) return;  // a Release from inside OnRemove does nothing
    std::shared_ptr<T> old = instance;    // alive through its OnRemove
    Removing() = true;
    struct Done {
      ~Done() { Removing() = false; }
    } done;
    static_cast<Singleton&>(*old).OnRemove();
    instance.reset();
  }

  virtual void OnCreate() {}
  virtual void OnRemove() {}

 protected:
  Singleton() = default;

 private:
  static std::shared_ptr<T>& Slot() {
    static auto* instance = new std::shared_ptr<T>();
    return *instance;
  }
  static bool& Removing() {
    static bool removing = false;
    return removing;
  }
};

}  // namespace HXFramework
