/*
 * Offers newly unlocked skills to creatures one at a time and fills the level-up stat rows. Check
 * walks the creatures and asks IsUnLockSkill for each; when something is left to offer, a window
 * opens and shows one item per skill. Confirm on an item sends the study request and the window's
 * reply handler moves on, while Cancel moves on directly. When the offers run out, Finish runs the
 * callback that lets Check continue. The card being changed lives in the shared
 * QVCharacterUnLockSkillData: Show stores it, creature list replies refresh it, and Finish clears
 * its flag.
 */
#include "client/creatures/growth/qv_character_unlock_skill.h"

#include <algorithm>

#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_reply_routes.h"
#include "client/creatures/growth/qv_character_growth_kinds.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_ui_character_skill_panel.h"
#include "client/creatures/screens/qv_level_screen_util.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

namespace {

constexpr const char* kOwner = "QVCharacterUnLockSkillWindow";


}  // namespace

// ---- the check over several creatures ----

QVCharacterLevelUpUnlockSkill* QVCharacterLevelUpUnlockSkill::CheckAndDoReplaceSkill(std::vector<CharacterInfo> list) {
  engine::GameObject* go = engine::GameObject::Create("QVCharacterLevelUpUnlockSkill");
  go->transform().localPosition = engine::Vector3{1, 1, 1};
  auto* check = go->AddComponent<QVCharacterLevelUpUnlockSkill>();
  check->Init(std::move(list));
  // The component destroys its own object once the list is done, so a caller must not hold on to
  // this pointer.
  return check;
}

void QVCharacterLevelUpUnlockSkill::Init(std::vector<CharacterInfo> list) { StartCoroutine(Check(std::move(list))); }

// The list is a by-value parameter so that it lives in the coroutine frame; a reference would
// dangle as soon as Init returned.
engine::Routine QVCharacterLevelUpUnlockSkill::Check(std::vector<CharacterInfo> list) {
  for (const CharacterInfo& info : list) {
    // Cleared for each creature, because the true left by the previous offer would end the next
    // wait at once.
    m_isReplaceSkillFinished = false;
    // The window keeps the callback and may outlive this object, so the callback holds a handle it
    // can test instead of a bare pointer.
    engine::Handle<QVCharacterLevelUpUnlockSkill> self(this);
    const bool opened = QVCharacterUnLockSkillData::GetInstance()->IsUnLockSkill(info.m_oldLv, info.m_cardInfo, [self] {
      if (self) self->m_isReplaceSkillFinished = true;
    });
    // No window means the callback will not run either, so there is nothing to wait for.
    if (!opened) continue;
    // The wait also ends when the window went some other way.
    while (!m_isReplaceSkillFinished && QVCharacterUnLockSkillWindow::GetInstance()) co_await engine::NextFrame();
  }
  engine::Destroy(gameObject());
}

// ---- offers ----

namespace {
QVCharacterUnLockSkillData* g_unlockData = nullptr;
}

// Made on first use without a lock, which relies on every caller being on the main thread.
QVCharacterUnLockSkillData* QVCharacterUnLockSkillData::GetInstance() {
  if (!g_unlockData) g_unlockData = new QVCharacterUnLockSkillData();
  return g_unlockData;
}

void QVCharacterUnLockSkillData::ResetForTests() {
  delete g_unlockData;
  g_unlockData = nullptr;
}

// Example: with skills 1, 2, 3, 4 in use and rows for 4 and 7 unlocked, 4 is dropped and only 7 is
// offered. On a false return finishBack has not been run and will not be, also when the window
// could not be created.
bool QVCharacterUnLockSkillData::IsUnLockSkill(int32_t oldLv, const protocol::Card& card, std::function<void()> finishBack) {
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  auto unlocked = mgr->GetUnLockCardLevelUpSkillList(oldLv, card);
  const std::vector<protocol::Skill> using_ = QVCharacterDataMgr::SortSkill(card.skills);
  // Only a creature with exactly four skills in use has to give one up; any other count ends here
  // without an offer.
  if (using_.size() != 4) return false;
  unlocked.erase(std::remove_if(unlocked.begin(), unlocked.end(),
                                [&](const auto* row) {
                                  return std::any_of(using_.begin(), using_.end(),
                                                     [&](const protocol::Skill& s) { return s.skillId == row->m_skillId; });
                                }),
                 unlocked.end());
  if (unlocked.empty()) return false;
  return QVCharacterUnLockSkillWindow::Create(card, std::move(unlocked), std::move(finishBack)) != nullptr;
}

// Replaces the stored card by matching id, so MoveOn can build the next offer from the skills the
// creature has after the last swap. A list without that creature leaves the stored card as it was.
void QVCharacterUnLockSkillData::OnCreatureList(const protocol::GetCardsSC& msg) {
  if (!QVCharacterUnLockSkillWindow::GetInstance() || !m_hasUpdateCard) return;
  for (const protocol::Card& c : msg.cards)
    if (c.id == m_updateCardInfo.id) {
      m_updateCardInfo = c;
      return;
    }
}

// ---- the window ----

QVCharacterUnLockSkillWindow* QVCharacterUnLockSkillWindow::m_self = nullptr;

// The list holds bare pointers to config rows, so those rows must stay alive until their offers
// have been made. Null comes back when the asset or its window component is missing.
QVCharacterUnLockSkillWindow* QVCharacterUnLockSkillWindow::Create(
    const protocol::Card& card, std::vector<const LocalDataProto::QVLocalCharacterGrowSkillInfo*> list,
    std::function<void()> finishBack) {
  QVCharacterGrowthKinds::Register();
  engine::GameObject* tpl = engine::Resources::Load(kAsset);
  if (!tpl) {
    engine::Debug::LogError(std::string(kOwner) + ": missing asset \"" + kAsset + "\"");
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(tpl);
  auto* wnd = go ? go->GetComponent<QVCharacterUnLockSkillWindow>() : nullptr;
  if (!wnd) {
    engine::Debug::LogError(std::string(kOwner) + ": the asset has no window component");
    if (go) engine::Destroy(go);
    return nullptr;
  }
  go->transform().localPosition = engine::Vector3{0, 500, -200};
  go->transform().localScale = engine::Vector3::one();
  wnd->m_cardInfo = card;
  wnd->m_finishBack = std::move(finishBack);
  wnd->m_unLockSkillList.insert(wnd->m_unLockSkillList.end(), list.begin(), list.end());
  // Comes last because it takes the first entry off the list filled above. It also needs the
  // template and node that Awake looked up.
  wnd->SetNextUnLockSkill(card);
  return wnd;
}

void QVCharacterUnLockSkillWindow::Awake() {
  m_self = this;
  // While offers are open, each creature list refreshes the offer creature's card.
  QVReplyRoutes::Add(ToInt(ProtocolId::E_GET_CHARACTER_LIST_1401), this, [](const QVReplyFrame& frame) {
    protocol::GetCardsSC msg;
    if (QVReplyRoutes::Decode(frame, msg, kOwner, "creature list")) QVCharacterUnLockSkillData::GetInstance()->OnCreatureList(msg);
  });
  m_replaceItem = gameObject()->Find("ReplaceItem");
  m_replaceNode = gameObject()->Find("ReplaceNode");
}

void QVCharacterUnLockSkillWindow::OnEnable() {
  // MoveOn runs 0.1 s after the reply, so a creature list that arrives within that gap is already
  // in the stored card when the next offer reads it.
  m_replies
      .OnDone(ProtocolId::E_STUDY_SKILL_1423, [this] { StartCoroutine(qvui::After(0.1f, [this] { MoveOn(true); })); })
      .Listen(this);
}

void QVCharacterUnLockSkillWindow::OnDisable() { m_replies.Stop(); }

// The route was added under this pointer in Awake and has to be removed under the same key. m_self
// is left alone when a newer window has already taken it over.
void QVCharacterUnLockSkillWindow::OnDestroy() {
  QVReplyRoutes::Remove(ToInt(ProtocolId::E_GET_CHARACTER_LIST_1401), this);
  if (m_self == this) m_self = nullptr;
}

// Takes the front entry off the list and shows it in a fresh copy of the template. With an empty
// list, or without the template or its node, only the card is stored.
void QVCharacterUnLockSkillWindow::SetNextUnLockSkill(const protocol::Card& card) {
  m_cardInfo = card;
  if (m_unLockSkillList.empty() || !m_replaceItem || !m_replaceNode) return;
  engine::GameObject* row = engine::Instantiate(m_replaceItem.Get(), m_replaceNode.Get());
  row->transform().localPosition = engine::Vector3{};
  row->transform().localScale = engine::Vector3::one();
  row->SetActive(true);
  auto* item = row->GetComponent<QVCharacterSkillUnlockSkillItem>();
  const int32_t skillId = m_unLockSkillList.front()->m_skillId;
  m_unLockSkillList.erase(m_unLockSkillList.begin());
  if (item) {
    // Set before the item can be clicked, since Cancel reaches the window through this pointer.
    item->m_unLockSkillWindow = this;
    item->Show(card, skillId);
  }
  m_currItem = item;
}

// Removes the answered offer, then shows the next one or finishes when none is left.
void QVCharacterUnLockSkillWindow::MoveOn(bool taken) {
  if (m_currItem) engine::DestroyImmediate(m_currItem->gameObject());
  m_currItem = engine::Handle<QVCharacterSkillUnlockSkillItem>();
  if (m_unLockSkillList.empty()) {
    Finish();
    return;
  }
  QVCharacterUnLockSkillData* data = QVCharacterUnLockSkillData::GetInstance();
  // After an accepted offer the next one must list the new skill among those in use: if 7 replaced
  // 2, the following offer shows 1, 3, 4 and 7. A declined offer changed nothing, so the window's
  // own card still holds.
  SetNextUnLockSkill(taken && data->m_hasUpdateCard ? data->m_updateCardInfo : m_cardInfo);
}

void QVCharacterUnLockSkillWindow::Finish() {
  // Keeps a second call from broadcasting and destroying again.
  if (m_finished) return;
  m_finished = true;
  QVCharacterUnLockSkillData* data = QVCharacterUnLockSkillData::GetInstance();
  // An open detail window is told about the changed creature. The stored record is preferred, and
  // a copy of the offer's card stands in when the manager has none.
  if (QVCharacterWindow::GetInstance() && data->m_hasUpdateCard) {
    QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
    auto stored = mgr->GetPbCard(data->m_updateCardInfo.id);
    events::Messenger::Broadcast<std::shared_ptr<protocol::Card>>(
        QVMacro::CST_CHARACTER_EAT_EXP, stored ? stored : std::make_shared<protocol::Card>(data->m_updateCardInfo));
  }
  data->m_hasUpdateCard = false;
  if (m_self == this) m_self = nullptr;
  // The callback is moved to a local so it can run after the window was given up. By then
  // GetInstance no longer returns this window, so the callback may open another.
  auto back = std::move(m_finishBack);
  engine::Destroy(gameObject());
  if (back) back();
}

// ---- one offer ----

void QVCharacterSkillUnlockSkillItem::Awake() {
  engine::GameObject* go = gameObject();
  m_visualRoot = go->Find("Visual");
  m_unLockSkill = qvui::Part<QVUICharacterReplaceSkillItem>(go, "Visual/UnLockSkill");
  m_usingSkillGrid = qvui::Part<uikit::UIGrid>(go, "Visual/Grid");
  m_usingSkillItem = go->Find("Visual/UsingSkillItem");
  m_questionLabel = qvui::Part<uikit::UILabel>(go, "Visual/QuestionLabel");
  m_confirmBtn = go->Find("Visual/ConfirmBtn");
  m_cancelBtn = go->Find("Visual/CancelBtn");
  qvui::OnClick(m_confirmBtn.Get(), [this] { Confirm(); });
  qvui::OnClick(m_cancelBtn.Get(), [this] { Cancel(); });
}

void QVCharacterSkillUnlockSkillItem::Start() { StartCoroutine(PopIn()); }

// Grows x and y from 0.2 at 8 per second up to 1.05, then shrinks at 1 per second and ends at
// exactly 1. With 0.05 s frames the growth goes 0.2, 0.6, 1.0, then 1.4 cut to 1.05. Unscaled time
// keeps the speed independent of the game's time scale.
engine::Routine QVCharacterSkillUnlockSkillItem::PopIn() {
  if (!m_visualRoot) co_return;
  engine::Vector3& s = m_visualRoot->transform().localScale;
  s.x = s.y = 0.2f;
  bool growing = true;
  for (;;) {
    co_await engine::NextFrame();
    // The root can be gone after any frame, so it is tested and its scale fetched anew instead of
    // keeping a reference across the wait.
    if (!m_visualRoot) co_return;
    engine::Vector3& scale = m_visualRoot->transform().localScale;
    const float dt = engine::Time::unscaledDeltaTime();
    if (growing) {
      scale.x += 8 * dt;
      scale.y += 8 * dt;
      if (scale.x >= 1.05f) {
        scale.x = scale.y = 1.05f;
        growing = false;
      }
    } else {
      scale.x -= dt;
      scale.y -= dt;
      if (scale.x < 1) {
        scale.x = scale.y = 1;
        co_return;
      }
    }
  }
}

void QVCharacterSkillUnlockSkillItem::Show(const protocol::Card& card, int32_t skillId) {
  for (auto& h : m_rows)
    if (h) engine::DestroyImmediate(h.Get());
  m_rows.clear();
  m_cardInfo = card;
  m_studySkillId = skillId;
  // Zero stands for no skill picked, which Confirm refuses to send.
  m_replaceSkillId = 0;
  QVCharacterUnLockSkillData* data = QVCharacterUnLockSkillData::GetInstance();
  // Stored before any reply can come in: OnCreatureList finds the creature by this id, and MoveOn
  // and Finish read the card from here.
  data->m_updateCardInfo = card;
  data->m_hasUpdateCard = true;
  if (m_unLockSkill) m_unLockSkill->Create(skillId);
  const auto* species = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(card.cardId);
  const auto* info = QVSkillDataMgr::SharedInstance()->GetActiveSkillInfo(skillId);
  if (m_questionLabel)
    m_questionLabel->set_text(uikit::Localization::Format("SKILL_MAX", species ? std::string(species->m_name) : std::string(),
                                                          info ? std::string(info->m_name) : std::string()));
  if (!m_usingSkillItem || !m_usingSkillGrid) return;
  for (const protocol::Skill& s : QVCharacterDataMgr::SortSkill(card.skills)) {
    engine::GameObject* row = engine::Instantiate(m_usingSkillItem.Get(), m_usingSkillGrid->gameObject());
    row->transform().localPosition = engine::Vector3{};
    row->SetActive(true);
    if (auto* item = row->GetComponent<QVUICharacterReplaceSkillItem>()) {
      // The back pointer goes in before Create, so the row already knows its offer when it is
      // filled.
      item->m_unLockSkillItem = this;
      item->Create(s.skillId);
    }
    m_rows.emplace_back(row);
  }
  // Each row was put at the origin, so the grid spreads them once all exist.
  m_usingSkillGrid->Reposition();
}

void QVCharacterSkillUnlockSkillItem::Confirm() {
  if (m_replaceSkillId == 0) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("PLEASE_REPLACE_SKILL"));
    return;
  }
  protocol::CardStudySkillCS req;
  req.cardId = m_cardInfo.id;
  req.studySkillId = m_studySkillId;
  req.replaceSkillId = m_replaceSkillId;
  // The offer stays up after sending; the window's handler for this reply removes it.
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_STUDY_SKILL_1423), req);
}

void QVCharacterSkillUnlockSkillItem::Cancel() {
  // MoveOn destroys this item's object immediately, so nothing may touch the item after this call.
  if (m_unLockSkillWindow) m_unLockSkillWindow->MoveOn(false);
}

// ---- level-up window ----

engine::GameObject* QVCharacterLevelUpWindow::Create(const protocol::Card& card) {
  QVCharacterGrowthKinds::Register();
  engine::GameObject* tpl = engine::Resources::Load(kAsset);
  if (!tpl) {
    engine::Debug::LogError(std::string("QVCharacterLevelUpWindow: missing asset \"") + kAsset + "\"");
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(tpl);
  if (auto* w = go ? go->GetComponent<QVCharacterLevelUpWindow>() : nullptr) w->Show(card);
  // The object is returned even when it lacks the window component; in that case no card has been
  // shown on it.
  return go;
}

void QVCharacterLevelUpWindow::Awake() {
  // The order must match the stat arrays in Show, since both use the same index: 0 is HP and 5 is
  // speed.
  static const char* kRows[6] = {"Hp", "PhysicalDmg", "PhysicalDef", "MagicalDmg", "MagicalDef", "Speed"};
  for (int i = 0; i < 6; ++i) {
    m_valueLabels[i] = qvui::Part<uikit::UILabel>(gameObject(), (std::string(kRows[i]) + "/ValueLabel").c_str());
    m_addLabels[i] = qvui::Part<uikit::UILabel>(gameObject(), (std::string(kRows[i]) + "/AddLabel").c_str());
  }
  m_titleLabel = qvui::Part<uikit::UILabel>(gameObject(), "TitleLabel");
}

// Compares the card's level with the one just below it, so the increase covers a single level.
// With 115 HP at level 9 and 120 at level 10, the row reads 120 and +5.
void QVCharacterLevelUpWindow::Show(const protocol::Card& card) {
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  const auto* species = mgr->GetLocalCharacter(card.cardId);
  if (!species) {
    engine::Debug::LogWarning("QVCharacterLevelUpWindow: no species " + std::to_string(card.cardId));
    return;
  }
  const auto* base = species->m_abilityInfo ? &*species->m_abilityInfo : nullptr;
  const QVCharacterAbility before = mgr->GetCharacterAbility(card, card.level - 1, base, nullptr);
  const QVCharacterAbility after = mgr->GetCharacterAbility(card, card.level, base, nullptr);
  const int32_t b[6] = {before.m_hp, before.m_physicalDmg, before.m_physicalDef, before.m_magicalDmg, before.m_magicalDef, before.m_speed};
  const int32_t a[6] = {after.m_hp, after.m_physicalDmg, after.m_physicalDef, after.m_magicalDmg, after.m_magicalDef, after.m_speed};
  for (int i = 0; i < 6; ++i) {
    if (m_valueLabels[i]) m_valueLabels[i]->set_text(std::to_string(a[i]));
    if (m_addLabels[i]) m_addLabels[i]->set_text("+" + std::to_string(a[i] - b[i]));
  }
  if (m_titleLabel) m_titleLabel->set_text(uikit::Localization::Format("BATTLE_TIP_010", std::string(species->m_name)));
}
