/*
 * Shows a creature the player has just obtained and reports the choice made through one of two
 * stored callbacks. The Create variants end in the six-argument one, which opens the overlay,
 * stores the card and callbacks and calls Fill; Fill writes into the widgets that Awake looked up.
 * Keeping or closing destroys the window and runs its callback. Releasing takes a longer path: a
 * question, a request, a place in the queue that all windows share, and then the server's answer.
 * That queue is what ties an answer to a window, so entries must be added and removed in step with
 * requests and answers.
 */
#include "client/creatures/growth/qv_get_character_window.h"

#include <algorithm>

#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/app/qv_ext_res_download.h"
#include "client/core/qv_macro.h"
#include "client/creatures/growth/qv_ability_charts.h"
#include "client/creatures/growth/qv_character_growth_kinds.h"
#include "client/creatures/growth/qv_character_mage.h"
#include "client/creatures/growth/qv_ui_character_reset_panel.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_character_small_widgets.h"
#include "client/creatures/screens/qv_ui_character_skill_panel.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/net/qv_protocol.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

namespace {

// A label the layout does not have is skipped, so Fill can write its values without checking each
// handle itself.
void SetText(const engine::Handle<uikit::UILabel>& l, const std::string& text) {
  if (l) l->set_text(text);
}

}  // namespace

// Built on the first call and shared by all windows. The entries are plain pointers and own
// nothing, so a window must be taken out before it goes; OnDestroy does that.
std::deque<QVGetCharacterWindow*>& QVGetCharacterWindow::Releases() {
  static std::deque<QVGetCharacterWindow*> pending;
  return pending;
}

QVGetCharacterWindow* QVGetCharacterWindow::Create(const protocol::Card& card, const std::string& name, Callback keep,
                                                   Callback cancel) {
  return Create(card, name, std::move(keep), std::move(cancel), false, false);
}

QVGetCharacterWindow* QVGetCharacterWindow::Create(const protocol::Card& card, const std::string& name, Callback keep,
                                                   Callback cancel, bool sendToMail) {
  return Create(card, name, std::move(keep), std::move(cancel), sendToMail, false);
}

QVGetCharacterWindow* QVGetCharacterWindow::CreateAndHideFreeBtn(const protocol::Card& card, const std::string& name,
                                                                 Callback keep) {
  // Copied before `keep` is moved from in the next statement. Both callbacks are then the same, so
  // the close button, the one button this mode is sure to show, reports the creature as kept.
  Callback cancel = keep;
  return Create(card, name, std::move(keep), std::move(cancel), false, true);
}

// The name argument is not read: Fill takes the name from the species row. When the overlay cannot
// be made the result is nullptr and neither callback runs, so a caller that waits for one must
// check the result.
QVGetCharacterWindow* QVGetCharacterWindow::Create(const protocol::Card& card, const std::string&, Callback keep,
                                                   Callback cancel, bool sendToMail, bool hideRelease) {
  QVCharacterGrowthKinds::Register();
  engine::GameObject* root = qvui::CreateOverlay(kAsset, {0, 0, -500});
  if (!root) return nullptr;
  root->transform().localScale = engine::Vector3::one();
  auto* w = root->GetComponent<QVGetCharacterWindow>();
  if (!w) w = root->AddComponent<QVGetCharacterWindow>();
  // Both modes take away the choice between keep and release and leave the close button. They
  // differ in its "TipLabel": it is hidden when hideRelease is set, with or without sendToMail,
  // and left as the asset has it for sendToMail alone.
  if (sendToMail || hideRelease) {
    for (auto* b : {&w->m_confirmGetBtn, &w->m_cancelGetBtn})
      if (*b) (*b)->SetActive(false);
    if (w->m_closeBtn) {
      w->m_closeBtn->SetActive(true);
      if (hideRelease)
        if (engine::GameObject* tip = w->m_closeBtn->FindChild("TipLabel")) tip->SetActive(false);
    }
  }
  w->m_confirmCallback = std::move(keep);
  w->m_cancelCallback = std::move(cancel);
  // Fill and the methods it calls read m_cardInfo, so the card is stored first. It is a copy;
  // later changes to the caller's card do not reach this window.
  w->m_cardInfo = card;
  w->Fill();
  return w;
}

void QVGetCharacterWindow::Awake() {
  // A window that wakes later overwrites this, so m_self names the newest one. OnDestroy clears it
  // only when it still names the window going away, so closing an older window does not lose the
  // newer one.
  m_self = this;
  engine::GameObject* go = gameObject();
  m_closeBtn = go->Find("Camera/CloseBtn");
  m_cancelGetBtn = go->Find("Camera/ReleaseBtn");
  m_confirmGetBtn = go->Find("Camera/KeepBtn");
  m_skillItem = go->Find("Camera/SkillItem");
  m_skillNode = qvui::Part<uikit::UIGrid>(go, "Camera/SkillGrid");
  m_propertyItem = go->Find("Camera/PropertyItem");
  m_propertyNode = qvui::Part<uikit::UIGrid>(go, "Camera/PropertyGrid");
  m_avatarRoot = go->Find("Camera/AvatarRoot");
  m_avatarCollider = go->Find("Camera/AvatarCollider");
  m_abilityMesh = go->Find("Camera/Ability/Chart");
  m_tujianLabel = qvui::Part<uikit::UILabel>(go, "Camera/TujianLabel");
  m_xinggeLabel = qvui::Part<uikit::UILabel>(go, "Camera/XinggeLabel");
  m_xingbieLabel = qvui::Part<uikit::UISprite>(go, "Camera/XingbieSprite");
  m_texingLabel = qvui::Part<uikit::UILabel>(go, "Camera/TexingLabel");
  m_chiyouwuLabel = qvui::Part<uikit::UILabel>(go, "Camera/ChiyouwuLabel");
  m_currExpLabel = qvui::Part<uikit::UILabel>(go, "Camera/CurrExpLabel");
  m_nextExpLabel = qvui::Part<uikit::UILabel>(go, "Camera/NextExpLabel");
  m_levelLabel = qvui::Part<uikit::UILabel>(go, "Camera/LevelLabel");
  m_nameLabel = qvui::Part<uikit::UILabel>(go, "Camera/NameLabel");
  m_expLabel = qvui::Part<uikit::UILabel>(go, "Camera/ExpLabel");
  m_expSprite = qvui::Part<uikit::UIProgressBar>(go, "Camera/ExpBar");
  m_powerLabel = qvui::Part<uikit::UILabel>(go, "Camera/PowerLabel");
  m_hpLabel = qvui::Part<uikit::UILabel>(go, "Camera/Stats/HpLabel");
  m_phyAttLabel = qvui::Part<uikit::UILabel>(go, "Camera/Stats/PhyAttLabel");
  m_magAttLabel = qvui::Part<uikit::UILabel>(go, "Camera/Stats/MagAttLabel");
  m_phyDefLabel = qvui::Part<uikit::UILabel>(go, "Camera/Stats/PhyDefLabel");
  m_magDefLabel = qvui::Part<uikit::UILabel>(go, "Camera/Stats/MagDefLabel");
  m_speedLabel = qvui::Part<uikit::UILabel>(go, "Camera/Stats/SpeedLabel");
  qvui::OnClick(m_closeBtn.Get(), [this] { OnClose(); });
  qvui::OnClick(m_confirmGetBtn.Get(), [this] { OnKeep(); });
  qvui::OnClick(m_cancelGetBtn.Get(), [this] { OnRelease(); });
  if (m_avatarCollider)
    uikit::UIEventListener::Get(m_avatarCollider.Get())->onDrag = [this](engine::GameObject*, uikit::Vector2 d) {
      // Only the sideways part of the drag turns the model. The model handle is read at each drag,
      // so a model that Fill puts in later is turned without wiring this again.
      QVTurnModel(m_superiorAvatar.Get(), d.x);
    };
}

void QVGetCharacterWindow::OnEnable() {
  // Only the window whose release is the oldest one waiting takes the answer;
  // a refusal keeps the creature and the window.
  m_replies
      .When([this] {
        const auto& q = Releases();
        return m_releaseSent && !q.empty() && q.front() == this;
      })
      .Always(ProtocolId::E_RECHARGE_LIGHTTEMPLE_MSG_1406,
              [this] {
                // Done for every answer, a refusal included. Otherwise this window would stay at
                // the front and block the ones behind it, and m_releaseSent would keep OnRelease
                // from asking again.
                Releases().pop_front();
                m_releaseSent = false;
              })
      .OnDone(ProtocolId::E_RECHARGE_LIGHTTEMPLE_MSG_1406, [this] { Released(); })
      .Listen(this);
}

void QVGetCharacterWindow::OnDisable() { m_replies.Stop(); }

void QVGetCharacterWindow::OnDestroy() {
  std::erase(Releases(), this);
  if (m_self == this) m_self = nullptr;
}

// Writes the whole card into the widgets. Without a species row it logs and stops before the first
// text is set; the window stays open and its buttons, wired in Awake, still work. The old skill
// items and the old model are destroyed along the way, so filling again does not pile them up.
void QVGetCharacterWindow::Fill() {
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  const protocol::Card& card = m_cardInfo;
  const auto* species = mgr->GetLocalCharacter(card.cardId);
  if (!species) {
    engine::Debug::LogError("QVGetCharacterWindow: species " + std::to_string(card.cardId) + " has no row");
    return;
  }
  SetText(m_tujianLabel, std::to_string(species->m_zumiIndexId));
  SetText(m_xinggeLabel, uikit::Localization::Get("ELFZUMIINDEX_TYPE_" + std::to_string(card.personalityId)));
  if (m_xingbieLabel) {
    QVCharacterDataMgr::SetSexSprite(m_xingbieLabel.Get(), card.gender, species->m_isNullSex);
    m_xingbieLabel->MakePixelPerfect();
  }
  SetText(m_texingLabel, QVCharacteristicMgr::GetCharacteristicName(card.characteristicId));
  SetText(m_chiyouwuLabel, "");
  const int32_t need = mgr->GetCurrLvNeedExp(card.level);
  SetText(m_currExpLabel, std::to_string(card.exp));
  SetText(m_nextExpLabel, std::to_string(need));
  SetText(m_levelLabel, uikit::Localization::Format("LEVEL", card.level));
  SetText(m_nameLabel, species->m_name);
  SetText(m_expLabel, std::to_string(card.exp) + "/" + std::to_string(need));
  // The bar takes a share of one: 150 points with 600 needed gives 0.25, beside the text
  // "150/600". A need of zero gives an empty bar instead of a division by zero.
  if (m_expSprite) m_expSprite->set_value(need > 0 ? static_cast<float>(card.exp) / static_cast<float>(need) : 0.0f);
  FillSkills();
  if (m_superiorAvatar) engine::DestroyImmediate(m_superiorAvatar.Get());
  if (m_avatarRoot) {
    // The size is set on the root and the model below it keeps scale one, so a model is drawn at
    // 130 times its own units.
    m_avatarRoot->transform().localScale = engine::Vector3{130, 130, 130};
    if (engine::GameObject* model =
            QVAvatarMgr::SharedInstance()->CreateUiAvatarWithAnimation(species->m_modelName, species->m_isFlash)) {
      model->SetParent(m_avatarRoot.Get());
      model->transform().localPosition = engine::Vector3{};
      model->transform().localScale = engine::Vector3::one();
      m_superiorAvatar = model;
    } else {
      // No model could be made, so the download manager is asked to check its resources. The
      // window carries on without a model and the remaining texts are still filled.
      QVExternalResDownloadDataMgr::SharedInstance()->CheckIfNeedDownload();
    }
    // One species stands 64 units lower than the others, at -144 instead of -80.
    m_avatarRoot->transform().localPosition = engine::Vector3{0, species->m_id == 170100006 ? -144.0f : -80.0f, 0};
  }
  SetText(m_powerLabel, std::to_string(mgr->GetPetPowerNum(card)));
  FillElements();
  const QVCharacterAbility a = mgr->GetCharacterAbility(card, *species);
  SetText(m_hpLabel, std::to_string(a.m_hp));
  SetText(m_phyAttLabel, std::to_string(a.m_physicalDmg));
  SetText(m_magAttLabel, std::to_string(a.m_magicalDmg));
  SetText(m_phyDefLabel, std::to_string(a.m_physicalDef));
  SetText(m_magDefLabel, std::to_string(a.m_magicalDef));
  SetText(m_speedLabel, std::to_string(a.m_speed));
  SetAbilityPanel(card);
  // A creature that came with no individual values has no chart of them to show.
  if (engine::GameObject* chart = m_abilityMesh.Get())
    if (engine::GameObject* block = chart->parent(); block && block->name() == "Ability") block->SetActive(!card.individualAbility.empty());
}

// The entry is recorded even when no object can be made for it, because FillSkills counts entries,
// not objects, against kShownSkills. A skill id of 0 leaves the row component unfilled. An item
// without that component falls back to a plain "LockLabel" with the unlock level.
void QVGetCharacterWindow::CreateSkillItem(const protocol::Skill& skill, bool locked, int32_t lockLv) {
  SkillEntry e{skill, locked, lockLv, {}};
  if (m_skillItem && m_skillNode) {
    engine::GameObject* go = engine::Instantiate(m_skillItem.Get(), m_skillNode->gameObject());
    go->transform().localPosition = engine::Vector3{};
    go->transform().localScale = engine::Vector3{0.8f, 0.8f, 0};
    go->SetActive(true);
    if (auto* row = go->GetComponent<QVUICharacterSkillItem>()) {
      if (skill.skillId != 0) row->Create(skill, locked, lockLv, std::make_shared<protocol::Card>(m_cardInfo));
    } else if (auto* l = qvui::Part<uikit::UILabel>(go, "LockLabel").Get()) {
      l->set_text(locked ? uikit::Localization::Format("LEVEL", lockLv) : "");
    }
    e.go = go;
  }
  m_usingSkillItemList.push_back(std::move(e));
}

// Skills in use come first and are not capped; locked ones only fill up to kShownSkills. With two
// in use and three locked ones still unknown, the list shows the two and then the first two
// locked. With five in use it shows all five and no locked one.
void QVGetCharacterWindow::FillSkills() {
  for (SkillEntry& e : m_usingSkillItemList)
    if (e.go) engine::DestroyImmediate(e.go.Get());
  m_usingSkillItemList.clear();
  m_usingSkillList.clear();
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  const auto* species = mgr->GetLocalCharacter(m_cardInfo.cardId);
  const auto locked = species ? mgr->GetLockGrowSkillList(species->m_growSkillReference, m_cardInfo.level)
                              : std::vector<const LocalDataProto::QVLocalCharacterGrowSkillInfo*>{};
  for (const protocol::Skill& s : m_cardInfo.skills)
    if (s.using_) {
      m_usingSkillList.push_back(s);
      CreateSkillItem(s, false, 0);
    }
  // Up to four entries: the grow skills still locked at the creature's level fill the rest.
  for (const auto* g : locked) {
    if (static_cast<int>(m_usingSkillItemList.size()) >= kShownSkills) break;
    // A move it knows already is no move still to learn.
    if (std::ranges::any_of(m_cardInfo.skills, [&](const protocol::Skill& k) { return k.skillId == g->m_skillId; })) continue;
    // Only the id is set, since the creature does not own this skill yet; the level that unlocks
    // it travels beside it as lockLv.
    protocol::Skill skill;
    skill.skillId = g->m_skillId;
    CreateSkillItem(skill, true, g->m_demandLevel);
  }
  if (m_skillNode) m_skillNode->Reposition();
}

void QVGetCharacterWindow::FillElements() {
  QVCharacterPropertyItem::Fill(m_cardInfo.cardId, m_propertyItem.Get(), m_propertyNode ? m_propertyNode->gameObject() : nullptr,
                                m_characterPropertyList, m_propertyItemList);
  if (m_propertyItem && m_propertyNode) m_propertyNode->Reposition();
}

// Collects the values in the order of kChartTypes, which is the order the chart receives them in.
// The list is kept on the window even when there is no chart, and is handed over before
// SetAbilityPoint so that the chart works from the new values.
void QVGetCharacterWindow::SetAbilityPanel(const protocol::Card& card) {
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  m_abilityList.clear();
  for (int32_t type : QVUICharacterResetPanel::kChartTypes) m_abilityList.push_back(mgr->GetPbCardAblity(card, type));
  auto* chart = m_abilityMesh ? m_abilityMesh->GetComponent<QVCharacterResetValueMgr>() : nullptr;
  if (!chart) return;
  chart->m_abilityList = m_abilityList;
  chart->SetAbilityPoint();
}

void QVGetCharacterWindow::OnKeep() {
  // The callback is a member of the window being destroyed, so a local copy is what gets called
  // after Destroy.
  Callback keep = m_confirmCallback;
  engine::Destroy(gameObject());
  if (keep) keep();
}

// Reached from the close button and from Released, so a completed release is reported through the
// cancel callback.
void QVGetCharacterWindow::OnClose() {
  Callback cancel = m_cancelCallback;
  engine::Destroy(gameObject());
  if (cancel) cancel();
}

void QVGetCharacterWindow::OnRelease() {
  if (m_releaseSent) return;  // one release at a time
  QVQueryWindow::ShowQueryWindow(uikit::Localization::Get("TIP"), uikit::Localization::Get("FREE_QUERY_TIP"),
                                 uikit::Localization::Get("CONFIRM"), uikit::Localization::Get("CANCEL"),
                                 [h = engine::Handle<QVGetCharacterWindow>(this)] {
                                   QVGetCharacterWindow* w = h.Get();
                                   if (!w || w->m_releaseSent) return;
                                   protocol::CardDecomposeCS req;
                                   // The creature is named by the card's own id, not by cardId,
                                   // which selects the species row.
                                   req.usingCardIds = {w->m_cardInfo.id};
                                   // Flag and queue entry are set before the request goes out, so
                                   // the answer finds the window already in its place.
                                   w->m_releaseSent = true;
                                   Releases().push_back(w);
                                   HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_LIGHTTEMPLE_MSG_1406), req, true);
                                 },
                                 [] {});
}

// The card leaves the local data before OnClose, so the cancel callback already sees the
// collection without it.
void QVGetCharacterWindow::Released() {
  QVCharacterDataMgr::SharedInstance()->RemovePbCard(m_cardInfo.id);
  OnClose();
}
