#include "app/front/screen_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "app/screen/screen_reading.h"
#include "client/activities/qv_activity_ing_mgr.h"
#include "client/activities/qv_activity_loop_charging_panel.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle_ui/qv_battle_dialog_panel.h"
#include "client/battle_ui/qv_battle_hp_bar.h"
#include "client/battle_ui/qv_battle_real_pvp_panel.h"
#include "client/battle_ui/qv_battle_result_modes.h"
#include "client/battle_ui/qv_battle_screen.h"
#include "client/battle_ui/qv_battle_skill_btn.h"
#include "client/battle_ui/qv_battle_result_panel.h"
#include "client/city/qv_city_main_screen.h"
#include "client/city/qv_city_task_window.h"
#include "client/config/qv_scene_rows.h"
#include "client/core/qv_macro.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/growth/qv_pet_stone_panel.h"
#include "client/creatures/growth/qv_ui_character_break_panel.h"
#include "client/creatures/qv_ui_character_slot.h"
#include "client/guild/qv_guild_common.h"
#include "client/guild/qv_guild_mgr.h"
#include "client/guild/qv_guild_science_run.h"
#include "client/login/qv_login_paths.h"
#include "client/login/qv_server_select.h"
#include "client/shop/qv_risker_shop.h"
#include "client/net/qv_login_window.h"
#include "client/player/qv_player.h"
#include "client/pvp/realtime/gym/qv_road_museum_chart_window.h"
#include "client/pvp/realtime/royal/qv_royal_pvp_entity_mgr.h"
#include "client/pvp/realtime/royal/qv_ui_royal_settlement.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/items_ui/runes/endeavor_widgets.h"
#include "client/items_ui/runes/ui_select_panel.h"
#include "client/items_ui/qv_equipment_compound_panel.h"
#include "client/pve/qv_hunt_item_slot.h"
#include "client/pve/qv_instance_prepare_window.h"
#include "client/pve/qv_item_with_num.h"
#include "client/pve/qv_sweep.h"
#include "client/social/chat/qv_chat_rows.h"
#include "client/social/chat/qv_city_last_chat.h"
#include "client/social/interaction/qv_emoticon_panel.h"
#include "client/ui/qv_come_up_tips_window.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_small_widgets.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/world/async_loading_scene.h"
#include "client/world/qv_player_controller_entity.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_scene_mgr.h"
#include "client/world/qv_show_player_info.h"
#include "client/world/qv_system_setting_window.h"
#include "client/city/qv_currency_controller.h"
#include "client/world/qv_hunt_panel.h"
#include "client/world/qv_map_touch.h"
#include "client/world/qv_npc.h"
#include "client/world/qv_top_dialog.h"
#include "client/world/vx_grass_animation.h"
#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/physics.h"
#include "platform/events/messenger.h"
#include "platform/uikit/inspect.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_joystick.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_wrap_content.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"

namespace front {

const char* KindName(Fallback::Kind kind) {
  switch (kind) {
    case Fallback::Kind::RawKey: return "raw text key";
    case Fallback::Kind::ObjectName: return "object name";
    case Fallback::Kind::BareId: return "bare id";
  }
  return "";
}

namespace {

using Tag = QVTagLayer;

// How long a toast stays on the screen model after it was last seen shown,
// in seconds of the game's clock: a quick one is not missed, nor kept.
constexpr double kToastSeconds = 4;
// The longest pause between two rising notices of one burst.
constexpr double kNoticeGapSeconds = 1;

constexpr std::int32_t kGoldItem = 100000001, kCrystalItem = 100000002, kTrainerExpItem = 100000004;

bool Under(const engine::GameObject* go, const std::vector<engine::GameObject*>& roots) {
  return std::any_of(roots.begin(), roots.end(), [go](const engine::GameObject* r) { return screen::Within(go, r); });
}

// Whether the object's centre lies within its camera's view: what a window
// placed far outside the screen holds is not seen. The view reaches half a
// screen beyond each edge, where the layouts' anchors would bring a HUD's
// edge pieces in on a screen of another shape.
bool InView(const engine::GameObject* go) {
  const uikit::Vector2 p = uikit::TouchDriver::ScreenPointOf(go);
  return std::fabs(p.x) <= static_cast<float>(engine::Screen::width()) &&
         std::fabs(p.y) <= static_cast<float>(engine::Screen::height());
}

// Whether the eye sees the object at all: a display hidden by fading keeps a
// trace of opacity (the battle's controls fade to 1% and stay there).
constexpr float kFadedOut = 0.02f;
bool Opaque(const engine::GameObject* go) { return uikit::FinalAlpha(go) > kFadedOut; }

// Whether the panels holding a button are faded out, with all they draw; a
// button's own widget may be clear by design (a tap area over a picture).
bool PanelsFadedOut(const engine::GameObject* go) {
  float a = 1;
  for (; go; go = go->parent())
    if (const auto* p = go->GetComponent<uikit::UIPanel>()) a *= p->alpha;
  return a <= kFadedOut;
}

// Whether a holder shrunk to nothing hides the object: a folded entry
// keeps its rows at zero height until it unfolds.
bool Flattened(const engine::GameObject* go) {
  const engine::Vector3 s = go->transform().lossyScale();
  return std::fabs(s.x) < 1e-4f || std::fabs(s.y) < 1e-4f;
}

// A label the player sees: active, not clipped away at its centre, not
// faded out, not flattened and on the screen.
bool Shown(const uikit::UILabel* label) {
  if (!label->isActiveAndEnabled() || Flattened(label->gameObject())) return false;
  const uikit::UIPanel* panel = label->panel();
  if (panel && !panel->IsVisible(label->worldBounds().center())) return false;
  return Opaque(label->gameObject()) && InView(label->gameObject());
}

// Whether a cell's picture lies outside its list's clip: a reward row
// scrolled out of view shows neither its item nor its amount.
bool ClippedAway(const engine::GameObject* cell) {
  const uikit::UIWidget* w = cell->GetComponent<uikit::UIWidget>();
  if (!w) w = cell->GetComponentInChildren<uikit::UIWidget>();
  const uikit::UIPanel* panel = w ? w->panel() : nullptr;
  return panel && !panel->IsVisible(w->worldBounds().center());
}

// A name of the item table, as plain words.
std::string ItemName(std::int32_t itemId) {
  // Most numbered objects are no items: ask the catalogue only for a known
  // id, since its lookup logs each miss and the screen is read every frame.
  const auto& list = QVItemDataMgr::GetLocalItemList();
  const bool known = std::any_of(list.begin(), list.end(), [itemId](const auto& row) { return row.m_id == itemId; }) ||
                     QVItemDataMgr::SharedInstance()->GetDynamicChestInfo(itemId) != nullptr;
  if (!known) return {};
  const auto* info = QVItemDataMgr::GetLocalItemInfo(itemId);
  return info && !info->m_name.empty() ? uikit::StripMarkup(info->m_name) : std::string();
}

// The currency a price label's coin beside it shows: the sprite of its
// holder or of a sibling; 0 for none.
std::int32_t CurrencyBeside(const uikit::UILabel* label) {
  const engine::GameObject* holder = label->gameObject()->parent();
  if (!holder) return 0;
  std::vector<const engine::GameObject*> near{holder};
  for (const engine::GameObject* c : holder->children()) near.push_back(c);
  for (const engine::GameObject* g : near) {
    const auto* sprite = g->GetComponent<uikit::UISprite>();
    if (!sprite || !g->activeInHierarchy() || uikit::FinalAlpha(g) < 0.001f) continue;
    if (sprite->spriteName() == "common_icon_gold") return kGoldItem;
    if (sprite->spriteName() == "common_icon_crystal") return kCrystalItem;
  }
  return 0;
}

std::string LowerCase(std::string w) {
  std::transform(w.begin(), w.end(), w.begin(), [](unsigned char c) { return std::tolower(c); });
  return w;
}

// Calls `take` with each run of letters of `text`.
template <typename Take>
void EachWord(const std::string& text, const Take& take) {
  std::string word;
  for (size_t i = 0; i <= text.size(); ++i) {
    const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
    if (std::isalpha(c)) {
      word += static_cast<char>(c);
    } else if (!word.empty()) {
      take(word);
      word.clear();
    }
  }
}

// The words of the game's own texts (the localisation's), each by its
// lower-case form with the spelling the texts use most ("hp" -> "HP").
const std::map<std::string, std::string>& GameVocabulary() {
  static std::uint64_t revision = ~0ull;
  static std::map<std::string, std::string> vocabulary;
  if (revision == uikit::Localization::Revision()) return vocabulary;
  revision = uikit::Localization::Revision();
  std::map<std::string, std::map<std::string, int>> spellings;
  for (const auto& [key, text] : uikit::Localization::Texts())
    EachWord(uikit::StripMarkup(text), [&](const std::string& w) { ++spellings[LowerCase(w)][w]; });
  vocabulary.clear();
  for (const auto& [lower, seen] : spellings)
    vocabulary[lower] = std::max_element(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first;
  return vocabulary;
}

// Whether every word of `words` is a word of the game's own texts, as a
// figure's caption taken from object names must be.
bool GameWords(const std::string& words) {
  const auto& vocabulary = GameVocabulary();
  bool all = true;
  EachWord(words, [&](const std::string& w) { all = all && vocabulary.count(LowerCase(w)) > 0; });
  return all;
}

// An object's name in words, its abbreviations spelt as the game's texts
// spell them ("Hp" reads "HP", "LV" reads "Lv"); other words stay as they are.
std::string GameSpelling(const std::string& words) {
  const auto& vocabulary = GameVocabulary();
  auto capitalsInside = [](const std::string& w) {
    return std::any_of(w.begin() + 1, w.end(), [](unsigned char c) { return std::isupper(c); });
  };
  std::string out;
  std::string word;
  auto flush = [&] {
    if (word.empty()) return;
    const auto found = vocabulary.find(LowerCase(word));
    out += found != vocabulary.end() && (capitalsInside(word) || capitalsInside(found->second)) ? found->second : word;
    word.clear();
  };
  for (char c : words) {
    if (std::isalpha(static_cast<unsigned char>(c))) {
      word += c;
    } else {
      flush();
      out += c;
    }
  }
  flush();
  return out;
}

bool Shown(const uikit::UILabel* label);

// The label of `go` when it shows words, as a caption must; null otherwise.
const uikit::UILabel* ShownWords(const engine::GameObject* go) {
  const auto* label = go->GetComponent<uikit::UILabel>();
  return label && Shown(label) && !label->plainText().empty() && !IsBareFigure(label->plainText()) ? label : nullptr;
}

// The caption's name of a figure a layout names after it with "Num"
// ("MapHomeNum" beside "MapHome"); empty for any other name.
std::string NumberedStem(const std::string& figure) {
  constexpr std::string_view kNum = "Num";
  return figure.size() > kNum.size() && figure.ends_with(kNum) ? figure.substr(0, figure.size() - kNum.size()) : std::string();
}

// The caption a layout puts beside a figure: a sibling label named
// "Caption" with words; null when there is none.
const uikit::UILabel* CaptionBeside(const uikit::UILabel* label) {
  const engine::GameObject* holder = label->gameObject()->parent();
  if (!holder) return nullptr;
  // A figure inside a label of words: the label is its caption.
  if (const auto* outer = holder->GetComponent<uikit::UILabel>(); outer && Shown(outer)) {
    const std::string t = outer->plainText();
    if (std::any_of(t.begin(), t.end(), [](unsigned char ch) { return std::isalpha(ch) || ch >= 0x80; })) return outer;
  }
  // A figure's own title: its "Name" label ("Fighting/Name"), or a sibling
  // named after it ("NumName" beside "Num1"), set to the words of what it counts;
  // "PowerValue" is captioned by "PowerValueCaption" or "PowerCaption".
  for (const engine::GameObject* c : label->gameObject()->children())
    if (c->name() == "Name")
      if (const auto* title = c->GetComponent<uikit::UILabel>(); title && Shown(title) && !IsBareFigure(title->plainText()) &&
                                                                 !title->plainText().empty())
        return title;
  const std::string& own = label->gameObject()->name();
  const std::string titled = own.substr(0, own.find_last_not_of("0123456789") + 1) + "Name";
  const std::string stem = own.ends_with("Value") ? own.substr(0, own.size() - 5) : own;
  for (const std::string& name : {own + "Caption", stem + "Caption", std::string("Caption"), titled, NumberedStem(own)})
    for (const engine::GameObject* c : holder->children())
      if (c != label->gameObject() && !name.empty() && c->name() == name)
        if (const auto* caption = ShownWords(c)) return caption;
  return nullptr;
}

// The caption named after a label of words or after the grid or row holding
// it, a few levels up; null when none is shown.
const uikit::UILabel* WordsCaption(const uikit::UILabel* label) {
  const engine::GameObject* at = label->gameObject();
  const std::string stem = NumberedStem(at->name());
  for (int up = 0; up < 3 && at && at->parent(); ++up, at = at->parent())
    for (const engine::GameObject* c : at->parent()->children())
      if (c != at && (c->name() == at->name() + "Caption" || (up == 0 && !stem.empty() && c->name() == stem)))
        if (const auto* caption = ShownWords(c)) return caption;
  return nullptr;
}

// Whether a sibling label shows words (not a figure).
bool WordsBeside(const uikit::UILabel* label) {
  // A row holds a few labels; a window's panel holding a figure says nothing of it.
  const engine::GameObject* holder = label->gameObject()->parent();
  if (!holder || holder->GetComponent<uikit::UIPanel>() || holder->children().size() > 6) return false;
  for (const engine::GameObject* c : holder->children())
    if (const auto* l = c->GetComponent<uikit::UILabel>(); c != label->gameObject() && l && Shown(l)) {
      const std::string t = l->plainText();
      if (std::any_of(t.begin(), t.end(), [](unsigned char ch) { return std::isalpha(ch) || ch >= 0x80; })) return true;
    }
  return false;
}

// Whether `go` lies inside a button under `row` other than `own`.
bool InOtherButton(const engine::GameObject* go, const engine::GameObject* row, const engine::GameObject* own) {
  for (; go && go != row; go = go->parent()) {
    if (go == own) continue;
    if (go->GetComponent<uikit::BoxCollider>()) return true;
    for (const engine::Component* k : go->components())
      if (dynamic_cast<const uikit::TouchTarget*>(k) && !dynamic_cast<const uikit::UIDragScrollView*>(k)) return true;
  }
  return false;
}

// Whether a touch target only turns a model when dragged: it takes no tap.
bool OnlyDragged(const engine::Component* k) {
  const auto* l = dynamic_cast<const uikit::UIEventListener*>(k);
  return l && !l->onClick && !l->onDoubleClick && !l->onPress && !l->onDrop && (l->onDrag || l->onDragStart || l->onDragEnd);
}

// Whether a label's words name the drag surface it lies on ("Turn the
// creature"): a surface is no line of text.
bool OnDragSurface(const engine::GameObject* go) {
  const engine::GameObject* surface = go->parent();
  if (!surface || go->GetComponent<uikit::BoxCollider>()) return false;
  bool dragged = false;
  for (const engine::Component* k : surface->components()) {
    if (!k->isActiveAndEnabled() || !dynamic_cast<const uikit::TouchTarget*>(k)) continue;
    if (!OnlyDragged(k)) return false;
    dragged = true;
  }
  return dragged;
}

// The rest of a figure a layout writes in two labels side by side, its count
// and "/" with its whole ("1809" and "/616910"): the second label; null
// for any other label.
const uikit::UILabel* RestOfFigure(const uikit::UILabel* label) {
  const engine::GameObject* holder = label->gameObject()->parent();
  const std::string text = label->plainText();
  if (!holder || !IsBareFigure(text) || text.find('/') != std::string::npos) return nullptr;
  const auto& row = holder->children();
  const auto at = std::find(row.begin(), row.end(), label->gameObject());
  if (at == row.end() || at + 1 == row.end()) return nullptr;
  const auto* rest = (*(at + 1))->GetComponent<uikit::UILabel>();
  if (!rest || !Shown(rest)) return nullptr;
  const std::string whole = rest->plainText();
  return whole.size() > 1 && whole[0] == '/' && IsBareFigure(whole) && whole.find('/', 1) == std::string::npos ? rest : nullptr;
}

// Whether a label is the second half of such a figure, read with the first.
bool IsRestOfFigure(const uikit::UILabel* label) {
  const engine::GameObject* holder = label->gameObject()->parent();
  if (!holder || !label->plainText().starts_with("/")) return false;
  const auto& row = holder->children();
  const auto at = std::find(row.begin(), row.end(), label->gameObject());
  if (at == row.end() || at == row.begin()) return false;
  const auto* count = (*(at - 1))->GetComponent<uikit::UILabel>();
  return count && Shown(count) && RestOfFigure(count) == label;
}

// Whether a label is a layout's caption for a figure beside it.
bool IsCaption(const uikit::UILabel* label) {
  const std::string& name = label->gameObject()->name();
  constexpr std::string_view kCaption = "Caption";
  return name.size() >= kCaption.size() && name.compare(name.size() - kCaption.size(), kCaption.size(), kCaption) == 0;
}

// Whether a label is the name plate over the trainer himself: the map's "@"
// stands for him and the HUD names him, so the plate would name him twice.
bool OwnPlate(const uikit::UILabel* label) {
  const auto* plate = label->gameObject()->GetComponentInParent<QVShowNameController>();
  const QVPlayerControllerEntity* trainer = plate ? QVPlayerControllerEntity::SharedInstance() : nullptr;
  const engine::GameObject* followed = plate ? plate->m_FollowTarget.Get() : nullptr;
  return trainer && followed && screen::Within(followed, trainer->gameObject());
}

// Whether a text is a count written "X" and its figure ("X200").
bool TimesFigure(const std::string& text) {
  return text.size() > 1 && text[0] == 'X' && std::all_of(text.begin() + 1, text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Whether a caption label is read with a figure beside it.
bool CaptionsAFigure(const uikit::UILabel* caption) {
  // A figure's title label is read with its figure (CaptionBeside).
  if (const engine::GameObject* holder = caption->gameObject()->parent()) {
    if (const auto* figure = holder->GetComponent<uikit::UILabel>();
        figure && caption->gameObject()->name() == "Name" && Shown(figure) &&
        (IsBareFigure(figure->plainText()) || TimesFigure(figure->plainText())))
      return true;
    for (const engine::GameObject* c : holder->children())
      if (const auto* l = c->GetComponent<uikit::UILabel>(); c != caption->gameObject() && l && Shown(l) && IsBareFigure(l->plainText()) &&
                                                            CaptionBeside(l) == caption)
        return true;
  }
  // So is one with its figure in a sibling named after it ("MapHomeNum").
  if (const engine::GameObject* holder = caption->gameObject()->parent())
    if (const engine::GameObject* figure = holder->FindChild(caption->gameObject()->name() + "Num"))
      if (const auto* l = figure->GetComponent<uikit::UILabel>(); l && Shown(l) && !l->plainText().empty()) return true;
  // A label holding its figure is read with it.
  for (const engine::GameObject* c : caption->gameObject()->children())
    if (const auto* l = c->GetComponent<uikit::UILabel>(); l && Shown(l) && IsBareFigure(l->plainText())) return true;
  const engine::GameObject* holder = caption->gameObject()->parent();
  const std::string& name = caption->gameObject()->name();
  constexpr std::string_view kCaption = "Caption";
  if (!holder || name.size() < kCaption.size() || name.compare(name.size() - kCaption.size(), kCaption.size(), kCaption) != 0)
    return false;
  const std::string figure = name.substr(0, name.size() - kCaption.size());
  for (const engine::GameObject* c : holder->children())
    if (const auto* l = c->GetComponent<uikit::UILabel>();
        c != caption->gameObject() && l && Shown(l) && IsBareFigure(l->plainText()) && (figure.empty() || c->name() == figure))
      return true;
  return false;
}

// The rank a badge beside `label` shows: the arena's by the level table's
// row of its picture, a live battle's by its level's name; "" for none.
std::string RankBeside(const uikit::UILabel* label) {
  const engine::GameObject* holder = label->gameObject()->parent();
  // A live battle's badge is a picture of its level number.
  if (const engine::GameObject* icon = holder ? holder->FindChild("RankIcon") : nullptr; icon && icon->activeInHierarchy())
    if (const auto* picture = icon->GetComponent<uikit::UITexture>()) {
      constexpr std::string_view kLevelPicture = "real_pvp_icon_";
      const std::string& name = picture->mainTexture;
      const size_t at = name.rfind(kLevelPicture);
      std::int32_t level = 0;
      if (at != std::string::npos) {
        const char* from = name.data() + at + kLevelPicture.size();
        if (std::from_chars(from, name.data() + name.size(), level).ptr == name.data() + name.size() && level > 0)
          return uikit::StripMarkup(QVBattleResultModes::Get().RealPvpLevelName(level));
      }
      return {};
    }
  const engine::GameObject* badge = holder ? holder->FindChild("RankSprite") : nullptr;
  const auto* sprite = badge ? badge->GetComponent<uikit::UISprite>() : nullptr;
  if (!sprite || !badge->activeInHierarchy() || sprite->spriteName().empty()) return {};
  constexpr std::int32_t kLevelRows = 32;
  for (std::int32_t key = 0; key < kLevelRows; ++key)
    if (const ArenaXml* row = QVBattleResultModes::Get().ArenaLevelRow(key);
        row && std::to_string(row->XnlDate_1) == sprite->spriteName())
      return uikit::StripMarkup(row->XnlDate_2);
  return {};
}

// Whether a result page's rank caption is a label's caption.
bool IsRankCaption(const uikit::UILabel* label) {
  const std::string text = label->plainText();
  return text == uikit::Localization::Get("BATTLE_RS_ARENA_TIP_1") || text == uikit::Localization::Get("BATTLE_RS_ARENA_TIP_FAIL");
}

// Whether a label names only the rank that the badge beside its page's rank
// caption shows: read with the caption already ("Rank: Silver"), it is not
// read a second time.
bool RepeatsTheBadge(const uikit::UILabel* label) {
  const engine::GameObject* holder = label->gameObject()->parent();
  const std::string text = label->plainText();
  if (!holder || text.empty()) return false;
  for (const engine::GameObject* c : holder->children())
    if (const auto* caption = c->GetComponent<uikit::UILabel>();
        caption && caption != label && Shown(caption) && IsRankCaption(caption) && RankBeside(caption) == text)
      return true;
  return false;
}

// A label as the player reads it: a price with its currency, a bare
// figure with its caption or else its label's name (`named`: the name is
// the objects' and no words of the game).
// The storage's star text, drawn in the star font a "1" a star (a mega
// species a "2" a star above six), as the count it draws; empty for any
// other label.
std::string StarCount(const uikit::UILabel* label, const std::string& text) {
  const engine::GameObject* between = label->gameObject()->parent();
  if (label->gameObject()->name() != "Label" || !between || between->name() != "Between" || !between->parent() ||
      between->parent()->name() != "MyComputer")
    return {};
  if (text.empty() || (text[0] != '1' && text[0] != '2') || text.find_first_not_of(text[0]) != std::string::npos) return {};
  return std::to_string(text.size() + (text[0] == '2' ? 6 : 0));
}

// A figure named by the game's words, as the game's own texts write it: a
// level as its level text ("Lv.20"), a creature's fighting strength by the
// word the game's captions give it ("Power"), any other "Name: figure".
std::string FigureInGameWords(const std::string& name, const std::string& figure) {
  const bool whole = !figure.empty() && std::all_of(figure.begin(), figure.end(), [](unsigned char c) { return std::isdigit(c); });
  if (whole && name == "Lv" && uikit::Localization::Exists("LEVEL")) return uikit::Localization::Format("LEVEL", figure);
  if ((name == "Fight" || name == "Fighting") && uikit::Localization::Exists("ARENA_TITLE_11"))
    return uikit::Localization::Get("ARENA_TITLE_11") + ": " + figure;
  return name + ": " + figure;
}

std::string Reading(const uikit::UILabel* label, bool* named = nullptr) {
  std::string text = label->plainText();
  if (std::string stars = StarCount(label, text); !stars.empty()) text = stars;
  // A sweep row's gold and experience amounts stand beside their markers' pictures.
  // Their "X 120" reads as every other amount ("Gold \u00d7120").
  if (const auto* row = label->gameObject()->GetComponentInParent<QVSweepItem>(); row && !text.empty()) {
    std::string amount = text;
    if (amount.size() > 2 && (amount[0] == 'X' || amount[0] == 'x') && amount[1] == ' ' && IsBareFigure(amount.substr(2)))
      amount = "\u00d7" + amount.substr(2);
    if (row->m_goldLabel.Get() == label) return ItemName(kGoldItem) + " " + amount;
    if (row->m_expLabel.Get() == label) return ItemName(kTrainerExpItem) + " " + amount;
  }
  // A result page's rank is a badge beside its caption.
  if (IsRankCaption(label))
    if (std::string rank = RankBeside(label); !rank.empty()) return text + ": " + rank;
  // A price written as a count of its coin ("X200") reads as its figure
  // where a caption names it ("Was: 200 Crystal").
  if (TimesFigure(text) && CaptionBeside(label)) text.erase(0, 1);
  // "--" stands for a figure there is none of (a status move's power).
  if (IsBareFigure(text) || text == "--") {
    // A goods row's amount sits beside its price's coin but counts pieces.
    // So does a goods row's stepper count ("LbNum").
    const bool amount = label->gameObject()->name().find("Amount") != std::string::npos || label->gameObject()->name() == "LbNum";
    std::string priced;
    if (const std::int32_t coin = amount ? 0 : CurrencyBeside(label))
      if (std::string currency = ItemName(coin); !currency.empty()) priced = text + " " + currency;
    if (const uikit::UILabel* caption = CaptionBeside(label)) {
      const std::string words = caption->plainText();
      // A level's caption is the game's level text without its figure ("Lv."):
      // the level reads as that text ("Lv.37").
      if (priced.empty() && uikit::Localization::Exists("LEVEL") && words == uikit::Localization::Format("LEVEL", ""))
        return uikit::Localization::Format("LEVEL", text);
      // A caption of the localisation may end with its colon already; so
      // does one ending in a number sign ("Handbook No.").
      const bool colon = words.ends_with(":") || words.ends_with("\uff1a") || words.ends_with("No.");
      // An amount ("x5") goes with the thing its caption names, as an item's does.
      if (!colon && priced.empty() && text.size() > 1 && text[0] == 'x' && std::isdigit(static_cast<unsigned char>(text[1])))
        return words + " " + text;
      return words + (colon ? " " : ": ") + (priced.empty() ? text : priced);
    }
    if (!priced.empty()) return priced;
    // A figure's label sits in the part of the window it tells of: its holder.
    std::vector<std::string_view> upward{label->gameObject()->name()};
    if (const engine::GameObject* holder = label->gameObject()->parent()) upward.push_back(holder->name());
    const std::string name = FigureName(upward);
    // A name numbered as one of a row ("Tip 2", "Name 1") is the object's, whatever its words.
    const bool numbered = std::any_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); });
    // A count-down reads as the time it leaves ("Time left: 00:14:48").
    if (LowerCase(name).find("count down") != std::string::npos && text.find(':') != std::string::npos &&
        uikit::Localization::Exists("ACTIVITY_LEFT_TIME"))
      return uikit::Localization::Get("ACTIVITY_LEFT_TIME") + " " + text;
    // A caption made of the game's words is still the object's name, not
    // the layout's: it reads, and is reported, until the layout captions it.
    if (!name.empty() && GameWords(name) && !numbered) {
      if (named) *named = true;
      return FigureInGameWords(GameSpelling(name), text);
    }
    // A figure beside words of its own row (a stat's name) is read after them, bare.
    if (WordsBeside(label)) return text;
    if (!name.empty()) {
      text = name + ": " + text;
      if (named) *named = true;
    }
    return text;
  }
  // Words a layout captions by name ("XinggeLabel" beside "XinggeLabelCaption",
  // a grid's cells beside "PropertyGridCaption") read after their caption, as
  // a caption is read with nothing else.
  if (const uikit::UILabel* caption = WordsCaption(label); caption && !text.empty()) {
    const std::string words = caption->plainText();
    const bool colon = words.ends_with(":") || words.ends_with("\uff1a");
    return words + (colon ? " " : ": ") + text;
  }
  return text;
}

// An item cell as the player reads it: the item's name with the amount
// its cell shows ("Potion ×2"), a cost cell's with its held and needed
// amounts or its price ("Star Shard 3/15", "Gold 4000"); none for an object
// that is no filled cell. `unnamed`: the item has no name in the table (its
// id is read).
std::optional<std::string> CellReading(const engine::GameObject* go, bool* unnamed) {
  std::int32_t itemId = 0;
  const uikit::UILabel* amount = nullptr;
  const uikit::UILabel* cost = nullptr;
  const uikit::UILabel* written = nullptr;
  if (const auto* withNum = go->GetComponent<QVItemWithNum>()) {
    itemId = withNum->Item ? withNum->Item->ItemId() : 0;
    if (itemId < 1) return std::nullopt;
    amount = withNum->LbNum.Get();
  } else if (const auto* slot = go->GetComponent<QVUIItemBaseSlot>(); slot && slot->m_itemData) {
    // A reward cell writes its amount in its name label: under the name
    // ("Gold" over "120G"), or alone ("x2") beside the picture.
    if (const auto* reward = dynamic_cast<const QVUIItemRewardSlot*>(slot); reward && reward->m_nameLabel)
      if (Shown(reward->m_nameLabel.Get())) written = reward->m_nameLabel.Get();
    const QVUIItemBaseItem& item = *slot->m_itemData;
    itemId = item.m_localItem ? item.m_localItem->m_id : item.m_pbItem ? item.m_pbItem->itemId : item.m_id;
    if (const QVUIItemIconSet* icons = slot->GetIconSetCS()) amount = icons->m_amountLabel.Get();
    // A task row's reward writes its amount on the small task icon.
    else if (const auto* task = dynamic_cast<const QVTaskItemSlot*>(slot); task && task->m_taskIconSet)
      amount = task->m_taskIconSet->m_amountLabel.Get();
    if (const auto* mat = dynamic_cast<const QVUIBreakMatSlot*>(slot)) cost = mat->m_nameLabel.Get();
  } else {
    return std::nullopt;
  }
  std::string name = ItemName(itemId);
  if (name.empty()) {
    *unnamed = true;
    name = std::to_string(itemId);
  }
  if (amount && Shown(amount))
    if (std::string n = amount->plainText(); !n.empty() && IsBareFigure(n)) name += " \u00d7" + n;
  if (cost && Shown(cost))
    if (std::string n = cost->plainText(); !n.empty()) name += " " + n;
  if (written)
    if (std::string text = written->plainText(); !text.empty()) {
      std::replace(text.begin(), text.end(), '\n', ' ');
      name = text.rfind(name, 0) == 0 ? text : name + " " + text;
      // Gold's "4000G" under its name says the unit twice ("Gold 4000G"):
      // it reads as every other amount ("Gold ×4000").
      if (name.size() > 2 && name.back() == 'G' && std::isdigit(static_cast<unsigned char>(name[name.size() - 2]))) {
        name.pop_back();
        if (const size_t space = name.rfind(' '); space != std::string::npos) name.insert(space + 1, "x");
      }
      // Its amount "x2" reads as every other cell's ("Potion ×2").
      if (const size_t x = name.rfind(" x"); x != std::string::npos && x + 2 < name.size() &&
                                              std::all_of(name.begin() + static_cast<std::ptrdiff_t>(x + 2), name.end(),
                                                          [](unsigned char c) { return std::isdigit(c); }))
        name.replace(x, 2, " \u00d7");
    }
  return name;
}

// Whether a cell that shows no amount stands beside words of its own
// notice or row that name its item with the amount ("Potion x2" over the
// potion's picture): the cell is then not read a second time.
bool NamedBeside(const engine::GameObject* cell, const std::string& reading) {
  const engine::GameObject* row = cell->parent() ? cell->parent()->parent() : nullptr;
  if (!row) return false;
  for (const uikit::UILabel* label : uikit::VisibleLabels(row))
    if (!screen::Within(label->gameObject(), cell) && label->plainText().starts_with(reading + " ")) return true;
  return false;
}

// The creature a cell's portrait shows: its own name, else its species'.
std::string PortraitName(const QVUICharacterBaseSlot* slot) {
  const protocol::Card* card = slot->GetCard();
  if (card && card->name && !card->name->empty()) return uikit::StripMarkup(*card->name);
  const auto* species = slot->GetLocalCharacter();
  if (!species && card) species = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(card->cardId);
  return species ? uikit::StripMarkup(species->m_name) : std::string();
}

// What a switch or a slider stands at, which its sprites show on the device.
std::string StateOf(const engine::GameObject* go) {
  if (const auto* toggle = go->GetComponent<uikit::UIToggle>()) return toggle->value() ? " (on)" : " (off)";
  if (const auto* slider = go->GetComponent<uikit::UISlider>())
    return fmt::format(" ({}%)", static_cast<int>(std::lround(slider->value() * 100)));
  // A tab drawn by two looks of its own, the chosen ("Click" or "Checkmark")
  // and the other ("UnClick" or "Background").
  const engine::GameObject* chosen = nullptr;
  const engine::GameObject* other = nullptr;
  for (const engine::GameObject* c : go->children()) {
    if (c->name() == "Click" || c->name() == "Checkmark") chosen = c;
    if (c->name() == "UnClick" || c->name() == "Background") other = c;
  }
  if (chosen && other && chosen->activeSelf() != other->activeSelf()) return chosen->activeSelf() ? " (on)" : " (off)";
  // A rune cell taken as material shows its mark; the rune filter's
  // buttons show theirs when picked.
  if (const engine::GameObject* cell = go->parent(); cell && cell->GetComponent<UIEndeavorItem>())
    if (const engine::GameObject* mark = cell->Find("Select"); mark && mark->activeSelf()) return " (chosen)";
  // The stone picker's cell shows its mark on the stone a Confirm sets.
  for (const engine::GameObject* cell : {go, static_cast<const engine::GameObject*>(go->parent())})
    if (const auto* slot = cell ? cell->GetComponent<QVPetStoneAddItemSlot>() : nullptr)
      return slot->m_checkBg && slot->m_checkBg->activeSelf() ? " (chosen)" : "";
  // A chapter's level entry shows its mark on the level a Challenge fights.
  if (go->GetComponent<QVPveEnemySlot>())
    if (const engine::GameObject* mark = go->FindChild("CheckState")) return mark->activeSelf() ? " (chosen)" : "";
  if (go->GetComponentInParent<UISelectPanel>())
    if (const engine::GameObject* mark = go->Find("selected")) return mark->activeSelf() ? " (on)" : " (off)";
  // The trainer creation's Boy and Girl and the starter choice's balls: the
  // chosen hero stands on the stage, the open ball glows there ("Pet3" is the
  // first ball, "Pet1" the third).
  if (const engine::GameObject* panel = go->parent() ? go->parent()->parent() : nullptr;
      panel && panel->name() == "PlayerCreatorPanel") {
    const std::string& name = go->name();
    const std::string mark = name == "BoyBtn"    ? "Boy/boy"
                             : name == "GirlBtn" ? "Girl/girl"
                             : name == "Pet1" || name == "Pet2" || name == "Pet3"
                                 ? "SelectPet/Pos" + std::to_string(4 - (name.back() - '0')) + "/Effect"
                                 : "";
    if (!mark.empty())
      for (const engine::GameObject* up = panel; up; up = up->parent())
        if (const engine::GameObject* stage = up->FindChild(qvlogin::kStage)) {
          const engine::GameObject* shown = stage->Find(mark);
          return shown && shown->activeInHierarchy() ? " (chosen)" : "";
        }
  }
  // A server entry's icon shows a state that is not open, as the login
  // label's words name it.
  if (go->GetComponentInParent<qvServerSelect>())
    if (const engine::GameObject* icon = go->FindChild("Icon"); icon && icon->activeSelf())
      if (const auto* sprite = icon->GetComponent<uikit::UISprite>()) {
        static constexpr std::pair<std::string_view, const char*> kStates[] = {
            {"16", "MAINTAINING_1"}, {"15", "BUSY_1"}, {"12", "HOT_1"}};
        for (const auto& [picture, key] : kStates)
          if (sprite->spriteName() == picture) return uikit::Localization::Get(key);
      }
  return "";
}

// A face drawn grey (its own picture, else its background's) says the
// button is not for now, as an event tier not reached yet.
bool Greyed(const engine::GameObject* go) {
  // A level entry not open yet greys its portrait, on its own background.
  const engine::GameObject* face = go->GetComponent<QVPveEnemySlot>() ? go->FindChild("Portrait")
                                   : go->GetComponent<uikit::UISprite>() ? go : go->FindChild("Bg");
  if (!face || !face->activeInHierarchy() || !Opaque(face)) return false;
  const auto* sprite = face->GetComponent<uikit::UISprite>();
  return sprite && sprite->isGray();
}

// The words a state mark's picture draws over an offer (the market's
// collected and sold-out stamps); "" for any other picture.
std::string StampWords(std::string_view picture) {
  static constexpr std::pair<std::string_view, const char*> kStamps[] = {
      {"preferential_mark_received", "HAD_RECEIVED"}, {"preferential_mark_sold", "SHOP_SOLD_OUT_MARK"}};
  for (const auto& [stamp, key] : kStamps)
    if (picture == stamp) return uikit::Localization::Get(key);
  return {};
}

// Whether the offer holding `button` shows a stamp (collected, sold out)
// beside it, which says all its idle button would.
bool StampedBeside(const engine::GameObject* button) {
  const engine::GameObject* row = button->parent();
  for (int up = 0; row && up < 2; ++up, row = row->parent())
    for (const engine::GameObject* c : row->children())
      if (const auto* mark = c->GetComponent<uikit::UISprite>();
          mark && c->activeInHierarchy() && Opaque(c) && !StampWords(mark->spriteName()).empty())
        return true;
  return false;
}

// The words of a button that takes no tap as its face shows them: a claim
// already made reads collected, one not open yet greyed; beside a stamp it
// reads nothing.
std::string OffButtonReading(const engine::GameObject* label, std::string text) {
  const engine::GameObject* button = label->parent();
  const auto* collider = button ? button->GetComponent<uikit::BoxCollider>() : nullptr;
  if (!collider || collider->enabled()) return text;
  if (StampedBeside(button)) return {};
  const auto* face = button->GetComponent<uikit::UISprite>();
  if (face && face->spriteName() == "EveryPk_HadGetGray") return uikit::Localization::Get("HAD_RECEIVED");
  if (Greyed(button) || (face && face->spriteName() == "EveryPk_GetGray")) text += " (greyed)";
  return text;
}

// A chat face as the player sees it: its picture, named by the token it
// stands for ("{smile}" reads "(smile)").
std::string FaceWords(std::string_view token) {
  if (token.size() >= 2 && token.front() == '{' && token.back() == '}') token = token.substr(1, token.size() - 2);
  return "(" + std::string(token) + ")";
}

// A team's, a bag's or a battle's slot with nothing in it, as a player says it.
constexpr std::string_view kEmptySlot = "Empty slot";

// A typed text with the chat's face tokens in it read as a sent line reads
// them ("Hi {smile}" reads "Hi (smile)"); other braces stay as typed.
std::string FacesInWords(const std::string& typed) {
  if (typed.find('{') == std::string::npos) return typed;
  std::vector<std::string> faces;
  for (int i = 0; i < QVChatLine::kFaceCount; ++i)
    if (const std::string key = "FACE_" + std::to_string(i); uikit::Localization::Exists(key)) faces.push_back(uikit::Localization::Get(key));
  std::vector<QVChatLine::LabelType> parts;
  QVChatLine::ParseSymbol(typed, faces, parts);
  std::string out;
  for (const auto& part : parts) out += part.type == QVChatLine::InfoType::Face ? FaceWords(part.info) : part.info;
  return out;
}

// A button with no words: for a marker named by the area it stands for (the
// world map's points), the area's name, which the map's picture shows
// beside it on the device; for an events list row named by its event, the
// event's name, which its banner shows; otherwise its name in words, a
// stand-in (`kind` says which).
std::string NameOf(const engine::GameObject* go, std::optional<Fallback::Kind>* kind) {
  // A picture a player knows by sight: on the button, or shown inside it.
  static constexpr std::pair<std::string_view, std::string_view> kPictures[] = {{"btn_close", "CLOSE"}, {"btn_back", "BACK"}, {"btn_next", "CONTINUE"}};
  // A reward box, shut or opened.
  static constexpr std::pair<std::string_view, std::string_view> kBoxes[] = {{"box_close", "Reward box"}, {"box_open", "Reward box (opened)"}};
  if (const auto* sprite = go->GetComponent<uikit::UISprite>()) {
    for (const auto& [picture, key] : kPictures)
      if (sprite->spriteName() == picture) return uikit::Localization::Get(key);
    for (const auto& [picture, words] : kBoxes)
      if (sprite->spriteName() == picture) return std::string(words);
  }
  for (const auto* sprite : go->GetComponentsInChildren<uikit::UISprite>())
    if (sprite->spriteName() == "slot_empty") return std::string(kEmptySlot);
  // A chat face: the token it puts into the message, which is its picture's name.
  if (const auto* face = go->GetComponent<QVChatSpriteItem>(); face && face->m_spriteItem)
    return FaceWords(face->m_spriteItem->spriteName());
  // An item's place with nothing in it shows its empty frame.
  if (const auto* slot = go->GetComponent<QVUIItemBaseSlot>(); slot && slot->IsEmpty()) return std::string(kEmptySlot);
  // A creature's cell whose name is hidden: the creature its portrait
  // shows; an empty place shows its frame.
  if (const auto* slot = go->GetComponentInChildren<QVUICharacterBaseSlot>()) {
    if (std::string name = PortraitName(slot); !name.empty()) return name;
    if (slot->IsEmpty() || slot->GetCardId() <= 0) return std::string(kEmptySlot);
  }
  // The royal settlement closes on a tap anywhere on it.
  if (go->GetComponentInParent<QVUIRoyalSettlement>()) return uikit::Localization::Get("CLOSE");
  // The sweep results' cover: a tap shows every row at once while they are
  // still coming, and closes the window once they are all shown.
  if (const QVSweep* sweep = QVSweep::GetInstance(); sweep && sweep->m_coverSprite.Get() == go)
    // It names what it closes: the level's window behind has a Close of its own.
    return sweep->stopAnimation ? uikit::Localization::Get("CLOSE") + " (" + uikit::Localization::Get("SWEEP") + ")"
                                : std::string("Show all");
  // The settings window's portrait and frame choices: pictures no table names, numbered as they are sent.
  if (const auto* portrait = go->GetComponent<QVModifyPortrait>()) return fmt::format("Portrait {}", portrait->m_portraitNum);
  if (const QVSystemSettingWindow* settings = QVSystemSettingWindow::GetInstance())
    for (size_t i = 0; i < settings->m_frameList.size(); ++i)
      if (settings->m_frameList[i].Get() == go) return fmt::format("Frame {}", i + 1);
  // A target marker over a creature's bar: that creature, with its trainer's name where it has one.
  if (const auto* bar = go->GetComponentInParent<QVBattleHpBar>();
      bar && bar->owner() && bar->m_SelectTargetObj && screen::Within(go, bar->m_SelectTargetObj.Get())) {
    const QVCharacterEntity* target = bar->owner();
    const QVBattlePlayerEntity* side = target->GetPlayerEntity();
    if (side && !side->m_playerName.empty()) return fmt::format("Target {}'s {}", side->m_playerName, target->m_characterName);
    return "Target " + target->m_characterName;
  }
  const std::string& name = go->name();
  std::int32_t id = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
  const bool number = error == std::errc() && end == name.data() + name.size();
  if (number && id > 0) {
    // The guild's icon choice: each cell shows the icon numbered as it is named.
    if (go->GetComponentInParent<QVGuildHeadPortraitRun>()) return fmt::format("Guild icon {}", id);
    // An emoticon of the city's picker: its picture, numbered as it is named.
    if (go->GetComponent<QVClickEmoticonItem>()) return fmt::format("Emoticon {}", id);
    // A node of the guild's science tree, named by its technology's icon.
    if (go->GetComponentInParent<QVGuildScienceRun>())
      if (const auto* centre = qvguild::ElfCenter())
        for (const auto& tech : centre->m_QVGuildSUnlockDataList)
          if (tech.m_scienceIconId == id && !tech.m_scienceName.empty()) return uikit::StripMarkup(tech.m_scienceName);
    if (const auto* area = QVSceneRows::Area(id); area && !area->m_areaName.empty()) return std::string(area->m_areaName);
    if (const QVActivityIngMgr* events = QVActivityIngMgr::Instance())
      for (const auto& [key, row] : events->m_ActivityIngXml_1)
        if (row.activityId == id && !row.activityName.empty()) return row.activityName;
    // A cell named by the creature, species or item whose picture it shows.
    const QVCharacterDataMgr* creatures = QVCharacterDataMgr::SharedInstance();
    if (const auto card = creatures->GetPbCard(static_cast<std::int64_t>(id)))
      if (const auto* species = creatures->GetLocalCharacter(card->cardId); species && !species->m_name.empty())
        return uikit::StripMarkup(species->m_name);
    if (const auto* species = creatures->GetLocalCharacter(id); species && !species->m_name.empty())
      return uikit::StripMarkup(species->m_name);
    if (std::string item = ItemName(id); !item.empty()) return item;
  }
  *kind = number ? Fallback::Kind::BareId : Fallback::Kind::ObjectName;
  return NameInWords(name);
}

// The condition a creature's status badge shows ("spe_status_3006", the
// fainted mark), in the words of its status effect; "" for none.
std::string StatusBadgeWords(std::string_view picture) {
  constexpr std::string_view kBadge = "spe_status_";
  if (!picture.starts_with(kBadge)) return {};
  const std::string key = "BUFF_TYPE_" + std::string(picture.substr(kBadge.size()));
  return uikit::Localization::Exists(key) ? uikit::StripMarkup(uikit::Localization::Get(key)) : std::string();
}

// One thing a window shows, as read: a label, or an item cell whole.
struct Piece {
  std::string text;
  const engine::GameObject* from = nullptr;
  std::optional<Fallback::Kind> fallback;
};

// A chat line as it shows, left to right and line by line: its text
// pieces as they read, its faces by name.
std::string LineReading(const QVChatLine& line) {
  struct Bit {
    engine::Vector3 at;
    std::string text;
  };
  std::vector<Bit> shown;
  for (const auto& h : line.labelCur)
    if (const engine::GameObject* go = h.Get(); go && go->activeInHierarchy())
      if (const auto* label = go->GetComponent<uikit::UILabel>(); label && Shown(label) && !label->plainText().empty())
        shown.push_back({go->transform().localPosition, label->plainText()});
  for (const auto& h : line.faceCur)
    if (const engine::GameObject* go = h.Get(); go && go->activeInHierarchy() && InView(go))
      if (const auto* sprite = go->GetComponent<uikit::UISprite>())
        shown.push_back({go->transform().localPosition, FaceWords(sprite->spriteName())});
  // A face sits a few units above the text beside it: rows are told apart by a line's height.
  const auto otherRow = [](const Bit& a, const Bit& b) { return std::fabs(a.at.y - b.at.y) > 12; };
  std::stable_sort(shown.begin(), shown.end(), [&](const Bit& a, const Bit& b) {
    if (otherRow(a, b)) return a.at.y > b.at.y;
    return a.at.x < b.at.x;
  });
  // Pieces of one row touch as the sender typed them; a wrapped row's break reads as a space.
  std::string text;
  for (size_t i = 0; i < shown.size(); ++i) {
    const std::string& piece = shown[i].text;
    if (i > 0 && otherRow(shown[i - 1], shown[i]) && !std::isspace(static_cast<unsigned char>(text.back())) &&
        !std::isspace(static_cast<unsigned char>(piece.front())))
      text += ' ';
    text += piece;
  }
  return text;
}

// What `go` and the objects under it show, depth first; `skip` (and what
// it holds) left out. `asTyped`: labels read as they stand.
void Pieces(const engine::GameObject* go, const std::vector<const engine::GameObject*>& skip, bool asTyped,
            std::vector<Piece>& out) {
  if (!go->activeSelf() || std::find(skip.begin(), skip.end(), go) != skip.end()) return;
  // The battle's line as it types out is read whole in the battle's log.
  if (const auto* dialog = go->GetComponent<QVBattleDialogPanel>(); dialog && !asTyped) return;
  // A chat line reads whole where its pieces hang, faces included.
  if (const auto* line = go->parent() ? go->parent()->GetComponent<QVChatLine>() : nullptr;
      line && line->m_contextNode.Get() == go) {
    if (std::string text = LineReading(*line); !text.empty()) out.push_back({std::move(text), go, std::nullopt});
    return;
  }
  // A place of the world map not reached yet: greyed, it takes no tap; the
  // map's picture names it.
  if (const auto* collider = go->GetComponent<uikit::BoxCollider>(); collider && !collider->enabled() && !asTyped)
    if (std::int32_t id = 0; std::from_chars(go->name().data(), go->name().data() + go->name().size(), id).ptr ==
                                 go->name().data() + go->name().size() && id > 0)
      if (const auto* area = QVSceneRows::Area(id); area && !area->m_areaName.empty()) {
        if (InView(go)) out.push_back({std::string(area->m_areaName) + " (not visited yet)", go, std::nullopt});
        return;
      }
  // A move place of the battle with no move in it shows "None" and takes
  // no tap: read bare, it names nothing.
  if (const auto* move = go->GetComponent<QVBattleSkillBtn>(); move && !asTyped && !move->m_isZSkillBtn && move->owner() && !move->skill()) {
    if (InView(go)) out.push_back({std::string(kEmptySlot), go, std::nullopt});
    return;
  }
  bool unnamed = false;
  if (!asTyped)
    if (std::optional<std::string> cell = CellReading(go, &unnamed)) {
      if (InView(go) && !ClippedAway(go) && !NamedBeside(go, *cell))
        out.push_back({*cell, go, unnamed ? std::optional(Fallback::Kind::BareId) : std::nullopt});
      return;
    }
  // A creature's cell that does not name its creature reads as the creature
  // its portrait shows, before its level and marks (unless its row names
  // it beside the cell).
  if (const auto* slot = go->GetComponent<QVUICharacterBaseSlot>(); slot && InView(go))
    if (std::string name = PortraitName(slot); !name.empty()) {
      const engine::GameObject* row = go->parent();
      const std::vector<std::string> beside = uikit::VisibleTexts(row ? row : go);
      if (std::find(beside.begin(), beside.end(), name) == beside.end()) out.push_back({std::move(name), go, std::nullopt});
    }
  if (const auto* badge = go->GetComponent<uikit::UISprite>(); badge && InView(go) && Opaque(go)) {
    if (std::string words = StatusBadgeWords(badge->spriteName()); !words.empty())
      out.push_back({"(" + words + ")", go, std::nullopt});
    if (std::string words = StampWords(badge->spriteName()); !words.empty()) out.push_back({std::move(words), go, std::nullopt});
    // A gym board's first three places show a badge where the others show their figure.
    // Its pictures "40", "41" and "42" stand for the places 1 to 3.
    if (const auto* row = go->GetComponentInParent<QVChartItem>(); row && row->rankingSprite.Get() == badge) {
      const std::string& picture = badge->spriteName();
      std::int32_t n = 0;
      if (std::from_chars(picture.data(), picture.data() + picture.size(), n).ptr == picture.data() + picture.size() && n >= 40 && n <= 42)
        out.push_back({fmt::format("Ranking: {}", n - 39), go, std::nullopt});
    }
  }
  // A caption is read with its figure, and not at all without one.
  if (const auto* label = go->GetComponent<uikit::UILabel>();
      label && Shown(label) && !OwnPlate(label) &&
      (asTyped || (!CaptionsAFigure(label) && !IsCaption(label) && !RepeatsTheBadge(label) && !IsRestOfFigure(label) &&
                   !OnDragSurface(go)))) {
    bool named = false;
    std::string t = asTyped ? label->plainText() : Reading(label, &named);
    if (const uikit::UILabel* rest = asTyped ? nullptr : RestOfFigure(label); rest && !t.empty()) t += rest->plainText();
    // A royal seat's bar is known by its colour on the device: its trainer's
    // name stands in. So it does on a result page, whose bars stand apart
    // from the battle's lines that said whose they were.
    if (const auto* bar = go->GetComponentInParent<QVBattleHpBar>(); bar && bar->owner() && bar->m_nameLabel.Get() == label && !t.empty() &&
                                                                      (QVBattleDataMgr::SharedInstance()->IsRoyalPvp() || QVBattleScreen::IsResultShown()))
      if (const QVBattlePlayerEntity* side = bar->owner()->GetPlayerEntity(); side && !side->m_playerName.empty())
        t = side->m_playerName + "'s " + t;
    // A centred label's edge spaces are not seen.
    if (!asTyped) {
      t.erase(0, std::min(t.size(), t.find_first_not_of(' ')));
      t.erase(t.find_last_not_of(' ') + 1);
    }
    if (!asTyped && !t.empty()) t = OffButtonReading(go, std::move(t));
    if (!t.empty()) out.push_back({std::move(t), go, named ? std::optional(Fallback::Kind::ObjectName) : std::nullopt});
  }
  for (const engine::GameObject* child : go->children()) Pieces(child, skip, asTyped, out);
}

// The last active child of a holder of windows; null when none is up.
const engine::GameObject* TopChild(const engine::GameObject* holder) {
  for (auto it = holder->children().rbegin(); it != holder->children().rend(); ++it)
    if ((*it)->activeInHierarchy()) return *it;
  return nullptr;
}

// The window a UI camera shows: the object it hangs under; for the window
// stack's root, the window on top of the stack (through the UI system's own
// holder, which opens its windows inside it). `over`: set when that is a
// pop-up drawn over the stack's window, which it hides from the eye.
const engine::GameObject* WindowRoot(const engine::GameObject* camera, bool* over = nullptr) {
  const engine::GameObject* root = camera->parent() ? camera->parent() : camera;
  if (root->name() == "UIWindowRoot")
    if (const engine::GameObject* stack = camera->FindChild("ChildRoot"))
      if (const engine::GameObject* top = TopChild(stack)) {
        if (top->name() == "QVUISystem") {
          if (const engine::GameObject* inner = TopChild(top)) {
            // Another window of the UI system shown beneath it is hidden by it.
            if (over)
              for (const engine::GameObject* other : top->children()) *over |= other != inner && other->activeInHierarchy();
            top = inner;
          }
        } else if (const engine::GameObject* system = stack->FindChild("QVUISystem"); system && system->activeInHierarchy()) {
          // A pop-up of the UI system drawn over the stack's window (a panel
          // of its own, deeper) is what the player sees on top.
          auto depth = [](const engine::GameObject* go) {
            const auto* panel = go->GetComponent<uikit::UIPanel>();
            return panel ? panel->depth : std::numeric_limits<int>::min();
          };
          if (const engine::GameObject* inner = TopChild(system); inner && depth(inner) > depth(top)) {
            top = inner;
            if (over) *over = true;
          }
        }
        return top;
      }
  return root;
}

// Whether a tap on the object does something of its own: a drag area that
// only scrolls its list is no button, and the joystick is walked with the
// arrow keys.
// A question's buttons while it grows in or shrinks away: the question
// passes their taps over until it stands open.
bool QuestionNotOpenYet(const engine::GameObject* go) {
  for (; go; go = go->parent())
    if (const auto* query = go->GetComponent<QVQueryWindowBase>()) return !query->canClick();
  return false;
}

bool IsButton(const engine::GameObject* go) {
  if (go->GetComponent<uikit::UIJoystick>()) return false;
  if (QuestionNotOpenYet(go)) return false;
  // A reward cell shows what was won; only one with a tick box takes a tap.
  if (const auto* reward = go->GetComponent<QVUIItemRewardSlot>(); reward && !reward->m_isCheckBox) return false;
  // So does a forging cell used as a reward cell: its tap does nothing.
  if (go->GetComponent<QVMateralForgingSlot>()) return false;
  // A spare row of a wrap-around list, which no entry has filled, shows nothing.
  if (go->parent() && go->parent()->GetComponent<uikit::UIWrapContent>()) {
    bool words = false;
    for (const uikit::UILabel* l : go->GetComponentsInChildren<uikit::UILabel>())
      words = words || (Shown(l) && !l->plainText().empty());
    if (!words) return false;
  }
  for (const engine::Component* k : go->components()) {
    if (!k->isActiveAndEnabled() || !dynamic_cast<const uikit::TouchTarget*>(k) || dynamic_cast<const uikit::UIDragScrollView*>(k))
      continue;
    // A surface that only turns a model when dragged takes no tap.
    if (OnlyDragged(k)) continue;
    return true;
  }
  return false;
}

// The labels a layout draws over a picture button that holds none of its
// own: those beside it in a small holder with no other button (a drop-down's
// closed button and its label, a numbered tab and its number).
std::vector<const engine::GameObject*> LabelsOver(const engine::GameObject* go) {
  const engine::GameObject* holder = go->parent();
  if (!holder || holder->GetComponent<uikit::UIPanel>() || holder->children().size() > 4) return {};
  std::vector<const engine::GameObject*> labels;
  for (const engine::GameObject* c : holder->children()) {
    if (c == go || !c->activeSelf()) continue;
    if (!c->GetComponentsInChildren<uikit::BoxCollider>().empty()) return {};
    if (const auto* l = c->GetComponent<uikit::UILabel>(); l && Shown(l) && !l->plainText().empty()) labels.push_back(c);
  }
  return labels;
}

// The buttons of `root` that a panel of the same window lies over: no tap
// reaches them, and their own words are hidden with them.
std::vector<const engine::GameObject*> CoveredButtons(const engine::GameObject* root,
                                                      const std::vector<engine::GameObject*>& taps,
                                                      const std::vector<engine::GameObject*>& shownTaps) {
  std::vector<const engine::GameObject*> covered;
  for (const uikit::BoxCollider* box : root->GetComponentsInChildren<uikit::BoxCollider>()) {
    const engine::GameObject* go = box->gameObject();
    if (!box->isActiveAndEnabled() || std::find(taps.begin(), taps.end(), go) != taps.end() || !IsButton(go) || !InView(go))
      continue;
    const engine::GameObject* over = uikit::TouchDriver::Raycast(uikit::TouchDriver::ScreenPointOf(go));
    if (!over || screen::Within(over, go) || !screen::Within(over, root)) continue;
    // A holder of buttons still reached is no covered button of its own.
    if (std::any_of(shownTaps.begin(), shownTaps.end(), [go](const engine::GameObject* t) { return screen::Within(t, go); }))
      continue;
    covered.push_back(go);
  }
  return covered;
}

// The screen layers that carry no title on the device, named by what they
// are; empty for a window.
std::string LayerName(const engine::GameObject* root) {
  if (root->GetComponentInChildren<QVCityMainScreen>()) return HudTitle();
  if (root->GetComponentInChildren<QVCityTaskWindow>()) return "Tasks";
  if (root->GetComponentInChildren<QVCityLastChat>()) return "Chat";
  if (root->GetComponentInChildren<QVTopDialogTouchScreen>()) return "Speech";
  // The opening's speech over the login window, its panels put away.
  if (const engine::GameObject* speech = root->Find(qvlogin::kSpeechPanel); speech && speech->activeInHierarchy())
    return "Speech";
  if (root->GetComponentInChildren<QVComeUpTipsWindowBase>()) return "Notice";  // the rising notices
  if (root->GetComponentInChildren<QVUIRoyalSettlement>()) return "Royal battle result";
  if (root->GetComponentInChildren<AsyncLoadingScene>()) return "Loading";
  // The battle screen carries no title of its own until its result page.
  if (const engine::GameObject* battle = QVBattleScreen::Root(); battle && (root == battle || screen::Within(root, battle)))
    return "Battle";
  return {};
}

bool NamedTitle(const engine::GameObject* go) {
  for (int up = 0; go && up < 2; ++up, go = go->parent()) {
    std::string name = go->name();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name.find("title") != std::string::npos) return true;
  }
  return false;
}

// The window's title as it shows: its first label named a title (or held
// by one) that has words, outside its buttons; null when it shows none.
const uikit::UILabel* TitleOf(const engine::GameObject* root, const std::vector<engine::GameObject*>& taps) {
  // A window whose whole body takes a tap (a popup closed by a tap
  // anywhere) still shows its title: only buttons inside it hold none.
  std::vector<engine::GameObject*> inside;
  for (engine::GameObject* t : taps)
    if (t != root) inside.push_back(t);
  const auto first = [&inside](const engine::GameObject* under) -> const uikit::UILabel* {
    for (const uikit::UILabel* label : under->GetComponentsInChildren<uikit::UILabel>()) {
      if (!Shown(label) || Under(label->gameObject(), inside) || !NamedTitle(label->gameObject())) continue;
      const std::string text = label->plainText();
      const auto letters = std::count_if(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c) || c >= 0x80; });
      if (letters >= 2) return label;
    }
    return nullptr;
  };
  // The battle's result page lies over the battle screen: its own title
  // (won or lost) names the screen, not the battle's.
  if (const QVBattleResultPanel* result = QVBattleScreen::IsResultShown() ? QVBattleScreen::ResultPanel() : nullptr;
      result && screen::Within(result->gameObject(), root))
    if (const uikit::UILabel* title = first(result->gameObject())) return title;
  return first(root);
}

// Whether a word of a text is shaped as a text key: capitals and digits
// joined by underscores ("SHOP_TITLE_8"), or an unfilled placeholder ("{0}").
bool KeyShaped(std::string_view word) {
  if (word.size() >= 3 && word.front() == '{' && word.back() == '}')
    return std::all_of(word.begin() + 1, word.end() - 1, [](unsigned char c) { return std::isdigit(c); });
  if (word.empty() || !std::isupper(static_cast<unsigned char>(word.front())) || word.find('_') == std::string_view::npos)
    return false;
  return std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isupper(c) || std::isdigit(c) || c == '_'; });
}

const char* Tagged(const engine::GameObject* go) {
  for (const engine::GameObject* g = go; g; g = g->parent()) {
    const std::string& t = g->tag();
    if (t == Tag::GroundTag) return nullptr;  // a room's floor inside its building
    if (t == Tag::AirWallTag || t == Tag::HouseTag || t == Tag::TreeTag || t == Tag::DoorTag) return "#";
    if (t == Tag::GrassTag || t == Tag::GrassGroundTag) return "\"";
    if (t == Tag::FishTag || t.find("Water") != std::string::npos) return "~";
    if (t == Tag::NpcTag || t == Tag::NpcEvent || t == Tag::PatrolTag) return "N";
    if (t == Tag::PortalTag) return "O";
    if (t == QVSceneDataMgr::Tag_PickUp || t == QVSceneDataMgr::Tag_ChamChestPickUp) return "$";
    if (g->layer() == Tag::Layer_OtherPlayer) return "P";
  }
  return nullptr;
}

// The cells of a map line (cell k centred at origin + k * size) a span
// covers: those whose centre lies inside it, so a wall the trainer stands
// against is drawn beside him, not under him; a span thinner than a cell
// marks the cell nearest its middle.
std::pair<int, int> CoveredCells(float lo, float hi, float origin, float size) {
  constexpr float kEdge = 1e-3f;
  int first = static_cast<int>(std::ceil((lo - origin) / size + kEdge));
  int last = static_cast<int>(std::floor((hi - origin) / size - kEdge));
  if (first > last) first = last = static_cast<int>(std::lround(((lo + hi) / 2 - origin) / size));
  return {first, last};
}

int Rank(char c) {
  switch (c) {
    case '"': return 1;
    case '~': return 2;
    case '#': return 3;
    case 'O': return 4;
    case 'N': return 5;
    case '$': return 6;
    case 'P': return 7;
    default: return 0;
  }
}

std::optional<Fighter> FighterOf(const QVBattleHpBar* bar) {
  Fighter f;
  const QVCharacterEntity* c = bar ? bar->owner() : nullptr;
  // A plate is down until its creature comes out.
  if (!c || !bar->gameObject()->activeInHierarchy()) return std::nullopt;
  f.name = bar->m_nameLabel ? bar->m_nameLabel->plainText() : c->m_characterName;
  f.level = bar->m_lvLabel ? bar->m_lvLabel->plainText() : std::string();
  f.hp = c->GetCurrHp();
  f.maxHp = c->GetDefaultHp();
  for (const auto& item : bar->debuffItems())
    if (engine::GameObject* go = item.m_goItem.Get(); go && go->activeInHierarchy()) {
      std::vector<Piece> pieces;
      Pieces(go, {}, false, pieces);
      std::string t;
      for (const Piece& piece : pieces) t += (t.empty() ? "" : " ") + piece.text;
      if (!t.empty()) f.statuses.push_back(t);
    }
  return f;
}

// A royal battle side's creature on the field, with its trainer's name.
std::optional<Fighter> RoyalFighterOf(const QVBattlePlayerEntity* side) {
  if (!side || side->GetCurrEntityList().empty()) return std::nullopt;
  const QVCharacterEntity* c = side->GetCurrEntityList().front();
  if (!c) return std::nullopt;
  Fighter f;
  f.trainer = side->m_playerName;
  f.name = c->m_characterName;
  if (c->m_cardInfo) f.level = fmt::format("Lv.{}", c->m_cardInfo->level);
  f.hp = c->GetCurrHp();
  f.maxHp = c->GetDefaultHp();
  return f;
}

// The royal battle as its player follows it: the own creature, each other
// seat's, and the phase (the own choice is open until it is sent).
std::optional<BattleView> RoyalBattleOf(const QVRoyalPvpEntityMgr* royal) {
  const QVBattleDataMgr* store = QVBattleDataMgr::SharedInstanceIfMade();
  if (!royal || !store || royal->IsGameOver()) return std::nullopt;
  BattleView b;
  for (const QVBattlePlayerEntity* side : store->GetPlayerEntityList()) {
    std::optional<Fighter> f = RoyalFighterOf(side);
    if (!f) continue;
    if (side == royal->SelfPlayer()) b.mine = std::move(f);
    else b.rivals.push_back(std::move(*f));
  }
  const QVBattlePlayerEntity* self = royal->SelfPlayer();
  std::string phase;
  if (royal->IsEntering()) phase = "the trainers send out their creatures";
  else if (self && QVRoyalPvpEntityMgr::CheckPlayerDead(self)) phase = "your team is out";
  // The round's end is sent after a play-out too: no move is chosen until the next turn opens.
  else if (royal->IsHaveOperation() && royal->IsRoundOver()) phase = "waiting for every trainer to finish the last turn";
  else if (royal->IsHaveOperation()) phase = "your move is sent; waiting for the others";
  else if (royal->IsQueuePlaying()) phase = "the moves play out";
  else phase = "choose your move (the count-down picks one when it runs out)";
  const std::int32_t turn = royal->IsQueuePlaying() ? royal->QueueTurn() : QVBattleDataMgr::m_staTurnCount;
  b.turn = fmt::format("Royal battle, turn {}: {}", turn, phase);
  return b;
}

// Whose creature a log line is about: the one the battle tells it about.
// A line that names a creature on the field but comes without one is marked
// by the one side whose creature it names (two alike creatures' names alone
// do not tell), and logged: every such line should come with its creature.
const QVCharacterEntity* LineCreature(const std::string& line, const QVCharacterEntity* who) {
  if (who) return who;
  if (const QVCharacterEntity* about = QVGameUtils::ToldAbout()) return about;
  const QVBattleDataMgr* store = QVBattleDataMgr::SharedInstanceIfMade();
  if (!store) return nullptr;
  const QVCharacterEntity* found = nullptr;
  for (const QVBattlePlayerEntity* side : store->GetPlayerEntityList())
    for (const QVCharacterEntity* c : side->GetCurrEntityList()) {
      if (!c || c->m_characterName.empty() || line.find(c->m_characterName) == std::string::npos) continue;
      if (found && found->GetPlayerEntity() != c->GetPlayerEntity()) return nullptr;
      found = c;
    }
  if (found) engine::Debug::Log("battle line told without its creature, marked by the name in it: " + line);
  return found;
}

// The mark of a line's side, as the plates read; where more than two
// trainers fight, a foe's line names its trainer.
std::string SideMark(const QVCharacterEntity* c) {
  if (c->GetCampType() == CampType::E_PLAYER) return "Mine: ";
  const QVBattleDataMgr* store = QVBattleDataMgr::SharedInstanceIfMade();
  const QVBattlePlayerEntity* side = c->GetPlayerEntity();
  if (store && side && !side->m_playerName.empty() && store->GetPlayerEntityList().size() > 2)
    return "Foe (" + side->m_playerName + "): ";
  return "Foe: ";
}

}  // namespace

ScreenReader::ScreenReader() {
  events::Messenger::AddListener<std::string, QVCharacterEntity*>(
      QVMacro::CST_BATTLE_UPDATE_DIALOG, this, [this](const std::string& text, QVCharacterEntity* who) {
        std::string line = uikit::StripMarkup(text);
        std::replace(line.begin(), line.end(), '\n', ' ');
        if (line.empty()) return;
        // The device shows whose creature speaks by the creature that moves;
        // a line about a creature is marked as the plates are.
        if (const QVCharacterEntity* c = LineCreature(line, who)) {
          const std::string mark = SideMark(c);
          // A mark naming the trainer already says whose the creature is:
          // the line's own "<trainer>'s " would say it twice.
          if (const QVBattlePlayerEntity* side = c->GetPlayerEntity();
              side && !side->m_playerName.empty() && mark.find("(" + side->m_playerName + ")") != std::string::npos &&
              line.starts_with(side->m_playerName + "'s "))
            line.erase(0, side->m_playerName.size() + 3);
          line = mark + line;
        }
        lines_.push_back(std::move(line));
        while (lines_.size() > kBattleLines) lines_.pop_front();
      });
  events::Messenger::AddListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, this, [this] { lines_.clear(); });
}

ScreenReader::~ScreenReader() {
  events::Messenger::RemoveListener<std::string, QVCharacterEntity*>(QVMacro::CST_BATTLE_UPDATE_DIALOG, this);
  events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, this);
}

void ScreenReader::Note(Fallback::Kind kind, const std::string& window, const std::string& shown,
                        const engine::GameObject* from) {
  fallbacks_.push_back({kind, window, shown, screen::PathOf(from)});
}

void ScreenReader::CheckKeys(const std::string& window, const std::string& text, const engine::GameObject* from) {
  // A whole text the localisation has a key of, with other words behind it.
  if (uikit::Localization::Exists(text) && uikit::Localization::Get(text) != text)
    return Note(Fallback::Kind::RawKey, window, text, from);
  size_t i = 0;
  while (i < text.size()) {
    const size_t end = text.find_first_of(" \t\n,.:;!?()[]\"'", i);
    const std::string_view word = std::string_view(text).substr(i, end == std::string::npos ? std::string::npos : end - i);
    if (KeyShaped(word)) return Note(Fallback::Kind::RawKey, window, text, from);
    if (end == std::string::npos) break;
    i = end + 1;
  }
}

namespace {

// The lists of a window that hold more rows than their clips show.
std::vector<uikit::UIScrollView*> ScrollingLists(engine::GameObject* root) {
  std::vector<uikit::UIScrollView*> lists;
  for (uikit::UIScrollView* list : root->GetComponentsInChildren<uikit::UIScrollView>())
    if (list->isActiveAndEnabled() && list->canDrag() && list->shouldMove() && InView(list->gameObject())) lists.push_back(list);
  return lists;
}

// Whether the list's clip cuts rows away on the side a scroll `forward`
// (down, or right) or back would bring in.
bool HasRowsBeyond(const uikit::UIScrollView* list, bool forward) {
  const uikit::Bounds content = list->contentBounds(), clip = list->clipBounds();
  constexpr float kSlack = 0.5f;
  if (list->movement == uikit::UIScrollView::Movement::Horizontal)
    return forward ? content.right > clip.right + kSlack : content.left < clip.left - kSlack;
  return forward ? content.bottom < clip.bottom - kSlack : content.top > clip.top + kSlack;
}

// A wrap-around list moves its rows about as it scrolls without changing
// their order among its children: the buttons of its rows are put in the
// order the rows show in, top row (or leftmost) first, each row's own
// buttons as they were.
void InRowOrder(std::vector<engine::GameObject*>& taps) {
  std::map<const uikit::UIWrapContent*, std::vector<size_t>> lists;
  const auto rowOf = [](const engine::GameObject* go) -> const engine::GameObject* {
    for (; go && go->parent(); go = go->parent())
      if (go->parent()->GetComponent<uikit::UIWrapContent>()) return go;
    return nullptr;
  };
  for (size_t i = 0; i < taps.size(); ++i)
    if (const engine::GameObject* row = rowOf(taps[i])) lists[row->parent()->GetComponent<uikit::UIWrapContent>()].push_back(i);
  for (const auto& [wrap, at] : lists) {
    std::vector<engine::GameObject*> rows;
    for (size_t i : at) rows.push_back(taps[i]);
    std::stable_sort(rows.begin(), rows.end(), [&](const engine::GameObject* a, const engine::GameObject* b) {
      const engine::Vector3 pa = rowOf(a)->transform().localPosition, pb = rowOf(b)->transform().localPosition;
      return wrap->horizontal ? pa.x < pb.x : pa.y > pb.y;
    });
    for (size_t k = 0; k < at.size(); ++k) taps[at[k]] = rows[k];
  }
}

}  // namespace

Window ScreenReader::ReadWindow(engine::GameObject* camera, bool top) {
  Window w;
  std::vector<engine::GameObject*> taps = top ? uikit::TappablesAnywhere({camera}) : uikit::Tappables({camera});
  InRowOrder(taps);
  std::vector<engine::GameObject*> shownTaps;
  // A list's card whose middle its list clips away is not offered: only a
  // strip of it shows, its words hidden with it (the next scroll brings it in).
  std::vector<const engine::GameObject*> clippedCards;
  for (engine::GameObject* go : taps) {
    if (!InView(go) || !IsButton(go)) continue;
    if (ClippedAway(go)) clippedCards.push_back(go);
    else if (!PanelsFadedOut(go) && !Flattened(go)) shownTaps.push_back(go);
  }
  bool popUp = false;
  const engine::GameObject* root = WindowRoot(camera, &popUp);
  const uikit::UILabel* title = TitleOf(root, shownTaps);
  const std::string layer = LayerName(root);
  const bool speech = layer == "Speech";
  if (title) {
    w.name = title->plainText();
  } else if (!layer.empty()) {
    w.name = layer;
  } else {
    w.name = NameInWords(root->name());
    Note(Fallback::Kind::ObjectName, w.name, w.name, root);
  }
  CheckKeys(w.name, w.name, title ? title->gameObject() : root);
  // A card laid over its window on a panel of its own, closed by a tap on
  // it, holds buttons of its own (its places): it reads as its own label
  // ("Close"), and what it shows is read as the window's words.
  std::map<const engine::GameObject*, std::vector<const engine::GameObject*>> covers;
  for (const engine::GameObject* go : shownTaps) {
    if (!go->GetComponent<uikit::UIPanel>() ||
        std::none_of(shownTaps.begin(), shownTaps.end(), [go](const engine::GameObject* t) { return t != go && screen::Within(t, go); }))
      continue;
    std::vector<const engine::GameObject*> own;
    for (const engine::GameObject* c : go->children())
      if (const auto* l = c->GetComponent<uikit::UILabel>(); l && l != title && c->activeSelf() && Shown(l) && !l->plainText().empty())
        own.push_back(c);
    if (!own.empty()) covers.emplace(go, std::move(own));
  }
  std::vector<const engine::GameObject*> skip;
  for (const engine::GameObject* go : shownTaps)
    if (const auto cover = covers.find(go); cover != covers.end()) skip.insert(skip.end(), cover->second.begin(), cover->second.end());
    else skip.push_back(go);
  if (title) skip.push_back(title->gameObject());
  if (top)
    for (const engine::GameObject* go : CoveredButtons(root, taps, shownTaps)) skip.push_back(go);
  skip.insert(skip.end(), clippedCards.begin(), clippedCards.end());
  // A button with no words that would read as its object's name reads the
  // words drawn over it, which are then not read again beside it.
  std::map<const engine::GameObject*, std::vector<const engine::GameObject*>> over;
  for (const engine::GameObject* go : shownTaps) {
    std::vector<Piece> inside;
    std::optional<Fallback::Kind> fallback;
    if (speech || go->GetComponent<uikit::UIInput>()) continue;
    Pieces(go, {}, false, inside);
    if (!inside.empty() || (NameOf(go, &fallback), !fallback)) continue;
    if (std::vector<const engine::GameObject*> labels = LabelsOver(go); !labels.empty()) {
      skip.insert(skip.end(), labels.begin(), labels.end());
      over.emplace(go, std::move(labels));
    }
  }
  std::vector<Piece> pieces;
  Pieces(popUp ? root : camera, skip, false, pieces);
  // Each rising notice is a line of its own, though its words repeat another's.
  if (top) {
    topNotices_.clear();
    for (const Piece& piece : pieces) {
      const engine::GameObject* tip = piece.from;
      while (tip && !tip->GetComponent<QVComeUpTipsItem>()) tip = tip->parent();
      topNotices_.emplace_back(piece.text, tip);
    }
  }
  for (Piece& piece : pieces) {
    if (piece.fallback) Note(*piece.fallback, w.name, piece.text, piece.from);
    CheckKeys(w.name, piece.text, piece.from);
    w.texts.push_back(std::move(piece.text));
  }
  for (engine::GameObject* go : shownTaps) {
    // A window with a camera of its own inside another's is reached through
    // both: its buttons are numbered once, in the window read first.
    if (std::any_of(reading_.begin(), reading_.end(), [go](const auto& read) { return read.Get() == go; })) continue;
    Tappable t;
    t.number = static_cast<int>(reading_.size()) + 1;
    reading_.emplace_back(go);
    auto* input = go->GetComponent<uikit::UIInput>();
    // The buttons inside a button (a card's places on the cover that closes
    // it) are read as their own, not as its words too.
    std::vector<const engine::GameObject*> inner;
    for (const engine::GameObject* other : shownTaps)
      if (other != go && screen::Within(other, go)) inner.push_back(other);
    std::vector<Piece> inside;
    if (const auto cover = covers.find(go); cover != covers.end())
      for (const engine::GameObject* label : cover->second) Pieces(label, {}, false, inside);
    else
      Pieces(go, inner, input != nullptr, inside);
    std::string texts;
    // A row names its creature once: its portrait read by name goes first,
    // the row's own label naming it again is passed over.
    std::vector<std::string> portraits;
    // So does a panel or a cell its item: words another of its words holds
    // ("Trainer Cap" beside "Trainer Cap+13", a stone's name beside
    // "Chosen: Spirit Fist Stone"), or said before, are read once.
    const auto saidInAnother = [&inside](const Piece& piece) {
      const std::string& p = piece.text;
      if (p.empty() || !std::isalpha(static_cast<unsigned char>(p[0]))) return false;
      for (const Piece& other : inside) {
        if (&other == &piece) break;
        if (other.text == p) return true;
      }
      const auto bound = [](const std::string& s, size_t at) { return at >= s.size() || !std::isalnum(static_cast<unsigned char>(s[at])); };
      for (const Piece& other : inside) {
        if (&other == &piece || other.text.size() <= p.size()) continue;
        for (size_t at = other.text.find(p); at != std::string::npos; at = other.text.find(p, at + 1))
          if ((at == 0 || bound(other.text, at - 1)) && bound(other.text, at + p.size())) return true;
      }
      return false;
    };
    for (const Piece& piece : inside) {
      if (saidInAnother(piece)) continue;
      if (piece.from && piece.from->GetComponent<QVUICharacterBaseSlot>()) {
        portraits.push_back(piece.text);
      } else if (piece.from && piece.from->GetComponent<uikit::UILabel>() &&
                 std::find(portraits.begin(), portraits.end(), piece.text) != portraits.end()) {
        continue;
      }
      if (piece.fallback) Note(*piece.fallback, w.name, piece.text, piece.from);
      texts += (texts.empty() ? "" : " ") + piece.text;
    }
    if (input) {
      t.input = true;
      t.focused = focused_.Get() == go;
      // An empty field shows its prompt; its name says what goes in.
      std::string prompt = input->defaultText;
      if (prompt.empty()) {
        prompt = NameInWords(go->name());
        Note(Fallback::Kind::ObjectName, w.name, prompt, go);
      }
      t.text = prompt + ": " + (input->value().empty() ? std::string() : FacesInWords(texts));
    } else if (!texts.empty()) {
      CheckKeys(w.name, texts, go);
      t.text = texts + StateOf(go);
    } else if (speech) {
      t.text = "Go on";  // a tap anywhere moves the speech on
    } else {
      std::optional<Fallback::Kind> fallback;
      t.text = NameOf(go, &fallback);
      if (const auto drawn = over.find(go); drawn != over.end()) {
        std::string words;
        for (const engine::GameObject* label : drawn->second) {
          std::vector<Piece> read;
          Pieces(label, {}, false, read);
          for (const Piece& piece : read) {
            if (piece.fallback) Note(*piece.fallback, w.name, piece.text, piece.from);
            words += (words.empty() ? "" : " ") + piece.text;
          }
        }
        if (!words.empty()) {
          t.text = std::move(words);
          fallback.reset();
        }
      }
      if (fallback) Note(*fallback, w.name, t.text, go);
      t.text += StateOf(go);
    }
    // A lure button shows only its count ("X6"): its lure's name goes first.
    if (const auto* lure = go->GetComponent<DetectItem>(); lure && lure->id > 0)
      if (std::string name = ItemName(lure->id); !name.empty() && t.text.rfind(name, 0) != 0) t.text = name + " " + t.text;
    // An adventurer row's buy button buys the pieces its stepper counts.
    if (const auto* row = go->parent() ? go->parent()->GetComponent<QVRiskerItem>() : nullptr; row && go->name() == "BuyBtn")
      if (std::string goods = ItemName(row->m_data.itemId); !goods.empty())
        t.text += " (" + goods + " \u00d7" + std::to_string(row->m_curNum) + ")";
    // A loop recharge row's claim names its threshold, however many rows are live.
    if (const auto* row = go->GetComponentInParent<QVActivityLoopCharingRewardItem>();
        row && row->m_receiveBtn.Get() == go && row->m_titleLabel && Shown(row->m_titleLabel.Get()))
      t.text += " (" + row->m_titleLabel.Get()->plainText() + ")";
    w.tappables.push_back(std::move(t));
  }
  // A mark of choice is set aside while twins are told apart: a chosen rune
  // and its unchosen twin still say which each is.
  constexpr std::string_view kChosen = " (chosen)";
  std::vector<bool> chosen;
  for (Tappable& t : w.tappables) {
    chosen.push_back(t.text.size() > kChosen.size() && t.text.ends_with(kChosen));
    if (chosen.back()) t.text.resize(t.text.size() - kChosen.size());
  }
  // Buttons reading alike (a row's "Add a point") say whose row they sit
  // on, so a number picks the row the player means however the list shifts.
  std::vector<std::string> read;
  for (const Tappable& t : w.tappables) read.push_back(t.text);
  const auto alike = [&read](size_t i) { return std::count(read.begin(), read.end(), read[i]) > 1; };
  // The words of each alike button's row, read only where a button has a twin.
  std::vector<std::vector<std::string>> rows(read.size());
  // A row holding a twin is the whole window or panel (its Close beside a
  // popup's): a figure there ("Prayers left: 3") names no button.
  std::vector<bool> holdsTwin(read.size(), false);
  const auto at = [&](size_t i) { return reading_[static_cast<size_t>(w.tappables[i].number - 1)].Get(); };
  // Words another button reads are its own, not the row's (a list's next row, a close).
  auto aButtons = [&read](const std::string& words) {
    return std::any_of(read.begin(), read.end(), [&](const std::string& other) { return other.find(words) != std::string::npos; });
  };
  for (size_t i = 0; i < read.size(); ++i)
    if (alike(i)) {
      const engine::GameObject* go = at(i);
      const engine::GameObject* row = go ? go->parent() : nullptr;
      if (!row) continue;
      const auto twinWithin = [&](const engine::GameObject* r) {
        for (size_t j = 0; j < read.size(); ++j)
          if (j != i && read[j] == read[i] && at(j) && screen::Within(at(j), r)) return true;
        return false;
      };
      const auto ownWords = [&](const engine::GameObject* r) {
        for (const uikit::UILabel* label : uikit::VisibleLabels(r))
          if (!IsCaption(label) && !aButtons(label->plainText())) return true;
        return false;
      };
      // A row of buttons alone (a panel's Strengthen beside its Wear) names
      // nothing: the panel holding it, and not its twin, does, by its heading first.
      // A dialog laid over the window on a panel of its own is named by its
      // own words, never by the window's under it.
      const bool climb = !ownWords(row);
      if (climb)
        while (row->parent() && !twinWithin(row->parent()) && !row->GetComponent<uikit::UIPanel>()) row = row->parent();
      std::vector<const uikit::UILabel*> labels = uikit::VisibleLabels(row);
      if (climb)
        std::stable_sort(labels.begin(), labels.end(), [](const uikit::UILabel* a, const uikit::UILabel* b) {
          return a->worldBounds().center().y > b->worldBounds().center().y;
        });
      holdsTwin[i] = twinWithin(row);
      for (const uikit::UILabel* label : labels) {
        if (IsCaption(label)) continue;  // a caption names no row
        // Another button's words are its own, though it is hidden or covered
        // (the HUD's "Hide chat" beside the left list's Trainer).
        if (InOtherButton(label->gameObject(), row, go)) continue;
        // A figure its caption names ("Level: +3", a rune's level) tells alike rows apart.
        const std::string plain = label->plainText();
        rows[i].push_back(IsBareFigure(plain) && CaptionBeside(label) ? Reading(label) : plain);
      }
    }
  // A twin drawn inside another button (a stone in its groove) is that
  // button's: it says whose, where the holders read apart.
  std::vector<std::string> holder(read.size());
  for (size_t i = 0; i < read.size(); ++i) {
    if (!alike(i) || !at(i)) continue;
    for (const engine::GameObject* up = at(i)->parent(); up && holder[i].empty(); up = up->parent())
      for (size_t j = 0; j < read.size(); ++j)
        if (j != i && at(j) == up && read[j] != read[i]) holder[i] = read[j];
  }
  const auto holdersApart = [&](size_t i) {
    if (holder[i].empty()) return false;
    for (size_t j = 0; j < read.size(); ++j)
      if (j != i && read[j] == read[i] && (holder[j].empty() || holder[j] == holder[i])) return false;
    return true;
  };
  std::vector<bool> named(read.size(), false);
  for (size_t i = 0; i < read.size(); ++i) named[i] = holdersApart(i);
  for (size_t i = 0; i < read.size(); ++i)
    if (named[i]) w.tappables[i].text += " (" + holder[i] + ")";
  // A card's Close beside its window's says whose card it closes: the
  // first name the card shows.
  for (size_t i = 0; i < read.size(); ++i) {
    const auto cover = alike(i) && !named[i] ? covers.find(at(i)) : covers.end();
    if (cover == covers.end()) continue;
    for (const uikit::UILabel* label : uikit::VisibleLabels(cover->first)) {
      const engine::GameObject* lgo = label->gameObject();
      const std::string words = label->plainText();
      if (std::find(cover->second.begin(), cover->second.end(), lgo) != cover->second.end() || IsCaption(label) ||
          words.empty() || IsBareFigure(words) || std::any_of(shownTaps.begin(), shownTaps.end(), [&](const engine::GameObject* t) {
            return t != cover->first && screen::Within(lgo, t);
          }))
        continue;
      w.tappables[i].text += " (" + words + ")";
      named[i] = true;
      break;
    }
  }
  // The window's own Close beside a panel's names the window it closes, by
  // its title, not by the first words the window shows ("Close (Friends)").
  // Its twins lie inside it, or on a dialog's panel laid over the window.
  const auto overIt = [&](size_t i) {
    for (size_t j = 0; j < read.size(); ++j) {
      if (j == i || read[j] != read[i] || !at(j) || !at(i)) continue;
      bool over = false;
      for (const engine::GameObject* up = at(j)->parent(); up && up != root && !over; up = up->parent())
        over = up->GetComponent<uikit::UIPanel>() && !screen::Within(at(i), up);
      if (!over) return false;
    }
    return true;
  };
  std::vector<bool> ownClose(read.size(), false);
  for (size_t i = 0; i < read.size(); ++i) ownClose[i] = alike(i) && read[i] == "Close" && (holdsTwin[i] || overIt(i));
  for (size_t i = 0; i < read.size(); ++i) {
    if (named[i] || !title || !ownClose[i]) continue;
    const bool alone = std::none_of(read.begin(), read.end(), [&](const std::string& other) {
      const size_t j = static_cast<size_t>(&other - read.data());
      return j != i && other == read[i] && ownClose[j];
    });
    if (!alone) continue;
    w.tappables[i].text += " (" + w.name + ")";
    named[i] = true;
  }
  for (size_t i = 0; i < w.tappables.size(); ++i) {
    Tappable& t = w.tappables[i];
    if (t.input || !alike(i) || named[i]) continue;
    // Words every alike row shows (a caption) tell none of them apart.
    auto shared = [&](const std::string& words) {
      for (size_t j = 0; j < rows.size(); ++j)
        if (j != i && read[j] == read[i] && std::find(rows[j].begin(), rows[j].end(), words) == rows[j].end()) return false;
      return true;
    };
    const auto figure = [](const std::string& words) { return std::any_of(words.begin(), words.end(), [](unsigned char c) { return std::isdigit(c); }); };
    // A name tells a row apart better than a bare count its row shows ("Likes: 3", "Lv.59"): those are taken last.
    const auto telling = [&](const std::string& beside) {
      return !beside.empty() && !IsBareFigure(beside) && !(holdsTwin[i] && figure(beside)) && t.text.rfind(beside, 0) != 0 &&
             !aButtons(beside) && !shared(beside);
    };
    // A figure after a one-word caption ("Likes: 3", "Lv.59") is a count, and
    // so is a progress after any caption ("Sp. Attack: 0/100", as "Attack: 0/100").
    const auto count = [](const std::string& words) {
      const size_t mark = words.find_last_of(":.");
      if (mark == std::string::npos || mark == 0 || !IsBareFigure(words.substr(mark + 1))) return false;
      return words.find(' ') >= mark || words.find('/', mark) != std::string::npos;
    };
    auto told = std::find_if(rows[i].begin(), rows[i].end(), [&](const std::string& b) { return telling(b) && !count(b); });
    if (told == rows[i].end()) told = std::find_if(rows[i].begin(), rows[i].end(), telling);
    if (told != rows[i].end()) t.text += " (" + *told + ")";
  }
  for (size_t i = 0; i < w.tappables.size(); ++i)
    if (chosen[i]) w.tappables[i].text += kChosen;
  // Marked after the rows are named: a greyed twin still says whose row it is.
  for (Tappable& t : w.tappables)
    if (const engine::GameObject* go = reading_[static_cast<size_t>(t.number - 1)].Get(); go && !t.input && Greyed(go))
      t.text += " (greyed)";
  // Only the window on top is scrolled (ScrollList), so only its lists are looked for.
  const std::vector<uikit::UIScrollView*> lists = top ? ScrollingLists(camera) : std::vector<uikit::UIScrollView*>{};
  w.listScrolls = !lists.empty();
  // Which way any list (] and [ move the first that can go) has rows its clip cuts away.
  for (const uikit::UIScrollView* list : lists) {
    w.listOn = w.listOn || HasRowsBeyond(list, true);
    w.listBack = w.listBack || HasRowsBeyond(list, false);
  }
  return w;
}

std::string TrainerDoing(QVSceneDataMgr::PlayerState state) {
  using S = QVSceneDataMgr::PlayerState;
  switch (state) {
    // A battle is starting or waits to: an encounter hit, an opponent
    // blocking his way, the hunting grounds between their battles; the map
    // is not read during a battle.
    case S::EnterBattle: return "about to battle";
    case S::Dialog: return "talking";
    case S::TaskPathfinding: return "walking to the task";
    case S::SubmitPet: return "handing in a creature";
    case S::Transmit: return "travelling";
    case S::Backing: return "going back to town";
    case S::PickUpItem: return "picking up";
    case S::Healing: return "healing the team";
    case S::Hunting: return "hunting";
    case S::FishingReady:
    case S::IsFishing: return "fishing";
    default: return "";
  }
}

// The emoticon now playing over the trainer's own plate, by its number; empty when none.
std::string OwnEmoticon() {
  const QVPlayerControllerEntity* trainer = QVPlayerControllerEntity::SharedInstance();
  if (!trainer) return {};
  for (const QVShowNameController* plate : engine::FindObjectsOfType<QVShowNameController>()) {
    const engine::GameObject* followed = plate->m_FollowTarget.Get();
    const uikit::UISprite* face = plate->m_ExpressionSprite;
    if (!followed || !screen::Within(followed, trainer->gameObject()) || !face || !face->isActiveAndEnabled()) continue;
    const std::string& frame = face->spriteName();
    return frame.substr(0, frame.find('_'));
  }
  return {};
}

std::string HudTitle() {
  if (!QVSceneMgr::Instance) return "Map";
  const auto* area = QVSceneDataMgr::SharedInstance()->GetAreaInfo(QVSceneMgr::Instance->areaId());
  return area ? std::string(area->m_areaName) : std::to_string(QVSceneMgr::Instance->areaId());
}

MapView ScreenReader::ReadMap() {
  MapView m;
  QVPlayerControllerEntity* trainer = QVPlayerControllerEntity::SharedInstance();
  const engine::Vector3 p = trainer->transform().position();
  readCentre_ = p;
  m.x = p.x;
  m.z = p.z;
  m.state = TrainerDoing(QVSceneDataMgr::playerState);
  // An emoticon playing over his own plate, by the number its frames are named with ("2_0").
  if (const std::string shown = OwnEmoticon(); !shown.empty())
    m.state = (m.state.empty() ? std::string() : m.state + ", ") + "showing emoticon " + shown;
  m.area = HudTitle();
  m.rows.assign(kMapRows, std::string(kMapColumns, ' '));
  for (const engine::Collider* c : engine::FindObjectsOfType<engine::Collider>()) {
    if (!c->isActiveAndEnabled() || screen::Within(c->gameObject(), trainer->gameObject())) continue;
    const char* mark = Tagged(c->gameObject());
    if (!mark) continue;
    const engine::Bounds3 b = c->bounds();
    const auto [x0, x1] = CoveredCells(b.min.x, b.max.x, p.x, 0.5f);
    const auto [z0, z1] = CoveredCells(b.min.z, b.max.z, p.z, 1.0f);
    const int c0 = std::max(0, x0 + kMapColumns / 2), c1 = std::min(kMapColumns - 1, x1 + kMapColumns / 2);
    const int r0 = std::max(0, kMapRows / 2 - z1), r1 = std::min(kMapRows - 1, kMapRows / 2 - z0);
    for (int r = r0; r <= r1; ++r)
      for (int col = c0; col <= c1; ++col)
        if (Rank(*mark) > Rank(m.rows[r][col])) m.rows[r][col] = *mark;
  }
  m.rows[kMapRows / 2][kMapColumns / 2] = '@';
  // The nearest one to talk to, by name, with how far and which way.
  const QVNpc* nearest = nullptr;
  float best = 0;
  for (const QVNpc* npc : engine::FindObjectsOfType<QVNpc>()) {
    const auto* row = npc->LocalNpcData();
    if (!npc->gameObject()->activeInHierarchy() || !row || row->m_name.empty()) continue;
    const engine::Vector3 q = npc->transform().position();
    const float d = std::hypot(q.x - p.x, q.z - p.z);
    if (!nearest || d < best) nearest = npc, best = d;
  }
  if (nearest) {
    const engine::Vector3 q = nearest->transform().position();
    // Named as its plate over its head reads (a road opponent's is the
    // trainer it stands for), else by its record.
    std::string name = nearest->LocalNpcData()->m_name;
    if (const QVShowPlayerInfo* hud = QVShowPlayerInfo::Instance)
      if (const QVShowNameController* plate = hud->FindTarget(nearest->NpcId()); plate && plate->m_NameLabel)
        if (std::string shown = plate->m_NameLabel->plainText(); !shown.empty()) name = std::move(shown);
    name = uikit::StripMarkup(name);
    // A plate spaces its level off; the legend's line takes single spaces.
    name.erase(std::unique(name.begin(), name.end(), [](char a, char b) { return a == ' ' && b == ' '; }), name.end());
    m.nearest = name + ", " + std::to_string(std::lround(best)) + " m";
    if (best >= 0.5f) {
      static constexpr const char* kWays[] = {"east", "north-east", "north", "north-west", "west", "south-west", "south", "south-east"};
      const double turn = std::atan2(q.z - p.z, q.x - p.x) / (2 * 3.14159265358979) * 8;
      m.nearest += std::string(" ") + kWays[(static_cast<int>(std::lround(turn)) % 8 + 8) % 8];
    }
  }
  return m;
}

ScreenModel ScreenReader::Read(const std::string& server) {
  ScreenModel model;
  reading_.clear();
  topRoot_ = {};
  fallbacks_.clear();
  if (!focused_.Get() || !focused_->activeInHierarchy()) focused_ = {};
  if (pressEnds_ >= 0 && engine::Time::timeAsDouble() >= pressEnds_) ReleaseJoystick();

  // The last toast, kept a few seconds after it fades.
  const double now = engine::Time::realtimeSinceStartupAsDouble();
  QVPopupWindow* popup = QVPopupWindow::m_self;
  if (popup && popup->gameObject()->activeInHierarchy() && popup->m_contentLabel &&
      popup->m_contentLabel->isActiveAndEnabled())
    if (std::string t = popup->m_contentLabel->plainText(); !t.empty()) {
      toast_ = t;
      toastSeen_ = now;
    }
  if (!toast_.empty() && now - toastSeen_ > kToastSeconds) toast_.clear();
  model.toast = toast_;

  // A royal battle's settlement lies over its scene, under no UI camera.
  if (QVUIRoyalSettlement* settlement = QVUIRoyalSettlement::Instance(); settlement && settlement->IsShown()) {
    Window w = ReadWindow(settlement->gameObject(), true);
    topRoot_ = settlement->gameObject();
    // Its title is a picture: won or lost.
    const engine::GameObject* won = settlement->m_WinTitleObj.Get();
    w.texts.insert(w.texts.begin(), won && won->activeInHierarchy() ? "Won" : "Lost");
    if (!w.tappables.empty() || !w.texts.empty()) model.top = std::move(w);
  }

  // The UI cameras, topmost first; the toast's own is left out.
  std::vector<engine::Camera*> cameras;
  for (engine::Camera* c : engine::FindObjectsOfType<engine::Camera>())
    if (c->isActiveAndEnabled() && c->gameObject()->GetComponentInChildren<uikit::UIWidget>() &&
        !(popup && screen::Within(c->gameObject(), popup->gameObject())) &&
        !c->gameObject()->GetComponentInParent<QVPlayerTouchScreen>() && !c->gameObject()->GetComponentInChildren<QVPlayerTouchScreen>())
      cameras.push_back(c);
  std::stable_sort(cameras.begin(), cameras.end(), [](const engine::Camera* a, const engine::Camera* b) { return a->depth > b->depth; });
  for (engine::Camera* c : cameras) {
    engine::GameObject* go = c->gameObject();
    if (!model.top) {
      Window w = ReadWindow(go, true);
      if (!w.tappables.empty() || !w.texts.empty()) {
        model.top = std::move(w);
        topRoot_ = go;
      }
    } else if (!uikit::VisibleLabels(go).empty() || !uikit::Tappables({go}).empty()) {
      Window w = ReadWindow(go, false);
      w.texts.clear();
      // The currencies held stay in sight over a window (a shop shows its own
      // currency there): the bar's lines are read behind it too.
      for (const QVCurrencyController* bar : go->GetComponentsInChildren<QVCurrencyController>())
        if (bar->gameObject()->activeInHierarchy()) {
          std::vector<Piece> held;
          Pieces(bar->gameObject(), {}, false, held);
          for (Piece& piece : held) w.texts.push_back(std::move(piece.text));
        }
      // A window with a camera of its own is reached again through the
      // camera it lies under: read once, it is not listed behind itself.
      const auto same = [&w](const Window& other) { return other.name == w.name; };
      if (w.tappables.empty() && ((model.top && same(*model.top)) || std::any_of(model.behind.begin(), model.behind.end(), same)))
        continue;
      model.behind.push_back(std::move(w));
    }
  }
  // A live battle's count-down runs on under what lies over the battle (the
  // switch question, the creature picker, which close when it runs out):
  // its seconds left read with the window on top.
  if (model.top)
    for (const QVBattleRealPvpPanel* clock : engine::FindObjectsOfType<QVBattleRealPvpPanel>()) {
      if (!clock->isActiveAndEnabled() || (topRoot_.Get() && screen::Within(clock->gameObject(), topRoot_.Get())))
        continue;
      for (const engine::GameObject* set : {clock->m_selfWaitingSet.Get(), clock->m_opponentWaitingSet.Get()}) {
        if (!set || !set->activeInHierarchy()) continue;
        std::vector<Piece> shown;
        Pieces(set, {}, false, shown);
        for (Piece& piece : shown)
          if (std::find(model.top->texts.begin(), model.top->texts.end(), piece.text) == model.top->texts.end())
            model.top->texts.push_back(std::move(piece.text));
      }
    }
  // The rising notices go by one after another, each line fading before
  // the last comes: while they are on top they read every line of the
  // burst, a pause of a second between two lines ending it.
  const auto rising = [] {
    const auto tips = engine::FindObjectsOfType<QVComeUpTipsWindowBase>();
    return std::any_of(tips.begin(), tips.end(), [](const QVComeUpTipsWindowBase* t) { return t->isActiveAndEnabled(); });
  };
  if (model.top && model.top->name == "Notice" && model.top->tappables.empty() && rising()) {
    if (now - noticeSeen_ > kNoticeGapSeconds) {
      noticeLines_.clear();
      noticeTips_.clear();
    }
    noticeSeen_ = now;
    const size_t before = noticeTips_.size();
    for (const auto& [line, tip] : topNotices_) {
      const auto seen = std::find_if(noticeTips_.begin(), noticeTips_.end(), [tip](const auto& h) { return h.Get() == tip; });
      if (tip && seen == noticeTips_.end()) noticeTips_.emplace_back(const_cast<engine::GameObject*>(tip));
      else if (tip ? seen < noticeTips_.begin() + static_cast<std::ptrdiff_t>(before)
                   : std::find(noticeLines_.begin(), noticeLines_.end(), line) != noticeLines_.end())
        continue;  // read already
      noticeLines_.push_back(line);
    }
    model.top->texts = noticeLines_;
  }

  // A character's speech floats over its head in the world, under no UI
  // camera: its line heads the window that catches the taps advancing it.
  if (const QVTopDialog* bubble = QVTopDialog::Instance(); bubble && bubble->isShown() && bubble->m_DialogLabel)
    if (std::string line = bubble->m_DialogLabel->plainText(); !line.empty()) {
      if (!model.top) model.top = Window{"Speech", {}, {}};
      model.top->texts.insert(model.top->texts.begin(), "\"" + line + "\"");
    }

  const QVBattleEntityManager* battle = QVBattleEntityManager::GetInstance();
  // A battle that has ended shows the map again (its result page is a window);
  // while that page stands, the battle's last lines stay readable with it.
  if (QVBattleScreen::Root() && battle && (!battle->m_isBattleEnded || QVBattleScreen::IsResultShown())) {
    BattleView b;
    if (!battle->m_isBattleEnded) {
      b.mine = FighterOf(QVBattleScreen::PlayerBar());
      b.foe = FighterOf(QVBattleScreen::EnemyBar());
    }
    b.lines.assign(lines_.begin(), lines_.end());
    model.battle = std::move(b);
  } else if (auto royal = RoyalBattleOf(engine::FindObjectOfType<QVRoyalPvpEntityMgr>())) {
    royal->lines.assign(lines_.begin(), lines_.end());
    model.battle = std::move(royal);
  }
  mapRead_ = !model.battle && QVSceneMgr::Instance && QVPlayerControllerEntity::SharedInstance();
  if (mapRead_) model.map = ReadMap();

  std::string status = "server " + server;
  if (!QVLoginWindow::serverName.empty()) status += " (" + QVLoginWindow::serverName + ")";
  const QVPlayer* player = QVPlayer::sharedInstance();
  // The record holds a stand-in name and level 0 until a trainer logs in.
  if (player && player->GetLv() > 0 && !player->GetName().empty())
    status += fmt::format("  {} Lv.{}  gold {}  crystal {}", player->GetName(), player->GetLv(), player->GetGold(),
                          player->GetCrystal());
  model.status = status;
  return model;
}

void ScreenReader::Seen() {
  const bool wentByItself =
      !acted_ && std::any_of(numbered_.begin(), numbered_.end(), [](const engine::Handle<engine::GameObject>& h) {
        const engine::GameObject* go = h.Get();
        return !go || !go->activeInHierarchy();
      });
  if (wentByItself) {
    beforeClosing_ = numbered_;
    closedAt_ = engine::Time::realtimeSinceStartupAsDouble();
  }
  acted_ = false;
  numbered_ = reading_;
  mapCentre_ = readCentre_;
  mapShown_ = mapRead_;
}

engine::GameObject* ScreenReader::Numbered(int number) const {
  return number >= 1 && number <= static_cast<int>(numbered_.size()) ? numbered_[number - 1].Get() : nullptr;
}

bool ScreenReader::ScrollList(bool forward, std::string* why) {
  acted_ = true;
  engine::GameObject* root = topRoot_.Get();
  const std::vector<uikit::UIScrollView*> lists = root ? ScrollingLists(root) : std::vector<uikit::UIScrollView*>{};
  if (lists.empty()) {
    if (why) *why = "No list here scrolls.";
    return false;
  }
  // The first list with rows that way moves: a window's second list (an
  // event's tiers beside the events) once the first shows its end. A list
  // with nothing that way is not dragged, which would pull its rows off
  // their place.
  for (uikit::UIScrollView* list : lists) {
    if (!HasRowsBeyond(list, forward)) continue;
    const uikit::Bounds clip = list->clipBounds();
    // Most of a clip, so the row at its edge stays in sight: the finger moves
    // up to bring the rows below, left for those to the right.
    const bool vertical = list->movement != uikit::UIScrollView::Movement::Horizontal;
    const float step = 0.8f * (vertical ? clip.height() : clip.width()) * (forward ? 1.0f : -1.0f);
    const uikit::Vector2 along = vertical ? uikit::Vector2{0, step} : uikit::Vector2{-step, 0};
    const engine::Vector3 before = list->gameObject()->transform().localPosition;
    // Dragged as a finger would, from a row of it; a list whose rows do not
    // pass the drag on is moved by the same amount.
    const uikit::Vector2 from = uikit::TouchDriver::ScreenPointOf(list->gameObject());
    uikit::TouchDriver::Drag(from, {from.x + along.x, from.y + along.y}, 8);
    if (list->gameObject()->transform().localPosition == before) {
      list->MoveRelative(along);
      list->RestrictWithinBounds();
      // Ended as a drag ends: a list that settles on a page does so now.
      list->onDragFinished.Invoke();
    }
    if (list->gameObject()->transform().localPosition != before) return true;
  }
  if (why) *why = forward ? "The list shows its last rows." : "The list shows its first rows.";
  return false;
}

bool ScreenReader::TapNumber(int number, std::string* why) { return TapNumber(number, numbered_, why); }

bool ScreenReader::TapTyped(int number, const Numbering& asSeen, std::string* why) {
  const bool justClosed =
      closedAt_ >= 0 && engine::Time::realtimeSinceStartupAsDouble() - closedAt_ < kJustClosedSeconds;
  if (justClosed && number >= 1 && number <= static_cast<int>(beforeClosing_.size())) {
    const engine::GameObject* was = beforeClosing_[number - 1].Get();
    const engine::GameObject* now = number <= static_cast<int>(asSeen.size()) ? asSeen[number - 1].Get() : nullptr;
    if (!was || (!was->activeInHierarchy() && now != was)) {
      closedAt_ = -1;
      if (why) *why = "[" + std::to_string(number) + "] went with a window that closed by itself; tap again for what it is now";
      return false;
    }
  }
  return TapNumber(number, asSeen, why);
}

bool ScreenReader::TapNumber(int number, const Numbering& asSeen, std::string* why) {
  // The reason is for a player at the keys; a caller may not want it.
  std::string ignored;
  if (!why) why = &ignored;
  if (number < 1 || number > static_cast<int>(asSeen.size())) {
    *why = "there is no [" + std::to_string(number) + "] on the screen";
    return false;
  }
  engine::GameObject* go = asSeen[number - 1].Get();
  if (!go || !go->activeInHierarchy()) {
    *why = "[" + std::to_string(number) + "] is gone";
    return false;
  }
  const std::optional<uikit::Vector2> at = uikit::ReachablePoint(go);
  if (!at) {
    *why = "[" + std::to_string(number) + "] is covered now";
    return false;
  }
  if (QuestionNotOpenYet(go)) {
    *why = "[" + std::to_string(number) + "] takes no tap now";
    return false;
  }
  focused_ = go->GetComponent<uikit::UIInput>() ? engine::Handle<engine::GameObject>(go) : engine::Handle<engine::GameObject>();
  acted_ = true;
  uikit::TouchDriver::Tap(*at);
  return true;
}

bool ScreenReader::TapMapCell(int row, int column, std::string* why) {
  if (!mapShown_ || row < 0 || row >= kMapRows || column < 0 || column >= kMapColumns) {
    *why = "no map there";
    return false;
  }
  const engine::Vector3 world{mapCentre_.x + (column - kMapColumns / 2) * 0.5f, mapCentre_.y,
                              mapCentre_.z + static_cast<float>(kMapRows / 2 - row)};
  if (!screen::MapTapReaches(world)) {
    *why = "the map takes no tap there now";
    return false;
  }
  focused_ = {};
  acted_ = true;
  return screen::TapMap(world);
}

bool ScreenReader::HasFocus() const { return focused_.Get() != nullptr; }

void ScreenReader::Type(std::string_view text) {
  acted_ = true;
  if (engine::GameObject* go = focused_.Get())
    if (auto* in = go->GetComponent<uikit::UIInput>()) in->Insert(text);
}

void ScreenReader::Backspace() {
  acted_ = true;
  engine::GameObject* go = focused_.Get();
  if (auto* in = go ? go->GetComponent<uikit::UIInput>() : nullptr) in->DeleteBack();
}

void ScreenReader::Unfocus() { focused_ = {}; }

void ScreenReader::HoldJoystick(float x, float y) {
  acted_ = true;
  engine::GameObject* stick = engine::GameObject::FindInScene(QVPlayerControllerEntity::kJoystickPath);
  QVPlayerControllerEntity* trainer = QVPlayerControllerEntity::SharedInstance();
  if (!stick || !stick->activeInHierarchy()) {
    // Without the on-screen stick the trainer walks where the map is tapped.
    if (trainer) {
      const engine::Vector3 p = trainer->transform().position();
      screen::TapMap({p.x + x * 2, p.y, p.z + y * 2});
    }
    return;
  }
  const uikit::Vector2 centre = uikit::TouchDriver::ScreenPointOf(stick);
  // A key held through a portal: the new map's stick never saw the touch go
  // down, so the touch starts again on it. So does a touch that came down
  // on what covered the stick then (the loading window).
  const auto pressedOnStick = [stick] {
    for (const engine::GameObject* g = uikit::TouchDriver::pressedObject(); g; g = g->parent())
      if (g == stick) return true;
    return false;
  };
  if (holding_ && (heldStick_.Get() != stick || !pressedOnStick())) ReleaseJoystick();
  if (!holding_) {
    // Covered: a finger there would press what covers it, not the stick.
    if (!uikit::IsReachable(stick)) return;
    uikit::TouchDriver::TouchDown(centre);
    holding_ = true;
    heldStick_ = stick;
  }
  holdPoint_ = {centre.x + x * 40, centre.y + y * 40};
  uikit::TouchDriver::TouchMove(holdPoint_);
}

void ScreenReader::PressJoystick(float x, float y) {
  constexpr double kPressSeconds = 0.5;
  HoldJoystick(x, y);
  pressEnds_ = engine::Time::timeAsDouble() + kPressSeconds;
}

void ScreenReader::ReleaseJoystick() {
  pressEnds_ = -1;
  if (!holding_) return;
  holding_ = false;
  heldStick_ = {};
  uikit::TouchDriver::TouchUp(holdPoint_);
}

}  // namespace front
