#pragma once
// The incense window on field, cavern and special maps: the incense items
// owned, the wild creatures an incense drew with their state, a battle with
// one of them, and the paid one-key kill and catch. The server owns the
// state; each 1461 frame rebuilds or updates the list.

#include <cstdint>
#include <optional>
#include <vector>

#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/routine.h"

namespace uikit {
class UIGrid;
class UILabel;
}  // namespace uikit

// A state received while the main city screen was absent.
class QVInsData {
 public:
  static QVInsData* GetInstance();
  std::optional<protocol::IncenseInfoSC> InsInfo;
};

class QVInsItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVInsItem)
  uikit::UILabel* LbName = nullptr;
  uikit::UILabel* LbNum = nullptr;
  const LocalDataProto::QVLocalItemInfo* m_data = nullptr;
  static inline QVInsItem* CurInsItem = nullptr;

  void Fill(const LocalDataProto::QVLocalItemInfo& item);
  void ChangeNum();
  void ClickHandler();
  void ClickTrue();
  int32_t Count() const;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

class QVInsPetItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVInsPetItem)
  uikit::UILabel* LbName = nullptr;
  engine::GameObject* BeKill = nullptr;
  engine::GameObject* BeCatch = nullptr;
  bool isXiyouUp = false;
  bool hasIcon = false;
  std::optional<protocol::Enemy> mEnemy;

  bool IsXiyouUp() const { return isXiyouUp; }
  const std::optional<protocol::Enemy>& MEnemy() const { return mEnemy; }
  int32_t State() const { return mEnemy ? mEnemy->state : -1; }

 protected:
  void Awake() override;
};

class QVInscenseWin : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVInscenseWin)
  static constexpr const char* kAsset = "Inscense/QVIncense";

  static QVInscenseWin* Create();
  static QVInscenseWin* Instance() { return s_instance; }

  void InsPetInit(const protocol::IncenseInfoSC& info);
  void InitPetItem(QVInsPetItem* cell, const protocol::Enemy& enemy);
  void ItemClick(QVInsPetItem* cell);
  void BeInBattle(const protocol::Enemy& enemy);
  void OneKillBtnClick();
  void OneCatchBtnClick();
  void CloseWin();
  void ShowTotalTired();
  // Sends a paid or one-shot request unless one of its kind is on its way.
  bool SendOnce(int32_t msgId, const protocol::IncenseUsingItemCS* body);
  bool pending(int32_t msgId) const;

  engine::GameObject* InsPetModel = nullptr;
  uikit::UIGrid* InsPetList = nullptr;
  engine::GameObject* InsModel = nullptr;
  uikit::UIGrid* InsList = nullptr;
  engine::GameObject* CloseBtn = nullptr;
  engine::GameObject* OneKillBtn = nullptr;
  engine::GameObject* OneCatchBtn = nullptr;
  engine::GameObject* NullTipObj = nullptr;
  engine::GameObject* HaveTipObj = nullptr;
  uikit::UILabel* TotalTired = nullptr;
  uikit::UILabel* LbOneCatchSp = nullptr;
  uikit::UILabel* LbOneCatch = nullptr;
  uikit::UILabel* LbOneKill = nullptr;
  std::optional<protocol::IncenseInfoSC> m_curInfo;
  std::optional<protocol::IncenseInfoSC> mIncenseInfoSC;
  std::vector<QVInsPetItem*> curPetList;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void DeclareReplies();
  QVReplyTable m_replies{"QVInscenseWin"};
  void ResetPetList();
  void RebuildIncenseCells();
  void DoClose();
  void ChangeCurNum();
  void Unlock();
  engine::Routine CreateItem(protocol::IncenseInfoSC info);
  engine::Routine UpdateItem(protocol::IncenseInfoSC info);

  static inline QVInscenseWin* s_instance = nullptr;
  std::vector<int32_t> m_pending;
  bool m_locked = false;
};
