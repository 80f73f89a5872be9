#pragma once
// Small view pieces that show one record: a ranking row, a filter toggle
// button, the private-chat name label and the item icon of a task row
// with its slot.

#include <cstdint>
#include <string>

#include "client/ui/qv_ui_item_slot.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_widget.h"

class QVScoreItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVScoreItem)

  engine::Handle<uikit::UILabel> m_name;
  engine::Handle<uikit::UILabel> m_scores;
  engine::Handle<uikit::UILabel> m_ranking;

  // A ranking record: a player's `name` and `num`.
  template <class RankInfo>
  void Show(const RankInfo& info, int32_t index) {
    Set(m_name, uikit::EscapeMarkup(info.name));  // a player's name
    Set(m_scores, std::to_string(info.num));
    Set(m_ranking, std::to_string(index));
  }

 protected:
  void Awake() override;

 private:
  static void Set(engine::Handle<uikit::UILabel>& label, std::string text) {
    if (label) label->set_text(std::move(text));
  }
};

// Item qualities.
enum class Quality : int32_t { E_WHITE = 1, E_GREEN = 2, E_BLUE = 3, E_PURPLE = 4, E_ORANGE = 5, E_RED = 6, E_MAX = 7 };

// Wraps one filter button: a click toggles its "selected" mark.
class FiltrateBtn {
 public:
  explicit FiltrateBtn(engine::GameObject* trans);

  engine::Handle<engine::GameObject> m_SelectObj;
  engine::Handle<uikit::UILabel> m_BtnName;
  Quality m_Quality = Quality::E_MAX;
  engine::Handle<engine::GameObject> m_self;
  int32_t m_Star = 0;
  int32_t m_property = 0;

  void SetBtn(int32_t quality, int32_t star, const std::string& name, int32_t property);
  bool GetBtnSelect() const { return m_SelectObj && m_SelectObj->activeSelf(); }
  void SetBtnIsVisible(bool visible);
  void ShowBtn(bool show);
  int32_t GetQuality() const { return static_cast<int32_t>(m_Quality); }
  int32_t GetStar() const { return m_Star; }
  int32_t GetProperty() const { return m_property; }
};

class QVPrivateInputLb : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVPrivateInputLb)
  engine::Handle<uikit::UILabel> m_privateUi;
  // The name of the player chatted with (shown as written).
  void Change(const std::string& name);

 protected:
  void Awake() override;
};

class QVUITaskIconSet : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUITaskIconSet)
  engine::Handle<uikit::UISprite> m_bgSprite;
  engine::Handle<uikit::UISprite> m_iconSprite;
  engine::Handle<uikit::UILabel> m_amountLabel;

  void SetInfo(const QVUIItemBaseItem& item);

 protected:
  void Awake() override;
};

// An item slot whose icon set is the small task icon with its count
// beside it (asset "Backpack/UITaskIconSet").
class QVTaskItemSlot : public QVUIItemBaseSlot {
 public:
  ENGINE_CLONEABLE(QVTaskItemSlot)
  static constexpr const char* kIconSetAsset = "Backpack/UITaskIconSet";
  engine::Handle<QVUITaskIconSet> m_taskIconSet;

  engine::GameObject* CreateIconSet() override;
};
