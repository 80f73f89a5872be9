/*
 * Turns creature data into what the widgets show: names, outline colours, sprite names and
 * localized text. Plain numbers such as quality, rarity or buff type are looked up in the constant
 * tables at the top, and the results are either returned as strings or written straight into a
 * label, sprite or slider. The overloads that take a card first find its species row or name, then
 * pass the plain values on to the static setters. ResetLocalCharacterNames differs from the rest:
 * it edits the loaded species rows themselves.
 */
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>

#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/core/qv_function_open_data_mgr.h"
#include "client/core/qv_model_parts.h"
#include "client/core/qv_string_utils.h"
#include "client/core/qv_utils.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"

namespace {

// One colour band of qualities. Both ends are inclusive, key is the localization key used when a
// creature has no name, and tag is a format string whose {0} takes the name.
struct QualityGroup {
  int32_t first, last;
  const char* key;
  uikit::Color outline;
  const char* tag;  // nullptr: no colour tag
};

// Qualities 14 and 15 share the orange outline but carry no text tag.
constexpr std::array<QualityGroup, 7> kGroups{{
    {1, 1, "WHITE", {0.3647f, 0.486f, 0.8f, 1}, "[ffffff]{0}[-]"},
    {2, 3, "GREEN", {0.37f, 0.75f, 0, 1}, "[50ff48]{0}[-]"},
    {4, 6, "BLUE", {0.1f, 0.66f, 0.87f, 1}, "[41d7fe]{0}[-]"},
    {7, 10, "PURPLE", {0.79f, 0.12f, 1, 1}, "[fc57fa]{0}[-]"},
    {11, 13, "ORANGE", {0.99f, 0.55f, 0.03f, 1}, "[ffc954]{0}[-]"},
    {14, 15, "ORANGE", {0.99f, 0.55f, 0.03f, 1}, nullptr},
    {16, 21, "RED", {1, 0, 0, 1}, nullptr},
}};

// Returns nullptr for a quality outside 1 to 21, so callers must check before using the group.
const QualityGroup* GroupOf(int32_t quality) {
  for (const QualityGroup& g : kGroups) {
    if (quality >= g.first && quality <= g.last) return &g;
  }
  return nullptr;
}

// The quality that counts as "+0" in a group. Group 14 to 15 counts on from 11, so 14 shows as +3
// and 15 as +4 instead of starting again at +0.
int32_t GroupBase(const QualityGroup& g) { return g.first == 14 ? 11 : g.first; }

struct RareRow {
  const char* key;
  uikit::Color outline;
  const char* rank;
};
// Indexed by rarity minus one, so the row order is part of the data: rarity 1 is the first row and
// rarity 5 the last.
constexpr std::array<RareRow, 5> kRares{{
    {"COMMON", {0.8f, 0.8f, 0.8f, 1}, "pet_common"},
    {"RARE", {0.37f, 0.75f, 0, 1}, "pet_normal"},
    {"RARITY", {0.1f, 0.66f, 0.87f, 1}, "pet_rare"},
    {"HIGHEST", {0.79f, 0.12f, 1, 1}, "pet_epic"},
    {"GOD_PET", {0.99f, 0.55f, 0.03f, 1}, "pet_legend"},
}};

// The table is built on the first call and shared afterwards. Several buff types map to the same
// sprite, so the mapping can't be turned round.
const std::map<int32_t, const char*>& DebuffSprites() {
  static const std::map<int32_t, const char*> table = {
      {3006, "element_type_0"},  {5004, "element_type_1"},  {3004, "element_type_3"},  {4004, "element_type_3"},
      {4008, "element_type_3"},  {4021, "element_type_4"},  {5025, "element_type_4"},  {4025, "element_type_6"},
      {3005, "element_type_8"},  {4002, "element_type_8"},  {4005, "element_type_8"},  {4009, "element_type_8"},
      {4016, "element_type_8"},  {5016, "element_type_8"},  {5019, "element_type_8"},  {3001, "element_type_9"},
      {4001, "element_type_10"}, {5024, "element_type_10"}, {4014, "element_type_11"}, {3003, "element_type_12"},
      {4024, "element_type_12"}, {6001, "element_type_13"}, {6002, "element_type_13"}, {3002, "element_type_14"},
  };
  return table;
}

}  // namespace

// The range check comes before the index, so a rarity outside 1 to 5 gives an empty string and
// never reads past the table.
std::string QVCharacterDataMgr::RankSpriteOfRare(int32_t rare) {
  return rare >= 1 && rare <= 5 ? kRares[static_cast<size_t>(rare - 1)].rank : "";
}

std::string QVCharacterDataMgr::GetPetRankName(const Card& card) const {
  // A card with no HP left or with any buff gets no rank sprite. The enemy overload below has no
  // such condition and depends on the species alone.
  if (card.hp < 1 || !card.buff.empty()) return {};
  const SpeciesInfo* species = GetLocalCharacter(card.cardId);
  return species ? RankSpriteOfRare(species->m_rare) : std::string();
}

std::string QVCharacterDataMgr::GetPetRankName(const LocalDataProto::QVLocalEnemyInfo& enemy) const {
  const SpeciesInfo* species = GetLocalCharacter(enemy.m_petId);
  return species ? RankSpriteOfRare(species->m_rare) : std::string();
}

std::string QVCharacterDataMgr::GetNameByCard(const SpeciesInfo* species, const Card& card) const {
  // The card's own name wins over the species name. It is escaped because labels read markup, and
  // brackets in it could otherwise act as tags. The species name is returned as it stands.
  if (card.name && !card.name->empty()) return uikit::EscapeMarkup(*card.name);
  return species ? species->m_name : std::string();
}

std::string QVCharacterDataMgr::GetNameByQuality(const std::string& name, int32_t quality) {
  const QualityGroup* g = GroupOf(quality);
  // Qualities from 14 up and those outside every group come back without a colour tag.
  if (!g || !g->tag) return name;
  // The format string comes from the table, so it has to be passed through fmt::runtime. Quality 5
  // with the name "Abc" gives "[41d7fe]Abc[-]".
  return fmt::format(fmt::runtime(g->tag), name);
}

// Colours the name through the label's outline, not through markup tags as GetNameByQuality does,
// and adds the step within the colour group as a suffix.
void QVCharacterDataMgr::SetNameByQuality(const std::string& name, int32_t quality, uikit::UILabel* label) {
  if (!label) return;
  label->effectStyle = uikit::UILabel::Effect::Outline;
  std::string text = name;
  int32_t base = 0;
  // With no matching group the label keeps its earlier outline colour, and the base stays 0.
  if (const QualityGroup* g = GroupOf(quality)) {
    label->effectColor = g->outline;
    // The fallback has to be chosen before the suffix is added, so that an unnamed creature shows
    // the localized group name followed by its step.
    if (text.empty()) text = uikit::Localization::Get(g->key);
    base = GroupBase(*g);
  }
  // The first quality of a group gets no suffix. Quality 9 is in the group starting at 7 and shows
  // "+2", while 7 shows the bare name.
  if (quality - base >= 1) text = fmt::format("{}+{}", text, quality - base);
  label->set_text(std::move(text));
}

void QVCharacterDataMgr::SetNameByQuality(const Card& card, const SpeciesInfo* species, uikit::UILabel* label) const {
  SetNameByQuality(GetNameByCard(species, card), card.quality, label);
}

void QVCharacterDataMgr::SetPetRareLabel(int32_t rare, uikit::UILabel* label) {
  // Checked before the label, so a bad rarity is logged even when there is no label to fill.
  if (rare < 1 || rare > 5) {
    engine::Debug::LogError("Wrong rate val=" + std::to_string(rare));
    return;
  }
  if (!label) return;
  const RareRow& row = kRares[static_cast<size_t>(rare - 1)];
  // Only the outline colour is set here. Unlike SetNameByQuality, this leaves effectStyle as the
  // label already has it.
  label->effectColor = row.outline;
  label->set_text(uikit::Localization::Get(row.key));
}

void QVCharacterDataMgr::SetPetRareLabel(const Card& card, uikit::UILabel* label) const {
  const SpeciesInfo* species = GetLocalCharacter(card.cardId);
  // A missing species is passed on as rarity 0, which takes the error path: it is logged and the
  // label keeps its old text.
  SetPetRareLabel(species ? species->m_rare : 0, label);
}

void QVCharacterDataMgr::SetSexSprite(uikit::UISprite* sprite, int32_t sex, bool isNullSex) {
  if (!sprite) return;
  sprite->set_spriteName(sex == 1 ? "male" : "female");
  if (isNullSex) sprite->set_spriteName("sex_null");
  // Has to come after the final sprite name is set, because the size is taken from the current
  // sprite.
  sprite->MakePixelPerfect();
}

float QVCharacterDataMgr::GetCurrCardHpPercent(const Card& card, const SpeciesInfo& species) const {
  const int32_t maxHp = GetCharacterAbility(card, species).m_hp;
  // Guards the division, as the maximum is 0 when the species has no ability data. The quotient
  // isn't clamped, so HP above the maximum gives more than 1.
  if (maxHp <= 0) return 0.0f;
  return static_cast<float>(card.hp) / static_cast<float>(maxHp);
}

void QVCharacterDataMgr::SetHpBarSprite(uikit::UISprite* sprite, float fraction) {
  if (!sprite) return;
  // Exactly 0.45 is still green and exactly 0.15 is yellow; red starts just below 0.15.
  if (fraction >= 0.45f)
    sprite->set_spriteName("hp_bar_green");
  else if (fraction < 0.15f)
    sprite->set_spriteName("hp_bar_red");
  else
    sprite->set_spriteName("hp_bar_yellow");
}

void QVCharacterDataMgr::SetHpSlider(uikit::UIProgressBar* slider, float fraction) {
  if (!slider) return;
  slider->set_value(fraction);
  // The bar is recoloured only if its foreground is a UISprite. For another widget type, or none,
  // the cast gives nullptr and only the value changes.
  if (auto* fg = dynamic_cast<uikit::UISprite*>(slider->foregroundWidget.Get())) SetHpBarSprite(fg, fraction);
}

std::string QVCharacterDataMgr::GetDebuffBgSpriteName(int32_t buffType) {
  auto it = DebuffSprites().find(buffType);
  if (it != DebuffSprites().end()) return it->second;
  engine::Debug::LogError("Wrong buff type=" + std::to_string(buffType));
  // An unknown type is logged but still gets a usable sprite name, so callers never receive an
  // empty one.
  return "element_type_9";
}

void QVCharacterDataMgr::SetDebuffBgSpriteName(uikit::UISprite* sprite, int32_t buffType) {
  // Looked up before the null check, so an unknown buff type is logged even without a sprite.
  const std::string name = GetDebuffBgSpriteName(buffType);
  if (sprite) sprite->set_spriteName(name);
}

std::string QVCharacterDataMgr::GetAttrTypeSpriteName(int32_t attrType) {
  switch (attrType) {
    case 1: return "type_physical";
    case 2: return "type_magical";
    case 3: return "type_defence";
    default: return "type_special";
  }
}

std::string QVCharacterDataMgr::GetAttrTypeText(int32_t attrType) {
  switch (attrType) {
    case 1: return uikit::Localization::Get("PHYSICAL_ATK_TYPE");
    case 2: return uikit::Localization::Get("MAGICAL_ATK_TYPE");
    case 3: return uikit::Localization::Get("DEFENCE_TYPE");
    case 4: return uikit::Localization::Get("SPECIAL_TYPE");
    default: return uikit::Localization::Get("WRONG_TYPE");
  }
}

void QVCharacterDataMgr::SetEmoji(const std::vector<QVRenderer*>& renderers, int32_t emojiType) {
  QVSkillDataMgr::SetEmoji(renderers, emojiType);
}

// Replaces species names with one shared name per rarity when the function is open. The rows are
// overwritten in place and no copy of the old names is kept here.
void QVCharacterDataMgr::ResetLocalCharacterNames() {
  if (!QVFunctionOpenDataMgr::IsFuncOpen(FuncType::E_FORCE_RENAME_CHARACTER) || !m_localRoot) return;
  std::array<std::string, 6> names;
  // The six texts are fetched once, before the loop, so the localization lookup isn't repeated for
  // each species. Rarity 1 uses UNNAME_RARE_1 at index 0.
  for (int i = 0; i < 6; ++i) names[static_cast<size_t>(i)] = uikit::Localization::Get(fmt::format("UNNAME_RARE_{}", i + 1));
  for (SpeciesInfo& row : m_localRoot->m_characterList) {
    if (row.m_rare >= 1 && row.m_rare <= 6)
      row.m_name = names[static_cast<size_t>(row.m_rare - 1)];
    else
      QVStringUtils::LogError("Wrong rare type, <=0 or > 6, rare=" + std::to_string(row.m_rare));
  }
}
