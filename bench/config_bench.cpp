// The whole config load step over a large generated data folder (1,000
// species, 2,000 skills, 5,000 items, 200 maps' worth of scene records), and
// the decode of its biggest table alone. Peak memory is the peak of live heap
// bytes during one load (a counting operator new in this executable only) and
// the process's maximum resident set size.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "bench/heap_count.h"
#include "client/config/config_codec.h"
#include "client/config/qv_config_load.h"
#include "client/config/qv_localization.h"
#include "client/core/qv_app_state.h"
#include "client/core/qv_atlas_res_mgr.h"
#include "client/core/qv_file_utils.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/uikit/localization.h"

// BM_LoadAll works from LiveBytes and PeakBytes, so counting blocks alone would not do here.
const bool bench_heap::kCountBytes = true;  // peak heap bytes of a load


namespace {

namespace LDP = LocalDataProto;

// These counts are also the id ranges: references are drawn from 1 to the count, so they point at
// records that the generators below do make. Species ids are the exception, being shifted by
// 10000.
constexpr int kSpecies = 1000;
constexpr int kSkills = 2000;
constexpr int kItems = 5000;
constexpr int kMaps = 200;

// A high-water mark for the whole process, which does not fall when memory is freed. That is why
// one load is measured in a child process of its own.
double MaxRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kB on Linux
}

// ---- The fixture: deterministic records, fixed seed.

class Gen {
 public:
  // Both ends are included. All draws come from one engine, so adding, removing or reordering a
  // draw changes every value drawn after it.
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  float Float(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
  // Text("Species", 7, 1) gives "Species_7" and one random word. The index range 0 to 11 must
  // match the twelve words of the table.
  std::string Text(const char* prefix, int id, int extraWords) {
    static const char* const kWords[] = {"swift", "ember", "tidal", "stone", "gale", "frost", "shade", "bright",
                                         "thorn", "spark", "drift", "iron"};
    std::string s = std::string(prefix) + "_" + std::to_string(id);
    for (int i = 0; i < extraWords; ++i) s += std::string(" ") + kWords[Int(0, 11)];
    return s;
  }

 private:
  std::mt19937 rng_{20240611u};
};

// The id comes from the caller, because the same generator fills both the record inside a species
// and the flat list, which number their records differently.
LDP::QVLocalAbilityInfo Ability(Gen& g, int id) {
  LDP::QVLocalAbilityInfo a;
  a.m_id = id;
  a.m_hp = g.Int(200, 900);
  a.m_hpInc = g.Float(1, 20);
  a.m_physicalDmg = g.Int(20, 200);
  a.m_physicalDmgInc = g.Float(0.5f, 5);
  a.m_magicalDmg = g.Int(20, 200);
  a.m_magicalDmgInc = g.Float(0.5f, 5);
  a.m_physicalDef = g.Int(20, 200);
  a.m_physicalDefInc = g.Float(0.5f, 5);
  a.m_magicalDef = g.Int(20, 200);
  a.m_magicalDefInc = g.Float(0.5f, 5);
  a.m_criticalRate = g.Float(0, 0.3f);
  a.m_criticalDmg = g.Float(1.2f, 2);
  a.m_dodge = g.Float(0, 0.2f);
  a.m_speed = g.Int(20, 150);
  a.m_speedInc = g.Float(0.1f, 2);
  a.m_block = g.Float(0, 0.2f);
  a.m_penetration = g.Float(0, 0.2f);
  return a;
}

LDP::QVLocalCharacterList Species(Gen& g) {
  LDP::QVLocalCharacterList list;
  for (int i = 1; i <= kSpecies; ++i) {
    LDP::QVLocalCharacterInfo& c = list.m_characterList.emplace_back();
    // Ids run from 10001 to 11000. The NPC teams, wild creatures and equipment effects add the
    // same 10000 when they pick a species.
    c.m_id = 10000 + i;
    c.m_name = g.Text("Species", i, 1);
    c.m_modelName = "model_" + std::to_string(i);
    c.m_type = g.Int(1, 5);
    c.m_quality = g.Int(1, 6);
    c.m_attrReference = i;
    c.m_normalSkillReference = g.Int(1, kSkills);
    c.m_superSkillReference = g.Int(1, kSkills);
    // 500 is the number of passive skills that Skills() makes; the two must change together.
    for (int k = 0; k < 4; ++k) c.m_passiveSkillList.push_back(g.Int(1, 500));
    c.m_upgradeCond = i;
    // The same number as m_evolutionCondId of the record added for this species below.
    c.m_evolutionCond = i;
    c.m_abilityInfo.emplace(Ability(g, i));
    c.m_desc = g.Text("A creature", i, 12);
    c.m_uiModelScale = g.Float(0.5f, 2);
    c.m_elementType1 = g.Int(1, 18);
    c.m_elementType2 = g.Int(0, 18);
    c.m_height = g.Float(0.2f, 5);
    c.m_weight = g.Float(1, 300);
    for (int k = 0; k < 3; ++k) c.m_AttributeAreaIdList.push_back(g.Int(1, kMaps));
    // A second, separately drawn record under an id from 50001 up, so the table carries two
    // ability records per species.
    list.m_abilityList.push_back(Ability(g, 50000 + i));
    LDP::QVLocalCharacterEvolutionCond& e = list.m_characterEvolutionList.emplace_back();
    e.m_evolutionCondId = i;
    e.m_needLv = g.Int(10, 60);
    for (int k = 0; k < 3; ++k) {
      LDP::QVLocalCharacterEvolutionCond::ExpendItem& item = e.m_expendItemList.emplace_back();
      item.m_itemId = g.Int(1, kItems);
      item.m_itemAmount = g.Int(1, 20);
    }
    e.m_nodeNum = g.Int(1, 3);
  }
  for (int lv = 1; lv <= 100; ++lv) {
    LDP::QVLocalCharacterLvExp& x = list.m_lvExpList.emplace_back();
    x.m_lv = lv;
    // Grows with the square of the level: level 10 needs 3700 and level 100 needs 370000.
    x.m_needExp = lv * lv * 37;
  }
  return list;
}

LDP::QVLocalBuffInfo Buff(Gen& g, int id) {
  LDP::QVLocalBuffInfo b;
  b.m_id = id;
  b.m_name = g.Text("Buff", id, 1);
  b.m_desc = g.Text("Raises or lowers", id, 8);
  b.m_iconId = g.Int(1, 300);
  b.m_time = g.Int(1, 5);
  b.m_buffType = g.Int(1, 10);
  b.m_propertyType = g.Int(1, 20);
  b.m_propertyValue = g.Float(-0.5f, 0.5f);
  b.m_maxTime = g.Int(1, 8);
  b.m_shortDes = g.Text("buff", id, 2);
  return b;
}

LDP::QVLocalSkillList Skills(Gen& g) {
  LDP::QVLocalSkillList list;
  for (int i = 1; i <= kSkills; ++i) {
    LDP::QVLocalActiveSkillInfo& s = list.m_activeSkillList.emplace_back();
    s.m_id = i;
    s.m_name = g.Text("Move", i, 1);
    s.m_desc = g.Text("Deals damage", i, 14);
    s.m_iconId = g.Int(1, 500);
    s.m_cd = g.Float(0, 3);
    s.m_targetType = g.Int(1, 4);
    s.m_value = g.Float(0, 2);
    LDP::QVLocalBuffContext& ctx = s.m_buffContext.emplace();
    ctx.m_contextId = i;
    // The count is drawn once, in the loop's initialiser. Drawn in the condition, it would change
    // on each pass and use up extra random numbers.
    for (int k = 0, n = g.Int(1, 3); k < n; ++k) {
      LDP::QVLocalBuffContext::Buff& slot = ctx.m_buffList.emplace_back();
      // Up to three buffs in a block of four ids keeps them distinct: skill 1 uses 100004 to
      // 100006 and skill 2 starts at 100008. All lie above the ids 1 to 1000 of the flat buff
      // list.
      slot.m_info.emplace(Buff(g, 100000 + i * 4 + k));
      slot.m_trigRate = g.Float(0, 1);
      slot.m_trigType = g.Int(0, 3);
    }
    for (int k = 0; k < 3; ++k) {
      s.m_modeList.push_back(g.Int(0, 40));
      // The two lists run in parallel, with one argument pushed for each mode.
      s.m_modeArgsList.push_back(g.Float(0, 10));
    }
    s.m_elementType = g.Int(1, 18);
    // Multiples of ten from 0 to 250.
    s.m_power = static_cast<float>(g.Int(0, 25) * 10);
    s.m_hitRate = g.Float(0.5f, 1);
    s.m_ppVal = g.Int(5, 40);
    s.m_animName = "anim_skill_" + std::to_string(i);
  }
  for (int i = 1; i <= 500; ++i) {
    LDP::QVLocalPassiveSkillInfo& p = list.m_passiveSkillList.emplace_back();
    p.m_id = i;
    p.m_name = g.Text("Trait", i, 1);
    p.m_desc = g.Text("Passively", i, 10);
    for (int k = 0; k < 2; ++k) {
      LDP::QVLocalPassiveSkillInfo::Ability& a = p.m_abilityList.emplace_back();
      a.m_type = g.Int(1, 20);
      a.m_value = g.Float(0, 1);
    }
  }
  for (int i = 1; i <= 1000; ++i) list.m_buffInfoList.push_back(Buff(g, i));
  return list;
}

LDP::QVLocalItemList Items(Gen& g) {
  LDP::QVLocalItemList list;
  for (int i = 1; i <= kItems; ++i) {
    LDP::QVLocalItemInfo& it = list.m_itemList.emplace_back();
    it.m_id = i;
    it.m_type = g.Int(1, 12);
    it.m_name = g.Text("Item", i, 1);
    it.m_desc = g.Text("Used to", i, 10);
    it.m_iconName = g.Int(1, 2000);
    it.m_maxAmount = 999;
    it.m_qulity = g.Int(1, 6);
    it.m_sellPrice = g.Int(1, 10000);
    it.m_buyPrice = g.Int(1, 10000);
    for (int k = 0; k < 2; ++k) it.m_droppingAreaList.push_back(g.Int(1, kMaps));
    it.m_requireLv = g.Int(1, 80);
    it.m_useType = g.Int(0, 4);
    // One item in ten, 500 in all, carries an equipment effect; for the others the optional stays
    // empty.
    if (i % 10 == 0) {
      LDP::QVLocalItemEquipEffect& eff = it.m_equipEffectInfo.emplace();
      eff.m_effectId = i;
      eff.m_equipmentType = g.Int(1, 4);
      // The two species are drawn separately and may be the same one. Elements of a braced list
      // are evaluated left to right, so the order of draws is fixed.
      eff.m_requirePetIdList = {10000 + g.Int(1, kSpecies), 10000 + g.Int(1, kSpecies)};
      eff.m_abilityIncTypes = {g.Int(1, 8), g.Int(1, 8)};
      eff.m_abilityIncPercents = {g.Float(0, 0.2f), g.Float(0, 0.2f)};
      eff.m_describe = g.Text("When held", i, 8);
    }
  }
  // Npc() draws its drop list from the same range, 1 to 1000.
  for (int i = 1; i <= 1000; ++i) {
    LDP::QVLocalItemDrop& d = list.m_dropList.emplace_back();
    d.m_dropId = i;
    for (int k = 0, n = g.Int(1, 5); k < n; ++k) {
      LDP::QVLocalItemDrop::DropInfo& e = d.m_dropInfoList.emplace_back();
      e.m_itemId = g.Int(1, kItems);
      e.m_amount = g.Int(1, 10);
      e.m_dropRate = g.Float(0, 1);
    }
  }
  return list;
}

// The NPC's id is also its team's id; Scene() adds the team record under that number.
LDP::QVLocalNpc Npc(Gen& g, int id, int area) {
  LDP::QVLocalNpc n;
  n.m_id = id;
  n.m_areaId = area;
  n.m_name = g.Text("Trainer", id, 1);
  n.m_pos = std::to_string(g.Int(0, 500)) + "," + std::to_string(g.Int(0, 500)) + ",0";
  n.m_battleChatBefore = g.Int(1, 5000);
  n.m_normalChatId = g.Int(1, 5000);
  n.m_type = g.Int(1, 6);
  n.m_petListId = id;
  n.m_dropListId = g.Int(1, 1000);
  for (int k = 0; k < 3; ++k) n.m_petList.push_back(10000 + g.Int(1, kSpecies));
  n.m_NpcResName = "npc_res_" + std::to_string(g.Int(1, 300));
  return n;
}

// The id passed in becomes the drop list id. m_id is a randomly drawn species instead, so it can
// repeat within a map.
LDP::QVLocalAppearPet AppearPet(Gen& g, int id, int area) {
  LDP::QVLocalAppearPet p;
  p.m_id = 10000 + g.Int(1, kSpecies);
  p.m_areaId = area;
  p.m_appearWeight = g.Float(0, 100);
  p.m_appearType = "grass";
  p.m_dropListId = id;
  p.m_appearTime = {"06:00-12:00", "18:00-24:00"};
  return p;
}

LDP::QVLocalAreaPortal::AreaPortal Portal(Gen& g, int area, int k) {
  LDP::QVLocalAreaPortal::AreaPortal p;
  p.m_portalName = "portal_" + std::to_string(area) + "_" + std::to_string(k);
  // The modulo wraps the last maps round to the first: map 1 with k = 0 leads to map 2, and map
  // 200 with k = 0 leads to map 1. With k up to 2 a portal does not lead back to its own map, and
  // its target, portal 0, exists on each map.
  p.m_areaId = 1 + (area + k) % kMaps;
  p.m_targetPortalName = "portal_" + std::to_string(p.m_areaId) + "_0";
  p.m_position = std::to_string(g.Int(0, 500)) + ",0," + std::to_string(g.Int(0, 500));
  p.m_PortalResName = "portal_res";
  p.m_portalScale = 1;
  return p;
}

// 200 maps: each an area with its NPCs, wild creatures, portals and
// buildings, plus the flat lists that repeat them.
LDP::QVLocalSceneInfo Scene(Gen& g) {
  LDP::QVLocalSceneInfo scene;
  for (int w = 1; w <= 10; ++w) {
    LDP::QVLocalVXWorldInfo& world = scene.m_VXWorldInfoList.emplace_back();
    world.m_id = w;
    world.m_worldName = g.Text("World", w, 1);
  }
  // Runs on across the maps, so no id repeats: map 1 has 1 to 12, map 2 starts at 13, and the last
  // is 2400.
  int npcId = 1;
  for (int m = 1; m <= kMaps; ++m) {
    // This reference stays valid for the whole pass, because the area list grows only here. Adding
    // another area further down the loop could move the records and leave it dangling.
    LDP::QVLocalVXAreaInfo& a = scene.m_VXAreaInfoList.emplace_back();
    a.m_id = m;
    a.m_areaName = g.Text("Area", m, 1);
    // Spreads the maps evenly, twenty to a world: map 9 goes to world 10 and map 10 to world 1.
    a.m_worldId = 1 + m % 10;
    a.m_areaType = g.Int(1, 4);
    a.m_battleMap = "battle_map_" + std::to_string(g.Int(1, 40));
    a.m_bgmRes = "bgm_" + std::to_string(g.Int(1, 30));
    a.m_areaDescription = g.Text("Region", m, 12);
    LDP::QVLocalUnLockCondition& unlock = a.m_unLockList.emplace();
    unlock.m_id = m;
    unlock.m_taskId = g.Int(1, 3000);
    unlock.m_lvCondition = g.Int(1, 80);
    // The flat list takes a copy, so this has to follow the assignments above.
    scene.m_UnLockConditionList.push_back(unlock);
    for (int k = 0; k < 12; ++k, ++npcId) {
      LDP::QVLocalNpc npc = Npc(g, npcId, m);
      scene.m_NpcList.push_back(npc);
      LDP::QVLocalNpcPet& team = scene.m_NpcPetList.emplace_back();
      team.m_petListId = npcId;
      team.m_pet = npc.m_petList;
      // The move comes last because the flat list and the team record still read the NPC before
      // it. The creatures, portals and buildings below follow the same order.
      a.m_NpcList.push_back(std::move(npc));
    }
    for (int k = 0; k < 10; ++k) {
      LDP::QVLocalAppearPet pet = AppearPet(g, m * 100 + k, m);
      scene.m_AppearPetList.push_back(pet);
      a.m_appearPetList.push_back(std::move(pet));
    }
    LDP::QVLocalAreaPortal& group = scene.m_AreaPortalList.emplace_back();
    group.m_areaPortalListId = m;
    for (int k = 0; k < 3; ++k) {
      LDP::QVLocalAreaPortal::AreaPortal p = Portal(g, m, k);
      group.m_AreaPortalList.push_back(p);
      a.m_AreaPortalList.push_back(std::move(p));
    }
    for (int k = 0; k < 2; ++k) {
      LDP::QVLocalSceneBuildings b;
      b.m_buildingsName = "building_" + std::to_string(m) + "_" + std::to_string(k);
      b.m_belongAreaId = m;
      b.m_entranceName = "door_in";
      b.m_exitName = "door_out";
      LDP::PbVector3& pos = b.m_buildingPos.emplace();
      // Only x and z are drawn; y keeps its default.
      pos.x = g.Float(0, 500);
      pos.z = g.Float(0, 500);
      b.m_cameraOffSetTop = 4;
      b.m_cameraOffSetBottom = -4;
      scene.m_BuildingsList.push_back(b);
      a.m_BuildingsList.push_back(std::move(b));
    }
    for (int k = 0; k < 5; ++k) {
      // Pick-up items go into the flat list alone and refer to their map by id, unlike the NPCs
      // and portals, which the area holds as well.
      LDP::QVLocalPickUpItem& pick = scene.m_PickUpItemList.emplace_back();
      pick.m_id = g.Int(1, kItems);
      pick.m_count = g.Int(1, 3);
      pick.m_areaId = m;
      pick.m_appearPos = "12,0,34";
      pick.m_appearRate = g.Float(0, 1);
    }
  }
  return scene;
}

// State shared by the set-up and the benchmarks. WriteTable records the sizes and the biggest
// table, main stores the child's memory figure, and BM_LoadAll reports it. A loadMaxRssMb of -1
// means that there is no measurement.
struct Fixture {
  std::filesystem::path root;
  std::string biggestFile;
  std::size_t biggestBytes = 0;
  // Type-erased, because the table's type is known only inside WriteTable.
  std::function<void(benchmark::State&)> decodeBiggest;
  std::vector<std::pair<std::string, std::size_t>> sizes;
  double loadMaxRssMb = -1;
};

Fixture& TheFixture() {
  static Fixture f;
  return f;
}

void WriteRaw(const std::string& name, const std::string& bytes) {
  // The names start with a slash, so they are appended as text. The path operator / would take
  // such a name as absolute and drop the root.
  const std::filesystem::path file = (TheFixture().root / "data").string() + name;
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream is closed at the end of this statement, so the file is complete when the
  // function returns.
  std::ofstream(file, std::ios::binary) << bytes;
}

void WriteTextTable(const std::string& name, std::string text) {
  // Changes the text in place, which is why it is taken by value. Here the call turns plain text
  // into the form that is stored.
  QVFileUtils::DecryptTextData(text);
  WriteRaw(name, text);
}

// Encodes a table, notes its size, keeps a decode benchmark for the biggest one so far, and writes
// the scrambled bytes. Files written through WriteRaw or WriteTextTable directly are not in the
// running for the biggest table.
template <class T>
void WriteTable(const std::string& name, const T& root) {
  std::string bytes = LDP::Encode(root);
  Fixture& f = TheFixture();
  f.sizes.emplace_back(name, bytes.size());
  if (bytes.size() > f.biggestBytes) {
    f.biggestBytes = bytes.size();
    f.biggestFile = name;
    // The decode alone: unscrambled bytes in memory into a fresh root.
    f.decodeBiggest = [plain = bytes](benchmark::State& state) {
      for (auto _ : state) {
        auto table = std::make_unique<T>();
        if (!LDP::Decode(plain, *table)) state.SkipWithError("the table does not decode");
        benchmark::DoNotOptimize(table.get());
        // Freeing the table is kept off the clock, so the time covers allocating the root and
        // decoding into it.
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
      }
      state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * plain.size()));
    };
  }
  QVFileUtils::DecryptTableData(bytes);
  WriteRaw(name, bytes);
}

// Every file the load step reads: the four big tables, the other roots with a
// few records (empty roots decode to defaults), the text tables with a row.
void BuildFixture() {
  Fixture& f = TheFixture();
  // The process id in the name keeps runs at the same time out of each other's folders.
  f.root = std::filesystem::temp_directory_path() / ("qv-config-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(f.root / "data");
  std::filesystem::create_directories(f.root / "package");

  engine::Engine::Reset();
  uikit::Localization::Reset();
  QVAppState::ResetForTests();
  engine::Application::set_persistentDataPath((f.root / "data").string());
  // This folder is created but stays empty, since WriteRaw puts its files under the data folder.
  engine::Application::set_streamingAssetsPath((f.root / "package").string());
  QVConfigLoad::ResetForTests();
  QVLocalization::ResetForTests();
  QVAtlasResMgr::Release();  // no platform: the locale is en_US

  // One generator feeds all the tables, so their order here is part of the fixture: swapping two
  // of them changes the contents of both.
  Gen g;
  WriteTable("/Xml/RC2/pets.pb", Species(g));
  WriteTable("/Xml/RC2/skill.pb", Skills(g));
  WriteTable("/Xml/RC2/items.pb", Items(g));
  WriteTable("/Xml/RC2/scene.pb", Scene(g));

  for (const char* file : {"/Xml/RC2/AllLanguages.pb", "/Xml/Characters/ProfilesPb/VX_Monster_Common.pb",
                           "/Xml/RC2/allQuest.pb", "/Xml/RC2/ElfCenter.pb", "/Xml/RC2/Property.pb",
                           "/Xml/RC2/SendTask.pb", "/Xml/RC2/vipPrivilege.pb", "/Xml/RC2/guide.pb",
                           "/Xml/RC2/userData.pb", "/Xml/RC2/Personality.pb", "/Xml/RC2/activity.pb",
                           "/Xml/RC2/RuneSys.pb"}) {
    std::string empty;
    WriteRaw(file, empty);
  }
  std::vector<LDP::QVLocalStoryChatInfo> lines(200);
  for (std::size_t i = 0; i < lines.size(); ++i) lines[i].m_ChatContent = g.Text("Line", static_cast<int>(i), 10);
  // The root here is a plain list and needs EncodeList, so this table bypasses WriteTable and is
  // missing from the printed sizes.
  std::string chat = LDP::EncodeList(lines);
  QVFileUtils::DecryptTableData(chat);
  WriteRaw("/Xml/RC2/storyChat.pb", chat);

  for (const char* row : {"riskerShop", "systemActive", "trainingSys", "trainingUnitUnlockCondition", "vxStore",
                          "unlockCondition", "VxChoosen", "signInSys", "eliteFourRaid"}) {
    // Twenty rows, each in a tag named like the file; the third riskerShop row is
    // <riskerShop><id>3</id><x>21</x></riskerShop>.
    std::string xml = "<r>";
    for (int i = 1; i <= 20; ++i)
      xml += "<" + std::string(row) + "><id>" + std::to_string(i) + "</id><x>" + std::to_string(i * 7) + "</x></" +
             row + ">";
    WriteTextTable("/Xml/RC2/" + std::string(row) + ".rc2", xml + "</r>");
  }
  WriteTextTable("/Xml/RC2/vipExp.rc2", "<r><vipExp/></r>");
  // This file and the next are written as plain text, without the scrambling step.
  WriteRaw("/Xml/RC2/Localization_en_US.rc2", "TIP=tip\n");
  WriteRaw("/Xml/Characters/Data/Lang.cfg", "en_US,English\n");
}

// One whole load in a forked child (after the parent has given back the
// generator's memory): the child's maximum resident set, in MB, or -1.
double LoadOnceMaxRssMb() {
  malloc_trim(0);
  int fds[2];
  if (pipe(fds) != 0) return -1;
  // The child loads into its own copy of the process, so the parent's config tables stay as they
  // were.
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    close(fds[0]);
    const double rss = QVConfigLoad::RunSteps().ok ? MaxRssMb() : -1;
    // A failed write needs no handling here: the parent then reads too few bytes and reports -1.
    [[maybe_unused]] const ssize_t n = write(fds[1], &rss, sizeof rss);
    // Leaves without running the exit handlers and static destructors inherited from the parent,
    // and without flushing its buffered output a second time.
    _exit(0);
  }
  // The parent must close its own write end first. Otherwise a child that died before writing
  // would leave the read below waiting for good instead of returning 0 bytes.
  close(fds[1]);
  double rss = -1;
  if (read(fds[0], &rss, sizeof rss) != static_cast<ssize_t>(sizeof rss)) rss = -1;
  close(fds[0]);
  // Collects the ended child so that it does not remain as a zombie.
  waitpid(pid, nullptr, 0);
  return rss;
}

// ---- Benchmarks.

void BM_LoadAll(benchmark::State& state) {
  double peakHeapMb = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QVConfigTables::Instance() = {};  // a first load, not a reload beside the old tables
    // Taken after the old tables are dropped, so that the peak minus this base is the load's own
    // share: a base of 10 MB and a peak of 70 MB count as 60 MB.
    const std::size_t base = bench_heap::LiveBytes();
    bench_heap::ResetPeak();
    state.ResumeTiming();
    const QVConfigLoadResult result = QVConfigLoad::RunSteps();
    if (!result.ok) {
      state.SkipWithError(("step " + std::to_string(result.failedStep) + ": " + result.error).c_str());
      break;
    }
    // Keeps the highest peak of all iterations, not their average.
    peakHeapMb = std::max(peakHeapMb, static_cast<double>(bench_heap::PeakBytes() - base) / (1024.0 * 1024.0));
  }
  const QVConfigTables& t = QVConfigTables::Instance();
  // A failed load can leave tables unset, and the record counts are then left out.
  if (t.pets && t.skills && t.items && t.scene) {
    state.counters["species"] = static_cast<double>(t.pets->m_characterList.size());
    state.counters["skills"] = static_cast<double>(t.skills->m_activeSkillList.size());
    state.counters["items"] = static_cast<double>(t.items->m_itemList.size());
    state.counters["maps"] = static_cast<double>(t.scene->m_VXAreaInfoList.size());
  }
  state.counters["peak_heap_MB"] = peakHeapMb;
  // Measured once in main before the benchmarks start, so it does not depend on the number of
  // iterations.
  state.counters["load_max_rss_MB"] = TheFixture().loadMaxRssMb;
}
BENCHMARK(BM_LoadAll)->Unit(benchmark::kMillisecond);

}  // namespace

// The order matters: the fixture must exist before the child loads it, and the biggest table must
// be known before its benchmark can be registered.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Returns before the fixture is built, so a mistyped flag leaves no folder behind.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The load logs every pass, and an error per absent atlas bundle (the
  // fixture has none); count the errors and show the first.
  static int errors = 0;
  // Static, so that the sink can use both variables without a capture.
  static std::string firstError;
  engine::Debug::SetSink([](engine::LogLevel level, std::string_view text) {
    if (level != engine::LogLevel::Error) return;
    // The count is compared before it goes up, so only the first error is stored.
    if (errors++ == 0) firstError = text;
  });
  const double rssBefore = MaxRssMb();
  BuildFixture();
  Fixture& f = TheFixture();
  std::fprintf(stderr, "fixture in %s (max RSS %.1f MB before it, %.1f MB after):\n", f.root.c_str(), rssBefore,
               MaxRssMb());
  for (const auto& [name, size] : f.sizes) std::fprintf(stderr, "  %-20s %8zu bytes\n", name.c_str(), size);
  // Done before any benchmark runs, so the child starts without tables loaded by the parent, and
  // BM_LoadAll finds the figure ready.
  f.loadMaxRssMb = LoadOnceMaxRssMb();
  std::fprintf(stderr, "one load in a fresh child: max RSS %.1f MB\n", f.loadMaxRssMb);
  // Registered at run time because the name includes the biggest file's path, which is known only
  // once the fixture has been written.
  benchmark::RegisterBenchmark(("BM_DecodeBiggestTable" + f.biggestFile).c_str(), f.decodeBiggest)
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  std::fprintf(stderr, "%d error lines logged, the first: %s\n", errors, firstError.c_str());
  benchmark::Shutdown();
  QVConfigLoad::ResetForTests();
  // Removes the folder only after the benchmarks, since each pass of BM_LoadAll runs the load step
  // on these files again.
  std::filesystem::remove_all(f.root);
  return 0;
}
