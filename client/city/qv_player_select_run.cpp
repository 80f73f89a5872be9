/*
 * Builds the trainer skin screen as two parallel rows, models and buttons, both filled by
 * SetPlayers and keyed by skin id. Start builds the rows from the local table and asks for the
 * skin state (2300); the first answer or refusal rebuilds them, since the worn mark comes from
 * Skins(). A tap on a button stores the skin in OpenId, which buying and wearing later send in the
 * same 2301 request. OpenStyle remembers which of the two was asked, as the reply does not say.
 * The handlers of OnEnable must be listening for these replies to have an effect.
 */
#include "client/city/qv_player_select_run.h"

#include <algorithm>

#include "client/app/qv_app_manager.h"
#include "client/core/qv_macro.h"
#include "client/creatures/qv_teams_data.h"
#include "client/creatures/screens/qv_ui_avatar_animation.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_cell_id.h"
#include "client/ui/qv_combat_power_window.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_widget_paths.h"
#include "client/world/qv_entity_appearence.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using uikit::Localization;

constexpr const char* kOwner = "QVPlayerSelectRun";
constexpr const char* kSlotAsset = "Windows/QVPlayerSelectIcon";
constexpr const char* kButtonAsset = "Windows/QVPlayerSelectIcon1";
constexpr const char* kContainer = "Characters/UICharacterContainer";

using qvui::Part;

// Null is accepted, so a widget the layout lacks needs no check at the call.
void Show(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

void SetText(const engine::Handle<uikit::UILabel>& label, const std::string& text) {
  if (label) label->set_text(text);
}

// A linear search of the shared list. While that list is empty no skin counts as owned, and the
// left side treats each one as locked.
bool Owned(int32_t id) {
  const auto& ids = QVPlayerSelectRun::Skins().skinIds;
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

int32_t PvePower() { return QVTeamsData::SharedInstance()->GetTeamsCombatPower(QVTeamsData::E_TYPE_PVE); }

}  // namespace

// Returns a reference to a function-local static, built at the first call and changed in place by
// OnPlayerSelectResp, so it outlives the component.
protocol::SkinInfo& QVPlayerSelectRun::Skins() {
  static protocol::SkinInfo skins;
  return skins;
}

void QVPlayerSelectRun::Awake() {
  engine::GameObject* r = gameObject();
  m_PlayerAllTran = r->Find("Body/Player/Players");
  m_BtnTran = r->Find("Body/QVScrollViewX");
  if (engine::GameObject* cam = r->Find("Body/Player/Camera")) {
    auto* c = cam->GetComponent<engine::Camera>();
    // Takes the camera the layout carries and adds one only if the node has none, so the viewport
    // call below has a component to work on.
    m_camera = c ? c : cam->AddComponent<engine::Camera>();
    QVAppManager::SetCameraViewportRect(m_camera.Get(), 0);
  }
  m_outBtn = r->Find("Body/Left/OutBtn");
  m_hasOutBtn = r->Find("Body/Left/HasOut");
  m_buyBtn = r->Find("Body/Left/BuyBtn");
  m_vipShow = Part<uikit::UILabel>(r, "Body/Left/BuyBtn/Vip");
  m_diamondShow = Part<uikit::UILabel>(r, "Body/Left/BuyBtn/Price");
  m_skillName = Part<uikit::UILabel>(r, "Body/Left/SkillName");
  m_skillDes = Part<uikit::UILabel>(r, "Body/Left/SkillDes");
  m_skillIcon = Part<uikit::UISprite>(r, "Body/Left/SkillIcon");
  // Arms the single rebuild in FirstPlayers.
  m_FistGetData = true;
  // The baseline ChangeRightUIs compares with after a purchase or a change of skin.
  m_oldFight = PvePower();
  // StartCoroutine and StopCoroutine address the routines by these strings, so a renamed routine
  // must change here and at each call.
  BindRoutine("Runing", &QVPlayerSelectRun::Runing);
  BindRoutine("OutTimeGo", &QVPlayerSelectRun::OutTimeGo);
  BindRoutine("ChangeRightUIs", &QVPlayerSelectRun::ChangeRightUIs);
  // The screen goes on without them: Runing tests both handles in each frame and then leaves the
  // model row where it is.
  if (!m_PlayerAllTran || !m_BtnTran) engine::Debug::LogError(std::string(kOwner) + ": the layout lacks its model row or buttons");
}

void QVPlayerSelectRun::Start() {
  auto tap = [](const engine::Handle<engine::GameObject>& go, std::function<void()> fn) {
    // The callback holds its own copy of fn, because the parameter is gone by the time of a tap.
    if (go) qvui::OnClick(go.Get(), [fn](engine::GameObject*) { fn(); });
  };
  tap(m_outBtn, [this] { OnClickOutButton(); });
  tap(m_buyBtn, [this] { OnClickBuyButton(); });
  m_started = true;
  // Built before the server answers, with whatever state Skins() kept, so the list is not blank
  // while the request is under way.
  SetPlayers();
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_PLAYERSELECT_2300), protocol::GetPetIllustrationsCS{}, true);
}

void QVPlayerSelectRun::OnEnable() {
  m_replies
      .On<protocol::SkinInfoSyncS>(
          ProtocolId::E_PLAYERSELECT_2300,
          [this](const protocol::SkinInfoSyncS& sync) {
            // The state is stored before the rebuild, because SetPlayers reads the worn skin from
            // it.
            OnPlayerSelectResp(sync, true);
            FirstPlayers();
          },
          [this](const QVReplyTable::Frame& frame) {
            // A refusal still rebuilds the list, from the state last known.
            QVReplyTable::ShowRefusal(frame);
            FirstPlayers();
          })
      .Always(ProtocolId::E_PLAYERSELECT_2301, [this] { m_buying = false; })
      .On<protocol::SkinInfoSyncS>(ProtocolId::E_PLAYERSELECT_2301,
                                   [this](const protocol::SkinInfoSyncS& sync) { OnPlayerSelectResp(sync, false); })
      .Listen(this);
  // Stopping first keeps a second follow loop from running beside one that SetPlayers has started.
  StopCoroutine("Runing");
  StartCoroutine("Runing");
  if (!m_outTimeOver) RestartOutTime();  // shown again during a cooldown: it begins again
}

// The handlers capture this, so they are stopped while the screen is hidden; OnEnable registers
// them again.
void QVPlayerSelectRun::OnDisable() { m_replies.Stop(); }

void QVPlayerSelectRun::OnDestroy() { m_replies.Stop(); }

void QVPlayerSelectRun::RestartOutTime() {
  // Two countdowns at once would both subtract from m_cdTime, and the wait would end early.
  StopCoroutine("OutTimeGo");
  m_outTimeOver = false;
  m_cdTime = m_outTime;
  StartCoroutine("OutTimeGo");
}

// Runs more than once in the life of the screen, so it first removes the rows of the run before.
void QVPlayerSelectRun::SetPlayers() {
  for (auto* dic : {&m_DicObjIcon1, &m_DicObjIcon2}) {
    // Destroyed at once rather than at the end of the frame: the old buttons must be out of the
    // grid before the new ones are added and laid out.
    for (auto& [id, go] : *dic)
      if (go) engine::DestroyImmediate(go.Get());
    dic->clear();
  }
  engine::GameObject* slotAsset = engine::Resources::Load(kSlotAsset);
  engine::GameObject* buttonAsset = engine::Resources::Load(kButtonAsset);
  engine::GameObject* container = engine::Resources::Load(kContainer);
  engine::GameObject* models = gameObject()->Find("Body/Player/Players/Players");
  engine::GameObject* grid = gameObject()->Find("Body/QVScrollViewX/Grid");
  if (!slotAsset) engine::Debug::LogError(std::string(kOwner) + ": no asset \"" + kSlotAsset + "\"; no skins listed");
  // These four are required together; without one of them both maps stay empty and no skin is
  // selected. The container is optional and is tested for each model.
  if (slotAsset && models && grid && buttonAsset) {
    const auto tables = QVUIConfigTables::Current();
    int i = 0;
    bool first = true;
    for (const auto& [key, skin] : tables->m_CharacterSkinXml) {
      engine::GameObject* slot = engine::Instantiate(slotAsset, models);
      slot->set_name(std::to_string(i + 1));
      // Slots stand 145 apart, beginning at 0: the third (i = 2) is at x = 290 and is named "3".
      slot->transform().localPosition = {145.0f * static_cast<float>(i), -15, 0};
      slot->transform().localScale = {0.6f, 0.6f, 0.6f};
      // A skin without a model still gets its slot, name and button, so it can be selected.
      if (QVEntityAppearence* model = QVEntityAppearence::CreateAppearence(skin.m_SkinResource)) {
        engine::GameObject* m = model->gameObject();
        m->SetParent(slot, false);
        m->transform().localPosition = {0, 25, 0};
        m->transform().localScale = {200, 200, 200};
        m->transform().localRotation = {};
        if (!m->GetComponent<QVUIAvatarAnimation>()) m->AddComponent<QVUIAvatarAnimation>();
        if (container) {
          engine::GameObject* box = engine::Instantiate(container, m);
          // Scales multiply down the tree: 0.008 under the model's 200 and the slot's 0.6 gives
          // 0.96, close to natural size within the row.
          box->transform().localScale = {0.008f, 0.008f, 0.008f};
        }
      } else {
        engine::Debug::LogWarning(std::string(kOwner) + ": no trainer model \"" + skin.m_SkinResource + "\"");
      }
      engine::GameObject* button = engine::Instantiate(buttonAsset, grid);
      button->set_name(std::to_string(i + 1));
      qvui::OnClick(button, [this](engine::GameObject* b) { OnClickGetBtn(b); });
      // The cell id carries the skin id; OnClickGetBtn reads it back from the tapped button.
      qvui::SetCellId(button, skin.m_SkinId);
      SetText(Part<uikit::UILabel>(button, "GetBtn/open"), "0");
      SetText(Part<uikit::UILabel>(button, "Name"), skin.m_SkinName);
      SetText(Part<uikit::UILabel>(slot, "Name"), skin.m_SkinName);
      SetText(Part<uikit::UILabel>(slot, "Name1"), skin.m_SkinName);
      // Icon1 marks the worn skin, whose id is titleId.
      Show(slot->Find("Icon1"), skin.m_SkinId == Skins().titleId);
      // Both maps use m_SkinId, not the table's own key, since taps and server replies speak of
      // skin ids.
      m_DicObjIcon1[skin.m_SkinId] = slot;
      m_DicObjIcon2[skin.m_SkinId] = button;
      // Selects the first skin of the table as soon as its pair is in the maps. A rebuild
      // therefore moves OpenId back to that skin.
      if (first) OnClickGetBtn(button);
      first = false;
      ++i;
    }
  }
  // Laid out once, after the last button is in.
  if (grid)
    if (auto* g = grid->GetComponent<uikit::UIGrid>()) g->Reposition();
  // Started here only while the screen is active; for a hidden one OnEnable starts the loop when
  // it is shown.
  if (gameObject()->activeInHierarchy()) {
    StopCoroutine("Runing");
    StartCoroutine("Runing");
  }
}

// Goes through the whole model row, so the skin selected before loses its highlight in the same
// pass.
void QVPlayerSelectRun::OnClickGetBtn(engine::GameObject* button) {
  const auto id = static_cast<int32_t>(qvui::CellId(button));
  for (auto& [skinId, slot] : m_DicObjIcon1) {
    if (!slot) continue;
    const bool chosen = skinId == id;
    Show(slot->Find("Name1"), chosen);
    Show(slot->Find("Effect"), chosen);
    Show(slot->Find("Name"), !chosen);
  }
  SetLeftUIData(id);
  OpenId = id;
}

// Sets the left side to one of three states: worn, owned but not worn, or not owned. The buttons
// of an owned skin are set before the table search, so they are right even if the table has no row
// for it.
void QVPlayerSelectRun::SetLeftUIData(int32_t skinId) {
  // OpenId is 0 until a button is selected, and a 2301 reply passes it on here.
  if (skinId == 0) return;
  const bool owned = Owned(skinId);
  if (owned) {
    const bool worn = skinId == Skins().titleId;
    Show(m_outBtn.Get(), !worn);
    Show(m_hasOutBtn.Get(), worn);
    Show(m_buyBtn.Get(), false);
  }
  const auto tables = QVUIConfigTables::Current();
  const CharacterSkinXml* skin = nullptr;
  for (const auto& [k, s] : tables->m_CharacterSkinXml)
    if (s.m_SkinId == skinId) {
      skin = &s;
      break;
    }
  if (!skin) return;
  SetText(m_skillName, skin->m_skillName);
  SetText(m_skillDes, Localization::Get("ACTIVITY_TITLE_679") + skin->m_passiveSkillDescribe);
  if (m_skillIcon) m_skillIcon->set_spriteName(std::to_string(skin->m_passiveSkillIconId));
  // A skin without a passive skill shows no empty "Passive skill:" row.
  const bool passive = !skin->m_skillName.empty() || !skin->m_passiveSkillDescribe.empty();
  // The labels and the icon are hidden through their game objects; a null handle gives a null row,
  // which Show ignores.
  for (engine::GameObject* row : {m_skillName ? m_skillName->gameObject() : nullptr, m_skillDes ? m_skillDes->gameObject() : nullptr,
                                  m_skillIcon ? m_skillIcon->gameObject() : nullptr})
    Show(row, passive);
  // The rest concerns the price, and an owned skin needs none.
  if (owned) return;
  const SkinConditionXml* cond = nullptr;
  for (const auto& [k, c] : tables->m_SkinConditionXml)
    if (c.m_UnlockId == skin->m_SkinUnlockCodition) {
      cond = &c;
      break;
    }
  Show(m_outBtn.Get(), false);
  Show(m_hasOutBtn.Get(), false);
  // OnClickBuyButton tests this flag as well, so hiding the button is not the sole bar to a
  // purchase.
  m_forSale = cond != nullptr;
  if (!cond) {
    // Without its price row the skin would sell at the previous skin's figures: not offered.
    // A skin with no unlock condition is one every trainer is given, never sold.
    if (skin->m_SkinUnlockCodition != 0)
      engine::Debug::LogWarning(std::string(kOwner) + ": skin " + std::to_string(skinId) + " has no price row; not for sale");
    Show(m_buyBtn.Get(), false);
    return;
  }
  // Kept as numbers for OnClickBuyButton, which checks and quotes these fields and not the label
  // texts.
  m_needVip = cond->m_vipCondition;
  m_needDiamond = cond->m_CrystalCost;
  SetText(m_vipShow, std::to_string(m_needVip));
  SetText(m_diamondShow, std::to_string(m_needDiamond));
  Show(m_buyBtn.Get(), true);
}

// A purchase passes four gates in order: for sale with none pending, VIP level, crystals, and the
// player's confirmation.
void QVPlayerSelectRun::OnClickBuyButton() {
  if (!m_forSale || m_buying) return;
  // With 1 the reply leaves the worn marks in the model row alone; with 2 it moves them.
  OpenStyle = 1;
  const std::string title = Localization::Get("QVDRAGONCORRIDOR_TITLE_6");
  // A level equal to the required one passes. Below it the player is offered the way to the shop
  // and nothing is sent.
  if (QVPlayer::sharedInstance()->GetVipLv() < m_needVip) {
    QVQueryWindow::ShowQueryWindow(title, Localization::Get("ACTIVITY_TITLE_185"), Localization::Get("CONFIRM"),
                                   Localization::Get("CANCEL"), [] { QVUISystem::Instance()->GoToShopDiamond(); },
                                   nullptr);
    return;
  }
  if (!QVUISystem::Instance()->OpenRechargeDiamond(m_needDiamond)) return;
  // The question can stay open longer than this screen lives, so the callback holds a handle and
  // does nothing if the component is gone.
  engine::Handle<QVPlayerSelectRun> self(this);
  QVQueryWindow::ShowQueryWindow(title, Localization::Format("ACTIVITY_TITLE_184", m_needDiamond),
                                 Localization::Get("CONFIRM"), Localization::Get("CANCEL"), [self] {
                                   if (QVPlayerSelectRun* s = self.Get()) s->BuyPlayer();
                                 },
                                 nullptr);
}

void QVPlayerSelectRun::BuyPlayer() {
  if (m_buying) return;  // one purchase per confirmation
  // Set before sending, so that an answer clears it afterwards and not the other way round.
  m_buying = true;
  protocol::ChangeSkinIdCS ask;
  // The skin selected at the moment of confirmation is the one bought.
  ask.skinId = OpenId;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_PLAYERSELECT_2301), ask, true);
}

void QVPlayerSelectRun::OnClickOutButton() {
  if (!m_outTimeOver) {
    // The cast drops fractions; the popup names the whole seconds in m_cdTime.
    QVPopupWindow::ShowPopupWindow(Localization::Format("ACTIVITY_TITLE_686", static_cast<int>(m_cdTime)));
    return;
  }
  OpenStyle = 2;
  protocol::ChangeSkinIdCS ask;
  ask.skinId = OpenId;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_PLAYERSELECT_2301), ask, true);
  // The cooldown begins with the request, not with its answer, so a refused change has to wait as
  // well.
  RestartOutTime();
}

// A reply without skinInfo changes nothing. Otherwise a full one replaces the list and a partial
// one adds the ids not yet held: 1, 2 with 2, 3 received becomes 1, 2, 3.
void QVPlayerSelectRun::OnPlayerSelectResp(const protocol::SkinInfoSyncS& sync, bool full) {
  if (sync.skinInfo) {
    protocol::SkinInfo& mine = Skins();
    if (full) mine.skinIds.clear();
    for (int32_t s : sync.skinInfo->skinIds)
      if (full || !Owned(s)) mine.skinIds.push_back(s);
    mine.titleId = sync.skinInfo->titleId;
    if (!full) {
      // Comes after the update above, because the button states are read from Skins().
      SetLeftUIData(OpenId);
      if (OpenStyle == 2)
        for (auto& [skinId, slot] : m_DicObjIcon1)
          if (slot) Show(slot->Find("Icon1"), skinId == OpenId);
      // Restarted, so two replies close together leave one pending comparison.
      StopCoroutine("ChangeRightUIs");
      StartCoroutine("ChangeRightUIs");
    }
  }
}

// The flag lets just the first 2300 answer through; a later one updates the state without
// resetting the player's selection.
void QVPlayerSelectRun::FirstPlayers() {
  if (!m_FistGetData) return;
  SetPlayers();
  m_FistGetData = false;
}

// Subtracts before it waits, so a 5 s cooldown reads 4, 3, 2, 1, 0 during its five one-second
// waits and ends after the fifth.
engine::Routine QVPlayerSelectRun::OutTimeGo() {
  m_outTimeOver = false;
  m_cdTime = m_outTime;
  while (true) {
    m_cdTime -= 1;
    co_await engine::WaitForSeconds(1.0f);
    if (m_cdTime <= 0) {
      m_outTimeOver = true;
      co_return;
    }
  }
}

// Moves the models at 0.59 of the scroll distance: buttons scrolled to x = -100 put the models at
// x = -59. The wait for the next frame is what gives control back from the endless loop.
engine::Routine QVPlayerSelectRun::Runing() {
  while (true) {
    if (m_PlayerAllTran && m_BtnTran)
      m_PlayerAllTran->transform().localPosition = {0.59f * m_BtnTran->transform().localPosition.x, -40, 0};
    co_await engine::NextFrame();
  }
}

// Reads the team's power one frame after the reply. The popup appears only on a difference, and
// the new value becomes the next baseline; the broadcast goes out either way.
engine::Routine QVPlayerSelectRun::ChangeRightUIs() {
  co_await engine::NextFrame();
  const int32_t now = PvePower();
  if (now != m_oldFight) {
    QVCombatPowerUpdateWindow::Create(m_oldFight, now);
    m_oldFight = now;
  }
  events::Messenger::Broadcast<>(QVMacro::CST_UPDATE_TEAM_FORMATION);
}
