/*
 * Opens a popup for one species row and closes it again on a tap. The Create overloads by id and
 * by prize look the row up and hand it to the third, which refuses unsuitable rows, instantiates
 * the layout and calls Show. Show relies on the widget handles filled in Awake and skips the parts
 * whose widgets were not found. A routine started there follows the model's clip from frame to
 * frame, while Close runs the stored step and destroys the object.
 */
#include "client/creatures/growth/qv_character_drop_window.h"

#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_character_anim_name.h"
#include "client/core/qv_model_parts.h"
#include "client/creatures/growth/qv_character_growth_kinds.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/ui/qv_waiting_window.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"

namespace {

constexpr const char* kOwner = "QVCharacterDropWindow";
constexpr const char* kAppearClip = QVCharacterAnimName::SPEACT;

}  // namespace

QVCharacterDropWindow* QVCharacterDropWindow::Create(int32_t speciesId) {
  return Create(QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(speciesId), nullptr);
}

// A null result means no popup opened, and then `finished` is never run; a caller that waits for
// it has to check.
QVCharacterDropWindow* QVCharacterDropWindow::Create(const protocol::LotteryMsg& prize, Callback finished) {
  if (prize.cardId <= 0) return nullptr;
  return Create(QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(prize.cardId), std::move(finished));
}

QVCharacterDropWindow* QVCharacterDropWindow::Create(const LocalDataProto::QVLocalCharacterInfo* species, Callback finished) {
  // An id without a species row arrives here as null.
  if (!species || species->m_type == kMaterialType) return nullptr;
  QVCharacterGrowthKinds::Register();
  auto* w = qvui::InstantiatePopup<QVCharacterDropWindow>(kAsset, {}, "QVCharacterDropWindow");
  if (!w) return nullptr;
  w->gameObject()->transform().SetPosition(engine::Vector3{1212, -444, 0});
  w->gameObject()->set_name("CharacterDropWindow_UI Root");
  w->Show(*species, std::move(finished));
  return w;
}

void QVCharacterDropWindow::Awake() {
  engine::GameObject* r = gameObject();
  m_confirmBtn = qvui::Child(r, "Camera/ConfirmBtn", kOwner);
  m_bgCollider = r->Find("Camera/Bg");
  m_avatarRootTrans = qvui::Child(r, "Camera/AvatarRoot", kOwner);
  m_nameLabel = qvui::Part<uikit::UILabel>(r, "Camera/NameLabel", kOwner);
  m_tipLabel = qvui::Part<uikit::UILabel>(r, "Camera/TipLabel", kOwner);
  m_starGrid = qvui::Part<uikit::UIGrid>(r, "Camera/StarGrid", kOwner);
  m_starSprite = r->Find("Camera/StarSprite");
  for (engine::GameObject* b : {m_confirmBtn.Get(), m_bgCollider.Get()}) qvui::OnClick(b, [this] { Close(); });
}

void QVCharacterDropWindow::Close() {
  if (m_closing) return;  // the step runs once
  m_closing = true;
  // The step is moved out before it runs and the member cleared explicitly, since a moved-from
  // std::function has no defined content. It runs while the popup still exists.
  Callback step = std::move(m_closeWindowCB);
  m_closeWindowCB = nullptr;
  if (step) step();
  engine::Destroy(gameObject());
}

void QVCharacterDropWindow::SetTip(const std::string& text) {
  if (m_tipLabel) m_tipLabel->set_text(text);
}

void QVCharacterDropWindow::Show(const LocalDataProto::QVLocalCharacterInfo& species, Callback finished) {
  m_closeWindowCB = std::move(finished);
  if (m_avatarRootTrans) {
    if (engine::GameObject* model =
            QVAvatarMgr::SharedInstance()->CreateAvatarAndPlaySpeact(species.m_modelName, species.m_isFlash)) {
      model->SetParent(m_avatarRootTrans.Get());
      // Set after parenting, so the model sits at the root's origin at scale 1 whatever transform
      // it came with.
      model->transform().localPosition = engine::Vector3{};
      model->transform().localScale = engine::Vector3::one();
      m_avatar = model;
    }
  }
  if (m_nameLabel) m_nameLabel->set_text(QVCharacterDataMgr::GetNameByQuality(species));
  // Only the first entry of the drop counts; a missing drop row or an empty list leaves the tip at
  // 0.
  int32_t salvage = 0;
  if (const auto* drop = QVItemDataMgr::GetDropInfo(species.m_salvageDropId); drop && !drop->m_dropInfoList.empty())
    salvage = drop->m_dropInfoList.front().m_amount;
  SetTip(uikit::Localization::Format("SALVAGE_CARD_TIP", salvage));
  int stars = species.m_summonStar;
  // Only 0 is raised to 1. A negative count passes through and the loop below adds no stars.
  if (stars == 0) {
    engine::Debug::LogError(std::string(kOwner) + ": wrong star amount, is 0");
    stars = 1;
  }
  if (m_starGrid && m_starSprite) {
    for (int i = 0; i < stars; ++i) {
      engine::GameObject* star = engine::Instantiate(m_starSprite.Get(), m_starGrid->gameObject());
      star->transform().localPosition = engine::Vector3{};
      star->transform().localScale = engine::Vector3::one();
      star->SetActive(true);
    }
    m_starGrid->Reposition();
  }
  // Has to follow the model set-up above, because the routine stops waiting as soon as it finds no
  // avatar.
  StartCoroutine(WatchAppearance());
  QVLockScreenWindow::Hide();
}

engine::Routine QVCharacterDropWindow::WatchAppearance() {
  while (true) {
    // Looked up anew each frame, so a model destroyed meanwhile ends the wait and the check after
    // the loop skips the idle clip.
    QVAnimation* anim = m_avatar ? m_avatar->GetComponentInChildren<QVAnimation>() : nullptr;
    if (!anim || anim->playing != kAppearClip) break;
    co_await engine::NextFrame();
  }
  if (m_avatar) QVModelUtils::PlayAnimation(m_avatar.Get(), QVCharacterAnimName::IDLE, true);
}
