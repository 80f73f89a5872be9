/*
 * Runs the champion road: it places opponents and chests in the loaded map, keeps the formation
 * bar and reward rows, and talks to the server about battles, resets and team changes. A finished
 * map load finds the map object and requests the state, and the reply goes through Init, which
 * builds everything from m_data. Later replies replace m_data or its formation and redraw just the
 * parts they affect. Opponents and bar items reach the screen through Instance() and share its
 * cardList, target and drag flag. MapParent has to be set before Init, because opponents and
 * chests are created under it.
 */
#include "client/pve/qv_champion_load_mgr.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/qv_battle_manager.h"
#include "client/config/qv_vip_local_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_utils.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/creatures/qv_ui_character_slot.h"
#include "client/creatures/screens/qv_enter_game_ui_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_personality_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/pve/qv_hunt_item_slot.h"
#include "client/pve/qv_pve_widgets.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_window_asset.h"
#include "client/world/qv_entity_appearence.h"
#include "client/world/qv_player_controller_entity.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_scene_mgr.h"
#include "client/world/qv_show_player_info.h"
#include "client/world/vx_grass_animation.h"
#include "client/world/vx_map_data_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/animator.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using uikit::Localization;

constexpr const char* kOwner = "QVChampionLoadMgr";
// The places of the formation bar, matching the six entries of a formation text such as
// "0,0,0,0,0,0".
constexpr int kPlaces = 6;

engine::Vector3 V(const std::array<float, 3>& a) { return {a[0], a[1], a[2]}; }
engine::Vector3 Parse(const std::string& text) { return V(QVUtils::ParseVector3(text)); }

// The box comes out as a trigger; a caller that wants it off at first must disable it, as
// InitPlayerNpc does.
engine::BoxCollider* AddBox(engine::GameObject* go, engine::Vector3 size, engine::Vector3 center) {
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->size = size;
  box->center = center;
  box->isTrigger = true;
  return box;
}

// Empty parts between two separators are kept, but none follows a final one: "7,,9," gives "7", ""
// and "9". An empty text gives an empty list.
std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, by)) out.push_back(part);
  return out;
}

// "x;y;z" as three decimal numbers; anything else is not a position.
std::optional<engine::Vector3> ParseChestPos(const std::string& text) {
  const std::vector<std::string> parts = Split(text, ';');
  if (parts.size() != 3) return std::nullopt;
  float v[3];
  for (int i = 0; i < 3; ++i) {
    // stof throws on text that isn't a number or is out of range; both end as no position, and the
    // caller skips that chest.
    try {
      size_t used = 0;
      v[i] = std::stof(parts[static_cast<size_t>(i)], &used);
    } catch (...) {
      return std::nullopt;
    }
  }
  return engine::Vector3{v[0], v[1], v[2]};
}

// The whole text has to be one number. "12a", " 12", an empty text and a number too large for 64
// bits give nothing, while "-5" is read as -5, so callers check the range themselves.
std::optional<int64_t> ParseId(const std::string& text) {
  int64_t id = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, id);
  if (ec != std::errc() || p != end) return std::nullopt;
  return id;
}

// A missing part is logged and comes back as null. The screen goes on without it, which is why the
// code below tests its widgets before use.
engine::GameObject* Find(engine::GameObject* root, const char* path) {
  engine::GameObject* go = root->Find(path);
  if (!go) engine::Debug::LogError(std::string(kOwner) + ": the screen asset lacks \"" + path + "\"");
  return go;
}

void SetText(uikit::UILabel* label, const std::string& text) {
  if (label) label->set_text(text);
}

const std::vector<LocalDataProto::QVChampionChestInfo>& ChestRows() {
  return QVPersonalityDataMgr::SharedInstance()->Data().m_championChestList;
}

}  // namespace

// ---- opponents ----

void QVPlayerNpc::ResetCollider() {
  // One of the two triggers is on at a time. A beaten opponent has its own trigger on and the
  // block off; one not yet beaten has the block on.
  if (SelfTrigger()) SelfTrigger()->set_enabled(isCarnet);
  if (BlockTrigger()) BlockTrigger()->set_enabled(!isCarnet);
}

void QVPlayerNpc::OnHandleBattle() {
  // The opponent has no team of its own to send; cardList and the current target come from the
  // screen, so there is no battle without it.
  QVChampionLoadMgr* road = QVChampionLoadMgr::Instance();
  if (!road) {
    engine::Debug::LogError("QVPlayerNpc: no champion road screen for the battle");
    return;
  }
  // Keeps a single listener if the battle is asked for twice before it closes; otherwise
  // BattleOver would be registered again.
  if (!m_waitingBattle) {
    m_waitingBattle = true;
    events::Messenger::AddListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this, [this] { BattleOver(); });
  }
  QVBattleManager::OnChampionBattle(index, road->cardList, road->mChampionTarget);
}

void QVPlayerNpc::BattleOver() {
  // The close event is broadcast for any battle, so the opponent stops listening once its own is
  // over. The next OnHandleBattle registers it again.
  if (m_waitingBattle) events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this);
  m_waitingBattle = false;
  if (QVBattleDataMgr::SharedInstance()->m_battleIsWin) {
    // Set before ResetCollider, which reads it. The reply to the battle's end doesn't rebuild the
    // opponents, so this line is what opens the road past this one.
    isCarnet = true;
    ResetCollider();
    // The plate is set up again with the text it already shows, now marked as passed. If it has
    // lost its label, the text is empty.
    if (QVShowPlayerInfo* hud = QVShowPlayerInfo::Instance)
      if (QVShowNameController* plate = hud->FindTarget(NpcId()))
        plate->Init(plate->m_FollowTarget.Get(), plate->m_NameLabel ? plate->m_NameLabel->text() : std::string(),
                    QVSceneDataMgr::TargetType::Npc, true);
    QVSceneDataMgr::playerState = QVSceneDataMgr::PlayerState::Normal;
  } else {
    // After a loss isCarnet stays false, so the block in front of the next part of the road
    // remains.
    QVSceneDataMgr::playerState = QVSceneDataMgr::PlayerState::Backing;
  }
  BackBasePos();
}

// ---- chests and overview rows ----

void QVChampionChest::PlayChestAnimation() {
  // A chest without an animator is left as it is.
  if (auto* chestAnimation = gameObject()->GetComponentInChildren<engine::Animator>(true)) chestAnimation->Play(kOpenClip);
}

void QVChampionRewItem::Awake() {
  engine::GameObject* go = gameObject();
  if (engine::GameObject* t = go->FindChild("LbTitle")) LbTitle = t->GetComponent<uikit::UILabel>();
  if (engine::GameObject* h = go->FindChild("DetectHang")) DetectHang = h->GetComponent<uikit::UIGrid>();
  CanDetectPetModel = go->FindDeep("CanDetectPetModel");
  // Missing parts are reported once here; Init then does as much as the parts it has allow.
  if (!LbTitle || !DetectHang || !CanDetectPetModel)
    engine::Debug::LogError("QVChampionRewItem: the row lacks LbTitle, DetectHang or CanDetectPetModel");
}

// Builds one row: a title with the range of chests, then one icon per item id. A bad id is logged
// and skipped, so the other icons still appear.
void QVChampionRewItem::Init(std::int32_t first, std::int32_t last, const std::vector<std::string>& itemIds) {
  SetText(LbTitle, Localization::Format("CHAMPION_REWARD_ITEM_TITLE", first, last));
  if (!DetectHang || !CanDetectPetModel) return;
  for (const std::string& text : itemIds) {
    const auto id = ParseId(text);
    // Checked as a 64-bit number before the cast below; a larger id would otherwise be cut to a
    // different item.
    if (!id || *id <= 0 || *id > INT32_MAX) {
      engine::Debug::LogWarning("QVChampionRewItem: not an item id: \"" + text + "\"");
      continue;
    }
    engine::GameObject* icon = engine::Instantiate(CanDetectPetModel, DetectHang->gameObject());
    icon->set_name(text);
    // The copy is switched on explicitly, as the template it comes from may be hidden.
    icon->SetActive(true);
    auto* slot = icon->GetComponent<HuntDetectItemSolt>();
    if (!slot) slot = icon->AddComponent<HuntDetectItemSolt>();
    slot->ItemCreateById(static_cast<std::int32_t>(*id));
    if (uikit::UISprite* sprite = slot->IconSprite()) sprite->depth = 5;
  }
  // Done once after the loop, when the grid has its icons to lay out.
  DetectHang->Reposition();
}

// ---- formation bar item ----

void qvChamPetItem::Awake() {
  engine::GameObject* go = gameObject();
  m_noneCardState = go->FindChild("NoneCardState");
  m_haveCardState = go->FindChild("HaveCardState");
  m_petSlot = go->FindDeep("PetSlot");
  if (engine::GameObject* hp = go->FindDeep("HpProgress")) m_hpProgress = hp->GetComponent<uikit::UIProgressBar>();
}

// Fills the item for a creature, or empties it for null. CreatePetOnCard calls it again on items
// it reuses, so nothing of the previous creature may stay.
void qvChamPetItem::Init(const protocol::Card* card) {
  m_hasCard = card != nullptr;
  // An empty place can't be dragged.
  interactable = m_hasCard;
  if (m_haveCardState) m_haveCardState->SetActive(m_hasCard);
  if (m_noneCardState) m_noneCardState->SetActive(!m_hasCard);
  // Without this, a reused item would show the new icon on top of the old one.
  if (m_petSlot)
    qvui::ClearChildren(m_petSlot);
  if (!card) {
    m_card = protocol::Card();
    return;
  }
  // The item keeps its own copy, because cardList is cleared and refilled on each formation change
  // and the pointer would then be dead.
  m_card = *card;
  if (m_petSlot)
    if (QVUICharacterBaseSlot* icon = QVUICharacterBaseSlot::Create(std::make_shared<protocol::Card>(m_card), m_petSlot))
      icon->HideNameLabel(true);
  // The share of health left: 30 of 120 gives 0.25. It stays 0 when the species is unknown or its
  // maximum isn't above zero, which also avoids a division by zero.
  float value = 0;
  QVCharacterDataMgr* store = QVCharacterDataMgr::SharedInstance();
  if (const auto* species = store->GetLocalCharacter(m_card.cardId)) {
    const int32_t maxHp = store->GetCharacterAbility(m_card, *species).m_hp;
    if (maxHp > 0) value = static_cast<float>(m_card.hp) / static_cast<float>(maxHp);
  } else {
    engine::Debug::LogWarning("qvChamPetItem: no species row for " + std::to_string(m_card.cardId));
  }
  if (m_hpProgress) QVCharacterDataMgr::SetHpSlider(m_hpProgress, value);
}

float qvChamPetItem::HpValue() const { return m_hpProgress ? m_hpProgress->value() : 0.0f; }

// Follows the finger sideways only. The x position this leaves is what ChangeFormationByHand later
// sorts by.
void qvChamPetItem::OnDragDropMove(uikit::Vector2 delta) { transform().localPosition.x += kDragFactor * delta.x; }

void qvChamPetItem::OnDragDropEnd() {
  // The item doesn't work out its new place; the screen reads the whole bar again.
  if (QVChampionLoadMgr* road = QVChampionLoadMgr::Instance()) road->ChangeFormationByHand();
}

// ---- the screen ----

QVChampionLoadMgr* QVChampionLoadMgr::Create(engine::GameObject* parent) {
  // Uses the component that the asset brings, or adds one, so the screen works with either. Null
  // means the asset couldn't be created.
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, kOwner, parent);
  if (!go) return nullptr;
  auto* screen = go->GetComponent<QVChampionLoadMgr>();
  return screen ? screen : go->AddComponent<QVChampionLoadMgr>();
}

void QVChampionLoadMgr::EnterScene() {
  protocol::EnterSceneCS enter;
  enter.sceneId = kSceneId;
  HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_EnterSceneCS_2005), enter);
}

std::string QVChampionLoadMgr::StageText(std::int32_t lastPassId) {
  // The stage to play next, held at the last one: 0 passed gives "1", while both kMaxStage - 1 and
  // kMaxStage give kMaxStage.
  return std::to_string(lastPassId > kMaxStage - 1 ? kMaxStage : lastPassId + 1);
}

void QVChampionLoadMgr::SetBlackManActive(bool show) {
  // The name plate is an object of the HUD and not part of the merchant, so it has to be switched
  // separately or it would hang in the air.
  if (QVShowPlayerInfo* hud = QVShowPlayerInfo::Instance)
    if (QVShowNameController* plate = hud->FindTarget(kBlackManNpc)) plate->gameObject()->SetActive(show);
  // Looked for among hidden objects too: a hidden merchant must be found to come back.
  for (QVNpc* npc : engine::FindObjectsOfType<QVNpc>(true))
    if (npc->NpcId() == kBlackManNpc) npc->gameObject()->SetActive(show);
}

void QVChampionLoadMgr::Awake() {
  // Loads the templates only to warn early about a missing one. The results aren't kept, and
  // CreateChest loads them again.
  for (const char* asset : kChestAssets)
    if (!engine::Resources::Load(asset)) engine::Debug::LogWarning(std::string(kOwner) + ": no chest template " + asset);
  engine::GameObject* r = gameObject();
  UiRoot = Find(r, "UiRoot");
  RewardItemModel = Find(r, "UiRoot/RewardItemModel");
  RewardItemGrid = qvui::Get<uikit::UIGrid>(r, "UiRoot/RewardItemGrid");
  LbCurGuan = qvui::Get<uikit::UILabel>(r, "UiRoot/LbCurGuan");
  LbCurResetTime = qvui::Get<uikit::UILabel>(r, "UiRoot/LbCurResetTime");
  ExitChampionBtn = Find(r, "UiRoot/ExitChampionBtn");
  ResetChampionBtn = Find(r, "UiRoot/ResetChampionBtn");
  ReJustBtn = Find(r, "UiRoot/ReJustBtn");
  RuleBtn = Find(r, "UiRoot/RuleBtn");
  RulePanel = Find(r, "UiRoot/RulePanel");
  RuleCloseBtn = Find(r, "UiRoot/RulePanel/RuleCloseBtn");
  RuleComfirm = Find(r, "UiRoot/RulePanel/RuleComfirm");
  PetItemModel = Find(r, "UiRoot/PetItemModel");
  PetItemGrid = qvui::Get<uikit::UIGrid>(r, "UiRoot/PetItemGrid");
  NullItemParent = Find(r, "UiRoot/NullItemParent");
}

void QVChampionLoadMgr::Start() {
  // Set here and not in Awake, so Instance() may still be null for a short time after the screen
  // is made.
  instance = this;
  qvui::OnClick(ExitChampionBtn, [this] { ExitChampionBtnClick(); });
  qvui::OnClick(ResetChampionBtn, [this] { ResetChampionBtnClick(); });
  qvui::OnClick(ReJustBtn, [this] { ReJustClick(); });
  qvui::OnClick(RuleBtn, [this] { RulePanelOpen(); });
  qvui::OnClick(RuleCloseBtn, [this] { RulePanelClose(); });
  qvui::OnClick(RuleComfirm, [this] { RulePanelClose(); });
  HideTaskPanel();
}

// The city's task window stays off the champion road.
void QVChampionLoadMgr::HideTaskPanel() {
  // The window is looked up in the scene each time, since it may not exist yet or may have been
  // created again.
  if (engine::GameObject* tasks = engine::GameObject::FindInScene("CityTaskWindow_UI Root(Clone)")) tasks->SetActive(false);
}

void QVChampionLoadMgr::BattleStart() {
  // Hides the widgets and leaves the screen's own object active. Disabling that would run
  // OnDisable and drop the listener that shows them again after the battle.
  if (UiRoot) UiRoot->SetActive(false);
}

void QVChampionLoadMgr::OnEnable() {
  using events::Messenger;
  // The handlers are declared first, then the table starts to listen.
  DeclareReplies();
  m_replies.Listen(this);
  Messenger::AddListener<std::string>(QVMacro::SCENE_MAP_LOAD_FINISHED, this,
                                      [this](const std::string& map) { LoadSceneFinished(map); });
  Messenger::AddListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, this, [this] { BattleStart(); });
  // The task window is hidden again because the city interface may have come back along with the
  // end of the battle.
  Messenger::AddListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this, [this] {
    if (UiRoot) UiRoot->SetActive(true);
    HideTaskPanel();
  });
  // A team picked outside the bar arrives as text and takes the same way as a drag, except that
  // isDragChange is off, so the accepted reply redraws the bar.
  Messenger::AddListener<std::string>(QVMacro::CAST_GOGAME_VlANE_FORMATION, this,
                                      [this](const std::string& f) { SendChangeFormation(f); });
}

void QVChampionLoadMgr::OnDisable() {
  using events::Messenger;
  // Takes back what OnEnable set up; a listener left here would call a screen that is disabled or
  // destroyed.
  m_replies.Stop();
  Messenger::RemoveListener<std::string>(QVMacro::SCENE_MAP_LOAD_FINISHED, this);
  Messenger::RemoveListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, this);
  Messenger::RemoveListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this);
  Messenger::RemoveListener<std::string>(QVMacro::CAST_GOGAME_VlANE_FORMATION, this);
}

void QVChampionLoadMgr::OnDestroy() {
  // A newer screen may already have put itself here, and its pointer must not be cleared by the
  // old one.
  if (instance.Get() == this) instance = nullptr;
}

void QVChampionLoadMgr::LoadSceneFinished(const std::string&) {
  // Found anew for each map load, since the objects of the previous map are gone.
  MapParent = engine::GameObject::FindInScene("Map");
  StartCoroutine("DelayToProcess", DelayToProcess());
}

engine::Routine QVChampionLoadMgr::DelayToProcess() {
  // The request and the move of the trainer wait until the frame after the load event.
  co_await engine::NextFrame();
  ReqChampionInfo();
  ResetInfo();
}

void QVChampionLoadMgr::ReqChampionInfo() { HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_CHAMPION_INFO_2501), 0, true); }

void QVChampionLoadMgr::ResetInfo() {
  // Puts the trainer at the start of the road, facing straight ahead; nothing happens while there
  // is no trainer.
  if (QVPlayerControllerEntity* trainer = QVPlayerControllerEntity::SharedInstance()) {
    trainer->transform().SetPosition(kStartPosition);
    trainer->transform().SetLocalEulerAngles({0, 0, 0});
  }
}

std::int32_t QVChampionLoadMgr::ResetAllowance() const {
  return QVVipLocalDataMgr::GetInstance()->GetVipChamResetTime(QVPlayer::sharedInstance()->GetVipLv());
}

bool QVChampionLoadMgr::IsAllPetIsDeath() const {
  // True for an empty list as well, so a team without creatures counts as having none able to
  // fight.
  return std::none_of(cardList.begin(), cardList.end(), [](const protocol::Card& c) { return c.hp > 0; });
}

void QVChampionLoadMgr::DeclareReplies() {
  m_replies.On<protocol::GetChampionInfoSC>(ProtocolId::E_CHAMPION_INFO_2501, [this](const protocol::GetChampionInfoSC& msg) { Init(msg); })
      .On<protocol::GetChampionInfoSC>(ProtocolId::E_CHAMPION_BATTLE_END_2503,
                                       [this](const protocol::GetChampionInfoSC& msg) {
                                         // A battle's end updates the data, the bar and the
                                         // labels. Opponents stay as placed, because the beaten
                                         // one has already changed itself in BattleOver.
                                         m_data = msg;
                                         // A reply without a target leaves the previous one in
                                         // force.
                                         if (m_data.tartget) mChampionTarget = *m_data.tartget;
                                         // Draws the team again so that the bars show the health
                                         // the creatures have after the battle.
                                         CreatePetOnCard(CurrentFormation());
                                         RefreshLabels();
                                       })
      .OnDone(ProtocolId::E_CHAMPION_REWARD_GET_2504, [] {})
      .On<protocol::GetChampionInfoSC>(ProtocolId::E_CHAMPION_RESET_2506,
                                       [this](const protocol::GetChampionInfoSC& msg) { ResetReturn(msg); })
      .On<protocol::UpdateMyChampionFormationSC>(
          ProtocolId::E_CHAMPION_RESET_FORMATION_2507,
          [this](const protocol::UpdateMyChampionFormationSC& msg) {
            // The formation and the text in it are both optional, and either may be absent.
            if (!msg.formation || !msg.formation->info) {
              engine::Debug::LogError(std::string(kOwner) + ": a formation reply without a formation");
              return;
            }
            // The screen's own team changes first, then the shared team data gets the same text,
            // so other users of it don't see the old team.
            ChangeFormation(*msg.formation->info);
            QVTeamsData::SharedInstance()->ParseFormationInfo(QVTeamsData::SharedInstance()->GetChampionTeamInfo(),
                                                              *msg.formation->info);
          },
          [this](const QVReplyTable::Frame& frame) {
            QVReplyTable::ShowRefusal(frame);
            // A refused drag leaves its items where they were dropped: draw the team the road still has.
            if (!isDragChange) return;
            // Cleared before the redraw. Left on, it would make the next accepted change look like
            // a drag, and the bar wouldn't be drawn for it.
            isDragChange = false;
            CreatePetOnCard(CurrentFormation());
          })
      .On<protocol::ChampionBroadCastSC>(ProtocolId::E_CHAMPION_ACTIVE_BLACKMAN_2508,
                                         [this](const protocol::ChampionBroadCastSC& msg) { SetBlackManActive(msg.blackmanShow); });
}

void QVChampionLoadMgr::ClearPlaced() {
  // A second state in the same map builds everything again: what the first placed goes.
  for (auto& npc : playerNpcList)
    if (QVPlayerNpc* n = npc.Get()) {
      // The plate is found by the opponent's id, so it goes before the opponent does.
      if (QVShowPlayerInfo* hud = QVShowPlayerInfo::Instance) hud->ClearShowName(n->NpcId());
      // The opponent and its block both hang under this holder; destroying the opponent alone
      // would leave the invisible block on the road.
      engine::GameObject* holder = n->gameObject()->parent();
      engine::DestroyImmediate(holder ? holder : n->gameObject());
    }
  playerNpcList.clear();
  for (auto& chest : m_chestList)
    if (QVChampionChest* c = chest.Get()) engine::DestroyImmediate(c->gameObject());
  m_chestList.clear();
  for (auto& row : m_rewardRows)
    if (engine::GameObject* go = row.Get()) engine::DestroyImmediate(go);
  m_rewardRows.clear();
}

void QVChampionLoadMgr::Init(const protocol::GetChampionInfoSC& data) {
  // Stored first, since the steps below read m_data and not the parameter.
  m_data = data;
  if (m_data.tartget) mChampionTarget = *m_data.tartget;
  SetBlackManActive(m_data.blackmanShow);
  // leftRestTimes is taken off the VIP allowance, so it works as the number of resets used: an
  // allowance of 3 and a value of 1 leave 2.
  m_canResetTimes = ResetAllowance() - m_data.leftRestTimes;
  // Comes before the placing steps, which add to the lists and never look for what is already
  // there.
  ClearPlaced();
  InitPlayerNpc();
  CreateChest(m_data.rewardStatus);
  if (PetItemGrid)
    qvui::ClearChildren(PetItemGrid->gameObject());
  // Items without a creature hang under NullItemParent, where clearing the grid doesn't reach
  // them.
  for (auto& item : petItems)
    if (qvChamPetItem* p = item.Get()) engine::DestroyImmediate(p->gameObject());
  // An empty list makes CreatePetOnCard create six new items.
  petItems.clear();
  CreatePetOnCard(CurrentFormation());
  CreateRewardShow();
}

void QVChampionLoadMgr::ShowPlate(QVPlayerNpc* npc, const protocol::ChampionTarget& target, bool passed) {
  // A target without a name still gets its level on the plate.
  const std::string name = target.name.value_or("") + "  " + Localization::Format("LEVEL", target.level);
  npc->ShowName(name, static_cast<std::int32_t>(QVSceneDataMgr::TargetType::Npc), passed);
}

void QVChampionLoadMgr::InitPlayerNpc() {
  engine::GameObject* map = MapParent.Get();
  const auto& info = VxMapDataMgr::LocalMapInfo;
  // Without a map object or map entries nothing is placed, and the rest of Init goes on.
  if (!map || !info || info->m_mapNpcList.empty()) return;
  const auto& entries = info->m_mapNpcList;
  // Stands in for a missing target list, so the reference below always has something to refer to.
  const std::vector<protocol::ChampionTarget> none;
  const auto& targets = m_data.tartgets ? m_data.tartgets->targets : none;
  // The last two map entries aren't places for opponents: 17 entries give 15. The test keeps the
  // unsigned subtraction from wrapping round when there are fewer than two.
  const size_t positions = entries.size() > 2 ? entries.size() - 2 : 0;
  if (targets.size() < positions)
    engine::Debug::LogWarning(std::string(kOwner) + ": " + std::to_string(targets.size()) + " opponents for " +
                              std::to_string(positions) + " places on the road");
  // The shorter list decides: 15 places and 12 targets give 12 opponents, and the places left over
  // stay empty after the warning.
  const size_t count = std::min(positions, targets.size());
  for (size_t i = 0; i < count; ++i) {
    const auto& entry = entries[i];
    // The holder groups the opponent with its block, so ClearPlaced can remove both by destroying
    // one object.
    engine::GameObject* holder = engine::GameObject::Create("NpcItem" + std::to_string(entry.m_npcId), map);
    engine::GameObject* go = engine::GameObject::Create(std::to_string(entry.m_npcId), holder);
    go->transform().localPosition = Parse(entry.m_localPosition);
    go->transform().localScale = Parse(entry.m_localScale);
    go->transform().SetLocalEulerAngles(Parse(entry.m_localEulerAngle));
    go->set_tag(QVTagLayer::NpcTag);
    // The box starts off; ResetCollider at the end of the loop settles which trigger is on.
    AddBox(go, Parse(entry.m_colliderSize), Parse(entry.m_colliderCenter))->set_enabled(false);
    const std::optional<LocalDataProto::PbVector3> sub =
        entry.m_subColliderSize ? std::optional<LocalDataProto::PbVector3>(*entry.m_subColliderSize) : std::nullopt;
    // An entry without a sub collider size gets no block, and ResetCollider allows for that.
    if (!VxMapDataMgr::PbVector3IsEmpty(sub)) {
      // Created under the opponent, so that it starts from its place, turn and scale, then moved
      // beside it under the holder.
      engine::GameObject* block = engine::GameObject::Create("npcsub", go);
      block->SetParent(holder, true);
      block->set_tag(QVTagLayer::NpcEvent);
      const LocalDataProto::PbVector3 c = entry.m_subColliderCenter ? *entry.m_subColliderCenter : LocalDataProto::PbVector3();
      AddBox(block, {sub->x, sub->y, sub->z}, {c.x, c.y, c.z});
    }
    const protocol::ChampionTarget& target = targets[i];
    // If the model can't be made, the opponent still gets its triggers, plate and place in the
    // list, so the road can be played without the figure.
    if (QVEntityAppearence* model = QVEntityAppearence::CreateAppearence(target.modelUrl.value_or(""), 0, true)) {
      engine::GameObject* m = model->gameObject();
      m->set_name("NPC");
      m->SetParent(go, false);
      m->transform().localPosition = {};
      m->transform().localScale = engine::Vector3::one();
      m->transform().SetLocalEulerAngles({0, 180, 0});
    }
    auto* npc = go->AddComponent<QVPlayerNpc>();
    // lastPassId counts the beaten ones: with 3, indexes 0, 1 and 2 are passed and index 3 is the
    // next to fight.
    npc->isCarnet = static_cast<std::int32_t>(i) < m_data.lastPassId;
    npc->MChampionTarget = target;
    // The index counts from 0 and is what OnHandleBattle hands to the battle.
    npc->index = static_cast<std::int32_t>(i);
    playerNpcList.emplace_back(npc);
    ShowPlate(npc, target, npc->isCarnet);
    // Comes last, as it needs both boxes in place and isCarnet set.
    npc->ResetCollider();
  }
}

// Places the chests that aren't opened yet; status is matched to the chest rows by position, and 1
// or more means opened. The list isn't cleared here, so callers empty it first.
void QVChampionLoadMgr::CreateChest(const std::vector<std::int32_t>& status) {
  engine::GameObject* map = MapParent.Get();
  const auto& rows = ChestRows();
  // Loaded again each time: a battle or a closed window unloads the assets nothing holds.
  const engine::GameObject* templates[3];
  for (int k = 0; k < 3; ++k) templates[k] = engine::Resources::Load(kChestAssets[k]);
  for (size_t i = 0; i < rows.size(); ++i) {
    // A row without a status entry counts as not opened.
    if (i < status.size() && status[i] >= 1) continue;
    const auto& row = rows[i];
    const auto pos = ParseChestPos(row.m_chestPos);
    if (!pos) {
      // A bad position costs this one chest; the loop goes on with the next row.
      engine::Debug::LogError(std::string(kOwner) + ": chest row " + std::to_string(i + 1) + " has no position \"" +
                              row.m_chestPos + "\"");
      continue;
    }
    // Types 1 and 2 take the first two templates, and any other number takes the third.
    const engine::GameObject* tpl = templates[row.m_chestType == 1 ? 0 : row.m_chestType == 2 ? 1 : 2];
    engine::GameObject* chest = tpl ? engine::Instantiate(tpl, map) : nullptr;
    if (!chest) {
      // Unlike a bad position, a missing template ends the placing altogether; chests placed
      // before it stay.
      engine::Debug::LogError(std::string(kOwner) + ": a chest template is missing; no more chests placed");
      return;
    }
    chest->SetActive(true);
    // The name and m_index count from 1, so row 0 becomes chest 1.
    chest->set_name(std::to_string(i + 1));
    chest->transform().SetPosition(*pos);
    // A template without a box gets one of unit size, since the chest needs a trigger to be
    // noticed.
    if (!chest->GetComponent<engine::BoxCollider>()) AddBox(chest, engine::Vector3::one(), {});
    auto* c = chest->GetComponent<QVChampionChest>();
    if (!c) c = chest->AddComponent<QVChampionChest>();
    c->m_index = static_cast<std::int32_t>(i + 1);
    m_chestList.emplace_back(c);
  }
}

void QVChampionLoadMgr::CreateRewardShow() {
  const auto& rows = ChestRows();
  if (RewardItemModel && RewardItemGrid) {
    // One reward row stands for three chests and shows the item list of the first: index 0 gives
    // the title range 1 to 3, index 3 gives 4 to 6.
    for (size_t i = 0; i < rows.size(); i += 3) {
      engine::GameObject* row = engine::Instantiate(RewardItemModel, RewardItemGrid->gameObject());
      row->set_name("Row" + std::to_string(i / 3));
      row->SetActive(true);
      auto* item = row->GetComponent<QVChampionRewItem>();
      if (!item) item = row->AddComponent<QVChampionRewItem>();
      item->Init(static_cast<std::int32_t>(i + 1), static_cast<std::int32_t>(i + 3), Split(rows[i].m_dorpShow, ';'));
      // Remembered so that ClearPlaced can remove the rows before the next Init adds them again.
      m_rewardRows.emplace_back(row);
    }
    RewardItemGrid->Reposition();
  }
  // Outside the test above, so the labels are filled even if the reward grid is missing.
  RefreshLabels();
}

void QVChampionLoadMgr::RefreshLabels() {
  SetText(LbCurGuan, StageText(m_data.lastPassId));
  SetText(LbCurResetTime, Localization::Format("CHAMPION_RESET_TIMES", m_canResetTimes));
}

void QVChampionLoadMgr::ResetChampionBtnClick() {
  // Also catches a negative number, which appears when the resets used exceed the present
  // allowance.
  if (m_canResetTimes < 1) {
    QVPopupWindow::ShowPopupWindow(Localization::Get("CHAMPION_RESET_OVER"));
    return;
  }
  // The request leaves only on confirmation. The number of resets isn't lowered here; ResetReturn
  // works it out from the reply.
  QVQueryWindow::ShowQueryWindow(Localization::Get("CHAMPION_RESET_TITLE"),
                                 Localization::Format("CHAMPION_RESET_TIP", m_canResetTimes), Localization::Get("CONFIRM"),
                                 Localization::Get("CANCEL"), [this] { SendResetMsg(); }, [] {});
}

void QVChampionLoadMgr::SendResetMsg() {
  // The trainer goes back to the start as the request is sent, without waiting for the reply.
  ResetInfo();
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_CHAMPION_RESET_2506), 0, true);
}

// Returns the road to its first state with the opponents already standing there: flags, plates and
// triggers change, while objects and models stay. Chests are made again, because the opened ones
// are no longer there to be reset.
void QVChampionLoadMgr::ResetReturn(const protocol::GetChampionInfoSC& data) {
  m_data = data;
  SetBlackManActive(m_data.blackmanShow);
  m_canResetTimes = ResetAllowance() - m_data.leftRestTimes;
  RefreshLabels();
  if (m_data.tartget) mChampionTarget = *m_data.tartget;
  const std::vector<protocol::ChampionTarget> none;
  const auto& targets = m_data.tartgets ? m_data.tartgets->targets : none;
  for (size_t i = 0; i < playerNpcList.size(); ++i) {
    QVPlayerNpc* npc = playerNpcList[i].Get();
    if (!npc) continue;
    npc->isCarnet = false;
    // The old plate is removed first, as the new one carries another passed mark and perhaps
    // another name.
    if (QVShowPlayerInfo* hud = QVShowPlayerInfo::Instance) hud->ClearShowName(npc->NpcId());
    // If the reply has fewer targets than there are opponents, the rest keep the name they had.
    ShowPlate(npc, i < targets.size() ? targets[i] : npc->MChampionTarget, false);
  }
  // Chests still standing must go too, or CreateChest would put a second one in the same spot.
  for (auto& chest : m_chestList)
    if (QVChampionChest* c = chest.Get()) engine::DestroyImmediate(c->gameObject());
  m_chestList.clear();
  CreateChest(m_data.rewardStatus);
  CreatePetOnCard(CurrentFormation());
  // Runs after the loop has cleared isCarnet, since the triggers follow from it. Without a scene
  // manager the opponents are reset directly.
  if (QVSceneMgr::Instance) QVSceneMgr::Instance->ResetNpcCollider();
  else
    for (auto& npc : playerNpcList)
      if (QVPlayerNpc* n = npc.Get()) n->ResetCollider();
}

void QVChampionLoadMgr::ExitChampionBtnClick() {
  protocol::EnterSceneCS leave;
  // Leaving uses the same request as entering, with 0 in place of the road's scene id.
  leave.sceneId = 0;
  HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_EnterSceneCS_2005), leave);
}

void QVChampionLoadMgr::RulePanelOpen() {
  if (RulePanel) RulePanel->SetActive(true);
}
void QVChampionLoadMgr::RulePanelClose() {
  if (RulePanel) RulePanel->SetActive(false);
}

// ---- the formation bar ----

std::string QVChampionLoadMgr::CurrentFormation() const {
  // Six empty places stand in for a missing formation, so callers can split and compare the text
  // without a special case.
  return m_data.formation && m_data.formation->info ? *m_data.formation->info : "0,0,0,0,0,0";
}

// Turns a formation text into the creatures for battle, in the order of the text. Empty places
// close up, so "0,12,0,15,0,0" gives creatures 12 and 15. An id that isn't in alivePet is left
// out.
void QVChampionLoadMgr::InitCardList(const std::string& formation) {
  cardList.clear();
  for (const std::string& entry : Split(formation, ',')) {
    const auto id = ParseId(entry);
    if (!id) {
      engine::Debug::LogWarning(std::string(kOwner) + ": not a creature id in the formation: \"" + entry + "\"");
      continue;
    }
    if (*id == 0) continue;
    auto it = std::find_if(m_data.alivePet.begin(), m_data.alivePet.end(), [&](const protocol::Card& c) { return c.id == *id; });
    if (it != m_data.alivePet.end()) cardList.push_back(*it);
  }
}

void QVChampionLoadMgr::CreatePetOnCard(const std::string& formation) {
  if (!PetItemGrid || !PetItemModel || !NullItemParent) return;
  // By name, item0 to item5 keep the order of cardList. A drag switches the grid to sorting by
  // position, so this has to be set back for each redraw.
  PetItemGrid->sorting = uikit::Sorting::Alphabetic;
  // Refills cardList, from which the loop below takes its creatures.
  InitCardList(formation);
  for (int i = 0; i < kPlaces; ++i) {
    // Items are reused where they still exist; an empty handle is treated like a missing item and
    // filled again at the same index.
    qvChamPetItem* item = static_cast<size_t>(i) < petItems.size() ? petItems[static_cast<size_t>(i)].Get() : nullptr;
    if (!item) {
      engine::GameObject* go = engine::Instantiate(PetItemModel, PetItemGrid->gameObject());
      go->set_name("item" + std::to_string(i));
      go->SetActive(true);
      item = go->GetComponent<qvChamPetItem>();
      if (!item) item = go->AddComponent<qvChamPetItem>();
      // The slot is overwritten and not appended to, so the index in petItems keeps matching the
      // place and the name.
      if (static_cast<size_t>(i) < petItems.size()) petItems[static_cast<size_t>(i)] = item;
      else petItems.emplace_back(item);
    }
    if (static_cast<size_t>(i) < cardList.size()) {
      item->Init(&cardList[static_cast<size_t>(i)]);
      // An item that was empty before hangs under NullItemParent and has to return to the grid to
      // be laid out and read by a drag.
      item->gameObject()->SetParent(PetItemGrid->gameObject(), false);
    } else {
      item->Init(nullptr);
      // Kept out of the grid, so empty places can't be sorted in between the creatures.
      item->gameObject()->SetParent(NullItemParent, false);
      // The grid doesn't lay these out, so the position is worked out here: with a cell width of
      // 100, item 3 stands at x = 300, just after three creatures.
      item->transform().localPosition = {static_cast<float>(i) * PetItemGrid->cellWidth, 0, 0};
    }
  }
  PetItemGrid->Reposition();
}

void QVChampionLoadMgr::ChangeFormationByHand() {
  if (!PetItemGrid) return;
  // Set before the children are read, so that they come from left to right as they were dropped
  // and not by name.
  PetItemGrid->sorting = uikit::Sorting::Horizontal;
  const std::vector<engine::GameObject*> children = PetItemGrid->GetChildList();
  std::string text;
  for (int i = 0; i < kPlaces; ++i) {
    // Places beyond the creatures stay "0", which keeps the text at six entries: 15 dropped to the
    // left of 12 gives "15,12,0,0,0,0".
    std::string entry = "0";
    if (static_cast<size_t>(i) < children.size())
      if (auto* item = children[static_cast<size_t>(i)]->GetComponent<qvChamPetItem>(); item && item->HasCard())
        entry = std::to_string(item->Card().id);
    text += (i ? "," : "") + entry;
  }
  if (text == CurrentFormation()) return;
  // Set before sending, because the reply handlers use it: an accepted drag needs no redraw, and a
  // refused one puts the items back.
  isDragChange = true;
  SendChangeFormation(text);
}

void QVChampionLoadMgr::SendChangeFormation(const std::string& formation) {
  // Spares the server a request that would change nothing, which matters for teams that come in
  // through the event.
  if (formation == CurrentFormation()) return;
  protocol::UpdateMyChampionFormationCS msg;
  msg.formation.emplace().info = formation;
  HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_CHAMPION_RESET_FORMATION_2507), msg);
}

void QVChampionLoadMgr::ChangeFormation(const std::string& formation) {
  // After a drag the items already stand in the new order, so the bar is left alone. A change from
  // elsewhere has to be drawn.
  if (!isDragChange) CreatePetOnCard(formation);
  // Cleared after the test above, so the next change is judged on its own.
  isDragChange = false;
  m_data.formation.emplace().info = formation;
  // Needed after a drag, when CreatePetOnCard was skipped and cardList still has the old order.
  // The next battle takes its team from there.
  InitCardList(formation);
}

void QVChampionLoadMgr::ReJustClick() {
  QVEnterGameUIMgr::OpenVictorylaneAttackUI(m_data.alivePet, CurrentFormation());
}
