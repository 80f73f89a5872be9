#pragma once
// Four Kings ("QVFourkings", window 126): four NPC kings of the elite-four
// table, the ones the server opens today fightable, at four difficulties
// that unlock with the player's level; the first three rewards of each
// king's drop list at the chosen difficulty; the battles left today, free
// ones first and then priced in diamonds by the times-to-price rows. The
// state of record is the activity entry manager's dragon-raid mirror; this
// window sends no request of its own. Main thread only.

#include <array>
#include <map>
#include <memory>

#include "client/ui/qv_ui_system.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

// Bindings to the children of the open window object.
struct QVFourkings {
  static constexpr const char* UIName = "QVFourkings";
  explicit QVFourkings(engine::GameObject* root);
  // Forgets the bindings: the window is about to go.
  void SetUIData();

  engine::Handle<engine::GameObject> m_root;
  engine::Handle<engine::GameObject> m_CloseButton;
  // 0-3 the kings, 4 the difficulty button, 5 the chooser's close button,
  // 6 the chooser, 7-10 its entries for difficulty 1-4, 11 the add-times button.
  std::array<engine::Handle<engine::GameObject>, 12> m_Obj;
  std::array<engine::Handle<engine::GameObject>, 5> m_Tran;  // the body, then the kings
  // 2k, 2k + 1: name and description of king k + 1; 8 the difficulty; 9 the battles left.
  std::array<engine::Handle<uikit::UILabel>, 10> m_Label;
  std::array<engine::Handle<uikit::UITexture>, 4> m_Texture;
  std::array<engine::Handle<uikit::UISprite>, 1> m_Sprite;
};

// On the window object: every showing after the first asks for the dragon-raid
// info again (after a battle, after the shop).
class QVFourkingsRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVFourkingsRun)
  bool m_bGoTo = true;

 protected:
  void OnEnable() override;
};

// Difficulty tabs 0 to 3.
enum class FourKingsLvStyle : int { FOURKINGS_ONE = 0, FOURKINGS_TWO = 1, FOURKINGS_THREE = 2, FOURKINGS_FOUR = 3, MAX = 4 };

class QVFourkingsMgr : public QVBaseUIMgr {
 public:
  static constexpr const char* kUIName = "QVFourkings";

  QVFourkingsMgr() : QVBaseUIMgr(kUIName) {}
  static QVFourkingsMgr* Instance();
  // The difficulty chosen last, kept for the next opening.
  static FourKingsLvStyle& fourKingsLvStyle();

  void Init() override;
  void Close() override;

  void InitData();
  // The difficulty button and the reward icons of the chosen difficulty.
  void SetFourKingsItem();
  // Marks the kings open today and greys the others.
  void SetWebUI1();
  // The battles-left line.
  void SetWebUI2();

  void OnClickCloseButton();
  void OnClicGoToGameOne(engine::GameObject*) { OnClicGoToGame(1); }
  void OnClicGoToGameTwo(engine::GameObject*) { OnClicGoToGame(2); }
  void OnClicGoToGameThree(engine::GameObject*) { OnClicGoToGame(3); }
  void OnClicGoToGameFour(engine::GameObject*) { OnClicGoToGame(4); }
  void OnClicChanggeLv();
  void OnClicCloseLvUI();
  void OnClicChanggeLvBtn(engine::GameObject* entry);
  void OnClicAddTimesBtn();
  // The battle against king Style + 1, asking first when it costs diamonds.
  void GoToGameFour(int Style);
  // The paid battle's confirmation.
  void GoGame();
  void CloseUI();

  std::unique_ptr<QVFourkings> m_QVFourkings;
  int MaxlV = 0;
  // By difficulty: the level it opens at and whether the player is below it;
  // by king: whether the server opens it today.
  std::array<int, 4> m_lvNeed{};
  std::array<bool, 4> m_lvLocked{};
  std::array<bool, 4> m_kingOpen{};
  int m_Style = 0;
  int m_MoneyNum = 0;
  std::map<int, engine::Handle<engine::GameObject>> m_DicFourkings;

 private:
  engine::GameObject* Root() const { return m_QVFourkings ? m_QVFourkings->m_root.Get() : nullptr; }
  void OnClicGoToGame(int n);
  // Starts the battle against king `style` (0-3) at the chosen difficulty.
  void StartBattle(int style);
};
