#pragma once
// The themed creature event: a few featured creatures, one chosen at a time
// with its model, rewards and claim state; a claim asks for confirmation
// worded by the event's type (7421), a creature that needs a payment leads
// to the diamond shop. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "generated/protocol/messages.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

class QVUIBackpackSlot;

class QVFlickerThemeWindow : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVFlickerThemeWindow)
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kAsset = "Flicker/FlickerThemeWindow";
  static constexpr const char* kEffect = "Effects/UI/VX_Eff_UI_BlinkExchange";
  static constexpr int m_RewardState_0 = 0, m_RewardState_1 = 1, m_RewardState_2 = 2, m_RewardState_3 = 3;

  // The window, asking for the event; none in review mode, below the level
  // gate or when the stack refuses it.
  static QVFlickerThemeWindow* Create();
  // The confirmation text of a claim; nullopt: claim without asking.
  static std::optional<std::string> ConfirmText(int actType, int received, const std::string& name, float totalNeedNum);

  void Show();
  void Init(const protocol::ThemespriteInfoSC& info);
  void SwitchItem(int petId);
  void SetButtonState(int status, float needNum);
  void UpdateRewardItem(const std::vector<protocol::ItemMsg>& items);
  void UpdateItem(const std::vector<protocol::Themesprite>& list);
  void OnReceiveReward();
  void OnCheckBility();
  void OnCheckSkill();
  void OnDragPet(float dx);
  void ConfirmReceive();

  engine::Handle<uikit::UITexture> bgTexture;
  engine::Handle<engine::GameObject> closeBtn, receiveRewardBtn, checkaBilityBtn, checkSkillBtn, chooseGrid,
      choosePetItem, rewardGrid, choosePet, petCreatePoint;
  engine::Handle<uikit::UISprite> receiveBtnSprite;
  engine::Handle<uikit::BoxCollider> receiveCollider;
  engine::Handle<uikit::UILabel> rewardLabel, overTimeLabel, desLabel;
  int m_CurrentShowPet = 0;
  std::vector<int> m_PetIdList;
  std::map<int, engine::Handle<engine::GameObject>> m_PetAvatarDict, m_ChooseEffDict;
  std::vector<engine::Handle<QVUIBackpackSlot>> m_SlotList;
  float m_currentTime = 0, m_lastTime = 0;
  int m_leftTime = 0;
  std::vector<protocol::Themesprite> m_ThemeList;
  protocol::ThemespriteInfoSC m_ThemeInfo;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowLeftTime(int t);
  const protocol::Themesprite* Entry(int petId) const;
  void OnClickItem(engine::GameObject* cell);
  bool m_claiming = false;
  QVReplyTable m_replies{"QVFlickerThemeWindow"};
};
