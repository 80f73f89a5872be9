#pragma once
// The picture of a creature cell (asset "Characters/UICharacterIconSet"):
// portrait, name by quality, level, improve level, stars, creature type,
// rank icon and status mark. A fresh one is made for every fill of a cell,
// so SetData never has to undo an earlier fill. Main thread only.

#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/uikit/ui_atlas.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

struct QVUICharacterBaseItem;

class QVUICharacterIconSet : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUICharacterIconSet)
  static constexpr const char* kStarAsset = "Characters/StarSprite";

  engine::Handle<uikit::UISprite> m_bgSprite;
  engine::Handle<uikit::UISprite> m_iconSprite;
  engine::Handle<uikit::UISprite> m_maskSprite;
  engine::Handle<uikit::UISprite> m_isNewSprite;
  engine::Handle<uikit::UILabel> m_lvLabel;
  engine::Handle<uikit::UIGrid> m_starGridCS;
  engine::Handle<uikit::UILabel> m_nameLabel;
  engine::Handle<uikit::UILabel> m_imprLabel;
  engine::Handle<uikit::UISprite> m_imprSprite;
  engine::Handle<uikit::UISprite> m_attrTypeSprite;
  engine::Handle<uikit::UISprite> m_statusSprite;  // a layout may lack it
  engine::Handle<uikit::UISprite> m_rankIcon;

  void SetData(const QVUICharacterBaseItem& item, int32_t slotType);
  void SetLvLabel(int32_t lv);
  void HideTypeSprite();
  // Shows the mark with that sprite; an empty name blanks it but keeps it shown.
  void SetStatusSprite(const std::string& spriteName);
  void GrayIcon(bool gray);

 protected:
  // Takes the widgets by their child names when the layout left them unset.
  void Awake() override;

 private:
  void SetPortrait(const std::string& modelName, int32_t isFlash, int32_t handbookIndex);
  void SetRank(const std::string& spriteName, bool hideWhenEmpty);
  void AddStars(int32_t count, const std::string& spriteName);
};
