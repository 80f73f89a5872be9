/*
 * Pages through a list of pending bonds that the caller owns, taking one off the front for each
 * notice. Create makes the window and calls Show, and the next button calls Show again on the same
 * list until one bond is left. ShowOne replaces the two species cards and the skill texts. Both
 * ways out go through Close, which empties the list and destroys the window, so the list must
 * outlive it.
 */
#include "client/creatures/screens/qv_new_fetter_coming_window.h"

#include <cstdio>

#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/creatures/screens/qv_heroes_window.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

// The list is taken by reference and shortened before this returns: with three pending, two remain
// when the caller gets the window.
QVNewFetterComingWindow* QVNewFetterComingWindow::Create(InfoList& infoList) {
  if (infoList.empty()) {
    engine::Debug::LogWarning("QVNewFetterComingWindow: no pending bond to show");
    return nullptr;
  }
  QVCreatureWidgetKinds::Register();
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVNewFetterComingWindow");
  if (!go) return nullptr;
  go->transform().localPosition = {-10001, -100001, 19999};
  auto* window = go->AddComponent<QVNewFetterComingWindow>();
  window->Show(infoList);
  return window;
}

void QVNewFetterComingWindow::Awake() {
  engine::GameObject* r = gameObject();
  auto label = [r](const char* path) -> uikit::UILabel* {
    engine::GameObject* g = r->Find(path);
    return g ? g->GetComponent<uikit::UILabel>() : nullptr;
  };
  m_skillNameLabel = label("Panel/SkillNameLabel");
  m_descLabel = label("Panel/DescLabel");
  if (engine::GameObject* icon = r->Find("Panel/IconSprite")) m_iconSprite = icon->GetComponent<uikit::UISprite>();
  m_slotsRoot = r->Find("Panel/SlotsRoot");
  m_viewBtn = r->Find("Panel/ViewBtn");
  m_nextBtn = r->Find("Panel/NextBtn");
  m_bgCollider = r->Find("BgCollider");
  if (!m_slotsRoot || !m_viewBtn || !m_nextBtn || !m_bgCollider)
    engine::Debug::LogError("QVNewFetterComingWindow: the layout lacks the slots' root or a button");
}

void QVNewFetterComingWindow::Show(InfoList& infoList) {
  m_fetterInfoList = &infoList;
  // Show runs again for every further notice; the flag keeps the handlers from being attached more
  // than once.
  if (!m_wired) {
    m_wired = true;
    auto on = [](const engine::Handle<engine::GameObject>& go, std::function<void()> fn) {
      // A button the layout lacks is skipped and the others still work.
      if (go) qvui::OnClick(go.Get(), [fn = std::move(fn)](engine::GameObject*) { fn(); });
    };
    on(m_nextBtn, [this] {
      if (m_fetterInfoList) Show(*m_fetterInfoList);
    });
    on(m_viewBtn, [this] { Close(true); });
    on(m_bgCollider, [this] { Close(false); });
  }
  // Guards a list emptied elsewhere while the window was open, since front() on an empty vector is
  // undefined.
  if (infoList.empty()) {
    Close(false);
    return;
  }
  // Tested before the current notice is removed: sizes 3 and 2 show the next button, size 1 the
  // view button.
  const bool last = infoList.size() < 2;
  if (m_nextBtn) m_nextBtn->SetActive(!last);
  if (m_viewBtn) m_viewBtn->SetActive(last);
  // Copied out first, because erasing the front would leave a reference pointing at other data.
  const QVNewFetterComingInfo info = infoList.front();
  infoList.erase(infoList.begin());
  ShowOne(info);
}

void QVNewFetterComingWindow::ShowOne(const QVNewFetterComingInfo& info) {
  for (auto& go : slotGoList)
    if (go) engine::Destroy(go.Get());
  slotGoList.clear();
  const LocalDataProto::QVLocalCharacterInfo* species[2] = {info.m_firstCharacter, info.m_secondCharacter};
  for (int i = 0; i < 2; ++i) {
    // A missing species leaves its place empty and the other card is still made.
    if (!species[i] || !m_slotsRoot) continue;
    auto card = std::make_shared<protocol::Card>();
    card->cardId = species[i]->m_id;
    // The card is invented for display, so its id is derived from the species: 11 gives 10011.
    card->id = species[i]->m_id + 10000;
    engine::GameObject* go = QVUICharacterReviewSlot::CreateByCardInfo(card, false, m_slotsRoot.Get());
    if (!go) continue;
    // The first card lands at x = -52 and the second at x = 88.
    go->transform().localPosition = {140.0f * i - 52.0f, -20, 0};
    go->transform().localScale = engine::Vector3::one();
    char name[16];
    std::snprintf(name, sizeof name, "slot%02d", i);
    go->set_name(name);
    if (auto* slot = go->GetComponent<QVUICharacterBaseSlot>()) {
      slot->m_slotIndex = i;
      // The invented card carries a species but no level or stars of its own, so those marks are
      // hidden.
      slot->HideLvLabel(true);
      slot->HideImproveLv(true);
      slot->HideStars(true);
    }
    slotGoList.emplace_back(go);
  }
  if (!info.m_skillInfo) return;
  // An unknown skill id gives null; the name and the description then come out empty instead of
  // being read from it.
  const auto* skill = QVSkillDataMgr::SharedInstance()->GetActiveSkillInfo(info.m_skillInfo->m_skillId);
  if (m_skillNameLabel)
    m_skillNameLabel->set_text((skill ? skill->m_name : std::string()) + " " + uikit::Localization::Format("LEVEL", 1));
  if (m_descLabel) m_descLabel->set_text(skill ? QVSkillDataMgr::SharedInstance()->GetCombineSkillDesc(*skill, 1) : "");
  // The icon is named after the bond's group and not after the skill, so group 40 uses sprite
  // "40".
  if (m_iconSprite) m_iconSprite->set_spriteName(std::to_string(info.m_skillInfo->m_groupId));
}

void QVNewFetterComingWindow::Close(bool view) {
  // Clears the caller's own list, so notices not yet seen are dropped too, whichever button closed
  // the window.
  if (m_fetterInfoList) m_fetterInfoList->clear();
  engine::Destroy(gameObject());
  if (!view) return;
  // A static call made after this window is marked for destruction; it uses none of its members.
  QVHeroesWindow::CreateAndShowFetterWindow();
}
