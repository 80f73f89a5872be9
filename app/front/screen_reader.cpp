#include "app/front/screen_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "app/screen/screen_reading.h"
#include "client/activities/qv_activity_ing_mgr.h"
#include "client/battle/qv_battle_entity_manager.h"
#include "client/battle/qv_character_entity.h"
#include "client/battle_ui/qv_battle_hp_bar.h"
#include "client/battle_ui/qv_battle_screen.h"
#include "client/config/qv_scene_rows.h"
#include "client/core/qv_macro.h"
#include "client/net/qv_login_window.h"
#include "client/player/qv_player.h"
#include "client/ui/qv_popup_window.h"
#include "client/world/qv_player_controller_entity.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_scene_mgr.h"
#include "client/world/qv_top_dialog.h"
#include "client/world/vx_grass_animation.h"
#include "platform/engine/camera.h"
#include "platform/engine/physics.h"
#include "platform/events/messenger.h"
#include "platform/uikit/inspect.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"

namespace front {

namespace {

using Tag = QVTagLayer;

bool Under(const engine::GameObject* go, const std::vector<engine::GameObject*>& roots) {
  return std::any_of(roots.begin(), roots.end(), [go](const engine::GameObject* r) { return screen::Within(go, r); });
}

// A label as the player reads it: a bare figure with its label's name.
std::string Reading(const uikit::UILabel* label) {
  std::string text = label->plainText();
  if (IsBareFigure(text)) {
    // A figure's label sits in the part of the window it tells of: its holder.
    std::vector<std::string_view> upward{label->gameObject()->name()};
    if (const engine::GameObject* holder = label->gameObject()->parent()) upward.push_back(holder->name());
    const std::string name = FigureName(upward);
    if (!name.empty()) text = name + ": " + text;
  }
  return text;
}

// What a switch or a slider stands at, which its sprites show on the device.
std::string StateOf(const engine::GameObject* go) {
  if (const auto* toggle = go->GetComponent<uikit::UIToggle>()) return toggle->value() ? " (on)" : " (off)";
  if (const auto* slider = go->GetComponent<uikit::UISlider>())
    return fmt::format(" ({}%)", static_cast<int>(std::lround(slider->value() * 100)));
  return "";
}

// A button with no words: its name in words, or, for a marker named by the
// area it stands for (the world map's points), the area's name, which the
// map's picture shows beside it on the device; for an events list row named
// by its event, the event's name, which its banner shows.
std::string NameOf(const engine::GameObject* go) {
  const std::string& name = go->name();
  std::int32_t id = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
  if (error == std::errc() && end == name.data() + name.size() && id > 0) {
    if (const auto* area = QVSceneRows::Area(id); area && !area->m_areaName.empty()) return std::string(area->m_areaName);
    if (const QVActivityIngMgr* events = QVActivityIngMgr::Instance())
      for (const auto& [key, row] : events->m_ActivityIngXml_1)
        if (row.activityId == id && !row.activityName.empty()) return row.activityName;
  }
  return NameInWords(name);
}

// `asTyped`: an input's text, headed by the input's own name, reads as it
// stands (a typed figure is no figure of its holder's).
std::string TextsOf(const engine::GameObject* go, bool asTyped = false) {
  std::string out;
  for (const uikit::UILabel* label : uikit::VisibleLabels(go)) {
    const std::string t = asTyped ? label->plainText() : Reading(label);
    if (!t.empty()) out += (out.empty() ? "" : " ") + t;
  }
  return out;
}

// The last active child of a holder of windows; null when none is up.
const engine::GameObject* TopChild(const engine::GameObject* holder) {
  for (auto it = holder->children().rbegin(); it != holder->children().rend(); ++it)
    if ((*it)->activeInHierarchy()) return *it;
  return nullptr;
}

// The window a UI camera shows: the object it hangs under; for the window
// stack's root, the window on top of the stack (through the UI system's own
// holder, which opens its windows inside it).
std::string WindowName(const engine::GameObject* camera) {
  const engine::GameObject* root = camera->parent() ? camera->parent() : camera;
  if (root->name() == "UIWindowRoot")
    if (const engine::GameObject* stack = camera->FindChild("ChildRoot"))
      if (const engine::GameObject* top = TopChild(stack)) {
        if (top->name() == "QVUISystem")
          if (const engine::GameObject* inner = TopChild(top)) top = inner;
        return NameInWords(top->name());
      }
  return NameInWords(root->name());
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
    if (g->layer() == Tag::Layer_OtherPlayer) return "P";
  }
  return nullptr;
}

int Rank(char c) {
  switch (c) {
    case '"': return 1;
    case '~': return 2;
    case '#': return 3;
    case 'O': return 4;
    case 'N': return 5;
    case 'P': return 6;
    default: return 0;
  }
}

Fighter FighterOf(const QVBattleHpBar* bar) {
  Fighter f;
  const QVCharacterEntity* c = bar ? bar->owner() : nullptr;
  if (!c) return f;
  f.name = bar->m_nameLabel ? bar->m_nameLabel->plainText() : c->m_characterName;
  f.level = bar->m_lvLabel ? bar->m_lvLabel->plainText() : std::string();
  f.hp = c->GetCurrHp();
  f.maxHp = c->GetDefaultHp();
  for (const auto& item : bar->debuffItems())
    if (engine::GameObject* go = item.m_goItem.Get(); go && go->activeInHierarchy()) {
      const std::string t = TextsOf(go);
      if (!t.empty()) f.statuses.push_back(t);
    }
  return f;
}

}  // namespace

ScreenReader::ScreenReader() {
  events::Messenger::AddListener<std::string, QVCharacterEntity*>(
      QVMacro::CST_BATTLE_UPDATE_DIALOG, this, [this](const std::string& text, QVCharacterEntity*) {
        std::string line = uikit::StripMarkup(text);
        std::replace(line.begin(), line.end(), '\n', ' ');
        if (line.empty()) return;
        lines_.push_back(std::move(line));
        while (lines_.size() > kBattleLines) lines_.pop_front();
      });
  events::Messenger::AddListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, this, [this] { lines_.clear(); });
}

ScreenReader::~ScreenReader() {
  events::Messenger::RemoveListener<std::string, QVCharacterEntity*>(QVMacro::CST_BATTLE_UPDATE_DIALOG, this);
  events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, this);
}

Window ScreenReader::ReadWindow(engine::GameObject* camera, bool top) {
  Window w;
  w.name = WindowName(camera);
  const std::vector<engine::GameObject*> taps = top ? uikit::TappablesAnywhere({camera}) : uikit::Tappables({camera});
  for (const uikit::UILabel* label : uikit::VisibleLabels(camera)) {
    if (Under(label->gameObject(), taps)) continue;
    std::string t = Reading(label);
    if (!t.empty()) w.texts.push_back(std::move(t));
  }
  for (engine::GameObject* go : taps) {
    // A window with a camera of its own inside another's is reached through
    // both: its buttons are numbered once, in the window read first.
    if (std::any_of(reading_.begin(), reading_.end(), [go](const auto& read) { return read.Get() == go; })) continue;
    Tappable t;
    t.number = static_cast<int>(reading_.size()) + 1;
    reading_.emplace_back(go);
    const bool input = go->GetComponent<uikit::UIInput>() != nullptr;
    const std::string texts = TextsOf(go, input);
    if (input) {
      t.input = true;
      t.focused = focused_.Get() == go;
      t.text = NameInWords(go->name()) + ": " + texts;
    } else {
      t.text = (texts.empty() ? NameOf(go) : texts) + StateOf(go);
    }
    w.tappables.push_back(std::move(t));
  }
  return w;
}

MapView ScreenReader::ReadMap() {
  MapView m;
  QVPlayerControllerEntity* trainer = QVPlayerControllerEntity::SharedInstance();
  const engine::Vector3 p = trainer->transform().position();
  readCentre_ = p;
  m.x = p.x;
  m.z = p.z;
  m.state = screen::PlayerStateName(QVSceneDataMgr::playerState);
  const auto* area = QVSceneDataMgr::SharedInstance()->GetAreaInfo(QVSceneMgr::Instance->areaId());
  m.area = area ? std::string(area->m_areaName) : std::to_string(QVSceneMgr::Instance->areaId());
  m.rows.assign(kMapRows, std::string(kMapColumns, ' '));
  auto column = [&](float x) { return static_cast<int>(std::lround((x - p.x) * 2)) + kMapColumns / 2; };
  auto row = [&](float z) { return kMapRows / 2 - static_cast<int>(std::lround(z - p.z)); };
  for (const engine::Collider* c : engine::FindObjectsOfType<engine::Collider>()) {
    if (!c->isActiveAndEnabled() || screen::Within(c->gameObject(), trainer->gameObject())) continue;
    const char* mark = Tagged(c->gameObject());
    if (!mark) continue;
    const engine::Bounds3 b = c->bounds();
    const int c0 = std::max(0, column(b.min.x)), c1 = std::min(kMapColumns - 1, column(b.max.x));
    const int r0 = std::max(0, row(b.max.z)), r1 = std::min(kMapRows - 1, row(b.min.z));
    for (int r = r0; r <= r1; ++r)
      for (int col = c0; col <= c1; ++col)
        if (Rank(*mark) > Rank(m.rows[r][col])) m.rows[r][col] = *mark;
  }
  m.rows[kMapRows / 2][kMapColumns / 2] = '@';
  return m;
}

ScreenModel ScreenReader::Read(const std::string& server) {
  ScreenModel model;
  reading_.clear();
  if (!focused_.Get() || !focused_->activeInHierarchy()) focused_ = {};

  // The last toast, kept after it fades.
  QVPopupWindow* popup = QVPopupWindow::m_self;
  if (popup && popup->gameObject()->activeInHierarchy() && popup->m_contentLabel &&
      popup->m_contentLabel->isActiveAndEnabled())
    if (std::string t = popup->m_contentLabel->plainText(); !t.empty()) toast_ = t;
  model.toast = toast_;

  // The UI cameras, topmost first; the toast's own is left out.
  std::vector<engine::Camera*> cameras;
  for (engine::Camera* c : engine::FindObjectsOfType<engine::Camera>())
    if (c->isActiveAndEnabled() && c->gameObject()->GetComponentInChildren<uikit::UIWidget>() &&
        !(popup && screen::Within(c->gameObject(), popup->gameObject())))
      cameras.push_back(c);
  std::stable_sort(cameras.begin(), cameras.end(), [](const engine::Camera* a, const engine::Camera* b) { return a->depth > b->depth; });
  for (engine::Camera* c : cameras) {
    engine::GameObject* go = c->gameObject();
    if (!model.top) {
      Window w = ReadWindow(go, true);
      if (!w.tappables.empty() || !w.texts.empty()) model.top = std::move(w);
    } else if (!uikit::VisibleLabels(go).empty() || !uikit::Tappables({go}).empty()) {
      Window w = ReadWindow(go, false);
      w.texts.clear();
      model.behind.push_back(std::move(w));
    }
  }

  // A character's speech floats over its head in the world, under no UI
  // camera: its line heads the window that catches the taps advancing it.
  if (const QVTopDialog* bubble = QVTopDialog::Instance(); bubble && bubble->isShown() && bubble->m_DialogLabel)
    if (std::string line = bubble->m_DialogLabel->plainText(); !line.empty()) {
      if (!model.top) model.top = Window{"Speech", {}, {}};
      model.top->texts.insert(model.top->texts.begin(), "\"" + line + "\"");
    }

  const QVBattleEntityManager* battle = QVBattleEntityManager::GetInstance();
  // A battle that has ended shows the map again (its result page is a window).
  if (QVBattleScreen::Root() && battle && !battle->m_isBattleEnded) {
    BattleView b;
    b.mine = FighterOf(QVBattleScreen::PlayerBar());
    b.foe = FighterOf(QVBattleScreen::EnemyBar());
    b.lines.assign(lines_.begin(), lines_.end());
    model.battle = std::move(b);
  }
  mapRead_ = !model.battle && QVSceneMgr::Instance && QVPlayerControllerEntity::SharedInstance();
  if (mapRead_) model.map = ReadMap();

  std::string status = "server " + server;
  if (!QVLoginWindow::serverName.empty()) status += " (" + QVLoginWindow::serverName + ")";
  const QVPlayer* player = QVPlayer::sharedInstance();
  if (player && !player->GetName().empty())
    status += fmt::format("  {} Lv.{}  gold {}  crystal {}", player->GetName(), player->GetLv(), player->GetGold(),
                          player->GetCrystal());
  model.status = status;
  return model;
}

void ScreenReader::Seen() {
  numbered_ = reading_;
  mapCentre_ = readCentre_;
  mapShown_ = mapRead_;
}

bool ScreenReader::TapNumber(int number, std::string* why) {
  if (number < 1 || number > static_cast<int>(numbered_.size())) {
    *why = "there is no [" + std::to_string(number) + "] on the screen";
    return false;
  }
  engine::GameObject* go = numbered_[number - 1].Get();
  if (!go || !go->activeInHierarchy()) {
    *why = "[" + std::to_string(number) + "] is gone";
    return false;
  }
  const std::optional<uikit::Vector2> at = uikit::ReachablePoint(go);
  if (!at) {
    *why = "[" + std::to_string(number) + "] is covered now";
    return false;
  }
  focused_ = go->GetComponent<uikit::UIInput>() ? engine::Handle<engine::GameObject>(go) : engine::Handle<engine::GameObject>();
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
  return screen::TapMap(world);
}

bool ScreenReader::HasFocus() const { return focused_.Get() != nullptr; }

void ScreenReader::Type(std::string_view text) {
  if (engine::GameObject* go = focused_.Get())
    if (auto* in = go->GetComponent<uikit::UIInput>()) in->Insert(text);
}

void ScreenReader::Backspace() {
  engine::GameObject* go = focused_.Get();
  auto* in = go ? go->GetComponent<uikit::UIInput>() : nullptr;
  if (!in || in->value().empty()) return;
  std::string v = in->value();
  size_t cut = v.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(v[cut]) & 0xC0) == 0x80) --cut;
  v.erase(cut);
  in->set_value(v);
}

void ScreenReader::Unfocus() { focused_ = {}; }

void ScreenReader::HoldJoystick(float x, float y) {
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

void ScreenReader::ReleaseJoystick() {
  if (!holding_) return;
  holding_ = false;
  heldStick_ = {};
  uikit::TouchDriver::TouchUp(holdPoint_);
}

}  // namespace front
