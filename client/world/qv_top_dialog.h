#pragma once
// The single speech bubble of the world map: it floats over a character's
// head, types its lines letter by letter and is advanced by taps anywhere on
// the screen; closing the last line runs the caller's finish callback. The
// tap catcher turns a tap into DIALOG_TOUCH_SCENE while a conversation shows.

#include <functional>
#include <string>
#include <vector>

#include "client/world/qv_show_player_info.h"

class QVTypewriterEffect;
namespace uikit {
class UILabel;
}

class QVTopDialog : public QVShowControllerBase {
 public:
  ENGINE_CLONEABLE(QVTopDialog)
  static constexpr float kStopAnimationDelay = 2.4f;

  static QVTopDialog* Instance() { return s_instance.Get(); }

  // A conversation with the NPC in QVSceneDataMgr::currentInteraction.
  void ShowTopDialogPanel(const std::vector<std::string>& lines, engine::GameObject* anchor,
                          std::function<void()> callback);
  // A bubble without callback, events or tap catcher (the healing).
  void ShowTopDialog(const std::vector<std::string>& lines, engine::GameObject* anchor);
  void HideTopDialog();
  void FinishEff();
  void StopAnimation();
  void OnTouchDialogScene();

  bool isShown() const;
  const std::string& shownLine() const;
  uikit::UILabel* m_DialogLabel = nullptr;
  QVTypewriterEffect* m_DIalogShowEff = nullptr;
  engine::GameObject* m_DialogPanel = nullptr;  // "TopDialog/DialogLabel"
  engine::GameObject* m_TweenGo = nullptr;      // its parent: pops in and out
  int m_index = 0;
  bool m_IsFinishEff = false;
  std::vector<std::string> dialogList;

 protected:
  void OnAwake() override;
  void OnDestroy() override;

 private:
  void PlaceAnchor(engine::GameObject* anchor, float height);
  void ShowLine(int index);
  void PopIn();
  void PopOut();

  static inline engine::Handle<QVTopDialog> s_instance;
  std::function<void()> m_DialogFinishCallback;
};

class QVTopDialogTouchScreen : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVTopDialogTouchScreen)
  engine::GameObject* m_bgCollider = nullptr;
  engine::Camera* m_camera = nullptr;
  bool IsCatching() const;

 protected:
  void Awake() override;
  void OnDestroy() override;
};
