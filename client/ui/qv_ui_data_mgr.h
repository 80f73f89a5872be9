#pragma once
// The UI-side data store: the team of every battle mode as a formation text,
// the few values a go-to hands the window it opens, and the go-to routing
// with its feature gates. The records an area keeps live in that area's
// store or window; the few read here by their old names ask the owner's view. Created on first
// use, never reset (a new login's replies overwrite it). The UI config tables it answers from live in
// QVUIConfigTables::Current(); the features of other areas open through
// QVScreens. Main thread only.

#include <chrono>
#include <cstdint>
#include <optional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/core/qv_creature_view.h"
#include "client/core/qv_date_time.h"
#include "client/core/qv_guild_view.h"
#include "client/core/qv_singleton.h"
#include "client/ui/formationinfo.h"
#include "client/ui/qv_open_ui_style.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/config/qv_data_holders.h"
#include "client/config/qv_text_tables.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/game_object.h"
#include "platform/engine/vector_math.h"
#include "platform/uikit/ui_widget.h"

enum class ElfState : int { ELF_GO_MyComputer = 0, ELF_GO_Recovery = 1, ELF_GO_Home = 2, ELF_GO_Training = 3 };
enum class ElfHomeStyle : int { ELF_GO_XY = 0, ELF_GO_PJ = 1, ELF_GO_DJ = 2, ELF_GO_XS = 3 };
enum class ElfTraningStyle : int { ELF_GO_XY = 0, ELF_GO_PJ = 1, ELF_GO_DJ = 2, ELF_GO_XS = 3 };
// Reset tiers 1 to 3.
enum class ResetStyle : int { RESET_STYLE_ONE = 1, RESET_STYLE_TWO = 2, RESET_STYLE_THREE = 3, MAX = 4 };
// Fruit tree tabs 1 to 4.
enum class GulidFruitTree : int { RESET_STYLE_MY = 1, RESET_STYLE_XX = 4 };

class QVUIDataMgr : public QVSingleton<QVUIDataMgr> {
 public:
  // A list of owned creatures by formation slot; an entry is empty where the
  // player does not own the serial id.
  using CardSlots = std::vector<std::optional<protocol::Card>>;

  // ---- formations ----
  void SetFormationPVE(const std::string& info);
  void SetFormationPVP(const std::string& info);
  void SetFormationPVP2(const std::string& info);
  // Stores only for type FORMATION_PVP_ROAD_MUSEUM.
  void SetDaoGuanFormationPVP(const std::string& info, int type);
  void SetFormationFightLeague(const std::string& info);
  void SetFormationAnimat(const std::string& info);
  void F_SetRoyalTeam(const std::string& info);
  void F_SetRoyalSDTeam(const std::string& info);
  void F_SetTeamPVP(const std::string& info);
  void SetFormationSend(const std::string& info);
  void SetUnionPveFormation(const std::string& info);
  void F_SetMineTeam(const std::string& info);

  Formationinfo& GetFormationPVE() { return m_FormationPVE; }
  Formationinfo& GetFormationPVP() { return m_FormationPVP; }
  Formationinfo& GetFormationPVP2() { return m_FormationPVP2; }
  // The road museum's element modes share its one formation.
  Formationinfo& GetDaoGuanFormationPVP(int /*type*/) { return m_FormationPVP_ROADMUSEUM; }
  Formationinfo& GetFormationFightLeague() { return m_Formation_FightLeague; }
  Formationinfo& GetFormationAnimat() { return m_Formation_Animat; }
  Formationinfo& F_GetRotayFormation() { return m_FormationPVP_Royal; }
  Formationinfo& F_GetRotaySDFormation() { return m_FormationPVP_Royal_SD; }
  Formationinfo& F_GetTeamPVP() { return m_Formation_TEAM_PVP; }
  Formationinfo& F_GetTeamPVE() { return m_Formation_TEAM_PVE; }
  Formationinfo& GetFormationSend() { return m_Send_Task; }
  Formationinfo& GetUnionPveFormation() { return m_unionPveFormation; }
  Formationinfo& F_GetMineTeam() { return m_Fourmation_Mine; }

  // Membership compares whole entries: 51 is not in "4518,0,0,0,0,0".
  bool IsInTeamPvp(int64_t serialId) const { return m_Formation_TEAM_PVP.IsContain(serialId); }
  bool IsInTeamPve(int64_t serialId) const { return m_Formation_TEAM_PVE.IsContain(serialId); }
  bool IsInRoyalSD(int64_t serialId) const { return m_FormationPVP_Royal_SD.IsContain(serialId); }
  bool GetPetIsJdls(int64_t serialId) const { return m_Formation_FightLeague.IsContain(serialId); }
  bool GetPetIsAnimalTrial(int64_t serialId) const { return m_Formation_Animat.IsContain(serialId); }
  // As the others, but an empty slot ("0") never matches.
  bool IsFourmation_Mine(int64_t serialId) const;

  CardSlots GetCardsAnimat() const { return CardsOf(m_Formation_Animat); }
  CardSlots GetMineTeamCardList() const { return CardsOf(m_Fourmation_Mine); }
  CardSlots GetUnionPveCardList() const { return CardsOf(m_unionPveFormation); }
  // The arena team's serial ids, empty slots left out.
  std::vector<int64_t> GetPVPPetList() const;

  // In training or in a bond group, as the creature area keeps them.
  bool CardIsTraining(int64_t serialId) const { return QVCreatureView::Get().InTraining(serialId); }
  bool GetPetIsFetters(int64_t serialId) const { return QVCreatureView::Get().InBond(serialId); }
  bool GetIsSendTask(int64_t serialId) const;

  // ---- go-to routing and feature gates ----
  // Routes a "go" button's OpenUIStyle id (an int: tables name them too) to
  // its feature behind the level and guild gates; a refused gate shows its
  // toast, an unknown id does nothing.
  // Features of other areas open through QVScreens.
  void OpenUI(int style);
  // The feature's open level from the system-activation table: 0 (Num) or
  // 200 (Lvs) when no row names it.
  int GetActivityOpenLvNum(int id) const;
  int GetActivityOpenLvs(int id) const;
  // Open when no row names it, its level is 200, or the player has the level.
  bool GetActivityOpenLv(int id) const;
  // The gate the friend-fight window asks before its arena fight.
  bool GetIsLockActive(int style) const;
  // Asks the server to show an owned creature in the world chat.
  void ShowElf(int64_t petId);
  // The creature showcase window for `card` (owner `strName`, else the player).
  void ShowElf(const protocol::Card& card, const std::optional<std::string>& strName);

  // ---- lookups for the screens ----
  // A lookup whose table or hook is missing logs it and gives its miss value.

  // The skin's resource name; "0" for an unknown skin.
  std::string GetPlayerAvatarName(int skinId) const;
  // Countdowns "mm:ss" and "hh:mm:ss" (100 hours and more print all hour
  // digits); a negative count shows as zero.
  static std::string GetTimeForCome_(int seconds);
  static std::string GetTimeForCome(int64_t seconds);
  // The dispatch-task power coefficient of the player's level; 0 when none.
  float GetSendData() const;
  // The dispatch skills the creature brings, in table order (a skill twice
  // when two rows give it). The list is m_sendSkillList, cleared by the next
  // call; empty without a species or a creature.
  const std::vector<int>& GetSendSkillList(const LocalDataProto::QVLocalCharacterInfo* species,
                                           const protocol::Card* card);
  // Free dispatch-task refreshes a day: the price rows that cost nothing.
  int GetSendTimesMax() const;
  // The price of refresh number `purchaseCount`; 0 when no row prices it.
  int GetSendTimesPrice(int purchaseCount) const;
  // Member cap (20) and experience to the next level (100000) of a guild
  // level, the defaults standing for a level the table lacks.
  int GetGuildMaxNum(int guildLevel) const;
  int GetGuildMaxExp(int guildLevel) const;
  // The guild research factors by effect type 1 to 7 (index type - 1), 1.0
  // where no unlocked research sets one; all 1.0 outside a guild.
  std::vector<float> GetGuildStudyData() const;
  // Whether the free draw of mall cost entry 2 * drawIndex is ready.
  bool GetIsCanEggs(int drawIndex) const;
  // A server time stamp (ms since 1970-01-01 UTC) as local date and time.
  static QVDateTime ToDateTime(int64_t milliseconds);
  // Server time now minus the time stamp.
  using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, QVDateTime::kTicksPerSecond>>;
  static TimeSpan GetBetweenTime(int64_t milliseconds);
  static int GetDays(int64_t seconds) { return static_cast<int>(seconds / 86400); }
  // The item's name in its quality colour; "" without a record.
  static std::string GetItemNameColor(const LocalDataProto::QVLocalItemInfo* item);
  // A new endless scroll view under `Tran` (`Style` 1 horizontal, else
  // vertical) with its clip region, grid position, row size (`Moves`) and
  // index range; the caller fills the rows. Null when the template is missing.
  static engine::GameObject* GetloopScrollObj(int Style, engine::Vector3 ScrollViewPos,
                                              uikit::ClipRegion ScrollViewSize, engine::Vector3 GridPos,
                                              engine::GameObject* Tran, int Moves, int MinIdex, int MaxIdex);
  // The player owns a creature of the species.
  bool GetPetIsGet(int speciesId) const;
  int64_t GetGuardianPet() const { return allianceInfo().guardianId; }
  // Withdraws the guild guardian: asks the server (waiting window shown) and
  // forgets the guardian at once.
  void SetGuardianPet();
  // The universal item (the first of item type 24) and how many are held.
  int GetUniversalId() const;
  int GetUniversalNum() const;
  // Crystals and gold for their item ids, else the backpack count.
  int GetPbItemNum(int itemId) const;

  // The UI config tables (training, storage boxes, unlocks, starter
  // creatures, feature levels, elf centre, property, dispatch tasks).
  static std::shared_ptr<const QVUIConfigTables> Tables() { return QVUIConfigTables::Current(); }

  // The owned creatures of a formation's filled slots, in slot order.
  static CardSlots CardsOf(const Formationinfo& formation);

  // For tests: a fresh store.
  void ResetForTests();

  // ---- the kept records, as the areas reach them ----
  ElfState& elfState() { return m_ElfState; }
  int64_t& getItemId() { return m_GetItemId; }
  int& goActivityStyle() { return m_GoActivityStyle; }
  // The own guild, as the guild area keeps it.
  const protocol::AllianceInfo& allianceInfo() const { return QVGuildView::Get().OwnGuild(); }
  std::vector<std::string>& wheelMesg() { return m_WheelMesg; }
  std::vector<std::string>& wheeMylMesg() { return m_WheeMylMesg; }
  std::vector<std::string>& wheeMG_Mesg() { return m_WheeMG_Mesg; }
  bool& bShowPetItem() { return m_bShowPetItem; }
  int& elfExchangeStyle() { return m_elfExchangeStyle; }
  bool& bGoTaskReWard() { return m_bGoTaskReWard; }
  bool& bGoGulidStudyUI() { return m_bGoGulidStudyUI; }
  std::vector<int64_t>& sendCards() { return m_sendCards; }
  std::vector<int>& sendSkillList() { return m_sendSkillList; }
  int& animalTrialFloor() { return m_animalTrialFloor; }
  bool& isShopBuyBox() { return m_isShopBuyBox; }

 private:
  // ---- formations ----
  Formationinfo m_FormationPVE;
  Formationinfo m_FormationPVP;
  Formationinfo m_FormationPVP2;
  Formationinfo m_FormationPVP_ROADMUSEUM;
  Formationinfo m_Formation_FightLeague;
  Formationinfo m_Formation_Animat;
  Formationinfo m_FormationPVP_Royal;
  Formationinfo m_FormationPVP_Royal_SD;
  Formationinfo m_Formation_TEAM_PVP;
  Formationinfo m_Formation_TEAM_PVE;
  Formationinfo m_Send_Task;
  Formationinfo m_unionPveFormation;
  Formationinfo m_Fourmation_Mine;

  // ---- shared state, in declaration order ----
  ElfState m_ElfState = ElfState::ELF_GO_MyComputer;
  int64_t m_GetItemId = 0;
  int m_GoActivityStyle = 0;
  std::vector<std::string> m_WheelMesg, m_WheeMylMesg, m_WheeMG_Mesg;
  bool m_bShowPetItem = false;
  int m_elfExchangeStyle = 1;
  bool m_bGoTaskReWard = false, m_bGoGulidStudyUI = false;
  std::vector<int64_t> m_sendCards;
  std::vector<int> m_sendSkillList;
  int m_animalTrialFloor = 0;
  bool m_isShopBuyBox = false;

  friend class QVSingleton<QVUIDataMgr>;
  QVUIDataMgr() = default;
};
