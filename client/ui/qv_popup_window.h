#pragma once
// The toast: a short message over everything else that pops in, stays 1.3 s,
// fades out over the next second and is gone 2.4 s after it popped (game
// time). One shared toast; a new message replaces the one on screen. Main
// thread only.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class QVPopupWindow : public engine::Component {
 public:
  static constexpr const char* kAsset = "CommonWindows/PopupWindow_UI Root";

  static void ShowPopupWindow(const std::string& content);
  static void HidePopupWindow();

  void _HidePopupWindow();
  void DoAnim();

  engine::Handle<uikit::UILabel> m_contentLabel;
  engine::Handle<uikit::UIPanel> m_panelRootCS;
  engine::Handle<engine::GameObject> m_camera;
  static QVPopupWindow* m_self;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine FadeOut();
  engine::Routine ScaleFrom(float from, float seconds);
  engine::Routine AlphaTo(float to, float seconds);
  void SetContent(const std::string& content);
  void SetAlpha(float a);
  void SetScale(float s);
};
