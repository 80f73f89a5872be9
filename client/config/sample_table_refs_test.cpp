// Every id one sample table names exists in the table it refers to: the
// tables are read as the client reads them (the load step's own loaders, and
// the table readers for the files that other managers read later), then each
// cross-table reference the client follows is resolved (a field no code
// reads is left out). A dangling id is listed as
// "table row field -> missing kind id".

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "client/config/qv_config_load.h"
#include "client/config/qv_text_tables.h"
#include "client/config/sample_data_test_support.h"
#include "platform/engine/log.h"

namespace {

using namespace LocalDataProto;

// The places the item tables name for "how to get it" that are not NPCs.
constexpr int kSpecialPlaces[] = {400000001, 400000002, 400000003, 400000004};

// The tables the references run between, as the client reads them.
struct SampleTables {
  // The table pointers are shared and const, so copying a SampleTables copies pointers and not
  // rows. A test can then swap one table in a copy and leave the loaded set as it was. The order
  // of the members matters too: Load fills them by position.
  std::shared_ptr<const QVLocalItemList> items;
  std::shared_ptr<const QVLocalCharacterList> pets;
  std::shared_ptr<const QVLocalSkillList> skills;
  std::shared_ptr<const QVLocalSceneInfo> scene;
  std::shared_ptr<const QVLocalQuestCntx> quests;
  std::shared_ptr<const QVSendInfo> sendTask;
  std::shared_ptr<const QVTutoriaContext> guide;
  std::shared_ptr<const QVLocalUserData> userData;
  std::shared_ptr<const QVPersonalityInfo> personality;
  std::shared_ptr<const QVLocalActiviyInfo> activity;
  std::shared_ptr<const QVLocalRuneSys> runeSys;
  std::shared_ptr<const QVPropertyInfo> property;
  std::shared_ptr<const QVElfCenterInfo> elfCenter;
  // These four are held by value. The three maps are keyed by row number, and that number is what
  // a message shows, as in "signInSys.rc2 row[1]".
  std::vector<QVLocalStoryChatInfo> storyChat;
  std::map<int, MakePlayerXmlData> starters;
  std::map<int, RengnXmlData> signIn;
  std::map<int, ActivityXml> fourKings;
  // Read by their managers after the load step.
  std::shared_ptr<const QVLocalChapterList> chapters;
  std::shared_ptr<const QVLocalEffortValueInfo> effortValue;
  std::shared_ptr<const QVLocalRoadMuseumInfo> roadMuseum;
  std::map<int, std::shared_ptr<const VxLocalMap>> maps;  // by area id
};

// Keys of each kind of row, and the references to check against them.
class RefCheck {
 public:
  // Ids are kept in a set per kind, so two rows with the same id count as one. A repeated id is
  // therefore not reported by this check; only an absent one is.
  void Key(const std::string& kind, int id) { keys_[kind].insert(id); }
  // A reference from `table` (row `row`, field `field`) to a row of `kind`;
  // 0 and negative ids name nothing.
  void Ref(const std::string& kind, std::string_view table, const std::string& row, std::string_view field, int id) {
    // The reference is only queued here and is resolved in Dangling, so it may name a row whose
    // key is registered later. The kind must be spelled exactly as in the matching Key call, since
    // the kinds are compared as plain strings.
    if (id > 0) refs_.push_back({kind, std::string(table) + " " + row + " " + std::string(field), id});
  }
  // Lists the misses in the order the references were queued. A row that names the same missing id
  // twice gives two lines.
  std::vector<std::string> Dangling() const {
    std::vector<std::string> out;
    for (const auto& r : refs_) {
      auto it = keys_.find(r.kind);
      // A kind that no Key call registered counts as having no rows, so each reference to it is
      // listed. The end() test has to come first, because it guards the use of the iterator after
      // it.
      if (it == keys_.end() || !it->second.count(r.id))
        out.push_back(r.from + " -> missing " + r.kind + " " + std::to_string(r.id));
    }
    return out;
  }

 private:
  struct Pending {
    std::string kind, from;
    int id;
  };
  // Kind to the ids present for it. The kinds are separate pools: id 5 as "item" does not satisfy
  // a reference to "drop" 5.
  std::map<std::string, std::set<int>> keys_;
  // The `from` text is built when the reference is queued, so Dangling needs no table to word its
  // message.
  std::vector<Pending> refs_;
};

// Builds the row part of a message: list "m_dropList" and id 7001 give "m_dropList[7001]".
std::string Row(std::string_view list, int id) { return std::string(list) + "[" + std::to_string(id) + "]"; }

// The ids of a ";"-separated list ("70001;100000001").
std::vector<int> IdsOf(const std::string& text) {
  // For "70001;100000001" the first ";" is at 5, so characters 0 to 4 give 70001 and the scan goes
  // on at 6. No further ";" is found, the end becomes 15, the second id is read, and 16 ends the
  // loop. Empty text gives an empty list, and a trailing ";" adds nothing.
  std::vector<int> ids;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(';', at);
    // The last piece has no separator after it. Without this line end + 1 would wrap from npos to
    // 0 and the loop would start over for ever.
    if (end == std::string::npos) end = text.size();
    // An empty piece, as between ";;", or one that does not start with a number reads as 0, which
    // Ref then ignores.
    ids.push_back(std::atoi(text.substr(at, end - at).c_str()));
    at = end + 1;
  }
  return ids;
}

// Registers the item, equipment, drop and improvement cost keys, then queues what the item file
// names. Species and places are keyed by CreatureRefs and SceneRefs, which run afterwards.
void ItemRefs(const QVLocalItemList& t, RefCheck& c) {
  const std::string_view f = "items.pb";
  for (const auto& i : t.m_itemList) {
    c.Key("item", i.m_id);
    // Equipment is the part of the items that carries an equipment block. A reference of this kind
    // is stricter than one to "item": an item that exists without the block is still reported as
    // missing equipment.
    if (i.m_equipmentProperty) c.Key("equipment", i.m_id);
  }
  for (const auto& d : t.m_dropList) c.Key("drop", d.m_dropId);
  for (const auto& k : t.m_equipmentImproveCondList) c.Key("improve cost set", k.m_improveCondId);

  for (const auto& i : t.m_itemList) {
    const std::string row = Row("m_itemList", i.m_id);
    // m_packageReference is taken as a drop id for types 7 and 8 only. On an item of another type
    // its value is not checked at all.
    if (i.m_type == 7 || i.m_type == 8) c.Ref("drop", f, row, "m_packageReference", i.m_packageReference);
    c.Ref("species", f, row, "m_characterId", i.m_characterId);
    // Cards, pacts, pieces and mount tokens show a species portrait in item slots.
    if (i.m_type == 10 || i.m_type == 12 || i.m_type == 15 || i.m_type == 1100)
      c.Ref("species", f, row, "m_iconName (a portrait)", i.m_iconName);
    for (int id : i.m_compoundItemList) c.Ref("item", f, row, "m_compoundItemList", id);
    for (int id : i.m_equipableCharacterList) c.Ref("species", f, row, "m_equipableCharacterList", id);
    // A place is either an NPC id or one of kSpecialPlaces; SceneRefs registers both under this
    // kind.
    for (int place : i.m_droppingLevelList) c.Ref("place", f, row, "m_droppingLevelList", place);
    for (int place : i.m_droppingAreaList) c.Ref("place", f, row, "m_droppingAreaList", place);
    if (i.m_equipEffectInfo)
      for (int id : i.m_equipEffectInfo->m_requirePetIdList) c.Ref("species", f, row, "m_requirePetIdList", id);
  }
  for (const auto& d : t.m_dropList)
    for (const auto& e : d.m_dropInfoList) c.Ref("item", f, Row("m_dropList", d.m_dropId), "m_itemId", e.m_itemId);
  // A forging row is labelled by its order id. Both the product and each material must be items.
  for (const auto& r : t.m_forgingList) {
    const std::string row = Row("m_forgingList", r.m_orderId);
    c.Ref("item", f, row, "m_equipmentId", r.m_equipmentId);
    for (const auto& m : r.m_matItemList) c.Ref("item", f, row, "m_matItemList.m_id", m.m_id);
  }
  for (const auto& b : t.m_blackSmithImproveInfoList)
    for (int id : b.m_condIdList) c.Ref("improve cost set", f, Row("m_blackSmithImproveInfoList", b.m_buidingLv), "m_condIdList", id);
  // The pet stone block may be absent. Then neither its keys nor its references are registered.
  if (const auto& s = t.m_petStoneItemList) {
    // The two ability lists are separate kinds, so a super stone upgrade that names an ability
    // found only in the ordinary list is reported.
    for (const auto& a : s->m_petStoneAbilityList) c.Key("pet stone ability", a.m_petStoneAbilityId);
    for (const auto& a : s->m_superPetStoneAbilityList) c.Key("super stone ability", a.m_petStoneId);
    for (const auto& p : s->m_petStoneList) {
      const std::string row = Row("m_petStoneList", p.m_petStoneId);
      c.Ref("item", f, row, "m_petStoneItemId", p.m_petStoneItemId);
      c.Ref("pet stone ability", f, row, "m_petStoneAbilityId", p.m_petStoneAbilityId);
    }
    for (const auto& p : s->m_superPetStoneList)
      c.Ref("item", f, Row("m_superPetStoneList", p.m_petStoneId), "m_superPetStoneItem", p.m_superPetStoneItem);
    for (const auto& u : s->m_superPetStoneUpgradeList) {
      // The level is added to the label because the stone id alone does not tell one upgrade row
      // from another of the same stone: "m_superPetStoneUpgradeList[5] lv 2".
      const std::string row = Row("m_superPetStoneUpgradeList", u.m_petStoneId) + " lv " + std::to_string(u.m_upgradeLv);
      c.Ref("super stone ability", f, row, "m_petStoneAbilityId", u.m_petStoneAbilityId);
      for (const auto& k : u.m_costItemList) c.Ref("item", f, row, "m_costItemId", k.m_costItemId);
    }
    // The message for a smelting cost carries the list name alone, with no row id, so a miss here
    // has to be looked up by the item id.
    for (const auto& k : s->m_petStoneSmeltCostList)
      for (const auto& e : k.m_costInfoList) c.Ref("item", f, "m_petStoneSmeltCostList", "m_smeltCostItem", e.m_smeltCostItem);
  }
}

// Registers species, enemies and the condition and skill sets that species rows point into, then
// queues the references. Each condition list has a kind of its own, so an upgrade condition id
// does not pass as a star condition id.
void CreatureRefs(const QVLocalCharacterList& t, RefCheck& c) {
  const std::string_view f = "pets.pb";
  for (const auto& s : t.m_characterList) c.Key("species", s.m_id);
  for (const auto& e : t.m_enemyList) c.Key("enemy", e.m_id);
  for (const auto& k : t.m_upgradeCondList) c.Key("upgrade condition", k.m_conditionId);
  for (const auto& k : t.m_improveCondList) c.Key("improve condition", k.m_conditionId);
  for (const auto& k : t.m_starCondList) c.Key("star condition", k.m_conditionId);
  for (const auto& k : t.m_characterEvolutionList) c.Key("evolution condition", k.m_evolutionCondId);
  // A skill set is made of the rows that share its set id, one skill to a row. The set counts as
  // present as soon as one row carries the id.
  for (const auto& k : t.m_characterGrowSkillList) c.Key("grow skill set", k.m_growSkillId);
  for (const auto& k : t.m_characterStudySkillList) c.Key("study skill set", k.m_studySkillId);
  for (const auto& k : t.m_characterM2megaCostIdList) c.Key("mega cost", k.m_megaCostId);
  for (const auto& k : t.m_characterM2megaLvSysList) c.Key("mega strengthening", k.m_megaStrengthenId);
  for (const auto& k : t.m_starUpgradeCntxList) c.Key("star upgrade", k.m_upgradeId);

  for (const auto& s : t.m_characterList) {
    const std::string row = Row("m_characterList", s.m_id);
    c.Ref("upgrade condition", f, row, "m_upgradeCond", s.m_upgradeCond);
    c.Ref("star condition", f, row, "m_starCond", s.m_starCond);
    c.Ref("improve condition", f, row, "m_improvementCond", s.m_improvementCond);
    // A species may name one further down the same list; that works because the keys of the whole
    // list are registered before the references are resolved.
    c.Ref("species", f, row, "m_superiorId", s.m_superiorId);
    c.Ref("drop", f, row, "m_salvageDropId", s.m_salvageDropId);
    c.Ref("drop", f, row, "m_ReleaseDropId", s.m_ReleaseDropId);
    c.Ref("item", f, row, "m_summonItemId", s.m_summonItemId);
    c.Ref("grow skill set", f, row, "m_growSkillReference", s.m_growSkillReference);
    c.Ref("study skill set", f, row, "m_studySkillReference", s.m_studySkillReference);
    c.Ref("evolution condition", f, row, "m_evolutionCond", s.m_evolutionCond);
    c.Ref("species", f, row, "m_megaPetId", s.m_megaPetId);
    c.Ref("mega cost", f, row, "m_megaCostId", s.m_megaCostId);
    c.Ref("mega strengthening", f, row, "m_megaStrengthenId", s.m_megaStrengthenId);
    c.Ref("star upgrade", f, row, "m_starUpgradeId", s.m_starUpgradeId);
    // Skills are keyed by SkillRefs from the active skill list, ability pools by PropertyRefs, and
    // areas by SceneRefs. All of them run after this function.
    c.Ref("skill", f, row, "m_zSkillId", s.m_zSkillId);
    c.Ref("ability pool", f, row, "m_characteristic", s.m_characteristic);
    c.Ref("ability pool", f, row, "m_secondCharacteristic", s.m_secondCharacteristic);
    for (int id : s.m_AttributeAreaIdList) c.Ref("area", f, row, "m_AttributeAreaIdList", id);
  }
  for (const auto& e : t.m_enemyList) {
    const std::string row = Row("m_enemyList", e.m_id);
    // An enemy row is a species set up for battle, so it has two ids: its own, which scenes and
    // chapters name, and the species id checked here.
    c.Ref("species", f, row, "m_petId", e.m_petId);
    for (int id : e.m_skillIdList) c.Ref("skill", f, row, "m_skillIdList", id);
  }
  for (const auto& k : t.m_upgradeCondList) {
    // The quality level joins the label so that rows of one condition id can be told apart.
    const std::string row = Row("m_upgradeCondList", k.m_conditionId) + " quality " + std::to_string(k.m_qualityLv);
    // Checked as "equipment" and not as "item", so the id must belong to an item with an equipment
    // block.
    for (const auto& e : k.m_equipmentList) c.Ref("equipment", f, row, "m_equipmentList.m_id", e.m_id);
    for (const auto& i : k.m_itemList) c.Ref("item", f, row, "m_itemList.m_itemId", i.m_itemId);
  }
  for (const auto& k : t.m_starCondList)
    for (const auto& l : k.m_starItemList)
      for (const auto& i : l.m_itemList)
        c.Ref("item", f, Row("m_starCondList", k.m_conditionId) + " star " + std::to_string(l.m_listId), "m_itemId", i.m_itemId);
  for (const auto& k : t.m_characterEvolutionList)
    for (const auto& i : k.m_expendItemList)
      c.Ref("item", f, Row("m_characterEvolutionList", k.m_evolutionCondId), "m_expendItemList.m_itemId", i.m_itemId);
  for (const auto& k : t.m_characterResetList) {
    const std::string row = Row("m_characterResetList", k.m_resetTimes);
    // The loop runs over the addresses of the four lists, which avoids copying them; they must all
    // have one type for this to compile. All four report under "m_itemId", so a message tells the
    // row but not which list the id is in.
    for (const auto* list : {&k.m_resetItemList, &k.m_lockItemList, &k.m_lockItemList2, &k.m_lockItemList3})
      for (const auto& i : *list) c.Ref("item", f, row, "m_itemId", i.m_itemId);
  }
  for (const auto& k : t.m_characterGrowSkillList)
    c.Ref("skill", f, Row("m_characterGrowSkillList", k.m_growSkillId), "m_skillId", k.m_skillId);
  for (const auto& k : t.m_characterStudySkillList)
    c.Ref("skill", f, Row("m_characterStudySkillList", k.m_studySkillId), "m_skillId", k.m_skillId);
  for (const auto& k : t.m_characterM2megaCostIdList)
    c.Ref("item", f, Row("m_characterM2megaCostIdList", k.m_megaCostId), "m_growItemId_1", k.m_growItemId_1);
  for (const auto& k : t.m_staticExchangeList)
    c.Ref("species", f, Row("m_staticExchangeList", k.m_changeGroupId), "m_targetPetId", k.m_targetPetId);
  for (const auto& k : t.m_characteristicUnlockCostList)
    for (const auto& i : k.mCostItemList) c.Ref("item", f, Row("m_characteristicUnlockCostList", k.mLvCostId), "mItemId", i.mItemId);
}

// Only the active skill list provides "skill" keys. A skill id named by a creature, an enemy, a
// combined skill or a ban list must have its row there; a row in another list of this file does
// not count.
void SkillRefs(const QVLocalSkillList& t, RefCheck& c) {
  const std::string_view f = "skill.pb";
  for (const auto& s : t.m_activeSkillList) c.Key("skill", s.m_id);
  for (const auto& s : t.m_combineSkillList) {
    c.Ref("skill", f, Row("m_combineSkillList", s.m_id), "m_skillId", s.m_skillId);
    for (const auto* list : {&s.m_firstCharacterInfoList, &s.m_secondCharacterInfoList})
      for (const auto& p : *list) c.Ref("species", f, Row("m_combineSkillList", s.m_id), "CharacterInfo.m_id", p.m_id);
  }
  for (const auto& u : t.m_combineSkillUpgradeList)
    c.Ref("item", f, Row("m_combineSkillUpgradeList", u.m_level), "m_itemId", u.m_itemId);
  for (const auto& u : t.m_skillUpgradeCondList)
    for (const auto& i : u.m_costItemList) c.Ref("item", f, Row("m_skillUpgradeCondList", u.m_lv), "m_itemId", i.m_itemId);
  // The row's own id is the reference here: the list adds data to a skill that must exist as an
  // active skill.
  for (const auto& z : t.m_zMoveInfoList) c.Ref("skill", f, Row("m_zMoveInfoList", z.m_skillId), "m_skillId", z.m_skillId);
}

// Registers worlds, areas, NPCs, places, NPC teams and area rewards, then queues what the scene
// rows name. Chats, quests, drops, enemies and species are keyed by the other functions.
void SceneRefs(const QVLocalSceneInfo& t, RefCheck& c) {
  const std::string_view f = "scene.pb";
  for (const auto& w : t.m_VXWorldInfoList) c.Key("world", w.m_id);
  for (const auto& a : t.m_VXAreaInfoList) c.Key("area", a.m_id);
  // Each NPC is registered under two kinds. A quest's completing NPC is checked as "npc", where a
  // special place does not pass, while an item's source is checked as "place", where both do.
  for (const auto& n : t.m_NpcList) {
    c.Key("npc", n.m_id);
    c.Key("place", n.m_id);
  }
  // These ids have no row in a table. Without this line each item that names one of them would be
  // reported.
  for (int place : kSpecialPlaces) c.Key("place", place);
  for (const auto& p : t.m_NpcPetList) c.Key("npc team", p.m_petListId);
  for (const auto& r : t.m_areaRewardList) c.Key("area reward", r.m_areaRewardId);

  for (const auto& a : t.m_VXAreaInfoList) {
    const std::string row = Row("m_VXAreaInfoList", a.m_id);
    c.Ref("world", f, row, "m_worldId", a.m_worldId);
    c.Ref("area reward", f, row, "m_AreaRewardId", a.m_AreaRewardId);
    c.Ref("drop", f, row, "m_AtlasRewardId", a.m_AtlasRewardId);
    c.Ref("area", f, row, "m_autoReturnAreaId", a.m_autoReturnAreaId);
    c.Ref("species", f, row, "m_areaSpePet", a.m_areaSpePet);
    for (const auto& p : a.m_AreaPortalList) c.Ref("area", f, row, "m_AreaPortalList.m_areaId", p.m_areaId);
    for (const auto& b : a.m_BuildingsList) c.Ref("area", f, row, "m_BuildingsList.m_belongAreaId", b.m_belongAreaId);
  }
  // The row id is itself an enemy id, so it is checked as well as used for the label. With enemy
  // 9002 gone the line reads "scene.pb m_AppearPetList[9002] m_id -> missing enemy 9002".
  for (const auto& p : t.m_AppearPetList) {
    const std::string row = Row("m_AppearPetList", p.m_id);
    c.Ref("enemy", f, row, "m_id", p.m_id);
    c.Ref("area", f, row, "m_areaId", p.m_areaId);
    c.Ref("drop", f, row, "m_dropListId", p.m_dropListId);
  }
  for (const auto& n : t.m_NpcList) {
    const std::string row = Row("m_NpcList", n.m_id);
    c.Ref("area", f, row, "m_areaId", n.m_areaId);
    // Chat ids are checked against the story chat lines that OtherRefs registers. A field left at
    // 0 means no reference, so an NPC need not fill all six.
    c.Ref("chat", f, row, "m_battleChatBefore", n.m_battleChatBefore);
    c.Ref("chat", f, row, "m_battleChatId", n.m_battleChatId);
    c.Ref("chat", f, row, "m_normalChatId", n.m_normalChatId);
    c.Ref("chat", f, row, "m_battleChatAfter", n.m_battleChatAfter);
    c.Ref("chat", f, row, "m_npcBarrierChatId", n.m_npcBarrierChatId);
    c.Ref("chat", f, row, "m_speChat", n.m_speChat);
    // An NPC's creatures can be given as a team id or as enemy ids in its own row. Both are
    // checked, and neither is required.
    c.Ref("npc team", f, row, "m_petListId", n.m_petListId);
    c.Ref("drop", f, row, "m_dropListId", n.m_dropListId);
    for (int id : n.m_petList) c.Ref("enemy", f, row, "m_petList", id);
  }
  for (const auto& p : t.m_NpcPetList)
    for (int id : p.m_pet) c.Ref("enemy", f, Row("m_NpcPetList", p.m_petListId), "m_pet", id);
  for (const auto& r : t.m_areaRewardList)
    for (const auto& d : r.m_resetItemList)
      c.Ref("drop", f, Row("m_areaRewardList", r.m_areaRewardId), "m_rewardDropId", d.m_rewardDropId);
  // As with the appearing creatures, the row's id doubles as the reference: it must be a species.
  for (const auto& h : t.m_ZumiHuntersList) c.Ref("species", f, Row("m_ZumiHuntersList", h.m_zumiId), "m_zumiId", h.m_zumiId);
  for (const auto& u : t.m_UnLockConditionList) c.Ref("quest", f, Row("m_UnLockConditionList", u.m_id), "m_taskId", u.m_taskId);
}

// Registers the quests and queues the links between them, their NPC, dialogs and drops. The
// previous and next links are checked only for existence; that they agree with each other is not
// tested.
void QuestRefs(const QVLocalQuestCntx& t, RefCheck& c) {
  const std::string_view f = "allQuest.pb";
  for (const auto& q : t.m_taskList) c.Key("quest", q.questId);
  for (const auto& q : t.m_taskList) {
    const std::string row = Row("m_taskList", q.questId);
    c.Ref("quest", f, row, "preQuestId", q.preQuestId);
    c.Ref("quest", f, row, "nextQuestId", q.nextQuestId);
    c.Ref("npc", f, row, "completeNpc", q.completeNpc);
    c.Ref("chat", f, row, "questDialogBefore", q.questDialogBefore);
    c.Ref("chat", f, row, "questDialogMiddle", q.questDialogMiddle);
    c.Ref("chat", f, row, "questDialogAfter", q.questDialogAfter);
    c.Ref("drop", f, row, "questDrop", q.questDrop);
  }
  // The daily and achievement rows have no id of their own here, so the label uses the count or
  // the points at which the reward falls due.
  for (const auto& d : t.m_dailyList) {
    const std::string row = Row("m_dailyList", d.dailyQuestTotalCount);
    c.Ref("drop", f, row, "dailyQuestSpeDrop_1", d.dailyQuestSpeDrop_1);
    c.Ref("drop", f, row, "dailyQuestSpeDrop_2", d.dailyQuestSpeDrop_2);
    c.Ref("drop", f, row, "dailyQuestSpeDrop_3", d.dailyQuestSpeDrop_3);
  }
  for (const auto& a : t.m_achievementList)
    c.Ref("drop", f, Row("m_achievementList", a.achievementPoint), "achivementSpeDrop", a.achivementSpeDrop);
}

// Levels of all chapters share one pool of ids, so the last level of a chapter may name the first
// level of the next one.
void ChapterRefs(const QVLocalChapterList& t, RefCheck& c) {
  const std::string_view f = "chapter.pb";
  for (const auto& ch : t.m_dataList) {
    c.Key("chapter", ch.m_id);
    for (const auto& l : ch.m_levelInfoList) c.Key("level", l.m_id);
  }
  for (const auto& ch : t.m_dataList) {
    const std::string row = Row("m_dataList", ch.m_id);
    for (const auto& l : ch.m_levelInfoList) {
      // Level rows are labelled with their chapter, as in "m_dataList[1] m_levelInfoList[10102]".
      // Enemies in the waves are reported under this same label, without the wave's number.
      const std::string level = row + " " + Row("m_levelInfoList", l.m_id);
      c.Ref("chapter", f, level, "m_chapterId", l.m_chapterId);
      c.Ref("level", f, level, "m_nextLevelId", l.m_nextLevelId);
      for (const auto& w : l.m_waveList)
        for (const auto& e : w.m_enemyList) c.Ref("enemy", f, level, "m_waveList.m_enemyList.m_id", e.m_id);
    }
  }
}

// Registers abilities, ability pools, the parts of the species groups and the trainer skills, then
// queues the references between them and to items, species and drops.
void PropertyRefs(const QVPropertyInfo& t, RefCheck& c) {
  const std::string_view f = "Property.pb";
  for (const auto& a : t.m_VxAbilityList) c.Key("ability", a.m_vxAbilityId);
  // A pool is keyed by m_zumiId and its rows each add one ability. The two characteristic fields
  // of a species resolve against this key.
  for (const auto& k : t.m_QVVxCharacteristicList) c.Key("ability pool", k.m_zumiId);
  for (const auto& g : t.m_VxGroupSetList) c.Key("group set", g.m_setId);
  for (const auto& g : t.m_VxGroupUnlockCondList) c.Key("group unlock condition", g.m_unlockConditionId);
  for (const auto& g : t.m_VxGroupAbilityList) c.Key("group bonus", g.m_groupIncreaseId);
  for (const auto& g : t.m_VxGroupAbilityCondList) c.Key("group bonus condition", g.m_abilityCondtionId);
  for (const auto& k : t.m_PlayerSkillSysList) c.Key("trainer skill", k.m_playerSkillId);

  for (const auto& r : t.m_RoughResearchList) c.Ref("item", f, Row("m_RoughResearchList", r.m_roughId), "m_roughId", r.m_roughId);
  for (const auto& a : t.m_VxAbilityList)
    c.Ref("item", f, Row("m_VxAbilityList", a.m_vxAbilityId), "m_vxAbilityStoneId", a.m_vxAbilityStoneId);
  for (const auto& k : t.m_QVVxCharacteristicList)
    c.Ref("ability", f, Row("m_QVVxCharacteristicList", k.m_zumiId), "m_characteristicId", k.m_characteristicId);
  for (const auto& g : t.m_VxGroupList) {
    const std::string row = Row("m_VxGroupList", g.m_groupId);
    c.Ref("group set", f, row, "m_setId", g.m_setId);
    c.Ref("group unlock condition", f, row, "m_groupUnlockCondition", g.m_groupUnlockCondition);
    // The four numbered columns are checked in one loop and share the label ending in "_n", so a
    // message gives the group and the missing id but not the column. Unused columns hold 0 and are
    // skipped by Ref.
    for (int id : {g.m_abilityIncrease_1, g.m_abilityIncrease_2, g.m_abilityIncrease_3, g.m_abilityIncrease_4})
      c.Ref("group bonus", f, row, "m_abilityIncrease_n", id);
    for (int id : {g.m_abilityCondition_1, g.m_abilityCondition_2, g.m_abilityCondition_3, g.m_abilityCondition_4})
      c.Ref("group bonus condition", f, row, "m_abilityCondition_n", id);
  }
  for (const auto& g : t.m_VxGroupSetList)
    for (int id : {g.m_vxId_1, g.m_vxId_2, g.m_vxId_3, g.m_vxId_4, g.m_vxId_5})
      c.Ref("species", f, Row("m_VxGroupSetList", g.m_setId), "m_vxId_n", id);
  // The cost is a ";"-separated text, so one row can give several references. The level is part of
  // the label because a skill has a row for each level.
  for (const auto& k : t.m_PlayerSkillList)
    for (int id : IdsOf(k.m_consumePropId))
      c.Ref("item", f, Row("m_PlayerSkillList", k.m_playerSkillId) + " lv " + std::to_string(k.m_playerSkillLv), "m_consumePropId", id);
  for (const auto& k : t.m_PlayerSkillSysList)
    c.Ref("trainer skill", f, Row("m_PlayerSkillSysList", k.m_playerSkillId), "m_frontSkillId", k.m_frontSkillId);
  for (const auto& r : t.m_QVTopLevelReward) c.Ref("drop", f, Row("m_QVTopLevelReward", r.m_rewardId), "m_dropId", r.m_dropId);
}

// Queues the item, drop and enemy ids of this file. The rank rewards are the one kind it registers
// itself.
void CentreRefs(const QVElfCenterInfo& t, RefCheck& c) {
  const std::string_view f = "ElfCenter.pb";
  for (const auto& k : t.m_SkinConditionList)
    c.Ref("item", f, Row("m_SkinConditionList", k.m_actionTimes), "m_vxExtendRecoveryId", k.m_vxExtendRecoveryId);
  for (const auto& k : t.m_GuildScienceList)
    for (int id : IdsOf(k.m_dorpShow)) c.Ref("item", f, Row("m_GuildScienceList", k.m_scienceLv), "m_dorpShow", id);
  for (const auto& k : t.m_guildBuildingRewardData)
    c.Ref("drop", f, Row("m_guildBuildingRewardData", k.m_rewardId), "m_buildingReward", k.m_buildingReward);
  // Several reward rows may share a ranking id; a boss needs only one of them to exist. The same
  // list is read again below, for the drops its rows name.
  for (const auto& k : t.m_guildPveRewardDataList) c.Key("guild boss rank reward", k.m_rankingRewardId);
  for (const auto& k : t.m_guildPveDataList) {
    const std::string row = Row("m_guildPveDataList", k.m_guildBossId);
    c.Ref("drop", f, row, "m_bossChallengeReward", k.m_bossChallengeReward);
    c.Ref("drop", f, row, "m_bossRewardShow", k.m_bossRewardShow);
    c.Ref("guild boss rank reward", f, row, "m_bossRankReward", k.m_bossRankReward);
    for (int id : k.m_bossListId) c.Ref("enemy", f, row, "m_bossListId", id);
  }
  for (const auto& k : t.m_guildPveRewardDataList)
    c.Ref("drop", f, Row("m_guildPveRewardDataList", k.m_rankingRewardId), "m_rewardId", k.m_rewardId);
  for (const auto& k : t.m_QVEquipmentSysData)
    c.Ref("item", f, Row("m_QVEquipmentSysData", k.m_equipmentPosition), "m_equipmentId", k.m_equipmentId);
  for (const auto& k : t.m_EquipmentStrengDatalist)
    for (int id : IdsOf(k.m_strengthenNeed))
      c.Ref("item", f, Row("m_EquipmentStrengDatalist", k.m_equipmentStrengthenLv), "m_strengthenNeed", id);
}

// Takes the whole set because it covers the files with few references. It follows the table
// pointers directly, so each table it reads must have been loaded.
void OtherRefs(const SampleTables& t, RefCheck& c) {
  // The chat lines are keyed here for the dialogs that scenes and quests name. In the loop after
  // this one a line whose next id is 0 ends its conversation and queues nothing.
  for (const auto& line : t.storyChat) c.Key("chat", line.m_StoryChatId);
  for (const auto& line : t.storyChat)
    c.Ref("chat", "storyChat.pb", Row("entry", line.m_StoryChatId), "m_NextStoryChatId", line.m_NextStoryChatId);

  const std::string_view send = "SendTask.pb";
  for (const auto& s : t.sendTask->m_SendList) c.Ref("drop", send, Row("m_SendList", s.m_sendId), "m_basicDrop", s.m_basicDrop);
  for (const auto& u : t.sendTask->m_TianZiUnlockList)
    for (int id : {u.m_unlockItem_1, u.m_unlockItem_2, u.m_unlockItem_3, u.m_unlockItem_4, u.m_unlockItem_5, u.m_unlockItem_6})
      c.Ref("item", send, Row("m_TianZiUnlockList", u.m_talentPosition), "m_unlockItem_n", id);
  for (const auto& k : t.sendTask->m_TianZiCostList)
    for (int id : {k.m_costItem_1, k.m_costItem_2, k.m_costItem_3, k.m_costItem_4})
      c.Ref("item", send, Row("m_TianZiCostList", k.m_talentNum), "m_costItem_n", id);

  for (const auto& r : t.activity->m_onlineRewardList)
    c.Ref("drop", "activity.pb", Row("m_onlineRewardList", r.m_OnlineTime), "m_OnlineRewardId", r.m_OnlineRewardId);

  const std::string_view guide = "guide.pb";
  // Steps and guides are numbered separately and are two kinds. A guide points to its first and
  // last step, a step to other steps, and only m_prevGuideId points from guide to guide.
  for (const auto& s : t.guide->m_stepList) c.Key("guide step", s.m_id);
  for (const auto& g : t.guide->m_infoList) c.Key("guide", g.m_id);
  for (const auto& s : t.guide->m_stepList) {
    const std::string row = Row("m_stepList", s.m_id);
    c.Ref("guide step", guide, row, "m_nextStepId", s.m_nextStepId);
    c.Ref("guide step", guide, row, "m_recordStepId", s.m_recordStepId);
  }
  for (const auto& g : t.guide->m_infoList) {
    const std::string row = Row("m_infoList", g.m_id);
    c.Ref("guide step", guide, row, "m_startStepId", g.m_startStepId);
    c.Ref("guide step", guide, row, "m_endStepId", g.m_endStepId);
    c.Ref("guide", guide, row, "m_prevGuideId", g.m_prevGuideId);
    c.Ref("quest", guide, row, "m_passQuestNeed", g.m_passQuestNeed);
  }

  const std::string_view user = "userData.pb";
  for (const auto& p : t.userData->m_realPvpDataList) {
    const std::string row = Row("m_realPvpDataList", p.m_id);
    c.Ref("drop", user, row, "m_dailyDropId", p.m_dailyDropId);
    c.Ref("drop", user, row, "m_monthDropId", p.m_monthDropId);
  }
  // The two ban lists hang on the root of the file and have no rows, so "root" stands in the row's
  // place in the message.
  for (int id : t.userData->m_realPvpNotSupportSkills) c.Ref("skill", user, "root", "m_realPvpNotSupportSkills", id);
  for (int id : t.userData->m_guildWarNotSupportSkills) c.Ref("skill", user, "root", "m_guildWarNotSupportSkills", id);

  const std::string_view pers = "Personality.pb";
  // The unlock conditions come first in two kinds of their own; the mounts and badges below then
  // point into them.
  for (const auto& k : t.personality->m_MountConditionList) c.Key("mount condition", k.m_unlockConditionId);
  for (const auto& k : t.personality->m_badgeConditonList) c.Key("badge condition", k.m_unLockId);
  for (const auto& m : t.personality->m_MountList) {
    const std::string row = Row("m_MountList", m.m_mountId);
    c.Ref("species", pers, row, "m_petId", m.m_petId);
    c.Ref("mount condition", pers, row, "m_mountCondition", m.m_mountCondition);
  }
  for (const auto& k : t.personality->m_MountConditionList)
    c.Ref("item", pers, Row("m_MountConditionList", k.m_unlockConditionId), "m_itemId", k.m_itemId);
  for (const auto& b : t.personality->m_badgeInfoList)
    c.Ref("badge condition", pers, Row("m_badgeInfoList", b.m_badgeId), "m_badgeUnlockId", b.m_badgeUnlockId);
  for (const auto& ch : t.personality->m_championChestList) {
    const std::string row = Row("m_championChestList", ch.m_champtionOrder);
    for (int id : IdsOf(ch.m_dorpShow)) c.Ref("item", pers, row, "m_dorpShow", id);
  }

  const std::string_view runes = "RuneSys.pb";
  for (const auto& s : t.runeSys->m_Trengthening) c.Key("rune strengthening", s.m_runeStrengtheningId);
  for (const auto& r : t.runeSys->m_RuneConfig) {
    const std::string row = Row("m_RuneConfig", r.m_runeId);
    // A rune is also an item under the same id, so its config row must have a row in the item
    // table.
    c.Ref("item", runes, row, "m_runeId", r.m_runeId);
    c.Ref("rune strengthening", runes, row, "m_runeStrengtheningId", r.m_runeStrengtheningId);
  }
  for (const auto& fuse : t.runeSys->m_RuneFuseList)
    for (const auto& k : fuse.m_CostItem) c.Ref("item", runes, Row("m_RuneFuseList", fuse.m_runeStar), "m_ItemId", k.m_ItemId);

  // The key `at` is the row's number and serves only for the message; the id that is checked lies
  // in the row itself.
  for (const auto& [at, s] : t.starters) c.Ref("species", "VxChoosen.rc2", Row("row", at), "vxId", s.vxId);
  for (const auto& [at, d] : t.signIn) c.Ref("item", "signInSys.rc2", Row("row", at), "signInItems", d.signInItems);
  // The four NPC columns are reported under one label, so a message does not say which difficulty
  // the missing NPC belongs to.
  for (const auto& [at, k] : t.fourKings)
    for (int npc : {k.XnlDate_4, k.XnlDate_5, k.XnlDate_6, k.XnlDate_7})
      c.Ref("npc", "eliteFourRaid.rc2", Row("row", at), "NPC of a difficulty", npc);

  const std::string_view effort = "effortValue.pb";
  for (const auto& e : t.effortValue->m_EffortValueInfo) c.Key("effort stage", e.m_BaseStatId);
  for (const auto& e : t.effortValue->m_EffortValueInfo) {
    const std::string row = Row("m_EffortValueInfo", e.m_BaseStatId);
    c.Ref("effort stage", effort, row, "m_NextStatId", e.m_NextStatId);
    c.Ref("item", effort, row, "m_BaseStatCostItem", e.m_BaseStatCostItem);
    // The unlock block is optional; a stage without one has no cost items to check.
    if (e.m_UnlockCondition)
      for (const auto& k : e.m_UnlockCondition->m_CostItemList) c.Ref("item", effort, row, "m_CostItemId", k.m_CostItemId);
  }

  const std::string_view museum = "roadMuseum.pb";
  for (const auto& m : t.roadMuseum->m_RoadMuseum) c.Key("road museum", m.m_RoadMuseumId);
  // Titles live in the user data file but are registered here, beside the museum rewards that name
  // them.
  for (const auto& title : t.userData->m_TitleInfoList) c.Key("title", title.m_TitleId);
  for (const auto& r : t.roadMuseum->m_RoadMuseumReward) {
    c.Ref("road museum", museum, Row("m_RoadMuseumReward", r.m_Id), "m_RoadMuseumId", r.m_RoadMuseumId);
    c.Ref("title", museum, Row("m_RoadMuseumReward", r.m_Id), "m_TitleReward", r.m_TitleReward);
  }
  for (const auto& s : t.roadMuseum->m_RoadMuseumSpecial) {
    const std::string row = Row("m_RoadMuseumSpecial", s.m_RoadMuseumId);
    c.Ref("road museum", museum, row, "m_RoadMuseumId", s.m_RoadMuseumId);
    c.Ref("npc", museum, row, "m_NpcId", s.m_NpcId);
  }

  // The area id is the key Load used to find the map file, so it must be an area of the scene
  // table. The stands are checked in one direction here: each must be a known NPC. The portal test
  // checks the other direction.
  for (const auto& [area, map] : t.maps) {
    const std::string file = "map" + std::to_string(area) + ".pb";
    c.Ref("area", file, "root", "its area", area);
    for (const auto& n : map->m_mapNpcList) c.Ref("npc", file, Row("m_mapNpcList", n.m_npcId), "m_npcId", n.m_npcId);
  }
}

// Dangling has to come last, because the files refer to each other both ways: items name species,
// and species name items. The order of the calls before it changes only the order of the lines.
std::vector<std::string> DanglingIds(const SampleTables& t) {
  RefCheck c;
  ItemRefs(*t.items, c);
  CreatureRefs(*t.pets, c);
  SkillRefs(*t.skills, c);
  SceneRefs(*t.scene, c);
  QuestRefs(*t.quests, c);
  ChapterRefs(*t.chapters, c);
  PropertyRefs(*t.property, c);
  CentreRefs(*t.elfCenter, c);
  OtherRefs(t, c);
  return c.Dangling();
}

// The last line gets its newline too. The removal test relies on that when it searches for a line
// together with its end.
std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

class SampleTableRefs : public SampleDataFolder {
 protected:
  // The sample tables through the load step, then the files read later.
  SampleTables Load() {
    engine::LogCapture quiet;  // the UI atlases are no tables and not in the sample folder
    // The load step fills the shared QVConfigTables instance, so it must run before the tables are
    // taken from there.
    const QVConfigLoadResult result = QVConfigLoad::RunSteps();
    // This is an EXPECT because a fatal ASSERT returns without a value and cannot be used in a
    // function that returns one. The function therefore goes on after a failed load.
    EXPECT_TRUE(result.ok) << "step " << result.failedStep << ": " << result.error;
    const QVConfigTables& s = QVConfigTables::Instance();
    // The values are matched to the members by position, so makePlayer lands in starters and
    // eliteFourRaid in fourKings. The four empty braces stand for chapters, effortValue,
    // roadMuseum and maps, which are filled below. A new member must be added here at the same
    // position.
    SampleTables t{s.items, s.pets, s.skills, s.scene, s.quests, s.sendTask, s.guide, s.userData, s.personality,
                   s.activity, s.runeSys, s.property, s.elfCenter, s.storyChat, s.makePlayer, s.signIn, s.eliteFourRaid, {}, {}, {}, {}};
    t.chapters = QVConfigLoad::ReadRoot<QVLocalChapterList>("/Xml/RC2/chapter.pb");
    t.effortValue = QVConfigLoad::ReadRoot<QVLocalEffortValueInfo>("/Xml/RC2/effortValue.pb");
    t.roadMuseum = QVConfigLoad::ReadRoot<QVLocalRoadMuseumInfo>("/Xml/RC2/roadMuseum.pb");
    // Only these areas have a map to check against. The area id is both the file name and the key,
    // so 110000001 reads "/AssetBundles/VxMaps/Pb/110000001.pb". The portal test passes over an
    // area that is not in this list.
    for (int area : {110000001, 110000005, 110000999, 110001098, 110001099, 110010000})
      t.maps[area] = QVConfigLoad::ReadRoot<VxLocalMap>("/AssetBundles/VxMaps/Pb/" + std::to_string(area) + ".pb");
    return t;
  }
};

TEST_F(SampleTableRefs, EveryReferencedIdExists) {
  const SampleTables t = Load();
  const std::vector<std::string> dangling = DanglingIds(t);
  // The message holds the whole list, so one run shows each dangling id and not only the first.
  EXPECT_TRUE(dangling.empty()) << dangling.size() << " dangling ids:\n" << Join(dangling);
}

// Every map file's area: each portal the area lists stands on its map, and
// on the map it leads to stands the portal it names there; each NPC of the
// area stands on its map (a walk to it would find no one).
TEST_F(SampleTableRefs, PortalsMeetTheirTwinsAndEachNpcStandsOnItsAreasMap) {
  const SampleTables t = Load();
  // The area must be one of the loaded maps, since at() throws for another. Both callers below
  // make sure of that first.
  auto hasPortal = [&](int area, const std::string& name) {
    const auto& portals = t.maps.at(area)->m_portalList;
    return std::any_of(portals.begin(), portals.end(), [&](const auto& p) { return p.m_portalName == name; });
  };
  std::vector<std::string> faults;
  for (const auto& a : t.scene->m_VXAreaInfoList) {
    // An area of the scene table without a loaded map cannot be compared and is passed over.
    if (!t.maps.count(a.m_id)) continue;
    const std::string row = Row("m_VXAreaInfoList", a.m_id);
    for (const auto& p : a.m_AreaPortalList) {
      // The two checks are independent, so one portal can give two faults: one for its own map and
      // one for the map it leads to.
      if (!hasPortal(a.m_id, p.m_portalName)) faults.push_back(row + " portal " + p.m_portalName + " is not on its map");
      // The far side is checked only when its map is loaded. The count test must stay in front, as
      // it keeps hasPortal from being asked about an absent map.
      if (t.maps.count(p.m_areaId) && !hasPortal(p.m_areaId, p.m_targetPortalName))
        faults.push_back(row + " portal " + p.m_portalName + " leads to " + p.m_targetPortalName + ", not on map " +
                         std::to_string(p.m_areaId));
    }
    // The NPCs are taken from the scene table and looked up among the map's stands, so an NPC in
    // the table but not on the map is found here.
    const auto& stands = t.maps.at(a.m_id)->m_mapNpcList;
    for (const auto& n : t.scene->m_NpcList)
      if (n.m_areaId == a.m_id &&
          std::none_of(stands.begin(), stands.end(), [&](const auto& m) { return m.m_npcId == n.m_id; }))
        faults.push_back(Row("m_NpcList", n.m_id) + " " + n.m_name + " has no stand on map " + std::to_string(a.m_id));
  }
  EXPECT_TRUE(faults.empty()) << Join(faults);
}

// Every species a trainer can own has its handbook number, each its own:
// the new-creature window and the creature's details show it ("Handbook
// No. 0" for a hunt's catch where the table left it out).
TEST_F(SampleTableRefs, EverySpeciesHasAHandbookNumberOfItsOwn) {
  const SampleTables t = Load();
  // Handbook number to the name of the first species that holds it.
  std::map<int, std::string> taken;
  std::vector<std::string> faults;
  for (const auto& c : t.pets->m_characterList) {
    const std::string row = Row("m_characterList", c.m_id) + " " + c.m_name;
    // A row without a number is reported and not entered in `taken`, so two such rows are not also
    // said to share number 0. For the others, emplace keeps the first holder: if three species
    // have number 25, the second and the third are reported, both against the first.
    if (c.m_zumiIndexId <= 0) faults.push_back(row + " has no handbook number");
    else if (const auto [at, fresh] = taken.emplace(c.m_zumiIndexId, c.m_name); !fresh)
      faults.push_back(row + " shares handbook number " + std::to_string(c.m_zumiIndexId) + " with " + at->second);
  }
  EXPECT_TRUE(faults.empty()) << Join(faults);
}

// Removes the rows whose `key` is `id` from one list of one table.
template <class Root, class Row>
std::function<void(SampleTables&)> Without(std::shared_ptr<const Root> SampleTables::*table, std::vector<Row> Root::*list,
                                           std::int32_t Row::*key, std::int32_t id) {
  // Captures by value, because the returned function is called after this one has ended. It holds
  // only the member pointers and the id, so it can be applied to any SampleTables.
  return [=](SampleTables& s) {
    // The table is const and shared with the loaded set, so the row is removed from a copy. Only
    // the pointer in `s` is then changed, and the other cases still start from the full table.
    auto copy = std::make_shared<Root>(*(s.*table));
    // Removes each row with the id, not just the first, so no second row can keep the key alive.
    std::erase_if((*copy).*list, [&](const Row& r) { return r.*key == id; });
    s.*table = copy;
  };
}

// The check lists a row that goes missing, under every reference to it.
TEST_F(SampleTableRefs, ARemovedRowIsListedWhereItIsNamed) {
  const SampleTables t = Load();
  // The full tables must list nothing. Otherwise a line found after a removal could have been
  // there before it, and the cases would prove nothing.
  ASSERT_TRUE(DanglingIds(t).empty());
  // Each case takes out one row and names lines that must then appear. Without item 40001, for
  // example, its key is not registered, so drop table 7001 and sign-in row 1, which both name it,
  // are listed.
  const struct {
    const char* what;
    std::function<void(SampleTables&)> remove;
    // These lines must be among those listed, but the list may hold more; a further reference to
    // the same row does not fail the case.
    std::vector<std::string> expected;
  } cases[] = {
      {"a potion", Without(&SampleTables::items, &QVLocalItemList::m_itemList, &QVLocalItemInfo::m_id, 40001),
       {"items.pb m_dropList[7001] m_itemId -> missing item 40001",
        "signInSys.rc2 row[1] signInItems -> missing item 40001"}},
      {"a drop table", Without(&SampleTables::items, &QVLocalItemList::m_dropList, &QVLocalItemDrop::m_dropId, 5101),
       {"Property.pb m_QVTopLevelReward[1] m_dropId -> missing drop 5101",
        "scene.pb m_areaRewardList[11] m_rewardDropId -> missing drop 5101"}},
      {"a wild creature",
       Without(&SampleTables::pets, &QVLocalCharacterList::m_enemyList, &QVLocalEnemyInfo::m_id, 9002),
       {"chapter.pb m_dataList[1] m_levelInfoList[10102] m_waveList.m_enemyList.m_id -> missing enemy 9002",
        "scene.pb m_AppearPetList[9002] m_id -> missing enemy 9002"}},
      {"a Four Kings NPC", Without(&SampleTables::scene, &QVLocalSceneInfo::m_NpcList, &QVLocalNpc::m_id, 40202),
       {"eliteFourRaid.rc2 row[1] NPC of a difficulty -> missing npc 40202"}},
  };
  for (const auto& c : cases) {
    // A copy for each case, so that the removals do not add up. It is cheap for the tables held by
    // pointer.
    SampleTables broken = t;
    c.remove(broken);
    const std::string listed = Join(DanglingIds(broken));
    // The newline is part of the search so that the id must end there: "missing item 40001" would
    // otherwise also be found in a line about item 400011.
    for (const std::string& line : c.expected)
      EXPECT_NE(listed.find(line + "\n"), std::string::npos) << c.what << ": " << line << "\nlisted:\n" << listed;
  }
}

// A rough stone's study row names its stone as the item table does: the
// study column and the bag show one name ("Rough Stone", not "Rough stone").
TEST_F(SampleTableRefs, AStudyRowNamesItsStoneAsTheBagDoes) {
  const SampleTables t = Load();
  // Stops the test before the two tables are followed, if either was not read.
  ASSERT_TRUE(t.property && t.items);
  // A study row whose stone has no item row matches nothing and passes here; that case is listed
  // by the reference check on m_roughId.
  for (const auto& r : t.property->m_RoughResearchList)
    for (const auto& item : t.items->m_itemList)
      if (item.m_id == r.m_roughId) {
        // The names are compared exactly, including the case of the letters, and the stone's id is
        // added to the message.
        EXPECT_EQ(r.m_roughName, item.m_name) << "rough stone " << r.m_roughId;
      }
}

}  // namespace
