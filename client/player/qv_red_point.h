#pragma once
// A red-dot view on a button: it shows its marker while its node of the
// red-dot tree, or any node below it, is lit. It asks the tree at most once
// per 1000 ms of the local clock, the first time at once. The static
// operations are the task feature's way into the tree. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "client/core/qv_red_point_manager.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class QVRedPoint : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVRedPoint)

  enum class RedKey { empty, taskIcon, taskMainBtn, taskDayBtn, taskAchBtn, taskRewardBtn, taskAchGet, taskDayGet };
  // The node id of a key: its name ("" for empty).
  static std::string_view KeyName(RedKey key);
  // A task's node: "taskItem_" and the task's instance id.
  static std::string TaskItemId(int32_t taskId) { return "taskItem_" + std::to_string(taskId); }

  using Tree = QVRedPointManager<std::string>;
  static std::shared_ptr<Tree> GetInstance() { return Tree::GetInstance(); }
  static bool Register(const std::string& id, const std::string& parent, bool enable);
  static bool Register(RedKey id, RedKey parent, bool enable);
  static bool Register(const std::string& id, RedKey parent, bool enable);
  static bool Register(RedKey id, const std::string& parent, bool enable);
  static bool Unregister(const std::string& id) { return GetInstance()->Unregister(id); }
  static bool Unregister(RedKey id) { return Unregister(std::string(KeyName(id))); }
  static bool checkEnable(const std::string& id) { return GetInstance()->IsEnabled(id); }
  static bool checkEnable(RedKey id) { return checkEnable(std::string(KeyName(id))); }
  // Drops the tree; the next use starts an empty one.
  static void ReleaseTree() { GetInstance()->Release(); }

  RedKey key = RedKey::empty;
  // The node shown; empty until set.
  std::string _id;
  int64_t _checkTime = 0;  // 100-ns ticks of the local clock at the last check
  engine::Handle<engine::GameObject> view;

  void setRedId(RedKey k);
  void setRedId(const std::string& id) { _id = id; }
  void SetEnable(bool enable);
  // Checks the tree unless the last check is less than 1000 ms ago.
  void Poll();

 protected:
  void OnEnable() override;
  void Update() override { Poll(); }

 private:
  bool m_activated = false;
};
