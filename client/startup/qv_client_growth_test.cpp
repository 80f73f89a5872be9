// The long-time player grows his leader in the creature window of the
// assembled client, against the dev server on loopback with the sample
// tables, through the touch driver on the virtual clock: each growth step
// takes what its window shows as the price and refuses when he is short,
// the stats the window shows after each step are the formula's on the
// server's record, also after a new login, and a move he learns has its PP.
#include "client/startup/city_test_support.h"

#include <optional>

#include "client/activities/qv_flicker_theme_window.h"
#include "client/config/creature_rules.h"
#include "client/creatures/centre/qv_property_break_run.h"
#include "client/creatures/centre/qv_property_he_run.h"
#include "client/creatures/centre/qv_property_run.h"
#include "client/creatures/growth/qv_character_equipment_slot.h"
#include "client/creatures/growth/qv_character_evolution_window.h"
#include "client/creatures/growth/qv_character_show_panel.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/growth/qv_pet_stone_panel.h"
#include "client/creatures/growth/qv_tianzi_panel.h"
#include "client/creatures/growth/qv_super_training_window.h"
#include "client/creatures/growth/qv_ui_character_break_panel.h"
#include "client/creatures/growth/qv_ui_character_growth_panels.h"
#include "client/creatures/growth/qv_ui_character_reset_panel.h"
#include "client/creatures/growth/qv_ui_equipment_panel.h"
#include "client/creatures/qv_effort_value_data_mgr.h"
#include "client/creatures/screens/qv_ui_character_ability_panel.h"
#include "client/creatures/screens/qv_ui_character_skill_panel.h"
#include "client/creatures/screens/qv_ui_choose_card_item.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/items/runes/endeavor_rules.h"
#include "client/items_ui/qv_choose_equipment_window.h"
#include "client/items_ui/qv_equipment_compound_panel.h"
#include "client/items_ui/runes/qv_window_endeavor_popup.h"
#include "client/player/qv_consume_query_window.h"
#include "client/shop/qv_first_recharge.h"
#include "client/ui/qv_combat_power_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "platform/uikit/inspect.h"
#include "platform/uikit/markup.h"
#include "testkit/dev_centre.h"
#include "testkit/dev_pay.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_stock_accounts.h"

namespace city_test {
namespace {

constexpr int64_t kLeader = 30001;      // his leading Emberkit, level 57
constexpr int32_t kBronzeClaw = 300011;  // "Attack +10", worn in place 1; he has one
constexpr int32_t kEvolutionStone = 130001;
constexpr int32_t kResetToken = 140001;
constexpr int32_t kBlazeTorrent = 400100020, kShoulderRush = 400100069, kLowRumble = 400100006;

class ClientGrowthTest : public CityTest {
 public:
  // For the steps of the table below.
  bool Press(engine::GameObject* go) { return Tap(go); }
  void Wait() { Settle(); }

 protected:
  void SetUp() override {
    QVUISystem::Instance()->ResetForTests();
    QVUIDataMgr::Instance()->ResetForTests();
    CityTest::SetUp();
  }

  void Settle() {
    EXPECT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
    engine::Engine::RunFor(0.5);
    EXPECT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  }

  // He logs in (his account edited first), the city's greetings closed, and
  // taps the city's creature button: the window on his team, his leader shown.
  QVCharacterWindow* OpenLeader(const std::function<void(testkit::DevAccount&)>& edit = {}) {
    LogInAs(testkit::kLongTimeAccount, testkit::kLongTimePassword, edit);
    if (HasFatalFailure()) return nullptr;
    QVCityMainScreen* city = MakeCity();
    if (!city) return nullptr;
    engine::Engine::RunFor(1.0);
    Settle();
    for (QVFlickerThemeWindow* theme : engine::FindObjectsOfType<QVFlickerThemeWindow>()) {
      EXPECT_TRUE(Tap(theme->closeBtn.Get()));
      Settle();
    }
    for (QVFirstRechargeWindow* offer : engine::FindObjectsOfType<QVFirstRechargeWindow>()) {
      EXPECT_TRUE(Tap(offer->m_closeBtn.Get()));
      Settle();
    }
    OpenCreatureWindow(city);
    QVCharacterWindow* w = QVCharacterWindow::GetInstance();
    EXPECT_TRUE(w && w->m_currCharacterData && w->m_currCharacterData->GetSerId() == kLeader)
        << "the creature window is not on his leader";
    return w;
  }

  // His leader's window as above, then the leader's characteristics.
  QVPropertyRun* OpenLeadersCharacteristics(const std::function<void(testkit::DevAccount&)>& edit) {
    QVCharacterWindow* w = OpenLeader(edit);
    if (!w) return nullptr;
    if (!Tap(w->m_characterShowPanel->m_PropertyBtn.Get())) {
      ADD_FAILURE() << "the characteristics button takes no tap";
      return nullptr;
    }
    Settle();
    return engine::FindObjectOfType<QVPropertyRun>();
  }

  // The city's fold list out, then its creature button.
  void OpenCreatureWindow(QVCityMainScreen* city) {
    if (!city->FoldBtnIsOn()) {
      EXPECT_TRUE(Tap(city->m_foldBtn.Get()));
      engine::Engine::RunFor(1.5);
    }
    EXPECT_TRUE(Tap(city->m_characterBtn.Get())) << "the creature button takes no tap";
    Settle();
  }

  // His leader's stones window, on its smelting tab.
  QVPetStoneSmeltPanel* OpenSmelting() {
    QVCharacterWindow* w = OpenLeader();
    if (!w || !Tap(w->m_characterShowPanel->m_petStoneBtn.Get())) return nullptr;
    Settle();
    QVPetStonePanel* stones = engine::FindObjectOfType<QVPetStonePanel>();
    if (!stones || !stones->m_smeltPanel || !Tap(stones->m_smeltBtn.Get())) return nullptr;
    Settle();
    return stones->m_smeltPanel.Get();
  }

  // The popup's text while it shows.
  static std::string ShownPopup() {
    return QVPopupWindow::m_self && QVPopupWindow::m_self->gameObject()->activeInHierarchy() ? PopupText() : std::string();
  }

  // The show panel's place of the Bronze Claw tapped: its equipment panel.
  QVUIEquipmentPanel* OpenClawPlace(QVCharacterShowPanel* show) {
    QVCharacterEquipmentSlot* place = nullptr;
    for (auto& h : show->m_equipmentSlotList)
      if (h && h->m_upgradeCondEquip && h->m_upgradeCondEquip->m_id == kBronzeClaw) place = h.Get();
    EXPECT_NE(place, nullptr) << "no place for the Bronze Claw";
    if (!place || !Tap(place->gameObject())) return nullptr;
    Settle();
    return engine::FindObjectOfType<QVUIEquipmentPanel>();
  }

  protocol::Card ServerLeader() const {
    const std::optional<testkit::DevAccount> acc = dev.Account(testkit::kLongTimeAccount);
    for (const protocol::Card& c : acc->game.creatures)
      if (c.id == kLeader) return c;
    ADD_FAILURE() << "the server lost his leader";
    return {};
  }
  int32_t Held(int32_t itemId) const {
    const std::optional<testkit::DevAccount> acc = dev.Account(testkit::kLongTimeAccount);
    return testkit::DevOwned(acc->game, itemId);
  }

  // The skill tab's moves in use as they read: name and PP.
  static std::vector<std::string> InUse(const QVUICharacterSkillPanel& skills) {
    std::vector<std::string> rows;
    for (const auto& h : skills.m_usingSkillItemList)
      if (auto* row = h ? h->GetComponent<QVUICharacterSkillItem>() : nullptr; row && row->m_skill)
        rows.push_back(Visible(row->m_face.name->gameObject()) + " " + Visible(row->m_face.pp->gameObject()));
    return rows;
  }
  template <class T>
  static T* Tab(const engine::Handle<QVCharacterTabPanel>& h) {
    return h ? dynamic_cast<T*>(h.Get()) : nullptr;
  }
  static std::string Visible(engine::GameObject* go) {
    const std::vector<std::string> texts = go ? uikit::VisibleTexts(go) : std::vector<std::string>{};
    return texts.empty() ? std::string() : texts.front();
  }
  // The price cost cells show: their item and the amount after the "/" (or
  // the whole figure for gold and crystals).
  static ConfigLookup::Cost Shown(const std::vector<engine::Handle<QVUIBreakMatSlot>>& cells) {
    ConfigLookup::Cost cost;
    for (const auto& h : cells) {
      if (!h || !h->m_itemData || !h->m_itemData->m_pbItem || !h->m_nameLabel) continue;
      const std::string text = Visible(h->m_nameLabel->gameObject());
      cost.emplace_back(h->m_itemData->m_pbItem->itemId, std::stoi(text.substr(text.find('/') + 1)));
    }
    return cost;
  }
  static int32_t LastNumber(const std::string& text) {
    const size_t end = text.find_last_of("0123456789");
    if (end == std::string::npos) return -1;
    const size_t begin = text.find_last_not_of("0123456789", end);
    return std::stoi(text.substr(begin == std::string::npos ? 0 : begin + 1, end - begin));
  }

  // The figures the ability tab shows: HP (as "now/full"), the six stats
  // (HP, attack, special attack, defence, special defence, speed) and power.
  struct Figures {
    std::string hp;
    std::vector<std::string> stats;
    std::string power;
    bool operator==(const Figures&) const = default;
  };
  Figures ShownFigures(QVCharacterWindow* w) {
    Figures f;
    auto* tab = Tab<QVUICharacterAbilityPanel>(w->m_abilityPanel);
    EXPECT_NE(tab, nullptr);
    if (!tab) return f;
    EXPECT_TRUE(Tap(w->m_abilityToggle.Get()));
    Settle();
    f.hp = Visible(tab->m_hpLabel ? tab->m_hpLabel->gameObject() : nullptr);
    for (size_t i = 0; i < 6 && i < tab->m_abilityItemList.size(); ++i)
      if (auto* row = tab->m_abilityItemList[i].Get(); row && row->m_valueLabel) f.stats.push_back(row->m_valueLabel->plainText());
    f.power = Visible(tab->m_powerLabel ? tab->m_powerLabel->gameObject() : nullptr);
    return f;
  }
  // The same figures by the formula on the server's record of him.
  Figures FormulaFigures() const { return FiguresOf(ServerLeader()); }
  // The window closed, a new login and the window opened again: its figures.
  Figures AfterANewLogin(QVCharacterWindow* w) {
    EXPECT_TRUE(Tap(w->m_closeBtn.Get()));
    Settle();
    LogInAs(testkit::kLongTimeAccount, testkit::kLongTimePassword);
    OpenCreatureWindow(QVCityMainScreen::Get());
    w = QVCharacterWindow::GetInstance();
    EXPECT_NE(w, nullptr);
    return w ? ShownFigures(w) : Figures{};
  }
  static Figures FiguresOf(const protocol::Card& card) {
    const ConfigLookup::CreatureStats s = ConfigLookup::CreatureStatsOf(
        QVCharacterDataMgr::SharedInstance()->Table(), &QVEffortValueDataMgr::GetInstance()->Table(), card);
    Figures f;
    f.hp = std::to_string(card.hp) + "/" + std::to_string(s.hp);
    for (int32_t v : {s.hp, s.physicalDmg, s.magicalDmg, s.physicalDef, s.magicalDef, s.speed}) f.stats.push_back(std::to_string(v));
    f.power = std::to_string(s.Total());
    return f;
  }
  // His leader's figures by the formula from his own growth and what the
  // tables say his worn runes and their sets, his stones and his open
  // aptitudes add (flat points; rates of one stat add up), he wearing no
  // equipment and no super stone.
  Figures TableFigures(const std::vector<protocol::PetTalent>& aptitudes) const {
    protocol::Card card = ServerLeader();
    EXPECT_TRUE(card.equipments.empty());
    std::array<float, 7> flat{}, rate{};
    auto add = [&](int32_t stat, int32_t kind, float amount) {
      if (stat < 1 || stat > 6) return;
      if (kind == 1) flat[stat] += amount;
      if (kind == 2) rate[stat] += amount - 1.0f;
    };
    std::map<int32_t, const LocalDataProto::QVLocalSuitType*> sets;
    std::map<int32_t, int32_t> pieces;
    for (const protocol::Rune& r : card.runes) {
      const EndeavorItemMode rune(std::make_shared<const protocol::Rune>(r));
      EXPECT_NE(rune.v_TrengtheningSys, nullptr) << "rune " << r.runeId << " at level " << r.runeLevel;
      if (rune.v_TrengtheningSys)
        for (const auto& p : rune.v_TrengtheningSys->m_property)
          if (p.m_petType != 0) add(p.m_attributeType, p.m_percentageType, p.m_attributeNum);
      if (rune.v_SuitType) {
        sets[rune.v_Type] = rune.v_SuitType;
        ++pieces[rune.v_Type];
      }
    }
    for (const auto& [type, count] : pieces)
      for (int32_t i : endeavor::ActiveSuitBonuses(count))
        if (static_cast<size_t>(i) < sets[type]->m_property.size()) {
          const auto& p = sets[type]->m_property[static_cast<size_t>(i)];
          if (p.m_petType != 0) add(p.m_attributeType, p.m_percentageType, p.m_attributeNum);
        }
    for (const protocol::pStone& s : card.pStones) {
      EXPECT_NE(s.index, 0) << "a super stone";
      if (const auto* a = QVItemDataMgr::GetLocalPetStoneAbility(s.itemid)) {
        const float points[7] = {0, a->m_hp, a->m_phyAtt, a->m_phyDef, a->m_magAtt, a->m_magDef, a->m_speed};
        for (int k = 1; k <= 6; ++k) flat[k] += points[k];
      }
    }
    for (const protocol::PetTalent& t : aptitudes)
      if (t.locked) add(t.addType, t.valueType == 0 ? 1 : 2, t.value2 != 0 ? t.value2 : t.value);
    int32_t* flats[7] = {nullptr, &card.hpAddValue, &card.physicalDamageAddValue, &card.physicalDefenceAddValue,
                         &card.specialDamageAddValue, &card.specialDefenceAddValue, &card.speedAddValue};
    float* rates[7] = {nullptr, &card.hpMaxAdd, &card.physicalDamageAdd, &card.physicalDefenceAdd,
                       &card.specialDamageAdd, &card.specialDefenceAdd, &card.speedAdd};
    for (int k = 1; k <= 6; ++k) {
      *flats[k] = static_cast<int32_t>(flat[k]);
      *rates[k] = rate[k] == 0 ? 0.0f : 1.0f + rate[k];
    }
    return FiguresOf(card);
  }
};

// One growth step of the table below: the price its window shows, and the
// player's way of taking it.
struct GrowthStep {
  const char* what;
  int32_t request;
  // Whether being one short of the price is refused; false where the step
  // has a way that costs nothing.
  bool refusedShort;
  std::function<ConfigLookup::Cost(ClientGrowthTest&, QVCharacterWindow*)> shown;
  std::function<void(ClientGrowthTest&, QVCharacterWindow*)> take;
};

}  // namespace

// Every growth step he can take on his leader costs what its window shows:
// each is first tried short of one of its items (refused, nothing taken),
// then with it (taken once, the window's figures the server's).
TEST_F(ClientGrowthTest, EachGrowthStepTakesThePriceItsWindowShows) {
  // He knows one move in use and one laid aside, so that a book move and a
  // recall are open to him.
  QVCharacterWindow* w = OpenLeader([](testkit::DevAccount& acc) {
    for (protocol::Card& c : acc.game.creatures)
      if (c.id == kLeader) {
        c.skills.clear();
        protocol::Skill& rush = c.skills.emplace_back();
        rush.skillId = kShoulderRush;
        rush.pp = 35;
        rush.using_ = true;
        rush.order = 1;
        protocol::Skill& rumble = c.skills.emplace_back();
        rumble.skillId = kLowRumble;
        rumble.pp = 0;
      }
  });
  ASSERT_NE(w, nullptr);
  auto* skills = Tab<QVUICharacterSkillPanel>(w->m_skillPanel);
  ASSERT_NE(skills, nullptr);

  const GrowthStep steps[] = {
      {"star-up", 1405, true,
       [](ClientGrowthTest& t, QVCharacterWindow* w) {
         EXPECT_TRUE(t.Press(w->m_breakToggle.Get()));
         auto* tab = Tab<QVUICharacterBreakPanel>(w->m_breakPanel);
         return tab ? Shown(tab->m_matSlotList) : ConfigLookup::Cost{};
       },
       [](ClientGrowthTest& t, QVCharacterWindow* w) {
         EXPECT_TRUE(t.Press(Tab<QVUICharacterBreakPanel>(w->m_breakPanel)->m_upgradeStarBtn.Get()));
       }},
      {"break-through", 1404, true,
       [](ClientGrowthTest& t, QVCharacterWindow* w) {
         EXPECT_TRUE(t.Press(w->m_tupoBtn.Get()));
         auto* tab = Tab<QVUICharacterUpgradePanel>(w->m_upgradePanel);
         return tab ? Shown(tab->m_upgradeExpendItemList) : ConfigLookup::Cost{};
       },
       [](ClientGrowthTest& t, QVCharacterWindow* w) {
         EXPECT_TRUE(t.Press(Tab<QVUICharacterUpgradePanel>(w->m_upgradePanel)->m_breakbtn.Get()));
       }},
      {"reroll keeping HP", 1410, true,
       [](ClientGrowthTest& t, QVCharacterWindow* w) {
         EXPECT_TRUE(t.Press(w->m_resetToggle.Get()));
         auto* tab = Tab<QVUICharacterResetPanel>(w->m_resetPanel);
         if (!tab) return ConfigLookup::Cost{};
         if (tab->m_lockIdList.empty()) {
           EXPECT_TRUE(t.Press(tab->m_hpLabel->gameObject()));
         }
         return Shown(tab->m_resetItemList);
       },
       [](ClientGrowthTest& t, QVCharacterWindow* w) {
         EXPECT_TRUE(t.Press(Tab<QVUICharacterResetPanel>(w->m_resetPanel)->m_resetBtn.Get()));
       }},
      // Blaze Torrent is his by level too: without its book he learns it free.
      {"a move from its book", 1423, false,
       [skills](ClientGrowthTest& t, QVCharacterWindow* w) {
         EXPECT_TRUE(t.Press(w->m_skillToggle.Get()));
         if (skills->m_studyPanel->activeSelf()) {
           EXPECT_TRUE(t.Press(skills->m_closeStudyBtn.Get()));
         }
         EXPECT_TRUE(t.Press(skills->m_studyBtn.Get()));
         t.Wait();
         for (const auto& h : skills->m_studyBoxSkillItemList)
           if (auto* row = h ? h->GetComponent<QVUICharacterGrowSkillItem>() : nullptr; row && row->m_skillId == kBlazeTorrent) {
             auto* book = row->m_studySlot ? row->m_studySlot->GetComponent<QVUIItemBaseSlot>() : nullptr;
             if (book && book->m_itemData && book->m_itemData->m_pbItem)
               return ConfigLookup::Cost{{book->m_itemData->m_pbItem->itemId, 1}};
           }
         return ConfigLookup::Cost{};
       },
       [skills](ClientGrowthTest& t, QVCharacterWindow*) {
         for (const auto& h : skills->m_studyBoxSkillItemList) {
           auto* row = h ? h->GetComponent<QVUICharacterGrowSkillItem>() : nullptr;
           if (row && row->m_skillId == kBlazeTorrent) {
             EXPECT_TRUE(t.Press(row->m_studyBtn.Get()));
           }
         }
       }},
      {"a recalled move", 1423, true,
       [skills](ClientGrowthTest& t, QVCharacterWindow* w) {
         EXPECT_TRUE(t.Press(w->m_skillToggle.Get()));
         EXPECT_TRUE(t.Press(skills->m_recallBtn.Get()));
         for (const auto& h : skills->m_recallSkillPanel->m_skillItemList)
           if (auto* row = h ? h->GetComponent<QVCharacterRecallSkillItem>() : nullptr; row && row->m_skillId == kLowRumble) {
             EXPECT_TRUE(t.Press(row->m_recallBtn.Get()));
             engine::Engine::RunFor(0.5);  // the question opens
             const std::string asked = QVQueryWindow::m_self ? QVQueryWindow::m_self->m_content->text() : "";
             EXPECT_NE(asked.find("gold"), std::string::npos) << asked;
             return ConfigLookup::Cost{{ConfigLookup::kGoldItemId, LastNumber(asked)}};
           }
         return ConfigLookup::Cost{};
       },
       [](ClientGrowthTest& t, QVCharacterWindow*) { EXPECT_TRUE(t.Press(QueryConfirm())); }},
      {"evolution", 1409, true,
       [](ClientGrowthTest& t, QVCharacterWindow* w) {
         EXPECT_TRUE(t.Press(w->m_transferToggle.Get()));
         auto* tab = Tab<QVUICharacterTransferPanel>(w->m_trasferPanel);
         return tab ? Shown(tab->m_evlutionExpendItemList) : ConfigLookup::Cost{};
       },
       [](ClientGrowthTest& t, QVCharacterWindow* w) {
         EXPECT_TRUE(t.Press(Tab<QVUICharacterTransferPanel>(w->m_trasferPanel)->m_confirmEvolutionBtn.Get()));
       }},
  };
  for (const GrowthStep& step : steps) {
    SCOPED_TRACE(step.what);
    const ConfigLookup::Cost price = step.shown(*this, w);
    Settle();
    ASSERT_FALSE(price.empty()) << "no price shown";
    if (!step.refusedShort) {
      std::map<int32_t, int32_t> before;
      for (const auto& [id, amount] : price) before[id] = Held(id);
      step.take(*this, w);
      Settle();
      for (const auto& [id, amount] : price) EXPECT_EQ(Held(id), before[id] - amount) << "item " << id;
      continue;
    }
    // One item short (gold and crystals the window checks itself), then held.
    auto item = std::find_if(price.begin(), price.end(), [](const auto& c) { return c.first != ConfigLookup::kCrystalItemId; });
    ASSERT_NE(item, price.end());
    const int32_t shortOf = item->first, held = Held(shortOf);
    dev.EditAccount(testkit::kLongTimeAccount, [&](testkit::DevAccount& acc) {
      acc.game.Apply(testkit::DevItem(shortOf, item->second - 1 - held));
    });
    std::map<int32_t, int32_t> before;
    for (const auto& [id, amount] : price) before[id] = Held(id);
    const size_t sent = Sent(step.request);
    engine::Engine::RunFor(2.5);  // an earlier popup has faded
    step.take(*this, w);
    Settle();
    EXPECT_EQ(Sent(step.request), sent + 1);
    EXPECT_NE(ShownPopup().find("Not enough"), std::string::npos) << "no refusal shown: " << ShownPopup();
    for (const auto& [id, amount] : price) EXPECT_EQ(Held(id), before[id]) << "item " << id << " taken though refused";

    // All of it held (what he lacks he has found meanwhile).
    dev.EditAccount(testkit::kLongTimeAccount, [&](testkit::DevAccount& acc) {
      acc.game.Apply(testkit::DevItem(shortOf, held - (item->second - 1)));
      for (const auto& [id, amount] : price)
        if (const int32_t has = testkit::DevOwned(acc.game, id); has < amount) acc.game.Apply(testkit::DevItem(id, amount - has));
    });
    HttpMgr::HttpCmdRequest(1005, 0);  // his client learns of what he holds now
    Settle();
    for (const auto& [id, amount] : price) before[id] = Held(id);
    ASSERT_EQ(step.shown(*this, w), price) << "the price moved";
    step.take(*this, w);
    Settle();
    engine::Engine::RunFor(4.0);  // the step's effect (the reroll's is the longest)
    EXPECT_EQ(Sent(step.request), sent + 2) << "sent once for one tap";
    for (const auto& [id, amount] : price) EXPECT_EQ(Held(id), before[id] - amount) << "item " << id;
    EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), Held(ConfigLookup::kGoldItemId)) << "the purse shown";
    for (QVCharacterEvolutionWindow* show = QVCharacterEvolutionWindow::m_self; show; show = QVCharacterEvolutionWindow::m_self) {
      EXPECT_TRUE(Tap(show->m_storyBtn.Get()));
      engine::Engine::RunFor(QVCharacterEvolutionWindow::kShowTime + 0.1);
      EXPECT_TRUE(Tap(show->m_storyBtn.Get()));
      Settle();
    }
  }
}

// Equipping, training, a reroll and a star: after each the window shows the
// formula's figures on the server's record, his health never above its
// maximum, and a new login shows the same figures.
TEST_F(ClientGrowthTest, HisLeadersFiguresFollowEachStepAsTheFormulaHasThem) {
  QVCharacterWindow* w = OpenLeader();
  ASSERT_NE(w, nullptr);
  const Figures start = ShownFigures(w);
  ASSERT_EQ(start.stats.size(), 6u);
  EXPECT_EQ(start, FormulaFigures());
  auto healthWithin = [](const Figures& f) {
    const size_t slash = f.hp.find('/');
    return slash != std::string::npos && std::stoi(f.hp.substr(0, slash)) <= std::stoi(f.hp.substr(slash + 1));
  };

  // The Bronze Claw on its place: "Attack +10", and ten more attack and power.
  QVCharacterShowPanel* show = w->m_characterShowPanel.Get();
  ASSERT_NE(show, nullptr);
  QVUIEquipmentPanel* panel = OpenClawPlace(show);
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(Visible(panel->m_itemDescLabel->gameObject()).find("+10"), std::string::npos);
  ASSERT_TRUE(Tap(panel->m_equipBtn.Get()));
  Settle();
  const Figures equipped = ShownFigures(w);
  EXPECT_EQ(equipped, FormulaFigures());
  EXPECT_EQ(std::stoi(equipped.stats[1]), std::stoi(start.stats[1]) + 10) << "attack";
  EXPECT_EQ(std::stoi(equipped.power), std::stoi(start.power) + 10) << "power";
  EXPECT_EQ(Visible(show->m_powerLabel->gameObject()), equipped.power) << "the power beside the tabs";

  // Two attack points trained.
  ASSERT_TRUE(Tap(show->m_TrainingBtn.Get()));
  Settle();
  QVSuperTrainingWindow* training = QVSuperTrainingWindow::GetInstance();
  ASSERT_NE(training, nullptr);
  QVEffortValueItem* attack = nullptr;
  for (auto& r : training->m_EffortValueItemList)
    if (r && r->GetValueType() == 2) attack = r.Get();
  ASSERT_NE(attack, nullptr);
  ASSERT_TRUE(Tap(attack->plusBtn.Get()));
  ASSERT_TRUE(Tap(attack->plusBtn.Get()));
  ASSERT_TRUE(Tap(training->closeBtn.Get()));
  Settle();
  const protocol::Card trained = ServerLeader();
  EXPECT_EQ(trained.hardAbility.at(1).value, 42) << "40 and two";
  EXPECT_EQ(ShownFigures(w), FormulaFigures());
  EXPECT_EQ(Visible(show->m_powerLabel->gameObject()), FormulaFigures().power) << "the power beside the tabs";

  // A reroll, then a star.
  ASSERT_TRUE(Tap(w->m_resetToggle.Get()));
  ASSERT_TRUE(Tap(Tab<QVUICharacterResetPanel>(w->m_resetPanel)->m_resetBtn.Get()));
  engine::Engine::RunFor(4.0);
  Settle();
  const Figures rerolled = ShownFigures(w);
  EXPECT_EQ(rerolled, FormulaFigures());
  EXPECT_TRUE(healthWithin(rerolled)) << rerolled.hp;
  ASSERT_TRUE(Tap(w->m_breakToggle.Get()));
  ASSERT_TRUE(Tap(Tab<QVUICharacterBreakPanel>(w->m_breakPanel)->m_upgradeStarBtn.Get()));
  Settle();
  const Figures starred = ShownFigures(w);
  EXPECT_EQ(starred, FormulaFigures());
  EXPECT_TRUE(healthWithin(starred)) << starred.hp;
  EXPECT_NE(starred, rerolled);

  EXPECT_EQ(AfterANewLogin(w), starred) << "logged in again, the window shows the same";
}

// The Bronze Helm he does not hold opens its compound side by side; closed,
// neither side answers a tap while both fade out.
TEST_F(ClientGrowthTest, AClosingEquipmentPanelsCompoundSideTakesNoTapWhileItFades) {
  QVCharacterWindow* w = OpenLeader();
  ASSERT_NE(w, nullptr);
  QVCharacterShowPanel* show = w->m_characterShowPanel.Get();
  QVCharacterEquipmentSlot* place = nullptr;
  for (auto& h : show->m_equipmentSlotList)
    if (h && h->m_upgradeCondEquip && h->m_upgradeCondEquip->m_id == 300012) place = h.Get();
  ASSERT_NE(place, nullptr) << "no place for the Bronze Helm";
  ASSERT_TRUE(Tap(place->gameObject()));
  Settle();
  QVUIEquipmentPanel* panel = engine::FindObjectOfType<QVUIEquipmentPanel>();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(Tap(panel->m_getBtn.Get()));
  Settle();
  QVEquipmentCompoundPanel* compound = engine::FindObjectOfType<QVEquipmentCompoundPanel>();
  ASSERT_NE(compound, nullptr);
  ASSERT_EQ(compound->m_materialsList.size(), 1u) << "Iron Ore";
  engine::GameObject* ore = compound->m_materialsList[0]->gameObject();
  const size_t crumbs = compound->m_compoundEquipmentList.size();

  ASSERT_TRUE(Tap(panel->m_backBtn.Get()));
  engine::Engine::RunFor(0.1);
  ASSERT_NE(engine::FindObjectOfType<QVEquipmentCompoundPanel>(), nullptr) << "still fading";
  const std::string shown = Visible(compound->m_needCompoundEquipmentName->gameObject());
  Tap(ore);
  Tap(compound->m_compoundBtn.Get());
  engine::Engine::RunFor(0.1);
  EXPECT_EQ(compound->m_compoundEquipmentList.size(), crumbs) << "the ore opened no way of its own";
  EXPECT_EQ(Visible(compound->m_needCompoundEquipmentName->gameObject()), shown);
  EXPECT_EQ(ShownPopup(), "") << "the compound button said nothing";
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(engine::FindObjectOfType<QVEquipmentCompoundPanel>(), nullptr);
  EXPECT_EQ(engine::FindObjectOfType<QVUIEquipmentPanel>(), nullptr);
}

// A star first, then the Bronze Claw: the power change the equip announces
// is the claw's own, from the power the star left.
TEST_F(ClientGrowthTest, TheEquipAnnouncesItsOwnPowerChangeAfterAStar) {
  QVCharacterWindow* w = OpenLeader();
  ASSERT_NE(w, nullptr);
  QVCharacterShowPanel* show = w->m_characterShowPanel.Get();
  ASSERT_NE(show, nullptr);
  ASSERT_TRUE(Tap(w->m_breakToggle.Get()));
  ASSERT_TRUE(Tap(Tab<QVUICharacterBreakPanel>(w->m_breakPanel)->m_upgradeStarBtn.Get()));
  Settle();
  const int32_t starred = std::stoi(Visible(show->m_powerLabel->gameObject()));

  QVUIEquipmentPanel* panel = OpenClawPlace(show);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(Tap(panel->m_equipBtn.Get()));
  engine::Engine::RunFor(0.3);
  QVCombatPowerUpdateWindow* toast = QVCombatPowerUpdateWindow::m_self;
  ASSERT_TRUE(toast && toast->gameObject()->activeInHierarchy()) << "no power change shown";
  Settle();
  const int32_t equipped = std::stoi(Visible(show->m_powerLabel->gameObject()));
  ASSERT_EQ(equipped, starred + 10) << "the claw's ten attack";
  EXPECT_EQ(toast->m_addPowerLabel->text(), "+10");
  EXPECT_EQ(toast->m_newValue, equipped);
}

// With one move in use, a grow move from the recall panel goes into a free
// place at once, no move forgotten; a book move from the study box too, its
// book spent; each comes with its full PP.
TEST_F(ClientGrowthTest, AMoveLearntIntoAFreePlaceForgetsNoneAndHasItsFullPp) {
  QVCharacterWindow* w = OpenLeader([](testkit::DevAccount& acc) {
    for (protocol::Card& c : acc.game.creatures)
      if (c.id == kLeader) {
        c.skills.clear();
        protocol::Skill& rush = c.skills.emplace_back();
        rush.skillId = kShoulderRush;
        rush.pp = 35;
        rush.using_ = true;
        rush.order = 1;
      }
  });
  ASSERT_NE(w, nullptr);
  auto* skills = Tab<QVUICharacterSkillPanel>(w->m_skillPanel);
  ASSERT_NE(skills, nullptr);
  ASSERT_TRUE(Tap(w->m_skillToggle.Get()));
  auto inUse = [&] { return InUse(*skills); };
  EXPECT_EQ(inUse(), (std::vector<std::string>{"Shoulder Rush 35/35"}));

  ASSERT_TRUE(Tap(skills->m_recallBtn.Get()));
  QVUICharacterGrowSkillItem* flick = nullptr;
  for (const auto& h : skills->m_studySkillItemList)
    if (auto* row = h ? h->GetComponent<QVUICharacterGrowSkillItem>() : nullptr; row && row->m_skillId == 400100016) flick = row;
  ASSERT_NE(flick, nullptr) << "Spark Flick is not offered";
  ASSERT_TRUE(Tap(flick->m_studyBtn.Get()));
  EXPECT_FALSE(skills->m_replaceSkillPanel->gameObject()->activeSelf()) << "asked which move to forget";
  Settle();
  EXPECT_EQ(ShownPopup(), "Move learnt.");
  EXPECT_EQ(inUse(), (std::vector<std::string>{"Shoulder Rush 35/35", "Spark Flick 25/25"}));

  ASSERT_TRUE(Tap(skills->m_recallSkillPanel->m_closeBtn.Get()));
  ASSERT_TRUE(Tap(skills->m_studyBtn.Get()));
  Settle();
  QVUICharacterGrowSkillItem* torrent = nullptr;
  for (const auto& h : skills->m_studyBoxSkillItemList)
    if (auto* row = h ? h->GetComponent<QVUICharacterGrowSkillItem>() : nullptr; row && row->m_skillId == kBlazeTorrent) torrent = row;
  ASSERT_NE(torrent, nullptr) << "Blaze Torrent is not in the study box";
  const int32_t book = torrent->m_bookId;
  ASSERT_EQ(Held(book), 1);
  // The row shows the book the study spends with the count he holds.
  const std::vector<std::string> bookCell = uikit::VisibleTexts(torrent->m_studySlot.Get());
  EXPECT_NE(std::find(bookCell.begin(), bookCell.end(), "1"), bookCell.end()) << "the book's count is not shown";
  ASSERT_TRUE(Tap(torrent->m_studyBtn.Get()));
  Settle();
  EXPECT_EQ(Held(book), 0) << "the book is not spent";
  EXPECT_EQ(QVItemDataMgr::SharedInstance()->GetPbItemCount(book), 0);
  EXPECT_EQ(inUse(), (std::vector<std::string>{"Shoulder Rush 35/35", "Spark Flick 25/25", "Blaze Torrent 15/15"}));
  for (const protocol::Skill& s : ServerLeader().skills) EXPECT_GT(s.pp, 0) << s.skillId;
}

// His leader as the stock account has him, four moves in use: the study box
// offers the move whose machine he holds (with its count) before the one he
// lacks, the recall panel the move he gave up at its gold; each goes in place
// of the move he picks, with its full PP, taking what its row showed.
TEST_F(ClientGrowthTest, HisLeaderLearnsAMachineMoveAndRecallsAGivenUpOneForWhatTheRowsShow) {
  constexpr int32_t kCinderFist = 400100077, kBoulderDrop = 400100062, kCinderMachine = 30003;
  QVCharacterWindow* w = OpenLeader();
  ASSERT_NE(w, nullptr);
  auto* skills = Tab<QVUICharacterSkillPanel>(w->m_skillPanel);
  ASSERT_NE(skills, nullptr);
  ASSERT_TRUE(Tap(w->m_skillToggle.Get()));
  auto inUse = [&] { return InUse(*skills); };
  const std::vector<std::string> before = inUse();
  ASSERT_EQ(before.size(), 4u);
  // A row: the move, the count of its machine held, and whether a tap learns
  // it (the machine held) or finds the machine.
  auto studyBox = [&] {
    std::vector<std::string> rows;
    for (const auto& h : skills->m_studyBoxSkillItemList)
      if (auto* row = h ? h->GetComponent<QVUICharacterGrowSkillItem>() : nullptr; row && row->gameObject()->activeSelf()) {
        std::string text = Visible(row->m_face.name->gameObject());
        for (const std::string& s : uikit::VisibleTexts(row->m_studySlot.Get())) text += " | " + s;
        rows.push_back(text + (row->m_studyBtn->activeSelf() ? " [learn]" : "") + (row->m_getBtn->activeSelf() ? " [find]" : ""));
      }
    return rows;
  };
  auto studyRow = [&](int32_t skillId) -> QVUICharacterGrowSkillItem* {
    for (const auto& h : skills->m_studyBoxSkillItemList)
      if (auto* row = h ? h->GetComponent<QVUICharacterGrowSkillItem>() : nullptr; row && row->m_skillId == skillId) return row;
    return nullptr;
  };
  ASSERT_TRUE(Tap(skills->m_studyBtn.Get()));
  Settle();
  EXPECT_EQ(studyBox(), (std::vector<std::string>{"Cinder Fist | 2 [learn]", "Shell Up [find]"}));
  QVUICharacterGrowSkillItem* fist = studyRow(kCinderFist);
  ASSERT_NE(fist, nullptr);
  ASSERT_TRUE(Tap(fist->m_studyBtn.Get()));
  QVUICharacterReplacePanel* replace = skills->m_replaceSkillPanel.Get();
  ASSERT_TRUE(replace->gameObject()->activeSelf()) << "four moves in use, and none asked to forget";
  auto pick = [&](const std::string& name) {
    for (const auto& h : skills->m_replaceUsingSkillItemList)
      if (h && Visible(h->GetComponent<QVUICharacterReplaceSkillItem>()->m_face.name->gameObject()) == name) return Tap(h.Get());
    ADD_FAILURE() << name << " is not offered to forget";
    return false;
  };
  ASSERT_TRUE(pick("Low Rumble"));
  ASSERT_TRUE(Tap(replace->m_replaceBtn.Get()));
  Settle();
  EXPECT_EQ(ShownPopup(), "Move learnt.");
  std::vector<std::string> learnt = before;
  std::replace(learnt.begin(), learnt.end(), std::string("Low Rumble 40/40"), std::string("Cinder Fist 15/15"));
  EXPECT_EQ(inUse(), learnt);
  EXPECT_EQ(Held(kCinderMachine), 1) << "one machine spent";
  // The next of his fire line finds one machine left, at once.
  ASSERT_TRUE(Tap(w->Entries()[1]->gameObject()));
  Settle();
  ASSERT_TRUE(Tap(skills->m_studyBtn.Get()));
  Settle();
  EXPECT_EQ(studyBox().front(), "Cinder Fist | 1 [learn]");

  // Back to his leader: the move he gave up long ago, recalled for its gold.
  ASSERT_TRUE(Tap(skills->m_closeStudyBtn.Get()));
  ASSERT_TRUE(Tap(w->Entries()[0]->gameObject()));
  Settle();
  ASSERT_TRUE(Tap(skills->m_recallBtn.Get()));
  std::vector<std::string> recall;
  QVCharacterRecallSkillItem* drop = nullptr;
  for (const auto& h : skills->m_recallSkillPanel->m_skillItemList)
    if (auto* row = h ? h->GetComponent<QVCharacterRecallSkillItem>() : nullptr) {
      recall.push_back(Visible(row->m_face.name->gameObject()));
      if (row->m_skillId == kBoulderDrop) drop = row;
    }
  EXPECT_EQ(recall, (std::vector<std::string>{"Boulder Drop", "Low Rumble"}));
  ASSERT_NE(drop, nullptr);
  ASSERT_NE(drop->m_expendLabel, nullptr) << "the row has no cost slot";
  EXPECT_EQ(Visible(drop->m_expendLabel->gameObject()), "200 gold") << "the price on the row, before the question";
  const int32_t gold = Held(ConfigLookup::kGoldItemId);
  ASSERT_TRUE(Tap(drop->m_recallBtn.Get()));
  engine::Engine::RunFor(0.5);
  const std::string asked = QVQueryWindow::m_self ? QVQueryWindow::m_self->m_content->text() : "";
  EXPECT_EQ(asked, "Recall this move for 200 gold?");
  ASSERT_TRUE(Tap(QueryConfirm()));
  ASSERT_TRUE(replace->gameObject()->activeSelf());
  ASSERT_TRUE(pick("Spark Flick"));
  ASSERT_TRUE(Tap(replace->m_replaceBtn.Get()));
  Settle();
  EXPECT_EQ(Held(ConfigLookup::kGoldItemId), gold - 200);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), gold - 200) << "the purse shown";
  std::replace(learnt.begin(), learnt.end(), std::string("Spark Flick 25/25"), std::string("Boulder Drop 15/15"));
  EXPECT_EQ(inUse(), learnt);
}

// The city's creature button opens the window on his adventure team: the
// column lists each of its four creatures, a tap on an entry shows that one,
// and the window offers no previous/next arrows, which step through a list
// a team window does not have.
TEST_F(ClientGrowthTest, HisTeamWindowListsEveryCreatureOfHisTeamAndATapShowsIt) {
  QVCharacterWindow* w = OpenLeader();
  ASSERT_NE(w, nullptr);
  std::vector<QVUIChooseCardItem*> rows = w->Entries();
  const std::vector<std::string> names = {"Emberkit", "Blazefang", "Mega Blazefang", "Tidepup"};
  ASSERT_EQ(rows.size(), names.size());
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_TRUE(uikit::ShowsText(rows[i]->gameObject(), names[i])) << names[i];
  EXPECT_FALSE(w->m_preBtn->activeInHierarchy());
  EXPECT_FALSE(w->m_nextBtn->activeInHierarchy());

  QVCharacterShowPanel* show = w->m_characterShowPanel.Get();
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(Visible(show->m_lvLabel->gameObject()), "Lv.57");
  ASSERT_TRUE(Tap(rows[1]->gameObject()));
  Settle();
  EXPECT_EQ(w->m_currCharacterData->GetSerId(), kLeader + 1);
  EXPECT_EQ(Visible(show->m_lvLabel->gameObject()), "Lv.56");
  ASSERT_TRUE(Tap(rows[3]->gameObject()));
  Settle();
  EXPECT_EQ(Visible(show->m_lvLabel->gameObject()), "Lv.54");
}

// His leader's characteristics, his account holding no stone rules of its
// own: the second slot costs the items its question lists, a stone breaks
// into the shards the break window says and one is made for the shards and
// gold the combine window asks; each is what the species, property and item
// tables hold, as the server takes it.
TEST_F(ClientGrowthTest, HisCharacteristicWindowsTakeWhatTheyShow) {
  QVPropertyRun* property = OpenLeadersCharacteristics([](testkit::DevAccount& acc) {
    testkit::DevCentreState& c = acc.centre;
    c.stoneOf.clear();
    c.piecesPerStone.clear();
    c.piecesToMake.clear();
    c.goldToMake.clear();
    c.pieceId = 0;
    c.secondSlotPrice.clear();
  });
  ASSERT_NE(property, nullptr);

  ASSERT_TRUE(Tap(property->m_secondCharacteristicBtn.Get()));
  engine::Engine::RunFor(0.5);
  QVConsumeQueryWindow* ask = engine::FindObjectOfType<QVConsumeQueryWindow>();
  ASSERT_TRUE(ask && ask->m_grid);
  ConfigLookup::Cost asked;
  for (engine::GameObject* cell : ask->m_grid->gameObject()->children())
    if (auto* slot = cell->GetComponent<QVUIItemBaseSlot>(); slot && slot->m_itemData && slot->m_itemData->m_pbItem)
      asked.emplace_back(slot->m_itemData->m_pbItem->itemId, LastNumber(uikit::VisibleTexts(cell).back()));
  EXPECT_EQ(asked, (ConfigLookup::Cost{{160001, 2}, {ConfigLookup::kGoldItemId, 20000}})) << "the sample unlock row";
  std::map<int32_t, int32_t> before;
  for (const auto& [id, n] : asked) before[id] = Held(id);
  ASSERT_TRUE(Tap(ask->m_confirmBtn.Get()));
  Settle();
  EXPECT_TRUE(ServerLeader().isSecondCharacteristicOpen);
  for (const auto& [id, n] : asked) EXPECT_EQ(Held(id), before[id] - n) << "item " << id;

  // One Hailcall Stone broken: the shards the window says.
  constexpr int32_t kHailcall = 180005, kShard = 181000;
  ASSERT_TRUE(Tap(property->m_decomposeBtn.Get()));
  Settle();
  QVPropertyBreakRun* breaking = engine::FindObjectOfType<QVPropertyBreakRun>();
  ASSERT_NE(breaking, nullptr);
  ASSERT_TRUE(breaking->m_DicObjIcon1.contains(kHailcall));
  ASSERT_TRUE(Tap(breaking->m_DicObjIcon1.at(kHailcall).Get()));
  ASSERT_TRUE(Tap(breaking->m_Obj[3].Get()));
  ASSERT_TRUE(breaking->m_FenLabel[0]);
  const std::string yield = breaking->m_FenLabel[0]->text();
  EXPECT_EQ(yield, "You get 8 shards.");
  const int32_t shards = Held(kShard);
  ASSERT_TRUE(Tap(breaking->m_DicObjIcon3.at(0)->Find("Body/Button/HeBtn")));
  Settle();
  EXPECT_EQ(Held(kHailcall), 0);
  EXPECT_EQ(Held(kShard), shards + LastNumber(yield));
  ASSERT_TRUE(Tap(breaking->m_Obj[0].Get()));
  Settle();

  // A Spirit Fist Stone made: the first of the attack stones, selected.
  constexpr int32_t kSpiritFist = 180001;
  ASSERT_TRUE(Tap(property->m_Obj[1].Get()));
  Settle();
  QVPropertyHeRun* combine = engine::FindObjectOfType<QVPropertyHeRun>();
  ASSERT_NE(combine, nullptr);
  ASSERT_EQ(combine->m_HeId, kSpiritFist);
  EXPECT_EQ(LastNumber(Visible(combine->m_Label[3]->gameObject())), 1000) << "the gold shown";
  ASSERT_TRUE(Tap(combine->m_Obj[8].Get()));
  engine::Engine::RunFor(0.5);
  const std::string asked2 = QVQueryWindow::m_self ? QVQueryWindow::m_self->m_content->text() : "";
  EXPECT_EQ(uikit::StripMarkup(asked2).rfind("Use 20 shards and 1000 gold to make ", 0), 0u) << asked2;
  const int32_t gold = Held(ConfigLookup::kGoldItemId), shardsNow = Held(kShard), stones = Held(kSpiritFist);
  ASSERT_TRUE(Tap(QueryConfirm()));
  Settle();
  EXPECT_EQ(Held(kShard), shardsNow - 20);
  EXPECT_EQ(Held(ConfigLookup::kGoldItemId), gold - 1000);
  EXPECT_EQ(Held(kSpiritFist), stones + 1);
}

// His leader wears the Bronze Claw in the first equipment place; the first
// held place, which shares the number, stays his to fill: it offers the
// berry, keeps it beside the claw, and shows the same after a new login.
TEST_F(ClientGrowthTest, HisFirstHeldPlaceShowsHisBerryBesideTheClawOfTheFirstEquipmentPlace) {
  constexpr int32_t kPomletBerry = 14001;
  QVCharacterWindow* w = OpenLeader([](testkit::DevAccount& acc) {
    for (protocol::Card& c : acc.game.creatures)
      if (c.id == kLeader) {
        protocol::Equipment& claw = c.equipments.emplace_back();
        claw.itemId = kBronzeClaw;
        claw.pos = 1;
      }
  });
  ASSERT_NE(w, nullptr);
  auto places = [](QVCharacterShowPanel& show) {
    std::vector<std::string> shown;
    for (auto [add, slot] : {std::pair{show.m_leftTakeBtn.Get(), show.m_leftItemSlot.Get()},
                             std::pair{show.m_rightTakeBtn.Get(), show.m_rightItemSlot.Get()}})
      shown.push_back(add && add->activeSelf()                            ? "+"
                      : slot && slot->m_itemData && slot->m_itemData->m_localItem ? slot->m_itemData->m_localItem->m_name
                                                                          : "?");
    return shown;
  };
  auto clawWorn = [](QVCharacterShowPanel& show) {
    for (auto& h : show.m_equipmentSlotList)
      if (h && h->m_upgradeCondEquip && h->m_upgradeCondEquip->m_id == kBronzeClaw)
        return h->GetState() == QVCharacterEquipmentSlot::E_EQUIPED;
    return false;
  };
  QVCharacterShowPanel* show = w->m_characterShowPanel.Get();
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(places(*show), (std::vector<std::string>{"+", "+"}));
  EXPECT_TRUE(clawWorn(*show));

  ASSERT_TRUE(Tap(show->m_leftTakeBtn.Get()));
  Settle();
  QVChooseEquipmentWindow* pick = QVChooseEquipmentWindow::GetInstance();
  ASSERT_NE(pick, nullptr);
  ASSERT_EQ(pick->m_cells.size(), 1u) << "his one kind of berry";
  ASSERT_TRUE(Tap(pick->m_cells[0].Get()));
  ASSERT_TRUE(Tap(pick->m_confirmBtn.Get()));
  Settle();
  EXPECT_EQ(places(*show), (std::vector<std::string>{"Pomlet Berry", "+"}));
  EXPECT_TRUE(clawWorn(*show));
  EXPECT_EQ(Held(kPomletBerry), 2);
  EXPECT_EQ(Held(kBronzeClaw), 1) << "the claw stays on";

  ASSERT_TRUE(Tap(w->m_closeBtn.Get()));
  Settle();
  LogInAs(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  OpenCreatureWindow(QVCityMainScreen::Get());
  w = QVCharacterWindow::GetInstance();
  ASSERT_TRUE(w && w->m_characterShowPanel);
  EXPECT_EQ(places(*w->m_characterShowPanel), (std::vector<std::string>{"Pomlet Berry", "+"}));
  EXPECT_TRUE(clawWorn(*w->m_characterShowPanel));
}

// The ability tab's Values button shows the individual values the server
// holds for him, in place of the tab.
TEST_F(ClientGrowthTest, TheValuesButtonShowsHisIndividualValues) {
  QVCharacterWindow* w = OpenLeader();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Tap(w->m_abilityToggle.Get()));
  Settle();
  ASSERT_TRUE(Tap(w->m_abilityResetBtn.Get()));
  Settle();
  auto* values = Tab<QVUICharacterResetPanel>(w->m_resetPanel);
  ASSERT_NE(values, nullptr);
  EXPECT_TRUE(values->gameObject()->activeInHierarchy()) << "the values are not shown";
  EXPECT_FALSE(w->m_abilityPanel->gameObject()->activeInHierarchy());
  std::vector<std::string> shown, held;
  for (auto* l : {&values->m_hpLabel, &values->m_phyAttLabel, &values->m_phydefLabel, &values->m_magAttLabel,
                  &values->m_magdefLabel, &values->m_speedLabel})
    shown.push_back(*l ? (*l)->text() : "?");
  for (int32_t type : {1, 2, 3, 4, 5, 6})
    for (const protocol::Ability& a : ServerLeader().individualAbility)
      if (a.type == type) held.push_back(std::to_string(a.value));
  EXPECT_EQ(shown, held);
}

// His leader's second slot, opened, takes the stone its entry names: the
// question reads as a sentence, and once confirmed the entry reads in use
// with one stone fewer, as the server has it. An entry no stone sets says so.
TEST_F(ClientGrowthTest, HisSecondSlotLearnsTheCharacteristicItsStoneTeaches) {
  constexpr int32_t kHailbringer = 400500105, kSunbringer = 400500061, kHailcall = 180005;
  QVPropertyRun* property = OpenLeadersCharacteristics([](testkit::DevAccount& acc) {
    for (protocol::Card& c : acc.game.creatures)
      if (c.id == kLeader) c.isSecondCharacteristicOpen = true;
  });
  ASSERT_NE(property, nullptr);
  ASSERT_TRUE(Tap(property->m_secondCharacteristicBtn.Get()));
  ASSERT_TRUE(property->m_isInSecondCharacteristicPanel);
  ASSERT_TRUE(property->m_DicObjIcon1.contains(kHailbringer) && property->m_DicObjIcon1.contains(kSunbringer));
  engine::GameObject* hail = property->m_DicObjIcon1.at(kHailbringer).Get();
  EXPECT_EQ(Visible(hail->Find("show3")), "Hailcall Stone: 1");

  ASSERT_TRUE(Tap(property->m_DicObjIcon1.at(kSunbringer)->Find("JhBtn")));
  EXPECT_EQ(ShownPopup(), "No stone sets this one.");

  ASSERT_TRUE(Tap(hail->Find("JhBtn")));
  engine::Engine::RunFor(0.5);
  const std::string asked = QVQueryWindow::m_self ? QVQueryWindow::m_self->m_content->text() : "";
  EXPECT_EQ(uikit::StripMarkup(asked), "Use Hailcall Stone to learn Hailbringer?");
  ASSERT_TRUE(Tap(QueryConfirm()));
  Settle();
  EXPECT_EQ(ServerLeader().secondCharacteristicId, kHailbringer);
  EXPECT_EQ(Held(kHailcall), 0);
  EXPECT_EQ(Visible(hail->Find("Tip")), "in use");
  EXPECT_FALSE(hail->Find("JhBtn")->activeSelf());
  EXPECT_EQ(Visible(hail->Find("show3")), "Hailcall Stone: 0");

  // Both slots on the ability tab: the first from his species' pool.
  ASSERT_TRUE(Tap(property->m_Obj[0].Get()));
  Settle();
  QVCharacterWindow* w = QVCharacterWindow::GetInstance();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Tap(w->m_abilityToggle.Get()));
  Settle();
  auto* abilities = Tab<QVUICharacterAbilityPanel>(w->m_abilityPanel);
  ASSERT_TRUE(abilities && abilities->m_TeXingLabel);
  EXPECT_EQ(Visible(abilities->m_TeXingLabel->gameObject()), "Last Flame Hailbringer");
}

// The window opens on the ability tab alone: no other tab's buttons and
// figures beside it, where a reroll or a star would leave the ability
// tab's figures behind. After a reroll on the values tab the panel beside
// the tabs and the ability tab read the server's new figures.
TEST_F(ClientGrowthTest, TheWindowOpensOnOneTabAndAfterARerollEveryFigureIsTheNewOne) {
  QVCharacterWindow* w = OpenLeader();
  ASSERT_NE(w, nullptr);
  auto* abilities = Tab<QVUICharacterAbilityPanel>(w->m_abilityPanel);
  auto* values = Tab<QVUICharacterResetPanel>(w->m_resetPanel);
  auto* stars = Tab<QVUICharacterBreakPanel>(w->m_breakPanel);
  ASSERT_TRUE(abilities && values && stars);
  EXPECT_TRUE(abilities->gameObject()->activeInHierarchy());
  EXPECT_FALSE(values->gameObject()->activeInHierarchy()) << "the values and their reroll show beside the ability tab";
  EXPECT_FALSE(stars->gameObject()->activeInHierarchy()) << "the stars and their button show beside the ability tab";

  ASSERT_TRUE(Tap(w->m_resetToggle.Get()));
  ASSERT_TRUE(Tap(values->m_resetBtn.Get()));
  engine::Engine::RunFor(4.0);
  Settle();
  const Figures formula = FormulaFigures();
  EXPECT_EQ(Visible(w->m_characterShowPanel->m_powerLabel->gameObject()), formula.power);
  EXPECT_EQ(ShownFigures(w), formula);
}

// His leader's runes, stones and aptitudes count in his stats and power: at
// login his two flame runes and their set, then a third rune worn, a red
// stone set and an aptitude opened; each time the window shows what the
// tables make of them, and a new login shows the same.
TEST_F(ClientGrowthTest, HisLeadersRunesStonesAndAptitudesCountInHisFigures) {
  constexpr int64_t kFlameAmulet = 700006;  // a three-star rune of the flame set, in his bag
  constexpr int64_t kRedStone = 800001;
  QVCharacterWindow* w = OpenLeader([](testkit::DevAccount& a) {
    protocol::PetTalent closed;
    closed.pos = 1;
    closed.unlockLv = 10;
    a.train.talents[kLeader] = {closed};
  });
  ASSERT_NE(w, nullptr);
  QVCharacterShowPanel* show = w->m_characterShowPanel.Get();
  ASSERT_NE(show, nullptr);
  const Figures start = ShownFigures(w);
  EXPECT_EQ(start, TableFigures({}));
  EXPECT_EQ(Visible(show->m_powerLabel->gameObject()), start.power) << "the power beside the tabs";

  // A third rune of the set from the rune window.
  ASSERT_TRUE(Tap(show->m_runeBtn.Get()));
  Settle();
  QVWindowEndeavorPopUp* runes = engine::FindObjectOfType<QVWindowEndeavorPopUp>();
  ASSERT_TRUE(runes && runes->m_Data);
  EndeavorItemModePtr amulet;
  for (const auto& m : runes->m_Data->v_List)
    if (m->RuneUid() == kFlameAmulet) amulet = m;
  ASSERT_NE(amulet, nullptr);
  runes->OnClickWear(amulet);
  Settle();
  ASSERT_EQ(ServerLeader().runes.size(), 3u);
  runes->F_Close();
  Settle();
  const Figures worn = ShownFigures(w);
  EXPECT_EQ(worn, TableFigures({}));
  EXPECT_GT(std::stoi(worn.stats[1]), std::stoi(start.stats[1])) << "attack";

  // A red stone in his first groove.
  ASSERT_TRUE(Tap(show->m_petStoneBtn.Get()));
  Settle();
  QVPetStonePanel* stones = engine::FindObjectOfType<QVPetStonePanel>();
  ASSERT_TRUE(stones && stones->m_propertyPanel);
  QVPetStoneAddItemPanel* picker = stones->m_propertyPanel->m_petStoneAddItemPanel.Get();
  ASSERT_NE(picker, nullptr);
  ASSERT_TRUE(Tap(stones->m_propertyPanel->m_pStoneGrooveList.at(1).Get()));
  QVPetStoneAddItemSlot* red = nullptr;
  for (QVPetStoneAddItemSlot* cell : picker->Cells())
    if (cell->m_currItemInfo < picker->m_pStoneItemInfoList.size() &&
        picker->m_pStoneItemInfoList[cell->m_currItemInfo].m_itemMsg->id == kRedStone)
      red = cell;
  ASSERT_NE(red, nullptr);
  ASSERT_TRUE(Tap(red->gameObject()));
  ASSERT_TRUE(Tap(picker->m_confirmBtn.Get()));
  Settle();
  ASSERT_EQ(ServerLeader().pStones.size(), 1u);
  const Figures stoned = ShownFigures(w);
  EXPECT_EQ(stoned, TableFigures({}));
  EXPECT_GT(std::stoi(stoned.stats[0]), std::stoi(worn.stats[0])) << "HP";
  ASSERT_TRUE(Tap(stones->m_closeBtn.Get()));
  Settle();

  // His first aptitude opened.
  ASSERT_TRUE(Tap(show->m_tianZiBtn.Get()));
  Settle();
  QVTianziPanel* aptitudes = engine::FindObjectOfType<QVTianziPanel>();
  ASSERT_NE(aptitudes, nullptr);
  ASSERT_TRUE(aptitudes->m_tzSanObj.contains(1));
  ASSERT_TRUE(Tap(aptitudes->m_tzSanObj.at(1)->gameObject()));
  ASSERT_TRUE(Tap(aptitudes->m_baseTianZiLockBtn.Get()));
  Settle();
  const std::vector<protocol::PetTalent> open = aptitudes->m_tianziData;
  ASSERT_EQ(open.size(), 1u);
  ASSERT_TRUE(open[0].locked);
  ASSERT_TRUE(Tap(aptitudes->m_closeBtn.Get()));
  Settle();
  const Figures opened = ShownFigures(w);
  EXPECT_EQ(opened, TableFigures(open));
  EXPECT_NE(opened, stoned);
  EXPECT_EQ(Visible(show->m_powerLabel->gameObject()), opened.power) << "the power beside the tabs";

  EXPECT_EQ(AfterANewLogin(w), opened) << "logged in again, the window shows the same";
}

// His stones' smelting tab says what each tap did: a smelt with a place
// empty, a stone past the last place, and the smelt itself.
TEST_F(ClientGrowthTest, HisSmeltingSaysWhatEachTapDid) {
  QVPetStoneSmeltPanel* smelt = OpenSmelting();
  ASSERT_NE(smelt, nullptr);
  ASSERT_TRUE(Tap(smelt->m_smeltBtn.Get()));
  EXPECT_EQ(ShownPopup(), "Fill every smelting place first.");
  const std::vector<QVPetStoneSmeltExpendSlot*> cells = smelt->Cells();
  const size_t places = smelt->m_smeltItemNodeList.size();
  ASSERT_GT(cells.size(), places) << "more stones than places";
  for (size_t i = 0; i < places; ++i) ASSERT_TRUE(Tap(cells[i]->gameObject()));
  ASSERT_TRUE(Tap(cells[places]->gameObject()));
  EXPECT_EQ(ShownPopup(), "Every smelting place is filled.");
  ASSERT_TRUE(Tap(smelt->m_smeltBtn.Get()));
  Settle();
  EXPECT_EQ(uikit::StripMarkup(ShownPopup()), "The stones were smelted into Ruby Core x1.");
}

// A smelting costs what its tab shows, in the same reply: refused while he
// is short of it (stones and gold kept), then taken with the stones.
TEST_F(ClientGrowthTest, HisSmeltingCostsWhatItsTabShows) {
  QVPetStoneSmeltPanel* smelt = OpenSmelting();
  ASSERT_NE(smelt, nullptr);
  std::vector<engine::Handle<QVUIBreakMatSlot>> cells;
  for (engine::GameObject* c : smelt->m_costItemNode->gameObject()->children())
    if (auto* slot = c->GetComponent<QVUIBreakMatSlot>()) cells.emplace_back(slot);
  const ConfigLookup::Cost price = Shown(cells);
  ASSERT_EQ(price, (ConfigLookup::Cost{{ConfigLookup::kGoldItemId, 2000}}));
  const int32_t gold = Held(ConfigLookup::kGoldItemId);
  const size_t places = smelt->m_smeltItemNodeList.size();
  const struct {
    const char* what;
    int32_t gold;
    const char* popup;
    int32_t goldAfter;
    size_t stonesGone;
  } cases[] = {
      {"one gold short", 1999, "Not enough gold.", 1999, 0},
      {"the price held", gold, "The stones were smelted into Ruby Core x1.", gold - 2000, places},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dev.EditAccount(testkit::kLongTimeAccount, [&](testkit::DevAccount& acc) {
      acc.game.Apply(testkit::DevItem(ConfigLookup::kGoldItemId, c.gold - testkit::DevOwned(acc.game, ConfigLookup::kGoldItemId)));
    });
    HttpMgr::HttpCmdRequest(1005, 0);  // his client learns of what he holds now
    Settle();
    const int32_t red = Held(501001) + Held(501002);
    for (size_t i = 0; i < places; ++i) ASSERT_TRUE(Tap(smelt->Cells().at(i)->gameObject()));
    ASSERT_TRUE(smelt->IsFullSmeltSlot());
    engine::Engine::RunFor(2.5);  // an earlier popup has faded
    ASSERT_TRUE(Tap(smelt->m_smeltBtn.Get()));
    Settle();
    EXPECT_EQ(uikit::StripMarkup(ShownPopup()), c.popup);
    EXPECT_EQ(Held(ConfigLookup::kGoldItemId), c.goldAfter);
    EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), c.goldAfter) << "the purse shown";
    EXPECT_EQ(Held(501001) + Held(501002), red - static_cast<int32_t>(c.stonesGone));
    if (smelt->IsFullSmeltSlot()) {
      for (size_t i = 0; i < places; ++i) ASSERT_TRUE(Tap(smelt->Cells().at(i)->gameObject()));
    }
  }
}

}  // namespace city_test
