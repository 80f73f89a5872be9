#pragma once
// The applications window "QVGuildApplication": an officer accepts or rejects
// applicants (one or all) and edits the guild's join level, which is sent on
// closing when it changed. The guild window's dispatch stores the list and
// asks this window to redraw. Main thread only.

#include <memory>

#include "client/ui/qv_ui_system.h"

class QVGuildApplication {
 public:
  static constexpr const char* UIName = "QVGuildApplication";
  QVGuildApplication();
  engine::GameObject* window() const { return m_window.Get(); }
  void SetUIData() { m_window = nullptr; }

 private:
  engine::Handle<engine::GameObject> m_window;
};

class QVGuildApplicationMgr : public QVBaseUIMgr {
 public:
  static constexpr int kMaxRows = 100;
  QVGuildApplicationMgr() : QVBaseUIMgr("QVGuildApplication") {}
  static QVGuildApplicationMgr* Current();

  void Init() override;
  void Close() override;
  bool IsShown() const { return m_QVGuildApplication && m_QVGuildApplication->window(); }
  void SetUIData();
  void SetWebUIData();
  void CloseUI();

  std::unique_ptr<QVGuildApplication> m_QVGuildApplication;
  QVUISystem::ObjectMap m_DicObjIcon1, m_DicObjIcon2, m_DicObjIcon3;
  int m_ApplyLv = 0, m_MaxApplyLv = 80, m_MinApplyLv = 0;

 private:
  void OnClickAnswer(int32_t playerId, bool accept);
  static void OnClickAllYesButton();
  static void OnClickAllNoButton();
  static void AnswerAll(bool accept);
  void OnClickLeftButton();
  void OnClickRightButton();
  void OnClickCloseButton();
  void ShowLevel();
};
