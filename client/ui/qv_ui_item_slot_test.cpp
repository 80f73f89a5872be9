// Item slots through the touch driver: press, long press, click, double
// click, drag and drop; backpack events; the icon set's picture choice; and
// the shared slot kinds (review, reward, hold-to-repeat).

#include <map>
#include <string>
#include <vector>

#include "client/core/qv_atlas_res_mgr.h"
#include "client/ui/qv_ui_cursor.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_widget_kinds.h"
#include "client/ui/ui_test_support.h"
#include "testkit/fake_providers.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A slot that records what the base turns touches into.
class RecordingSlot : public QVUIItemBaseSlot {
 public:
  ENGINE_CLONEABLE(RecordingSlot)
  std::vector<std::string>* log = nullptr;
  // None of these overrides calls the base, so the log holds just what the base chose to send, in
  // the order it was sent.
  void LongPressed(QVUIItemBaseSlot*, bool on) override { Note(on ? "long+" : "long-"); }
  void OnPressDown() override { Note("down"); }
  void OnPressUp() override { Note("up"); }
  void ClickHandler() override { Note("click"); }
  void DoubleClickHandler() override { Note("double"); }
  // Accepts the drop but moves no item, so the two slots keep their contents and a test can drag
  // the same pair again.
  bool Replace(QVUIItemBaseSlot* from) override {
    Note("replace:" + from->name());
    return true;
  }

 private:
  void Note(std::string s) {
    // A slot without a log stays silent instead of failing.
    if (log) log->push_back(std::move(s));
  }
};

// Makes a catalogue record. The icon number doubles as a species id for creature items, and a book
// type above 0 is meant for the book picture, so each argument steers the icon set's choice.
LocalDataProto::QVLocalItemInfo Item(int id, int type, int icon, int quality, int book = 0, bool piece = false) {
  LocalDataProto::QVLocalItemInfo info;
  info.m_id = id;
  info.m_type = type;
  info.m_name = "item" + std::to_string(id);
  info.m_iconName = icon;
  info.m_qulity = quality;
  info.m_bookType = book;
  info.m_isPiece = piece;
  return info;
}

// itemId is the catalogue id shared by all copies of an item, while unique names this one stack.
// They are separate arguments because some backpack events match on one and some on the other.
std::shared_ptr<protocol::ItemMsg> Msg(int itemId, int count, int64_t unique = 0) {
  auto m = std::make_shared<protocol::ItemMsg>();
  m->itemId = itemId;
  m->itemCount = count;
  m->id = unique;
  return m;
}

// Base fixture for the slot tests: a small catalogue behind fake views, slots built by hand, and
// touches sent through the driver on engine time.
class SlotTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The press state belongs to the class and not to a slot, so a press left over from an earlier
    // test would otherwise reach this one.
    QVUIItemBaseSlot::ResetPressState();
    QVAtlasResMgr::Release();
    // Each record serves one case: 1 has no icon number, 2 has its own icon 55, 12 is a contract
    // whose icon 900 is the species id, 13 has the same icon but is a book of type 3, and
    // 100000001 is the gold that reward slots write with a G.
    items_ = {{1, Item(1, 1, 0, 3)},
              {2, Item(2, 1, 55, 5)},
              {12, Item(12, QVUIItemIconSet::E_CONTRACT, 900, 4)},
              {13, Item(13, 1, 900, 2, 3)},
              {100000001, Item(100000001, 1, 1, 1)}};
    species_.m_id = 900;
    species_.m_modelName = "pet_900";
    // Hands out pointers into items_. A std::map keeps its nodes in place, so a record added in
    // the middle of a test leaves the earlier pointers valid. An unknown id gives null.
    itemView_.itemInfo = [this](int32_t id) -> const LocalDataProto::QVLocalItemInfo* {
      auto it = items_.find(id);
      return it == items_.end() ? nullptr : &it->second;
    };
    // The view keeps a pointer, so the species has to be a fixture member that lasts as long as
    // the test.
    creatures_.species[species_.m_id] = &species_;
    // Writes the quality into the text, so a label shows which quality was passed: item 2 becomes
    // "[q5]item2".
    itemView_.nameByQuality = [](const std::string& name, int32_t quality) {
      return "[q" + std::to_string(quality) + "]" + name;
    };
    qvui::RegisterWidgetKinds();
  }
  testkit::FakeItemView itemView_;
  testkit::FakeCreatureView creatures_;

  // Builds a slot without an asset. The widget gives it an 80 by 80 area, the collider lets
  // touches hit it, and the Bg child is in place before the slot component is added. Tests with
  // several slots must give each its own x, or the slots overlap and a touch may hit the wrong
  // one.
  RecordingSlot* MakeSlot(const char* name, float x, int itemId = 0) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform().localPosition = {x, 0, 0};
    auto* w = go->AddComponent<uikit::UIWidget>();
    w->width = w->height = 80;
    go->AddComponent<uikit::BoxCollider>();
    engine::GameObject::Create("Bg", go)->AddComponent<uikit::UISprite>();
    auto* slot = go->AddComponent<RecordingSlot>();
    slot->log = &log_;
    // Item id 0 leaves the slot empty. Otherwise the stack holds 7 and its unique id is 5000 plus
    // the item id, so item 2 gets 5002.
    if (itemId) slot->Create(Msg(itemId, 7, 5000 + itemId));
    return slot;
  }

  static uikit::Vector2 At(const QVUIItemBaseSlot* s) { return uikit::TouchDriver::ScreenPointOf(s->gameObject()); }
  // Engine time passes between touch down and touch up, which is what lets the long press timer
  // run out. The point is worked out again for the release, so the slot must still exist then.
  static void Hold(const QVUIItemBaseSlot* s, double seconds) {
    uikit::TouchDriver::TouchDown(At(s));
    engine::Engine::RunFor(seconds);
    uikit::TouchDriver::TouchUp(At(s));
  }

  std::map<int, LocalDataProto::QVLocalItemInfo> items_;
  LocalDataProto::QVLocalCharacterInfo species_;
  // Shared by the slots of a test, so the order of calls across two slots can be checked as well.
  std::vector<std::string> log_;
};

// The two times lie on either side of the 0.25 s long press limit. A long press ends with "long-"
// before the "up" and takes the place of the click.
TEST_F(SlotTest, AShortPressClicksAndALongOneLongPressesWithoutClicking) {
  struct Case {
    double seconds;
    bool filled;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {0.2, true, {"down", "up", "click"}},
      {0.3, true, {"down", "long+", "long-", "up"}},
      // An empty slot never becomes the timed slot: no long press, and its
      // click still comes.
      {0.3, false, {"down", "up", "click"}},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    log_.clear();
    // Slots of earlier cases stay in the scene, so each new one stands 200 further right, clear of
    // the 80 wide slot before it.
    RecordingSlot* slot = MakeSlot("a", x += 200, c.filled ? 1 : 0);
    Hold(slot, c.seconds);
    EXPECT_EQ(log_, c.expected);
    engine::Engine::RunFor(1);  // no double click with the next case
  }
}

// The finger stays down for 0.5 s, twice the long press time, so only the move can account for the
// missing long press.
TEST_F(SlotTest, MovingTheFingerCancelsThePendingLongPress) {
  RecordingSlot* slot = MakeSlot("a", 0, 1);
  uikit::Vector2 p = At(slot);
  uikit::TouchDriver::TouchDown(p);
  uikit::TouchDriver::TouchMove({p.x + 20, p.y});
  engine::Engine::RunFor(0.5);
  uikit::TouchDriver::TouchUp({p.x + 20, p.y});
  EXPECT_THAT(log_, ElementsAre("down", "up"));  // a drag: no long press, no click
}

// The second tap still sends its own click, and the double click follows it. A handler for both
// therefore sees two clicks before the double click.
TEST_F(SlotTest, ADoubleTapIsADoubleClickUnlessTurnedOff) {
  RecordingSlot* slot = MakeSlot("a", 0, 1);
  uikit::TouchDriver::Tap(At(slot));
  uikit::TouchDriver::Tap(At(slot));
  EXPECT_THAT(log_, ElementsAre("down", "up", "click", "down", "up", "click", "double"));
  log_.clear();
  slot->m_canDoubleClick = false;
  // Lets the time for a double click run out, so the next tap is not paired with the ones before
  // the switch.
  engine::Engine::RunFor(1);
  uikit::TouchDriver::Tap(At(slot));
  uikit::TouchDriver::Tap(At(slot));
  EXPECT_THAT(log_, ElementsAre("down", "up", "click", "down", "up", "click"));
}

// A drop calls Replace on the target with the dragged slot as its argument. The cursor must then
// be hidden and hold no copy.
TEST_F(SlotTest, DraggingOneSlotOntoAnotherReplacesAndClearsTheCursor) {
  engine::GameObject* cursorGo = engine::GameObject::Create("Cursor");
  cursorGo->AddComponent<QVUICursor>();
  engine::Engine::RunFrame();  // the cursor hides itself at its first frame
  RecordingSlot* a = MakeSlot("a", 0, 1);
  RecordingSlot* b = MakeSlot("b", 200, 2);
  // Fills the cursor by hand, so that the checks after the drop have something to see cleared.
  QVUICursor::Set(a->gameObject());
  ASSERT_TRUE(cursorGo->activeSelf());

  uikit::TouchDriver::Drag(At(a), At(b));
  // Replace comes before the release is reported, and a drag ends without a click.
  EXPECT_THAT(log_, ElementsAre("down", "replace:a", "up"));
  EXPECT_FALSE(cursorGo->activeSelf());
  EXPECT_EQ(QVUICursor::instance->m_copy.Get(), nullptr);

  // Refused drops: a slot that cannot be replaced, and a locked one.
  log_.clear();
  b->mCannotReplace = true;
  uikit::TouchDriver::Drag(At(a), At(b));
  // Replacing is allowed again before the lock goes on, so the second drag is refused because of
  // the lock alone.
  b->mCannotReplace = false;
  b->Lock();
  uikit::TouchDriver::Drag(At(a), At(b));
  EXPECT_THAT(log_, ElementsAre("down", "up", "down", "up"));  // no replace
}

// A lock holds back the press, release and long press reports but lets the click of a filled slot
// through. An invisible slot reports nothing even when it is unlocked.
TEST_F(SlotTest, ALockedSlotTakesNoPressAndClicksOnlyWhenFilled) {
  RecordingSlot* filled = MakeSlot("filled", 0, 1);
  RecordingSlot* empty = MakeSlot("empty", 200);
  filled->Lock();
  empty->Lock();
  // At 0.5 s this is long enough for a long press, so the single "click" also shows that a locked
  // slot is never timed.
  Hold(filled, 0.5);
  Hold(empty, 0.1);
  EXPECT_THAT(log_, ElementsAre("click"));
  filled->Unlock();
  // The slot is unlocked first, so being invisible is the only reason left for an empty log.
  filled->isInvisible = true;
  log_.clear();
  Hold(filled, 0.1);
  EXPECT_THAT(log_, IsEmpty());
}

// Amount events go by the catalogue id and reach slots of different types, but an amount of 0
// removes the backpack slot and leaves the attribute slot standing.
TEST_F(SlotTest, BackpackEventsUpdateOrRemoveTheSlotsOfThatItem) {
  RecordingSlot* backpack = MakeSlot("backpack", 0, 1);
  backpack->m_eSlotType = QVUIItemBaseSlot::E_TYPE_BACKPACK;
  RecordingSlot* reward = MakeSlot("reward", 200, 1);
  reward->m_eSlotType = QVUIItemBaseSlot::E_TYPE_SHOW_ATTR;
  RecordingSlot* other = MakeSlot("other", 400, 2);
  other->m_eSlotType = QVUIItemBaseSlot::E_TYPE_BACKPACK;
  // The handles turn false once their objects are destroyed, where the raw slot pointers would
  // dangle. They must be taken while the objects still live.
  engine::Handle<engine::GameObject> b(backpack->gameObject()), r(reward->gameObject()), o(other->gameObject());

  // Item 1 now has 4, while the slot of item 2 keeps the 7 that MakeSlot gave it.
  events::Messenger::Broadcast<int64_t, int32_t>(QVMacro::CST_BACKPACK_UPDATE_SLOT_ITEM_AMOUNT, 1, 4);
  EXPECT_EQ(backpack->GetIconSetCS()->m_amountLabel->text(), "4");
  EXPECT_EQ(other->GetIconSetCS()->m_amountLabel->text(), "7");

  events::Messenger::Broadcast<int64_t, int32_t>(QVMacro::CST_BACKPACK_UPDATE_SLOT_ITEM_AMOUNT, 1, 0);
  // The removal is checked only after a frame, which gives a deferred destruction time to take
  // effect.
  engine::Engine::RunFrame();
  EXPECT_FALSE(b);
  ASSERT_TRUE(r);
  // The attribute slot still shows 4, so the 0 was not written to it.
  EXPECT_EQ(reward->GetIconSetCS()->m_amountLabel->text(), "4");

  // Selling goes by the unique id, not the catalogue id.
  events::Messenger::Broadcast<int64_t, int32_t>(QVMacro::CST_BACKPACK_SELL_BATTLE_EQUIPMENT, 2, 0);
  engine::Engine::RunFrame();
  EXPECT_TRUE(o);
  // 5002 is the unique id MakeSlot gave the slot of item 2. The event before it carried the
  // catalogue id 2 and had to leave that slot alone.
  events::Messenger::Broadcast<int64_t, int32_t>(QVMacro::CST_BACKPACK_SELL_BATTLE_EQUIPMENT, 5002, 0);
  engine::Engine::RunFrame();
  EXPECT_FALSE(o);
}

// The broadcast carries the one slot whose frame stays. The frames start out active, so this
// covers the hiding and not the showing.
TEST_F(SlotTest, SelectingASlotHidesEveryOtherSelectionFrame) {
  std::vector<RecordingSlot*> slots;
  for (int i = 0; i < 3; ++i) {
    RecordingSlot* s = MakeSlot("s", i * 100.0f, 1);
    engine::GameObject* frame = engine::GameObject::Create("SelectedSprite", s->gameObject());
    // Slots built by MakeSlot have no selection frame, so one is added and assigned directly.
    s->m_selectedSprite = frame->AddComponent<uikit::UISprite>();
    slots.push_back(s);
  }
  events::Messenger::Broadcast<QVUIItemBaseSlot*>(QVMacro::CST_BACKPACK_HIDE_SELECTED_FRAME, slots[1]);
  EXPECT_FALSE(slots[0]->m_selectedSprite->gameObject()->activeSelf());
  EXPECT_TRUE(slots[1]->m_selectedSprite->gameObject()->activeSelf());
  EXPECT_FALSE(slots[2]->m_selectedSprite->gameObject()->activeSelf());
}

// Goes through the picture choices in turn: a plain icon, a creature portrait for a contract, a
// book cover with the icon laid on it, and a creature whose species cannot be found.
TEST_F(SlotTest, TheIconSetShowsTheItemsOwnPictureOrACreaturePortrait) {
  RecordingSlot* plain = MakeSlot("plain", 0, 1);
  EXPECT_EQ(plain->GetIconSprite()->spriteName(), "1");  // icon 0: named after the item id
  EXPECT_EQ(plain->bg->spriteName(), "eq_quality_frame_blue");
  EXPECT_EQ(plain->GetIconSetCS()->m_amountLabel->text(), "7");
  EXPECT_EQ(MakeSlot("icon", 100, 2)->GetIconSprite()->spriteName(), "55");

  RecordingSlot* contract = MakeSlot("contract", 200, 12);
  uikit::UISprite* icon = contract->GetIconSprite();
  // Icon 900 is looked up as a species, and the picture takes that species' model name. The
  // portrait also brings its own size, 78 by 75.
  EXPECT_EQ(icon->spriteName(), "pet_900");
  EXPECT_EQ(icon->width, 78);
  EXPECT_EQ(icon->height, 75);
  EXPECT_TRUE(contract->GetIconSetCS()->m_itemFlagSprite->enabled());
  EXPECT_EQ(contract->GetIconSetCS()->m_itemFlagSprite->spriteName(), "contract_flag");

  // Shares icon 900 with the contract, but its type is not a creature type, so it gets no portrait
  // or flag. Book type 3 picks the cover "book_3".
  RecordingSlot* book = MakeSlot("book", 300, 13);
  QVUIItemIconSet* set = book->GetIconSetCS();
  EXPECT_TRUE(set->m_bgSprite->gameObject()->activeSelf());
  EXPECT_EQ(set->m_bgSprite->spriteName(), "book_3");
  EXPECT_EQ(set->m_iconSprite->width, 42);
  // The engine reports angles from 0 to 360, so 351 is a tilt of 9 degrees the other way.
  EXPECT_NEAR(set->m_iconSprite->transform().localEulerAngles().z, 351, 0.01);
  EXPECT_FALSE(set->m_itemFlagSprite->enabled());

  // A creature item whose species is missing keeps its icon and logs.
  items_[14] = Item(14, QVUIItemIconSet::E_CARD, 901, 2);
  // The error is logged while the slot is being filled, so the capture has to start before
  // MakeSlot.
  engine::LogCapture capture;
  MakeSlot("lost", 400, 14);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "QVUIItemIconSet: no species 901"));
}

// A failed lookup must not empty the slot: the old icon object and the old id both stay. Only
// Clear empties it.
TEST_F(SlotTest, AnIdWithoutARecordKeepsTheSlotAsItWas) {
  RecordingSlot* slot = MakeSlot("a", 0, 2);
  engine::Handle<engine::GameObject> icon(slot->m_IconSet.Get());
  slot->Create(424242);
  EXPECT_TRUE(icon);
  EXPECT_EQ(slot->GetItemSerId(), 2);
  slot->Clear();
  EXPECT_TRUE(slot->IsEmpty());
  EXPECT_FALSE(icon);  // destroyed at once
  // An empty slot answers -1 for both ids and 0 for the amount, so callers can tell "no item" from
  // a real id.
  EXPECT_EQ(slot->GetItemSerId(), -1);
  EXPECT_EQ(slot->GetItemOnlyId(), -1);
  EXPECT_EQ(slot->GetItemAmount(), 0);
}

// ---- Slot kinds -------------------------------------------------------------

class SlotKindsTest : public SlotTest {};

// Item 1 starts with 3: the tap leaves 2, the first repeat at 0.3 s leaves 1, and the second at
// 0.4 s leaves 0 and destroys the slot while the finger is still down.
TEST_F(SlotKindsTest, AnEffortValueSlotSpendsOnePerTapAndRepeatsWhileHeld) {
  engine::GameObject* gridGo = engine::GameObject::Create("Grid");
  auto* grid = gridGo->AddComponent<uikit::UIGrid>();
  grid->cellWidth = 100;
  std::vector<int> spent;
  auto onSpend = [&](const QVUIItemBaseItem& item) { spent.push_back(item.m_id); };
  auto* first = QVUIEffortValueSlot::CreateByInfo(Msg(1, 3), 0, gridGo, onSpend);
  auto* second = QVUIEffortValueSlot::CreateByInfo(Msg(2, 1), 1, gridGo, onSpend);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_eSlotType, QVUIItemBaseSlot::E_TYPE_EFFORT_VALUE);
  engine::Engine::RunFrame();
  // Both slots are created at the parent's origin. Laying out the grid moves the second to x 100,
  // so a touch meant for the first cannot land on it.
  grid->Reposition();
  ASSERT_EQ(second->transform().localPosition.x, 100);

  uikit::TouchDriver::Tap(At(first));
  EXPECT_EQ(first->sumCount, 2);
  EXPECT_EQ(first->GetIconSetCS()->m_amountLabel->text(), "2");
  EXPECT_THAT(spent, ElementsAre(1));

  // Released between the long press (0.25 s) and the first repeat (0.3 s):
  // nothing spent.
  Hold(first, 0.27);
  EXPECT_THAT(spent, ElementsAre(1));

  // The slot destroys itself in the middle of the press, so only a handle can be asked about it
  // afterwards.
  engine::Handle<engine::GameObject> firstGo(first->gameObject());
  uikit::TouchDriver::TouchDown(At(first));
  engine::Engine::RunFor(0.35);
  EXPECT_THAT(spent, ElementsAre(1, 1));
  engine::Engine::RunFor(0.1);
  EXPECT_THAT(spent, ElementsAre(1, 1, 1));
  // The finger is lifted over the grid because the slot, whose position At would read, is already
  // gone.
  uikit::TouchDriver::TouchUp(uikit::TouchDriver::ScreenPointOf(gridGo));
  engine::Engine::RunFor(0.5);
  EXPECT_FALSE(firstGo);
  EXPECT_THAT(spent, ElementsAre(1, 1, 1));
  EXPECT_EQ(second->transform().localPosition.x, 0);  // the grid closed the gap
}

// A refusal by the owner leaves the count at 0. With consent, three taps on a stack of 2 still
// count to only 2.
TEST_F(SlotKindsTest, AnExpPotionSlotCountsUpToItsStackWhileTheOwnerAgrees) {
  auto* slot = QVUIExpPotionSlot::CreateByInfo(Msg(1, 2));
  ASSERT_NE(slot, nullptr);
  bool agree = false;
  slot->m_eatingCallBack = [&](QVUIExpPotionSlot*) { return agree; };
  uikit::TouchDriver::Tap(At(slot));
  EXPECT_EQ(slot->m_eatingCount, 0);
  agree = true;
  for (int i = 0; i < 3; ++i) {
    // The pause keeps two taps from being taken as a double click.
    engine::Engine::RunFor(1);
    uikit::TouchDriver::Tap(At(slot));
  }
  EXPECT_EQ(slot->m_eatingCount, 2);
  EXPECT_EQ(slot->GetIconSetCS()->m_amountLabel->text(), "0");
}

// Amounts stand in the name label, as "500G" for gold and "x500" for other items, so the icon's
// own amount label stays hidden.
TEST_F(SlotKindsTest, ARewardSlotShowsNameAndAmountAndTogglesItsTick) {
  engine::GameObject* parent = engine::GameObject::Create("Rewards");
  engine::GameObject* gold = QVUIItemRewardSlot::Create(100000001, 500, parent);
  engine::GameObject* other = QVUIItemRewardSlot::Create(2, 500, parent, true, 4);
  ASSERT_NE(gold, nullptr);
  auto* goldSlot = gold->GetComponent<QVUIItemRewardSlot>();
  auto* otherSlot = other->GetComponent<QVUIItemRewardSlot>();
  EXPECT_EQ(goldSlot->m_nameLabel->text(), "[q1]item100000001\n500G");
  EXPECT_EQ(otherSlot->m_nameLabel->text(), "[q5]item2\nx500");
  EXPECT_EQ(otherSlot->m_slotIndex, 4);
  EXPECT_FALSE(otherSlot->GetIconSetCS()->m_amountLabel->gameObject()->activeSelf());

  std::vector<bool> checks;
  events::Messenger::AddListener<QVUIItemRewardSlot*, bool>(
      QVMacro::CST_BACKPACK_REWARD_ITEM_ON_CHECK, this,
      [&](QVUIItemRewardSlot* s, bool on) { if (s == otherSlot) checks.push_back(on); });
  // Both slots were created at the same spot, so this one moves aside to take the tap alone.
  other->transform().localPosition = {300, 0, 0};
  uikit::TouchDriver::Tap(uikit::TouchDriver::ScreenPointOf(other));
  EXPECT_TRUE(otherSlot->m_checkBoxGo->activeSelf());
  engine::Engine::RunFor(1);
  uikit::TouchDriver::Tap(uikit::TouchDriver::ScreenPointOf(other));
  EXPECT_FALSE(otherSlot->m_checkBoxGo->activeSelf());
  EXPECT_THAT(checks, ElementsAre(true, false));
  // Without a check box a tap does nothing.
  uikit::TouchDriver::Tap(uikit::TouchDriver::ScreenPointOf(gold));
  EXPECT_THAT(checks, ElementsAre(true, false));
}

// The collider and the amount label are separate choices, so the two slots are made with opposite
// settings for both.
TEST_F(SlotKindsTest, AReviewSlotShowsItsCountOnlyWhenAsked) {
  engine::GameObject* root = engine::GameObject::Create("Root");
  auto* shown = QVUIItemReviewSlot::Create(root, {0, 0, 0}, false, Msg(2, 9), false);
  auto* hidden = QVUIItemReviewSlot::Create(root, {100, 0, 0}, true, Msg(2, 9), true);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->m_eSlotType, QVUIItemBaseSlot::E_TYPE_SHOW_ATTR);
  EXPECT_TRUE(shown->GetIconSetCS()->m_amountLabel->isVisible());
  // With hideAmountLabel set, Create does not touch the label, which is then found disabled.
  EXPECT_FALSE(hidden->GetIconSetCS()->m_amountLabel->enabled());
  EXPECT_FALSE(hidden->gameObject()->GetComponent<uikit::BoxCollider>()->enabled());
  EXPECT_EQ(shown->m_nameLabel->text(), "");  // filled from a message: no name
  shown->Create(2);
  EXPECT_EQ(shown->m_nameLabel->text(), "[q5]item2");
}

}  // namespace
