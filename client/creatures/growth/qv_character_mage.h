#pragma once
// The mega screen (the named UI "CharacterMage"), opened on one creature.
// By the species' evolution rank it shows the mega evolution page (the
// creature now against its mega form, the needs, checked in order, and the
// request), or the final evolution panel: the four-node tree fed with node
// items (rank 4 and above but 5), or the mega-level page with its item
// picker (rank 5). Evolutions end in the evolution show and the detail
// window's FinishEvolution. Main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "client/ui/qv_reply_table.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"

class QVRegnRun;

// The mega level's item picker.
class QVLastEvoM2LvPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVLastEvoM2LvPanel)
  int32_t m_itemId = 0;
  int32_t m_nowLoseItemNum = 1;
  int32_t m_itemMaxNum = 0;
  int32_t m_nowpetLv = 0;
  int32_t m_nowpetMaxLv = 0;
  int64_t m_cardId = 0;
  int32_t m_lvID = 0;
  std::vector<engine::Handle<engine::GameObject>> m_DicObjIcon;
  engine::Handle<engine::GameObject> m_closeBtn, m_lvBtn, m_minBtn, m_loseHunderBtn, m_loseBtn, m_maxBtn, m_addHunderBtn,
      m_addBtn, m_itemTran;
  engine::Handle<uikit::UILabel> m_nowLv, m_nowExp, m_nowLoseItemNumShow, m_itemName, m_itemnum, m_itemDes;
  engine::Handle<uikit::UIProgressBar> m_petexpBar;

  void SetMaxLv(int32_t maxLv) { m_nowpetMaxLv = maxLv; }
  void SetlocalUIData(const LocalDataProto::QVLocalCharacterM2megaCostId& cost, int32_t maxLv, int64_t cardId,
                      int32_t lvId);
  void SetLvExpData(int32_t lv, int32_t now, int32_t need, float bar);
  // Count buttons; each shows the new count.
  void OnMin();
  void OnLose();
  void OnLoseHundred();
  void OnAdd();
  void OnAddHundred();
  void OnMax();
  void OnUse();

 protected:
  void Awake() override;

 private:
  void ShowCount();
  void ReadOwned();
};

class QVLastEvolutionPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVLastEvolutionPanel)
  protocol::Card m_CurrentCard;
  const LocalDataProto::QVLocalCharacterInfo* m_currentLocalInfo = nullptr;
  int32_t m_lastEvolutionNodeId = 0;
  bool m_isMega2Pet = false;
  int32_t m_nodeNum = 4;
  int32_t m_nowNodeNum = 1;
  bool m_nowNodeTaskAllOver = false;
  bool m_isNodeLvSuccess = false;
  std::vector<protocol::NodeInfos> m_allNodeData;
  std::vector<engine::Handle<QVRegnRun>> m_itemRun;
  engine::Handle<uikit::UILabel> m_abilityShow_other, m_taskLabel;
  int32_t m_oldPowerValue = 0;
  std::array<float, 3> m_petScale{180, 180, 180};
  std::vector<engine::Handle<engine::GameObject>> m_DicPetObj, m_DicObjIcon, m_DicObjIcon1, m_DicObjIcon2,
      m_scrollDic_Other, m_petLvSxAllShow;
  const LocalDataProto::QVLocalCharacterM2megaCostId* m_m2megaCostIdInfo = nullptr;
  int32_t m_maxLv = 1;

  engine::Handle<engine::GameObject> m_m1UIShow, m_m2UIShow, m_taskTran, m_taskShow, m_abilityShow, m_petTran, m_petObjBtn,
      m_nodeLvBtn, m_nodeNoLvBtn, m_evolutionBtn, m_openAllShowBtn, m_allShowUI, m_closeAllShowBtn, m_allShowTip,
      m_allShowIcon, m_closeBtn, m_maxExpTip, m_m2LvBtn;
  engine::Handle<uikit::UILabel> m_nodeShowTip, m_fight_Num, m_petNowLvShow, m_petExpShow, m_petNowSxShow;
  std::vector<engine::Handle<engine::GameObject>> m_nodeBtnList, m_nodeBtnFullList, m_nodeBtnNoFullList;
  std::vector<engine::Handle<uikit::UILabel>> m_nodeBtnNoExpList;
  engine::Handle<uikit::UIProgressBar> m_proShow, m_petexpBar;
  engine::Handle<QVLastEvoM2LvPanel> m_m2LvPanle;

  void SetUIData(const protocol::Card& card, bool isMega2);
  void SetNodeData();
  void SetAllProgress();
  std::string GetNodeAbilityDes(const std::vector<const LocalDataProto::QVLocalCharacterEvoNodeAbility*>* list,
                                bool isOverTask) const;
  int32_t GetNodeLvMaxExp(int32_t node) const;
  void SetPetLvShow();
  void OnClickNodeButton(engine::GameObject* button);
  void OnClickItemLvButton(engine::GameObject* slot);
  void OnClickNodeLvButton();
  void OnClickEcolutionButton();
  void OnClickOpenAllShowButton();
  void OnClickCloseAllShowButton();
  void OnClickm2LvButton();
  void OnClickCloseButton();
  void NodeRaised(const protocol::EvolutionNodeUpgradeSC& msg);
  // The panel's replies, told apart by id.
  void OnNETWORKResp(const QVReplyTable::Frame& frame);
  QVReplyTable m_replies{"QVLastEvolutionPanel"};
  // Closes the evolution screen and hands the evolved creature to the detail window.
  static void SetMage();
  void SetAllShow(const protocol::EvolutionAttrSC& msg);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  const protocol::NodeInfos* NodeState(int32_t nodeId) const;
  engine::Routine ItemRoutine();
  engine::Routine PageRoutine();
  void ReportPower();
  void ShowModel(int32_t speciesId);
};

class QVCharacterMageRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCharacterMageRun)
  static constexpr const char* kUIName = "CharacterMage";
  static constexpr int kLabels = 24;

  static inline protocol::Card m_card{};
  // The open screen; none when closed.
  static inline QVCharacterMageRun* m_self = nullptr;
  int32_t m_meGaLv = 80;
  int32_t m_meGaQuality = 15;
  int32_t m_meGaStar = 7;
  bool m_meGaMaterial = true;
  std::string m_meGaNeedLv = "80";
  std::string m_meGaNeedStar = "1111111";
  std::array<float, 3> m_petScale{180, 180, 180};
  std::map<int, engine::Handle<engine::GameObject>> m_DicPetObj;
  std::array<engine::Handle<engine::GameObject>, 3> m_obj;
  std::array<engine::Handle<engine::GameObject>, 2> m_transform;
  std::array<engine::Handle<uikit::UILabel>, kLabels> m_label;
  engine::Handle<engine::GameObject> m_m1EvolutionPanel;
  engine::Handle<QVLastEvolutionPanel> m_LastEvolutionPanel;
  // The mega form has no species row: the button refuses.
  bool m_noMegaForm = false;

  // Opens the screen on a creature.
  static void Create(const protocol::Card& card);
  void SetLocalUIData();
  void OnClickCloseButton();
  void OnClickMageButton();
  void OnClickDrag(float dx, float dy);
  void OnGuildCharacterMageResp();
  QVReplyTable m_replies{"QVCharacterMageRun"};
  static void SetMage();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

// Turns a model about its vertical axis by a drag's horizontal delta.
void QVTurnModel(engine::GameObject* model, float dx);
