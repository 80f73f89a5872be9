#pragma once
// The shared formation screen ("QVEnterGameUI", window 132): a row of up to
// six team positions above a list of the player's creatures. A tap on a
// listed creature puts it in the first free position, a tap on a member
// takes it out. It starts from the mode's stored formation string, keeps
// the edit as such a string (m_GoTeam, always six entries) and on closing
// hands it to the mode: saved by itself (1502) for the arena, the fight
// league and guild PvE, broadcast under the mode's event for the others.
// The view object finds the window's widgets by path. Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/net/qv_protocol.h"
#include "client/ui/formationinfo.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_system.h"
#include "generated/protocol/messages.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

enum GoGameStyle : int { GOGAME_ATTACK = 0, GOGAME_DEFEND = 1 };
enum GoGameOpenStyle : int { GOGAMEOPEN_NO = 0, GOGAMEOPEN_YES = 1 };

// The power badge ("Fight") on each listed creature while the team is for a
// dispatch; the label on the badge's own object unless set.
class QVSendUpPet : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVSendUpPet)
  void SetData(const protocol::Card& card);

  engine::Handle<uikit::UILabel> m_fight;
};

// The window's widgets by child path under the UI root's "QVEnterGameUI".
class QVEnterGameUI {
 public:
  QVEnterGameUI();
  // Drops the widget references.
  void SetUIData();

  engine::Handle<engine::GameObject> m_root, m_closeBtn, m_attack, m_defend, m_body, m_tip, m_challenge, m_tip1,
      m_tip2, m_petIcon;
  std::array<engine::Handle<engine::GameObject>, 6> m_getBtns, m_positions;
  engine::Handle<uikit::UILabel> m_titleLabel, m_tip2Label;
};

// The dispatch panel of the formation screen: the task's required power, the
// team's power (red below it, green otherwise) and its skill requirements.
class QVEnterGameUIRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVEnterGameUIRun)
  std::array<engine::Handle<engine::GameObject>, 4> m_equirementObjNoSelect, m_equirementObjSelect;
  engine::Handle<uikit::UILabel> m_needFight, m_nowFight;
  std::vector<int> m_allSkillList;

  void SetUIData(int32_t sendTaskId, const std::vector<protocol::Card>& cards);
  static int32_t GetAllPower(const std::vector<protocol::Card>& cards);

 protected:
  void Awake() override;
};

class QVEnterGameUIMgr : public QVBaseUIMgr {
 public:
  static constexpr const char* kUIName = "QVEnterGameUI";
  static constexpr const char* kEntryAsset = "Windows/ElfCenterIcon";
  static constexpr const char* kBloodEntryAsset = "Windows/ElfCenterBloodIcon";
  static constexpr const char* kItemIconAsset = "Windows/QVItemIcon";
  static constexpr const char* kEmptyTeam = "0,0,0,0,0,0";

  QVEnterGameUIMgr();
  ~QVEnterGameUIMgr() override;
  static QVEnterGameUIMgr* Current();

  // What the opener hands the screen: attack or defence look, whether the
  // creature list shows, the mode, the title; for the champion road the
  // road's own creatures and its stored team.
  struct GoGame {
    GoGameStyle goGameStyle = GOGAME_ATTACK;
    GoGameOpenStyle goGameOpenStyle = GOGAMEOPEN_NO;
    Formationtype goGametype = FORMATION_PVP2;
    std::string goGameTitleName;
    std::vector<protocol::Card> goGameCard;
    std::string pvp3Formation;
  };
  // Opens the screen for a mode. A style other than attack or defence keeps
  // the last title; the champion road's creatures stay until the next road.
  static void OpenGoGameUI(int style1, int style2, int type, const std::optional<std::string>& titleName);
  static void OpenVictorylaneAttackUI(const std::vector<protocol::Card>& cards, const std::string& formation);
  // The last hand-over, as the screen opened with it.
  static const GoGame& LastGoGame();

  // The held-item chooser (the item screens'): creature, item position; unset, logged.

  void Init() override;
  void Close() override;
  void SetUIData();
  void SetPetListYes();
  void SetPetListNo();
  void SetVXPanel(int32_t unused = 0);
  std::string GetTeam() const;
  int32_t GetUpTeamTotal() const;
  std::vector<protocol::Card> GetSendCardList(const std::string& formation) const;
  void OnClickPvpList(engine::GameObject* entry);
  void RemovePvpList(engine::GameObject* icon);
  void OnClickRemovePvpList(engine::GameObject* icon) { RemovePvpList(icon); }
  void OnClickGetFruitBtn(engine::GameObject* button);
  void GetBack1() {}
  void GetBack2() {}
  void OnClicPetButton(engine::GameObject* entry, bool pressed);
  void SetSendData();
  void OnClickGoGame(engine::GameObject* button);
  void OnClickCloseButton(engine::GameObject* button);
  void CloseUI();
  void UpdatePvPFormation();
  void UpdatePvPFightFormation();
  void UpdatePvPFormation(int32_t mode);
  void SetWebUIData() {}

  // The list entries by candidate index, the team icons by position (from 0),
  // the held-item icons by position (from 1) and the scroll view.
  QVUISystem::ObjectMap m_DicAwardGoGameView;
  std::map<int, engine::Handle<engine::GameObject>> m_DicAwardGoGame, m_DicAwardGoGame1, m_DicGetItem;
  std::string m_GoTeam = kEmptyTeam;
  int32_t m_GetItemIds = 0;
  int32_t m_GetPetType = 0;
  int32_t m_typeNum = 0;
  int64_t m_sendPetid = 0;
  engine::Handle<engine::GameObject> m_VxPanel;
  int32_t m_OpenTotal = 6;
  std::array<engine::Handle<engine::GameObject>, 6> m_VXArray;
  engine::Handle<QVEnterGameUIRun> m_sendInfo;
  std::unique_ptr<QVEnterGameUI> m_view;

 private:
  QVReplyTable m_replies{"QVEnterGameUIMgr"};
  void OnEnterGameUIResp();
  bool IsChampionRoad() const;
  bool IsDefend() const;
  const std::vector<protocol::Card>& Source(std::vector<protocol::Card>& all) const;
  engine::GameObject* MakeItemIcon(int32_t position, int32_t itemId);
  void RaiseQuality(engine::GameObject* slot) const;
  void SetBlood(engine::GameObject* bar, const protocol::Card& card) const;
  std::string StartingTeam();
  void SetTeamEntries(std::vector<std::string> entries);
  engine::GameObject* Position(int32_t n) const;  // from 1
  std::optional<int32_t> SendTaskId() const;
  void RefreshSendLater();
  void SaveIfChanged(int32_t wireType, const std::string& team, const std::string& stored);
};
