/*
 * Builds three views of another player's profile (a managed window, an embedded panel and a
 * pop-up) from one ChallengeTarget, and opens a creature's detail when its team place is tapped.
 * Each view copies the profile, writes its labels and has Fill put card slots into the numbered
 * places. Fill also stores the card's id on the place, and a later tap reads that id back to find
 * the card in the view's own copy. The two classes that keep widget handles look them up in Awake,
 * so Show has to come after it. The views end differently: the window is closed through its
 * manager, the embedded panel is only hidden, and the pop-up is destroyed.
 */
#include "client/city/qv_player_info_windows.h"

#include "client/city/qv_show_elf.h"
#include "client/creatures/qv_ui_character_slot.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/ui/qv_cell_id.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_window_id.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"

namespace {

using uikit::EscapeMarkup;
using uikit::Localization;

using qvui::Part;

// An empty handle is skipped, so a layout without one of the labels still shows the rest.
void SetText(const engine::Handle<uikit::UILabel>& label, const std::string& text) {
  if (label) label->set_text(text);
}

void OnTap(engine::GameObject* go, std::function<void(engine::GameObject*)> fn) {
  if (go) qvui::OnClick(go, std::move(fn));
}

// Places count from 1: Place("Bg2", 1) gives "Bg2/PetIcon/Pos1". Loops that start at 0 must add 1.
std::string Place(const std::string& folder, int i) { return folder + "/PetIcon/Pos" + std::to_string(i); }

// Opens the detail of a creature of the profile's team; false when the place
// stands for none.
bool OpenDetail(const protocol::ChallengeTarget& info, int64_t id) {
  // IdOf gives 0 for a place that stands for no creature, so the search is skipped.
  if (id == 0) return false;
  for (const protocol::Card& card : info.defCards)
    if (card.id == id) {
      QVShowElfMgr::Open(card, info.name.value_or(""));
      return true;
    }
  return false;
}

}  // namespace

// ---- team places ----

namespace QVPlayerInfoSlots {

// Returns just the slots that were made, so the result can be shorter than the team and its index
// is not a place number. Earlier slots are not removed here; a caller that fills the same places
// again has to destroy them first. The "Empty" marks follow the team's size, not the slots made:
// with four cards they are hidden in Pos1 to Pos4 and shown in Pos5 and Pos6.
std::vector<engine::GameObject*> Fill(engine::GameObject* root, const std::string& folder,
                                      const std::vector<protocol::Card>& cards) {
  std::vector<engine::GameObject*> made;
  if (cards.size() > static_cast<size_t>(kPlaces))
    engine::Debug::LogWarning("QVPlayerInfoSlots: a team of " + std::to_string(cards.size()) + " has six places; the rest are left out");
  for (size_t i = 0; i < cards.size() && i < static_cast<size_t>(kPlaces); ++i) {
    engine::GameObject* place = root ? root->Find(Place(folder, static_cast<int>(i) + 1)) : nullptr;
    if (!place) continue;
    // The slot gets its own copy of the card, so it does not depend on how long the caller's
    // vector lives.
    engine::GameObject* slot = QVUICharacterReviewSlot::CreateByCardInfo(std::make_shared<protocol::Card>(cards[i]), true, place);
    // The id is stored before the slot is checked, so a place whose slot could not be made still
    // leads to its creature.
    qvui::SetCellId(place, cards[i].id);
    if (!slot) continue;
    slot->transform().localPosition = {};
    slot->transform().localScale = {0.9f, 0.9f, 0.9f};
    // The tap handlers sit on the place, so the slot's own collider is switched off to keep it
    // from taking the touch.
    if (auto* box = slot->GetComponent<uikit::BoxCollider>()) box->set_enabled(false);
    if (auto* s = slot->GetComponent<QVUICharacterBaseSlot>()) s->SetStatusSprite("");
    // Only the grade 0 background is swapped for grade 1; other names stay as the slot set them.
    // The frame below follows the same rule, so the two match.
    if (auto bg = Part<uikit::UISprite>(slot, "BgSprite1"); bg && bg->spriteName() == "quality_bg_0")
      bg->set_spriteName("quality_bg_1");
    if (auto frame = Part<uikit::UISprite>(slot, "BgSprite"); frame && frame->spriteName() == "quality_frame_0")
      frame->set_spriteName("quality_frame_1");
    made.push_back(slot);
  }
  // A place the team fills no longer reads as empty.
  for (int i = 0; root && i < kPlaces; ++i)
    if (engine::GameObject* empty = root->Find(Place(folder, i + 1) + "/Empty"))
      empty->SetActive(static_cast<size_t>(i) >= cards.size());
  return made;
}

int64_t IdOf(engine::GameObject* place) { return qvui::CellId(place); }

}  // namespace QVPlayerInfoSlots

// ---- the map's window ----

QVShowPlayerInfoWindow* QVShowPlayerInfoWindow::Create(const protocol::ChallengeTarget& playerInfo, bool isStatue) {
  engine::GameObject* prefab = engine::Resources::Load(kAsset);
  if (!prefab) {
    engine::Debug::LogError(std::string("QVShowPlayerInfoWindow: no asset \"") + kAsset + "\"");
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(prefab, nullptr);
  auto* win = go->GetComponent<QVShowPlayerInfoWindow>();
  if (!win) win = go->AddComponent<QVShowPlayerInfoWindow>();
  // When the manager refuses the window, the new object is destroyed at once, so no unmanaged copy
  // stays in the scene.
  if (!QVUIWindowMgr::CreateWindow(QVWindowID::E_WINDOW_ID_SHOW_PLAYER_INFO, go)) {
    engine::DestroyImmediate(go);
    return nullptr;
  }
  // Show writes through the handles that Awake fills. If it ran earlier, they would be empty and
  // the texts would be skipped without an error.
  win->Show(playerInfo, isStatue);
  return win;
}

void QVShowPlayerInfoWindow::Awake() {
  engine::GameObject* r = gameObject();
  vipLabel = Part<uikit::UILabel>(r, "Bg2/Vip/Label");
  levelLabel = Part<uikit::UILabel>(r, "Bg2/Lv/Label");
  nameLabel = Part<uikit::UILabel>(r, "Bg2/Name/Name");
  fightingLabel = Part<uikit::UILabel>(r, "Bg2/Fighting/Num");
  sociatyNameLabel = Part<uikit::UILabel>(r, "Bg2/Sociaty/Name");
  LoveObj = r->Find("Bg2/Love");
  LoveNum = Part<uikit::UILabel>(r, "Bg2/Love/Num");
  iconSprite = Part<uikit::UISprite>(r, "Bg2/Icon");
  petIcon = r->Find("Bg2/PetIcon");
  closeBg = r->Find("CloseBg");
  // A place that is not found still adds an empty handle, so index 0 remains Pos1 and index 5
  // remains Pos6. OnTap skips the empty ones.
  for (int i = 1; i <= QVPlayerInfoSlots::kPlaces; ++i) m_Obj.emplace_back(r->Find(Place("Bg2", i)));
}

void QVShowPlayerInfoWindow::Start() {
  OnTap(closeBg.Get(), [this](engine::GameObject*) { OnClickBgClose(); });
  for (const auto& place : m_Obj) OnTap(place.Get(), [this](engine::GameObject* go) { OnClickPetBtn(go); });
}

void QVShowPlayerInfoWindow::Show(const protocol::ChallengeTarget& info, bool isStatue) {
  // The copy outlives the caller's object; later taps search its defCards.
  m_PlayerInfo = info;
  // For a profile that is not a statue, the love part is left as the prefab has it, not hidden.
  if (isStatue) {
    if (LoveObj) LoveObj->SetActive(true);
    SetText(LoveNum, std::to_string(info.loveNum));
  }
  SetText(vipLabel, std::to_string(info.vipLevel));
  SetText(levelLabel, std::to_string(info.level));
  SetText(nameLabel, EscapeMarkup(info.name.value_or("")));
  SetText(fightingLabel, std::to_string(info.fightingCapacity));
  const std::string guild = info.allianceName.value_or("");
  // A missing guild name and an empty one both give the localized "none" text. Only the server's
  // name is escaped.
  SetText(sociatyNameLabel, guild.empty() ? Localization::Get("NO_SOCIATY") : EscapeMarkup(guild));
  if (iconSprite) iconSprite->set_spriteName(info.iconUrl.value_or(""));
  QVPlayerInfoSlots::Fill(gameObject(), "Bg2", info.defCards);
}

// A tap on a place without a creature closes the window, just like a tap on the background.
void QVShowPlayerInfoWindow::OnClickPetBtn(engine::GameObject* place) {
  if (OpenDetail(m_PlayerInfo, QVPlayerInfoSlots::IdOf(place))) {
    gameObject()->SetActive(false);  // the detail shows it again when it closes
    return;
  }
  OnClickBgClose();
}

void QVShowPlayerInfoWindow::OnClickBgClose() { QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_SHOW_PLAYER_INFO); }

// ---- the embedded view ----

QVPlayerInfoShowWindow* QVPlayerInfoShowWindow::Create(const protocol::ChallengeTarget& info, engine::GameObject* parent) {
  // On failure the caller gets null and nothing is shown; otherwise the view is already filled and
  // active when it is returned.
  engine::GameObject* go = qvui::InstantiateUnder(kAsset, "QVPlayerInfoShowWindow", parent);
  if (!go) return nullptr;
  auto* view = go->GetComponent<QVPlayerInfoShowWindow>();
  if (!view) view = go->AddComponent<QVPlayerInfoShowWindow>();
  view->Show(info);
  return view;
}

void QVPlayerInfoShowWindow::Awake() {
  engine::GameObject* r = gameObject();
  iconSprite = Part<uikit::UISprite>(r, "Info/Icon");
  levelLabel = Part<uikit::UILabel>(r, "Info/Lv/Label");
  vipLabel = Part<uikit::UILabel>(r, "Info/Vip/Label");
  nameLabel = Part<uikit::UILabel>(r, "Info/Name/Name");
  powerLabel = Part<uikit::UILabel>(r, "Info/Power/Num");
  integralLabel = Part<uikit::UILabel>(r, "Info/Integral/Num");
  rangingLabel = Part<uikit::UILabel>(r, "Info/Ranking/Num");
  // The panel has no separate background object: its root takes the closing tap.
  closeBg = r;
  for (int i = 1; i <= QVPlayerInfoSlots::kPlaces; ++i) m_Obj.emplace_back(r->Find(Place("Info", i)));
}

void QVPlayerInfoShowWindow::Start() {
  for (const auto& place : m_Obj) OnTap(place.Get(), [this](engine::GameObject* go) { OnClickPetBtn(go); });
  OnTap(gameObject(), [this](engine::GameObject*) { OnCloseWindow(); });
}

// May be called repeatedly on the same panel: it replaces the former player's slots and cards,
// then makes the panel visible again after OnCloseWindow has hidden it.
void QVPlayerInfoShowWindow::Show(const protocol::ChallengeTarget& info) {
  m_PlayerInfo = info;
  if (iconSprite) iconSprite->set_spriteName(info.iconUrl.value_or(""));
  SetText(levelLabel, std::to_string(info.level));
  SetText(vipLabel, std::to_string(info.vipLevel));
  SetText(nameLabel, EscapeMarkup(info.name.value_or("")));
  SetText(powerLabel, std::to_string(info.fightingCapacity));
  // The old slots must be gone before Fill puts new ones into the same places. Immediate
  // destruction ensures that, where a deferred one would leave both sets for a while. The check
  // passes over slots already destroyed elsewhere.
  for (const auto& go : m_SlotGoList)
    if (go) engine::DestroyImmediate(go.Get());
  m_PetList.clear();
  m_SlotGoList.clear();
  for (engine::GameObject* slot : QVPlayerInfoSlots::Fill(gameObject(), "Info", info.defCards)) m_SlotGoList.emplace_back(slot);
  // Uses the same limit as Fill, so the map holds just the cards that can have a place: of eight
  // cards, the first six. If an id occurs twice, the later card wins.
  for (size_t i = 0; i < info.defCards.size() && i < static_cast<size_t>(QVPlayerInfoSlots::kPlaces); ++i)
    m_PetList[info.defCards[i].id] = info.defCards[i];
  SetText(integralLabel, std::to_string(info.arenaScore));
  SetText(rangingLabel, std::to_string(info.ranking));
  gameObject()->SetActive(true);
}

void QVPlayerInfoShowWindow::ResetPos(float y, float transY) {
  // The touch area moves by `y` within the moved panel, and what the panel
  // shows goes with it: the player sees the profile where he touches it
  // (the creature places move with their card).
  if (auto* box = gameObject()->GetComponent<uikit::BoxCollider>()) box->center = {0, y, 0};
  // Sets y rather than adding to it, so repeated calls do not pile up; x and z are kept. With y =
  // 30 and transY = -100, each direct child sits at 30 inside a panel at -100, which is -70 as
  // seen from the parent if the panel is unscaled.
  for (engine::GameObject* part : gameObject()->children()) {
    engine::Vector3 at = part->transform().localPosition;
    at.y = y;
    part->transform().localPosition = at;
  }
  gameObject()->transform().localPosition = {0, transY, 0};
}

// Looks in m_PetList instead of calling OpenDetail. An id outside the current team does nothing,
// and the panel stays visible behind the detail.
void QVPlayerInfoShowWindow::OnClickPetBtn(engine::GameObject* place) {
  auto it = m_PetList.find(QVPlayerInfoSlots::IdOf(place));
  if (it == m_PetList.end()) return;
  QVShowElfMgr::Open(it->second, m_PlayerInfo.name.value_or(""));
}

// Hiding keeps the object, its handlers and its slots, so the owner can call Show again without a
// new Create.
void QVPlayerInfoShowWindow::OnCloseWindow() { gameObject()->SetActive(false); }

// ---- the pop-up panel ----

PlayerInfoPanel* PlayerInfoPanel::CreatePlayerInfoWin(const protocol::ChallengeTarget& info) {
  engine::GameObject* prefab = engine::Resources::Load(kAsset);
  if (!prefab) {
    engine::Debug::LogError(std::string("PlayerInfoPanel: no asset \"") + kAsset + "\"");
    return nullptr;
  }
  engine::GameObject* go = QVUISystem::InstantiateObject(prefab, QVUISystem::Instance()->parentTran.Get());
  if (!go) return nullptr;
  auto* panel = go->GetComponent<PlayerInfoPanel>();
  if (!panel) panel = go->AddComponent<PlayerInfoPanel>();
  panel->m_PlayerInfo = info;
  go->transform().localPosition = {-13, 8, 0};
  // This class keeps no label handles; each one is looked up once here, since the panel is filled
  // a single time.
  SetText(Part<uikit::UILabel>(go, "Bg2/Lv/Label"), std::to_string(info.level));
  SetText(Part<uikit::UILabel>(go, "Bg2/Name/Name"), EscapeMarkup(info.name.value_or("")));
  SetText(Part<uikit::UILabel>(go, "Bg2/Vip/Label"), std::to_string(info.vipLevel));
  SetText(Part<uikit::UILabel>(go, "Bg2/Ranking"), Localization::Get("ARENA_TITLE_14"));
  SetText(Part<uikit::UILabel>(go, "Bg2/Ranking/Num"), std::to_string(info.ranking));
  SetText(Part<uikit::UILabel>(go, "Bg2/Integration"), Localization::Get("ARENA_TITLE_15"));
  SetText(Part<uikit::UILabel>(go, "Bg2/Integration/Num"), std::to_string(info.arenaScore));
  SetText(Part<uikit::UILabel>(go, "Bg2/Fighting"), Localization::Get("ARENA_TITLE_11"));
  SetText(Part<uikit::UILabel>(go, "Bg2/Fighting/Num"), std::to_string(info.fightingCapacity));
  SetText(Part<uikit::UILabel>(go, "Bg2/Fighting/Label"), Localization::Get("ARENA_TITLE_48"));
  if (auto icon = Part<uikit::UISprite>(go, "Bg2/Icon")) {
    // Icon "0" is replaced by "1"; for example "7" stays "7", and a missing icon becomes an empty
    // name.
    icon->set_spriteName(info.iconUrl.value_or("") == "0" ? "1" : info.iconUrl.value_or(""));
    // Has to follow the name change, because the widget takes its size from the current sprite.
    icon->MakePixelPerfect();
  }
  QVPlayerInfoSlots::Fill(go, "Bg2", info.defCards);
  if (engine::GameObject* bg2 = go->Find("Bg2")) QVUISystem::AddTweenSprint("TweenScale", bg2, 0.2f);
  return panel;
}

void PlayerInfoPanel::Start() {
  engine::GameObject* r = gameObject();
  // The pop-up is not reused: a tap outside the places destroys it, and the next profile needs a
  // new CreatePlayerInfoWin.
  OnTap(r, [r](engine::GameObject*) { engine::Destroy(r); });
  for (int i = 1; i <= QVPlayerInfoSlots::kPlaces; ++i)
    OnTap(r->Find(Place("Bg2", i)), [this](engine::GameObject* go) { OnClickPetBtn(go); });
  // Hides the score and rank captions along with their "Num" children, although
  // CreatePlayerInfoWin has filled them. Their texts are therefore set but not seen once Start has
  // run.
  for (const char* path : {"Bg2/Integration", "Bg2/Ranking"})
    if (engine::GameObject* go = r->Find(path)) go->SetActive(false);
}

// Opening a detail merely deactivates the panel, so the object and its profile copy stay alive; a
// place without a creature destroys it like a tap on the root.
void PlayerInfoPanel::OnClickPetBtn(engine::GameObject* place) {
  if (OpenDetail(m_PlayerInfo, QVPlayerInfoSlots::IdOf(place))) {
    gameObject()->SetActive(false);
    return;
  }
  engine::Destroy(gameObject());
}

