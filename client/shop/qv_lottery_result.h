#pragma once
// The draw-result screen ("QVLotteryResult", window 106): a ball for 3.5 s,
// then the one-draw's result with its description, or the ten-draw's
// results revealed one by one at eleven places. A creature of a one-draw
// opens the new-creature window by itself, one of a ten-draw when tapped.
// The draw-again button repeats the draw after checking the wallet; its
// reply comes back through the temple. Main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "client/ui/qv_ui_system.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_widget.h"

class QVLotteryResult {
 public:
  static constexpr const char* UIName = "QVLotteryResult";
  explicit QVLotteryResult(engine::GameObject* window);
  void SetUIData();

  engine::Handle<engine::GameObject> m_CloseButton;
  std::array<engine::Handle<engine::GameObject>, 8> m_Obj;
  std::array<engine::Handle<uikit::UILabel>, 4> m_Label;
};

class QVLotteryResultRun;

class QVLotteryResultMgr : public QVBaseUIMgr {
 public:
  static constexpr const char* kUIName = "QVLotteryResult";
  static constexpr float kBallSeconds = 3.5f;
  static constexpr int kPlaces = 11;

  QVLotteryResultMgr() : QVBaseUIMgr(kUIName) {}
  static QVLotteryResultMgr* Instance();

  void Init() override;
  void Close() override;
  void CloseUI();
  void SetBallGo();
  void SetBgUI();
  void SetOne();
  void SetTen();
  void SetUIData();
  void ClearDictionaryDate();
  void OnClickCloseButton();
  void OnClickAgainButton();
  void OnClickBgButton();
  void OnClickTenChangNameButton(engine::GameObject* card);
  void AgainButton();
  void NoChangName();
  // The glow asset of a creature quality (1 below 2, ..., 14 and above) or
  // of an item colour name ("white" ... "red"); "" for none.
  static std::string GlowOfQuality(int quality);
  static std::string GlowOfColour(std::string_view colour);
  // The new-creature window of a drawn creature.
  static void OpenNewCreature(const protocol::Card& card, std::function<void()> cancel);

  std::unique_ptr<QVLotteryResult> m_QVLotteryResult;
  engine::Handle<QVLotteryResultRun> m_QVLotteryResultRun;
  int m_AgainType = 0;
  int m_againStyle = 0;  // the pool the again button draws from, from 1; 0 before a draw shows
  int64_t m_TenPetId = 0;
  bool m_Close = true;
  std::map<int, engine::Handle<engine::GameObject>> m_DicObjIcon1, m_DicObjIcon_One, m_DicObjIcon_Ten,
      m_DicObjIcon_Tens, m_DicObjIcon_Again;
};

class QVLotteryResultRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVLotteryResultRun)
  void OpenRun();
  void CloseRun();
  void OpenRun1();
  void CloseRun1();
  void OpenRun2();
  void CloseRun2();
  void NoChangName();

  float m_TenSpeed = 0.25f;
  int m_revealed = 0;  // reveal places shown so far

 private:
  engine::Routine Runing();
  engine::Routine Runing1();
  engine::Routine Runing2();
};
