/*
 * Fills one creature picture from either an owned card or a battle enemy's record. Awake binds the
 * widgets, then SetData picks the source, hands portrait, rank and stars to its private helpers,
 * and finishes with steps that depend on what was set before, such as sizing and grid layout. Most
 * widgets are tested before use, so a layout may leave them out. The slot type changes only two
 * things: whether a status mark may appear and whether the rank icon is hidden. The remaining
 * public methods adjust a picture that is already filled.
 */
#include "client/creatures/screens/qv_ui_character_icon_set.h"

#include <fmt/format.h>

#include "client/core/qv_atlas_res_mgr.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_ui_character_slot.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/uikit/localization.h"

namespace {

// Takes null, so callers can pass the content of a handle that the layout left empty.
void SetActive(engine::Component* c, bool active) {
  if (c) c->gameObject()->SetActive(active);
}

bool ShowsCondition(int32_t slotType) {
  return slotType == QVUICharacterBaseSlot::E_TYPE_STORAGE || slotType == QVUICharacterBaseSlot::E_TYPE_COLLECTED ||
         slotType == QVUICharacterBaseSlot::E_TYPE_REVIEW || slotType == QVUICharacterBaseSlot::E_TYPE_BATTLE;
}

}  // namespace

void QVUICharacterIconSet::Awake() {
  engine::GameObject* go = gameObject();
  if (!m_bgSprite) m_bgSprite = qvui::FindDeepComponent<uikit::UISprite>(go, "BgSprite");
  if (!m_iconSprite) m_iconSprite = qvui::FindDeepComponent<uikit::UISprite>(go, "IconSprite");
  if (!m_maskSprite) m_maskSprite = qvui::FindDeepComponent<uikit::UISprite>(go, "MaskSprite");
  if (!m_isNewSprite) m_isNewSprite = qvui::FindDeepComponent<uikit::UISprite>(go, "IsNewSprite");
  if (!m_lvLabel) m_lvLabel = qvui::FindDeepComponent<uikit::UILabel>(go, "LvLabel");
  if (!m_starGridCS) m_starGridCS = qvui::FindDeepComponent<uikit::UIGrid>(go, "StarGrid");
  if (!m_nameLabel) m_nameLabel = qvui::FindDeepComponent<uikit::UILabel>(go, "NameLabel");
  if (!m_imprLabel) m_imprLabel = qvui::FindDeepComponent<uikit::UILabel>(go, "ImprLabel");
  if (!m_imprSprite) m_imprSprite = qvui::FindDeepComponent<uikit::UISprite>(go, "ImprSprite");
  if (!m_attrTypeSprite) m_attrTypeSprite = qvui::FindDeepComponent<uikit::UISprite>(go, "AttrTypeSprite");
  if (!m_statusSprite) m_statusSprite = qvui::FindDeepComponent<uikit::UISprite>(go, "StatusSprite");
  if (!m_rankIcon) m_rankIcon = qvui::FindDeepComponent<uikit::UISprite>(go, "RankIcon");
}

void QVUICharacterIconSet::SetPortrait(const std::string& modelName, int32_t isFlash, int32_t handbookIndex) {
  if (!m_iconSprite) return;
  // The atlas depends on the model, the flash value and the handbook index, while the sprite
  // inside it carries the model name itself; both must be set together.
  m_iconSprite->set_atlas(QVAtlasResMgr::SharedInstance()->GetCharacterPortraitAtlas(modelName, isFlash, handbookIndex));
  m_iconSprite->set_spriteName(modelName);
}

void QVUICharacterIconSet::SetRank(const std::string& spriteName, bool hideWhenEmpty) {
  if (!m_rankIcon) return;
  // An empty name never reaches the sprite: the icon is either hidden or left just as it was.
  if (spriteName.empty()) {
    if (hideWhenEmpty) SetActive(m_rankIcon.Get(), false);
    return;
  }
  m_rankIcon->set_spriteName(spriteName);
  m_rankIcon->MakePixelPerfect();
}

void QVUICharacterIconSet::AddStars(int32_t count, const std::string& spriteName) {
  // Zero and negative counts are normal input, because SetData passes star - 6 for a mega species.
  if (!m_starGridCS || count <= 0) return;
  engine::GameObject* tpl = engine::Resources::Load(kStarAsset);
  if (!tpl) {
    engine::Debug::LogError("QVUICharacterIconSet: asset " + std::string(kStarAsset) + " is missing");
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    engine::GameObject* star = engine::Instantiate(tpl, m_starGridCS->gameObject());
    if (!star) return;
    // Scale and position are reset once the star hangs under the grid; the final places come from
    // the Reposition at the end of SetData.
    star->transform().localScale = engine::Vector3::one();
    star->transform().localPosition = {0, 0, 0};
    star->SetActive(true);
    // With no name given, the star keeps the sprite of its own asset.
    if (!spriteName.empty()) {
      if (auto* s = star->GetComponent<uikit::UISprite>()) s->set_spriteName(spriteName);
    }
  }
}

void QVUICharacterIconSet::SetData(const QVUICharacterBaseItem& item, int32_t slotType) {
  QVCharacterDataMgr& mgr = *QVCharacterDataMgr::SharedInstance();
  // A species record wins over an enemy record when an item has both; with neither, only the
  // closing steps run.
  if (const auto* species = item.m_localCharacter) {
    SetPortrait(species->m_modelName, species->m_isFlash, species->m_zumiIndexId);
    const protocol::Card* card = item.m_pbCharacter.get();
    // Without a card the name and rank are left untouched, while the portrait and the type are
    // still shown.
    if (card) {
      mgr.SetNameByQuality(*card, species, m_nameLabel.Get());
      SetRank(mgr.GetPetRankName(*card), true);
    }
    if (card) {
      if (m_imprLabel) m_imprLabel->set_text("+" + std::to_string(card->strengthenLevel));
      if (m_imprSprite) {
        // Level 0 switches the picture off, yet the label beside it still reads "+0".
        if (card->strengthenLevel < 1) {
          m_imprSprite->set_enabled(false);
        } else {
          m_imprSprite->set_spriteName(fmt::format("improve_lv_{}", card->strengthenLevel));
          m_imprSprite->MakePixelPerfect();
        }
      }
      SetLvLabel(card->level);
      // A mega species counts its stars above six: 8 stars add two "star_mega" sprites, and 6 or
      // fewer add none.
      if (species->m_isMega == 1)
        AddStars(card->star - 6, "star_mega");
      else
        AddStars(card->star, "");
      if (m_statusSprite) {
        // The mark starts hidden and SetStatusSprite turns it on again, so a creature without a
        // matching buff shows none.
        SetActive(m_statusSprite.Get(), false);
        if (ShowsCondition(slotType)) {
          if (card->hp != 0) {
            // The loop does not stop at a match, so the last buff in range decides: 3002 followed
            // by 3004 leaves "spe_status_3004". At 0 HP the buffs are not looked at.
            for (const protocol::Buff& b : card->buff) {
              if (b.buffId >= 3001 && b.buffId <= 3005) SetStatusSprite(fmt::format("spe_status_{}", b.buffId));
            }
          } else {
            SetStatusSprite("spe_status_3006");
          }
        }
      }
    } else {
      if (m_imprLabel) m_imprLabel->set_text("");
      if (m_lvLabel) m_lvLabel->set_text("");
      if (m_imprSprite) m_imprSprite->set_enabled(false);
    }
    if (m_attrTypeSprite) {
      // Type 5 has no picture to show, so the sprite is switched off instead of named.
      if (species->m_type == 5)
        m_attrTypeSprite->set_enabled(false);
      else
        m_attrTypeSprite->set_spriteName(QVCharacterDataMgr::GetAttrTypeSpriteName(species->m_type));
    }
  } else if (const auto* enemy = item.m_localEnemyInfo) {
    // The species table supplies the portrait when it knows the enemy's id; otherwise the enemy's
    // own model name is used, with flash and index 0.
    if (const auto* species = mgr.GetLocalCharacter(enemy->m_petId))
      SetPortrait(species->m_modelName, species->m_isFlash, species->m_zumiIndexId);
    else
      SetPortrait(enemy->m_modelName, 0, 0);
    if (m_nameLabel) m_nameLabel->set_text("");
    // No health or status test for an enemy; an unknown rarity keeps the icon, blank.
    SetRank(mgr.GetPetRankName(*enemy), false);
    SetLvLabel(enemy->m_lv);
    if (m_imprSprite) m_imprSprite->set_enabled(false);
    if (m_attrTypeSprite) m_attrTypeSprite->set_spriteName(QVCharacterDataMgr::GetAttrTypeSpriteName(enemy->m_type));
  }
  // The size comes from the chosen sprite, so this has to follow SetPortrait.
  if (m_iconSprite) m_iconSprite->MakePixelPerfect();
  // Runs after AddStars so that the new stars are given their places.
  if (m_starGridCS) m_starGridCS->Reposition();
  // Comes last because it overrides whatever SetRank did above.
  if (slotType == QVUICharacterBaseSlot::E_TYPE_BATTLE) SetActive(m_rankIcon.Get(), false);
}

void QVUICharacterIconSet::SetLvLabel(int32_t lv) {
  if (m_lvLabel) m_lvLabel->set_text(uikit::Localization::Format("LEVEL", lv));
}

void QVUICharacterIconSet::HideTypeSprite() { SetActive(m_attrTypeSprite.Get(), false); }

void QVUICharacterIconSet::SetStatusSprite(const std::string& spriteName) {
  if (!m_statusSprite) return;
  // SetData may have left the mark's object inactive, and a new sprite name alone would not make
  // it visible.
  SetActive(m_statusSprite.Get(), true);
  m_statusSprite->set_spriteName(spriteName);
}

void QVUICharacterIconSet::GrayIcon(bool gray) {
  if (!m_iconSprite) return;
  if (gray)
    m_iconSprite->SetGray();
  else
    m_iconSprite->ResetOriginAtlas();
}
