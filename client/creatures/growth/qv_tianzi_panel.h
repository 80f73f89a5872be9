#pragma once
// The aptitude panel of one creature: the base view lists positions 1 to 19
// and opens a closed one; the refine view shows current and refined values
// side by side, takes position locks (at least one open slot stays free) and
// refines or takes over the refined values. The server decides everything;
// every answer arrives as a slot list (266020) that the panel draws by the
// kind of its last request. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_system.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_widget.h"

// The two looks of a row: an open slot (m_lock) and a closed one (m_unLock).
struct QvTianziRowParts {
  // The value text of a slot: label, the amount in green, the grade in red.
  static std::string GetValueShow(int32_t addType, float value, int32_t valueType, float value2,
                                  const std::string& lvShow);

  engine::Handle<engine::GameObject> m_lock, m_unLock;
  engine::Handle<uikit::UILabel> m_lockLeftShow, m_lockRightShow, m_unLockLeftShow, m_unLockRightShow;

  void FindParts(engine::GameObject* root, const char* owner);
  // Shows the look of the slot's state.
  void ShowState(bool open);
};

class QvTianziBaseSan : public engine::Component, public QvTianziRowParts {
 public:
  ENGINE_CLONEABLE(QvTianziBaseSan)

  void Show(const protocol::PetTalent* slot);

 protected:
  void Awake() override;
};

class QvTianziSlimSan : public engine::Component, public QvTianziRowParts {
 public:
  ENGINE_CLONEABLE(QvTianziSlimSan)
  engine::Handle<engine::GameObject> m_unLockBtn, m_lockBtn;
  int32_t m_pos = 0;

  void Show(const protocol::PetTalent* slot);
  void ResetButtons();

 protected:
  void Awake() override;

 private:
  void OnLock();
  void OnFree();
};

class QVTianziPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVTianziPanel)
  static constexpr const char* kAsset = "Characters/TianziPanel";
  static constexpr int32_t kLastPosition = 19;
  enum Style : int32_t { E_NONE = 0, E_FETCH = 1, E_OPEN = 2, E_REFINE = 3, E_REPLACE = 4 };
  // Whether another aptitude may still be locked, and whether a refined
  // result waits to replace the current one.
  static bool& isCanTianZiLock();
  static bool& isCanTianZiChange();

  protocol::Card m_showPet;
  bool m_hasPet = false;
  std::vector<protocol::PetTalent> m_tianziData;
  int32_t m_nowSelectTianZi = 1;
  int32_t m_nowAllLockTianZiNum = 0;
  int32_t m_nowUnLockTianZiNum = 0;
  std::vector<int32_t> m_lockPos;
  int32_t m_getDataStyle = E_NONE;
  int32_t m_oldPower = 0, m_newPower = 0;
  QVUISystem::ObjectMap m_DicObjIcon, m_smlieObjIcon, m_DicObjIcon_, m_smlieObjIcon_;
  std::map<int32_t, engine::Handle<QvTianziBaseSan>> m_tzSanObj;
  std::map<int32_t, engine::Handle<QvTianziSlimSan>> m_smlieTzSanObj;

  engine::Handle<engine::GameObject> m_closeBtn, m_ruleBtn, m_ruleCloseBtn, m_ruleUIShow;
  engine::Handle<engine::GameObject> m_baseTianZiSan, m_smlieTianZiSan;
  engine::Handle<engine::GameObject> m_baseTianZiLock, m_baseTianZiUnLock, m_baseTianZiLockBtn;
  engine::Handle<engine::GameObject> m_baseTianZiPanle, m_slimTianZiPanle, m_baseTianZiBtn, m_slimTianZiBtn;
  engine::Handle<engine::GameObject> m_slimTianZiYesBtn, m_slimTianZiChangeBtn, m_baseLocked_1, m_baseLocked_2;
  engine::Handle<engine::GameObject> m_tianZiTran, m_lockItemTran, m_smlieTianZiTran, m_smlieLockItemTran;

  // An instance of the panel's layout under `parent` at (360, 20, 0); null
  // (logged) when the layout is missing.
  static QVTianziPanel* Instantiate(engine::GameObject* parent);
  void CreatWindow(const protocol::Card* card);
  void SelectPosition(int32_t pos);
  void OnOpenSlot();
  void ShowRefineView();
  void ShowBaseView();
  void OnRefine();
  void OnReplace();
  void UpdateLockTianZi(int32_t action, int32_t pos);
  const protocol::PetTalent* Slot(int32_t pos) const;
  // The items shown in a cost list.
  static std::vector<std::pair<int32_t, int32_t>> CostItems(engine::GameObject* view);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Fetch();
  template <class T>
  void Send(int32_t style, int32_t id, const T& msg);
  void OnNETWORKResp(const protocol::PetTalentInfoSC& msg);
  void ShowAllTianZiData();
  void ShowSmileAllTianZiData();
  void SetSmlieLitemData();
  void RefillBaseRows();
  void RefillRefineRows();
  engine::Routine UpDataFight();
  bool m_subscribedLock = false;
  QVReplyTable m_replies{"QVTianziPanel"};
};
