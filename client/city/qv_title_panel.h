#pragma once
// The title panel: every title of the personality table in type tabs, the
// owned ones in colour, a mark on the worn one, and the selected title's
// description, validity and time left. The server's title state (2200)
// fills it; a choice (2201) moves the worn mark. Main thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_type_base_btn.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

enum class TitleTypeBtns : int {
  TITLE_TYPE_ALL = 0,
  TITLE_TYPE_COLLECT = 1,
  TITLE_TYPE_FIGHT = 2,
  TITLE_TYPE_ACTIVE = 3,
  TITLE_TYPE_TIMELIMIT = 4,
  TITLE_TYPE_SYSTEM = 5,  // neither the use nor the remove button
};
std::string TitleTypeName(TitleTypeBtns type);

class TitleTypeBtn : public TypeBaseBtn {
 public:
  ENGINE_CLONEABLE(TitleTypeBtn)
  static inline engine::Handle<TitleTypeBtn> m_curTypeBtn;
  TitleTypeBtns m_type = TitleTypeBtns::TITLE_TYPE_ALL;
  std::vector<const LocalDataProto::QVTitleInfo*> m_typeList;

  TitleTypeBtns Type() const { return m_type; }
  const std::vector<const LocalDataProto::QVTitleInfo*>& TypeList() const { return m_typeList; }
  void Init(TitleTypeBtns type);
  void ClickObj() override;
};

// What one row stands for, carried by the row-selected event.
struct QVTitleChoice {
  const LocalDataProto::QVTitleInfo* title = nullptr;
  std::optional<protocol::TitleInfo> owned;
  bool worn = false;
};

class QVTitleItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVTitleItem)
  engine::Handle<uikit::UISprite> Icon, UseIcon, Bg, Line;
  engine::Handle<engine::GameObject> SelectObj;
  static inline engine::Handle<QVTitleItem> m_curQVTitleItem;
  const LocalDataProto::QVTitleInfo* m_data = nullptr;
  std::optional<protocol::TitleInfo> m_activeData;

  void Init(const LocalDataProto::QVTitleInfo* title, const std::optional<protocol::TitleInfo>& owned);
  void UseTheTitle(bool worn);
  void UpdateTitleState(bool worn);
  void CurItemClick();
  bool Worn() const;

 protected:
  void Awake() override;

 private:
  void SetItemGray(bool grey);
  // An owned title's normal look.
  void SetItemActivate();
  void Announce();
};

class QVTitleDesc : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVTitleDesc)
  engine::Handle<uikit::UILabel> Desc, TimeShow;
  engine::Handle<engine::GameObject> UseBtn, DischargeBtn;
  const LocalDataProto::QVTitleInfo* m_data = nullptr;

  void Init(const QVTitleChoice& choice);
  void Reset();
  // Days and hours left (hours round up), in the localised words.
  static std::string Calculate(int64_t seconds);
  void UseBtnClick();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool m_sending = false;
};

class TitlePanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(TitlePanel)
  static constexpr const char* kAsset = "Windows/QVTitlePanel";
  engine::Handle<engine::GameObject> TitleTypeBtnModel, TitleItemModel, ModelHang;
  engine::Handle<uikit::UIGrid> TitleTypeBtnGrid, TitleItemGrid;
  std::optional<protocol::TitleInfoSyncS> m_titleInfoSyncS;
  std::map<int32_t, engine::Handle<QVTitleItem>> m_curItems;

  // The panel under `parent` (the collection hub's title object).
  static TitlePanel* Create(engine::GameObject* parent);

  void Init();
  void Reset();
  void SetTitleList(const std::vector<const LocalDataProto::QVTitleInfo*>& list);
  void ChangeType(TitleTypeBtn* tab);
  void ChangeUseTitle(const protocol::ChooseTitleIdCS& choice);
  void SetDataByServer(const protocol::TitleInfoSyncS& state);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  QVReplyTable m_replies{"TitlePanel"};
};
