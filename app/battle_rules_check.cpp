// Every rule the battle code holds for a creature ability, a special skill
// and a Z-move's way of shaping damage plays a sample battle through
// battle_sim's runner, and the battle logs no error or warning of its own.
// The lists are read from the battle sources, so a rule added there fails
// here until the sample tables hold what it needs: the ability's row (name,
// text and the figures its rule reads), the skill and a species that learns
// it. The sample abilities' texts say the figures their rules use.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "client/battle_run/battle_run.h"
#include "client/battle/rules/qv_characteristic_ids.h"
#include "client/battle/rules/qv_skill_ids.h"
#include "client/config/qv_config_load.h"
#include "platform/engine/log.h"

namespace {

namespace fs = std::filesystem;
using Ch = QVCharacteristicIds;

// The battle's sources: code only, tests and their support left out.
struct Source {
  std::string path;
  std::string text;  // comments and string literals blanked
};

std::string Blanked(const std::string& text) {
  std::string out = text;
  enum { kCode, kLine, kBlock, kString, kChar } at = kCode;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const char c = out[i];
    const char next = i + 1 < out.size() ? out[i + 1] : '\0';
    switch (at) {
      case kCode:
        if (c == '/' && next == '/') at = kLine;
        else if (c == '/' && next == '*') at = kBlock;
        else if (c == '"') at = kString;
        else if (c == '\'') at = kChar;
        continue;
      case kLine:
        if (c == '\n') at = kCode;
        else out[i] = ' ';
        continue;
      case kBlock:
        if (c == '*' && next == '/') {
          out[i] = out[i + 1] = ' ';
          ++i;
          at = kCode;
        } else if (c != '\n') {
          out[i] = ' ';
        }
        continue;
      case kString:
      case kChar:
        if (c == '\\') {
          out[i] = ' ';
          if (i + 1 < out.size()) out[++i] = ' ';
        } else if (c == (at == kString ? '"' : '\'')) {
          at = kCode;
        } else {
          out[i] = ' ';
        }
        continue;
    }
  }
  return out;
}

const std::vector<Source>& BattleSources() {
  static const std::vector<Source> sources = [] {
    std::vector<Source> list;
    for (const auto& entry : fs::recursive_directory_iterator(QV_SOURCE_DIR "/client/battle")) {
      if (!entry.is_regular_file()) continue;
      const std::string name = entry.path().filename().string();
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".h" && ext != ".inc") continue;
      if (name.ends_with("_test.cpp") || name.find("test_support") != std::string::npos) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      list.push_back({entry.path().string(), Blanked(text.str())});
    }
    return list;
  }();
  return sources;
}

// The ability enumeration as its header spells it: a name without a value is
// the one before it plus one.
std::map<std::string, std::int32_t> AbilityNames() {
  std::map<std::string, std::int32_t> names;
  for (const Source& s : BattleSources()) {
    const std::size_t at = s.text.find("struct QVCharacteristicIds");
    if (at == std::string::npos) continue;
    const std::size_t open = s.text.find('{', s.text.find("enum Characteristic", at));
    const std::size_t close = s.text.find('}', open);
    std::stringstream list(s.text.substr(open + 1, close - open - 1));
    std::string item;
    std::int64_t value = -1;
    static const std::regex kItem(R"(^\s*(\w+)\s*(?:=\s*(\d+))?\s*$)");
    while (std::getline(list, item, ',')) {
      std::smatch m;
      if (!std::regex_match(item, m, kItem)) continue;
      value = m[2].matched ? std::stoll(m[2].str()) : value + 1;
      names[m[1].str()] = static_cast<std::int32_t>(value);
    }
  }
  return names;
}

// The ability ids the battle code names: qualified by the ids' classes or a
// short name of them, or bare inside the ability manager's own members.
std::set<std::int32_t> AbilitiesWithARule(const std::map<std::string, std::int32_t>& names) {
  std::set<std::string> qualifiers{"QVCharacteristicIds", "QVCharacteristicMgr"};
  static const std::regex kAlias(R"(using\s+(\w+)\s*=\s*(QVCharacteristicIds|QVCharacteristicMgr)\s*;)");
  for (const Source& s : BattleSources())
    for (std::sregex_iterator it(s.text.begin(), s.text.end(), kAlias), end; it != end; ++it)
      qualifiers.insert((*it)[1].str());
  static const std::regex kQualified(R"(\b(\w+)::(\w+)\b)");
  static const std::regex kWord(R"((^|[^\w:.>])([A-Z]\w*)\b(?!\s*\())");
  static const std::regex kMember(R"(class\s+QVCharacteristicMgr\b|\bQVCharacteristicMgr::\w+\s*\([^;{]*\)\s*(const\s*)?\{)");
  std::set<std::int32_t> ids;
  auto take = [&](const std::string& name) {
    const auto it = names.find(name);
    if (it != names.end() && name != "NONE" && name != "MAX") ids.insert(it->second);
  };
  for (const Source& s : BattleSources()) {
    if (s.text.find("struct QVCharacteristicIds") != std::string::npos) continue;
    for (std::sregex_iterator it(s.text.begin(), s.text.end(), kQualified), end; it != end; ++it)
      if (qualifiers.contains((*it)[1].str())) take((*it)[2].str());
    if (!std::regex_search(s.text, kMember)) continue;
    for (std::sregex_iterator it(s.text.begin(), s.text.end(), kWord), end; it != end; ++it) take((*it)[2].str());
  }
  return ids;
}

// The body of the first definition of `function` in the battle's sources.
std::string BodyOf(const std::string& function) {
  for (const Source& s : BattleSources()) {
    std::size_t at = 0;
    while ((at = s.text.find(function + "(", at)) != std::string::npos) {
      const std::size_t open = s.text.find_first_of("{;", at);
      if (open == std::string::npos) break;
      if (s.text[open] == ';') {
        at = open;
        continue;
      }
      int depth = 0;
      for (std::size_t i = open; i < s.text.size(); ++i) {
        if (s.text[i] == '{') ++depth;
        if (s.text[i] == '}' && --depth == 0) return s.text.substr(open, i - open + 1);
      }
    }
  }
  return {};
}

// The skill ids the special skill rules answer: the cases and the id tests
// of the three hit-time rules.
std::set<std::int32_t> SpecialSkillRules() {
  static const std::map<std::string, std::int32_t> kSkills = {
#define QV_SKILL_ID(name, number) {#name, number},
#include "client/battle/rules/qv_skill_id_list.inc"
#undef QV_SKILL_ID
  };
  static const std::regex kRule(R"((?:case\s+\w+::(\w+)\s*:)|(?:m_id\s*==\s*\w+::(\w+)))");
  std::set<std::int32_t> ids;
  for (const char* f : {"QVGameEntityUtils::SpecStaticDamage", "QVGameEntityUtils::HandleSpeSkillHit",
                        "QVGameEntityUtils::BeHittedSpeSkillProc"}) {
    const std::string body = BodyOf(f);
    EXPECT_FALSE(body.empty()) << "no definition of " << f << " in the battle's sources";
    for (std::sregex_iterator it(body.begin(), body.end(), kRule), end; it != end; ++it) {
      const std::string name = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
      const auto found = kSkills.find(name);
      if (found != kSkills.end()) ids.insert(found->second);
    }
  }
  return ids;
}

// The Z-move modes the damage formula shapes.
std::set<std::int32_t> ZMoveModes() {
  const std::string body = BodyOf("QVBattleDataMgr::DisposeZSkill");
  EXPECT_FALSE(body.empty()) << "no definition of QVBattleDataMgr::DisposeZSkill in the battle's sources";
  std::set<std::int32_t> modes;
  static const std::regex kCase(R"(case\s+(\d+)\s*:)");
  for (std::sregex_iterator it(body.begin(), body.end(), kCase), end; it != end; ++it)
    modes.insert(std::stoi((*it)[1].str()));
  return modes;
}

// The lines a battle logs at warning level or above.
class FaultLines {
 public:
  FaultLines() : level_(engine::Debug::Level()) {
    engine::Debug::SetLevel(engine::LogLevel::Warning);
    previous_ = engine::Debug::SetSink([this](engine::LogLevel level, std::string_view text) {
      if (level >= engine::LogLevel::Warning) lines_.emplace_back(text);
    });
  }
  ~FaultLines() {
    engine::Debug::SetSink(previous_);
    engine::Debug::SetLevel(level_);
  }
  FaultLines(const FaultLines&) = delete;
  FaultLines& operator=(const FaultLines&) = delete;
  std::vector<std::string> Take() { return std::exchange(lines_, {}); }

 private:
  engine::LogLevel level_;
  engine::LogSink previous_;
  std::vector<std::string> lines_;
};

class SampleRules : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FaultLines quiet;
    ASSERT_TRUE(battle_sim::LoadSampleData(QV_SAMPLE_DATA_DIR));
  }

  // The ring battle: a brawler leads, a steel shell backs it. The lead's
  // moves touch, strike from afar, burn and poison.
  static battle_sim::Options Ring() {
    battle_sim::Options options;
    options.levelId = 10110;
    options.team = {{1011, 24}, {1016, 24}};
    options.teamSkills = {{QVSkillIds::MachPunch, QVSkillIds::Ember, QVSkillIds::BodySlam, QVSkillIds::PoisonPowder}};
    return options;
  }

  // What a plain ring battle logs without any rule in play: the runner's
  // missing stand-in assets, which no rule causes.
  const std::set<std::string>& Baseline() {
    static const std::set<std::string> lines = [] {
      FaultLines log;
      battle_sim::Run(Ring());
      const std::vector<std::string> taken = log.Take();
      return std::set<std::string>(taken.begin(), taken.end());
    }();
    return lines;
  }

  // The battle's own faults: lines the plain battle does not log, nor the
  // creature balls' stand-ins a fainting creature of another wave looks for.
  std::vector<std::string> Play(const battle_sim::Options& options, battle_sim::Result& result) {
    const std::set<std::string>& baseline = Baseline();
    FaultLines log;
    result = battle_sim::Run(options);
    std::vector<std::string> own;
    for (std::string& line : log.Take())
      if (!baseline.contains(line) && line.find("missing, skipped: Effects/Common/VX_Eff_ZumiBall") == std::string::npos)
        own.push_back(std::move(line));
    return own;
  }

  static const LocalDataProto::QVPropertyInfo& Property() { return *QVConfigTables::Instance().property; }
  static const LocalDataProto::QVLocalSkillList& Skills() { return *QVConfigTables::Instance().skills; }
  static const LocalDataProto::QVLocalCharacterList& Species() { return *QVConfigTables::Instance().pets; }

  static const LocalDataProto::QVVxAbilityData* AbilityRow(std::int32_t id) {
    for (const auto& row : Property().m_VxAbilityList)
      if (row.m_vxAbilityId == id) return &row;
    return nullptr;
  }
  static const LocalDataProto::QVLocalActiveSkillInfo* SkillRow(std::int32_t id) {
    for (const auto& row : Skills().m_activeSkillList)
      if (row.m_id == id) return &row;
    return nullptr;
  }
  // A species that learns the skill as it grows or studies, or wields it as its Z-move.
  static bool SomeSpeciesLearns(std::int32_t skill) {
    for (const auto& row : Species().m_characterGrowSkillList)
      if (row.m_skillId == skill) return true;
    for (const auto& row : Species().m_characterStudySkillList)
      if (row.m_skillId == skill) return true;
    for (const auto& species : Species().m_characterList)
      if (species.m_zSkillId == skill) return true;
    return false;
  }

  // A battle whose lead knows only this skill: it uses it, and logs nothing of its own.
  void PlaysWithTheSkill(std::int32_t id, const std::string& what) {
    const LocalDataProto::QVLocalActiveSkillInfo* row = SkillRow(id);
    ASSERT_NE(row, nullptr) << what << ": no sample skill " << id;
    EXPECT_TRUE(SomeSpeciesLearns(id)) << what << ": no sample species learns " << row->m_name;
    battle_sim::Options options = Ring();
    options.teamSkills = {{id}};
    battle_sim::Result result;
    const std::vector<std::string> faults = Play(options, result);
    EXPECT_TRUE(result.finished) << what << " " << row->m_name << ": the battle did not end";
    const std::string used = "Cuffkit used " + row->m_name + "!";
    EXPECT_TRUE(std::any_of(result.transcript.begin(), result.transcript.end(),
                            [&](const std::string& line) { return line.find(used) != std::string::npos; }))
        << what << ": the lead never used " << row->m_name << "\n" << fmt::format("{}", fmt::join(result.transcript, "\n"));
    EXPECT_TRUE(faults.empty()) << what << " " << row->m_name << " logged:\n  " << fmt::format("{}", fmt::join(faults, "\n  "));
  }
};

TEST_F(SampleRules, TheAbilityListIsReadAsTheCompilerReadsIt) {
  const std::map<std::string, std::int32_t> names = AbilityNames();
  // The header's numbered entries and its last: the parser counts on from them.
  const std::pair<const char*, std::int32_t> anchors[] = {
      {"Drizzle", Ch::Drizzle},         {"BadDreams", Ch::BadDreams},       {"Pickpocket", Ch::Pickpocket},
      {"PrismArmor", Ch::PrismArmor},   {"Deterrence", Ch::Deterrence},     {"ImmortalMetal", Ch::ImmortalMetal},
      {"SkySmash", Ch::SkySmash},       {"SteelPunch", Ch::SteelPunch},     {"FrozenZone", Ch::FrozenZone},
      {"ThousandMegaThunder", Ch::ThousandMegaThunder}, {"DarkSpace", Ch::DarkSpace},
      {"LightningPower", Ch::LightningPower}, {"BugContract", Ch::BugContract}, {"FightHeart", Ch::FightHeart},
      {"BugsZone", Ch::BugsZone},       {"FullPower", Ch::FullPower},       {"DarkSpirit", Ch::DarkSpirit},
      {"MAX", Ch::MAX}};
  for (const auto& [name, value] : anchors) {
    ASSERT_TRUE(names.contains(name)) << name;
    EXPECT_EQ(names.at(name), value) << name;
  }
}

// Every ability with a rule has its sample row and plays a ring battle held
// by the lead (as its first and its second ability), logging nothing of its own.
TEST_F(SampleRules, EveryAbilityWithARulePlaysACleanBattle) {
  const std::set<std::int32_t> ids = AbilitiesWithARule(AbilityNames());
  ASSERT_FALSE(ids.empty());
  std::vector<std::string> faults;
  for (std::int32_t id : ids) {
    const LocalDataProto::QVVxAbilityData* row = AbilityRow(id);
    if (!row || row->m_vxAbilityName.empty() || row->m_vxAbilityDescribe.empty()) {
      faults.push_back(fmt::format("{}: no sample ability row with a name and a text", id));
      continue;
    }
    battle_sim::Options options = Ring();
    options.teamAbilities = {id};
    options.teamSecondAbilities = {id};
    options.draws = battle_sim::Options::Draws::AlwaysSucceed;
    battle_sim::Result result;
    for (const std::string& line : Play(options, result))
      faults.push_back(fmt::format("{} {}: {}", id, row->m_vxAbilityName, line));
    if (!result.finished) {
      const auto& t = result.transcript;
      const std::vector<std::string> last(t.end() - std::min<std::ptrdiff_t>(6, t.size()), t.end());
      faults.push_back(fmt::format("{} {}: the battle did not end; its last lines:\n    {}", id, row->m_vxAbilityName,
                                   fmt::join(last, "\n    ")));
    }
  }
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n  " << fmt::format("{}", fmt::join(faults, "\n  "));
}

TEST_F(SampleRules, EverySpecialSkillRulePlaysACleanBattle) {
  const std::set<std::int32_t> ids = SpecialSkillRules();
  ASSERT_FALSE(ids.empty());
  for (std::int32_t id : ids) PlaysWithTheSkill(id, fmt::format("special skill {}", id));
}

TEST_F(SampleRules, EveryZMoveModePlaysACleanBattle) {
  const std::set<std::int32_t> modes = ZMoveModes();
  ASSERT_FALSE(modes.empty());
  for (std::int32_t mode : modes) {
    const auto& list = Skills().m_activeSkillList;
    const auto z = std::find_if(list.begin(), list.end(), [mode](const auto& row) {
      return row.m_skillType == 1 && !row.m_modeList.empty() && row.m_modeList.front() == mode;
    });
    if (z == list.end()) {
      ADD_FAILURE() << "no sample Z-move of mode " << mode;
      continue;
    }
    PlaysWithTheSkill(z->m_id, fmt::format("Z-move mode {}", mode));
  }
}

// What the sample texts say of a rule, where the rule's effect is fixed:
// each phrase must be in the ability's text; "{a0}" stands for its first
// figure as a percentage, "{a1}" for its second.
TEST_F(SampleRules, AbilityTextsSayWhatTheirRulesDo) {
  const struct Case {
    std::int32_t ability;
    std::vector<std::string> says;
  } cases[] = {
      // the damage formula's own
      {Ch::TintedLens, {"not very effective", "double damage"}},
      {Ch::Kill, {"below {a0} HP", "{a1} more power"}},
      {Ch::ForceRestraint, {"super-effective", "{a0} more power"}},
      {Ch::SwiftPower, {"weak to its move", "{a0} higher"}},
      {Ch::VineArmor, {"Super-effective hits", "{a1} lower", "{a0} chance"}},
      {Ch::WindArmor, {"{a0} lower", "{a1} chance"}},
      {Ch::StealBody, {"{a0} lower", "{a1} chance"}},
      {Ch::KeelArmor, {"{a0} lower", "regains {a1}"}},
      {Ch::Filter, {"Super-effective", "three quarters"}},
      {Ch::SolidRock, {"Super-effective", "three quarters"}},
      {Ch::FurCoat, {"Physical moves", "half damage"}},
      {Ch::ForestShield, {"Fire and ice", "never more than normally effective"}},
      {Ch::DarkSpace, {"restores a tenth", "super-effective hits against it count the attacker's attack at {a1}"}},
      // weather and field
      {Ch::Drizzle, {"rain", "five turns"}},
      {Ch::SnowWarning, {"hail", "five turns"}},
      {Ch::ElectricField, {"sleep", "electric moves have {a0} more power"}},
      // absorbs
      {Ch::VoltAbsorb, {"Electric moves", "a quarter of its maximum HP"}},
      {Ch::StormDrain, {"Water moves", "special attack by one stage"}},
      // contact
      {Ch::Static, {"contact move", "30%", "paralyse"}},
      {Ch::RoughSkin, {"contact move", "an eighth of its maximum HP"}},
      // stat changers, entry, being hurt, turn end
      {Ch::Intimidate, {"entering the field", "attack", "one stage"}},
      {Ch::Defiant, {"lowers", "attack rises by two stages"}},
      {Ch::Stamina, {"defence by one stage"}},
      {Ch::SpeedBoost, {"speed by one stage at the end of each turn"}},
      {Ch::RainDish, {"rain", "a sixteenth of its maximum HP"}},
      // immunities
      {Ch::Levitate, {"ground moves miss it"}},
      {Ch::Immunity, {"cannot be poisoned"}},
  };
  auto percent = [](float v) { return fmt::format("{}%", static_cast<int>(v * 100.0f + 0.5f)); };
  for (const Case& c : cases) {
    const LocalDataProto::QVVxAbilityData* row = AbilityRow(c.ability);
    ASSERT_NE(row, nullptr) << c.ability;
    SCOPED_TRACE(row->m_vxAbilityName + ": " + row->m_vxAbilityDescribe);
    for (std::string phrase : c.says) {
      for (std::size_t i = 0; i < row->m_speArgs.size() && i < 2; ++i) {
        const std::string key = fmt::format("{{a{}}}", i);
        for (std::size_t at; (at = phrase.find(key)) != std::string::npos;)
          phrase.replace(at, key.size(), percent(row->m_speArgs[i]));
      }
      EXPECT_NE(row->m_vxAbilityDescribe.find(phrase), std::string::npos) << "says no \"" << phrase << "\"";
    }
  }
}

}  // namespace
