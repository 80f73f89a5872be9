// The guild fruit tree window.
#include "client/guild/qv_guild_fruittree_run.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "client/core/qv_file_utils.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_utils.h"
#include "client/guild/qv_guild_mgr.h"
#include "client/guild/union_data_logic.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/ui_widget.h"

using qvguild::ProtocolId;
using uikit::Localization;
using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ToInt;

namespace {

// The objects and labels the window drives, by their place in the asset.
constexpr const char* kObj[17] = {"Body/ShuiBtn", "Body/FeiBtn",   "Body/RuleBtn",  "Body/CloseBtn", "Body/GetBtn",
                                  "Body/Rule",    "Body/Rule/CloseBtn", "Body/CZBtn", "Body/CZOff",  "Body/Picked",
                                  "Body/Stage10", "Body/Stage11",  "Body/Stage12",  "Body/Stage13", "Body/Stage14",
                                  "Body/Stage15", "Body/Tree"};
// The position in this table is the index that SetLabel takes, so entries cannot be moved without
// changing its callers. kObj is tied to m_Obj in the same way.
constexpr const char* kLabel[9] = {"Body/Title",     "Body/ShuiTimes", "Body/FeiTimes",  "Body/CountDown", "Body/FruitNum",
                                   "Body/ShuiPrice", "Body/TreeName",  "Body/Maturity",  "Body/FeiPrice"};

UnionDataLogic* Guild() { return UnionDataLogic::Instance(); }

// The tree's stages (GulidFruitTree): growing, flowering, bearing fruit, finished.
constexpr int32_t RESET_STYLE_MY = static_cast<int32_t>(GulidFruitTree::RESET_STYLE_MY);
// The order of the stage values matters: the watering and fertilizer buttons refuse every stage
// from RESET_STYLE_CS up.
constexpr int32_t RESET_STYLE_KH = 2;
constexpr int32_t RESET_STYLE_CS = 3;
constexpr int32_t RESET_STYLE_XX = static_cast<int32_t>(GulidFruitTree::RESET_STYLE_XX);

// Finds the table row of a tree level by a linear search. Null when there is no table data or no
// row has that level; the callers then go on with zeros and empty texts.
const LocalDataProto::QVGuildScienceData* TreeRow(int32_t level) {
  if (const auto* elf = qvguild::ElfCenter())
    for (const auto& row : elf->m_GuildScienceList)
      if (row.m_scienceLv == level) return &row;
  return nullptr;
}

// The last entry of the rule list is the one in force: prices, limits and effects of tending. Null
// when there is none.
const LocalDataProto::QVFruitTreeData* Rules() {
  const auto* elf = qvguild::ElfCenter();
  return elf && !elf->m_FruitTreeList.empty() ? &elf->m_FruitTreeList.back() : nullptr;
}

// Every sprite below `root` shows `name` at its natural size.
void SpritesBelow(engine::GameObject* root, const std::string& name) {
  if (!root) return;
  for (size_t i = 0; i < root->childCount(); ++i) {
    engine::GameObject* c = root->GetChild(i);
    if (auto* s = c->GetComponent<uikit::UISprite>()) {
      s->set_spriteName(name);
      // Called after the name is set, because the natural size is that of the sprite now shown.
      s->MakePixelPerfect();
    }
    SpritesBelow(c, name);
  }
}

// Splits at ';' and keeps empty pieces: "5;;7" gives "5", "" and "7", and an empty text gives one
// empty piece. SetUIData skips the pieces that ParseInt reads as 0.
std::vector<std::string> Pieces(const std::string& text) {
  std::vector<std::string> out;
  size_t from = 0;
  for (;;) {
    const size_t at = text.find(';', from);
    out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return out;
    from = at + 1;
  }
}

}  // namespace

// Attaches the window's component to its object, which has to be loaded already. A second call
// finds the component and adds no other.
void QVGuildFruittreeMgr::Init() {
  engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
  engine::GameObject* window = parent ? parent->FindChild("QVGuildFruittree") : nullptr;
  if (!window) return engine::Debug::LogError("QVGuildFruittreeMgr: the window is not loaded");
  if (!window->GetComponent<QVGuildFruittreeRun>()) window->AddComponent<QVGuildFruittreeRun>();
}

// Cuts to whole seconds and does not wrap the hours at 24: 3725900 ms is 3725 s and reads
// 01:02:05, while 100 hours only widen the first field.
std::string QVGuildFruittreeRun::CountDownText(int64_t msLeft) {
  const int64_t s = msLeft / 1000;
  return fmt::format("{:02}:{:02}:{:02}", s / 3600, (s % 3600) / 60, s % 60);
}

void QVGuildFruittreeRun::Awake() {
  engine::GameObject* go = gameObject();
  // The places are resolved once. An object that is not found leaves its slot empty, which is why
  // the slots are tested before use elsewhere.
  for (int i = 0; i < 17; ++i) m_Obj[i] = go->Find(kObj[i]);
  for (int i = 0; i < 9; ++i) m_Label[i] = go->Find(kLabel[i]);
  if (engine::GameObject* bg = go->Find("Body/Bg"))
    if (auto* tex = bg->GetComponent<uikit::UITexture>()) {
      if (auto picture = QVFileUtils::CreateTextureFromFile("Guild_bg02.png", false)) {
        tex->mainTexture = picture->name;
        tex->MakePixelPerfect();
      }
    }
  // Ties a slot to its click handler. Slot 5, the rules panel, and those from 8 on are only shown,
  // hidden or changed, so they get none.
  auto bind = [this](int index, void (QVGuildFruittreeRun::*fn)()) {
    qvui::OnClick(m_Obj[index].Get(), [this, fn](engine::GameObject*) { (this->*fn)(); });
  };
  bind(0, &QVGuildFruittreeRun::OnClickShuiBtn);
  bind(1, &QVGuildFruittreeRun::OnClickFeiBtn);
  bind(2, &QVGuildFruittreeRun::OnClickRuleBtn);
  bind(3, &QVGuildFruittreeRun::OnClickCloseBtn);
  bind(4, &QVGuildFruittreeRun::OnClickGetBtn);
  bind(6, &QVGuildFruittreeRun::OnClickCloseRuleBtn);
  bind(7, &QVGuildFruittreeRun::OnClickCZBtn);
}

// Starts listening, the countdown and the polling. 9019 carries the tree and leads to a redraw;
// 9017 answers watering and fertilizing alike; 9018, the answer to picking, changes nothing by
// itself, so the picked state shows with the next 9019.
void QVGuildFruittreeRun::OnEnable() {
  m_replies
      .On<protocol::PlayerAllianceTreeInfoSC>(ProtocolId::E_RECHARGE_GUILD_MSG_9019,
                                              [this](const protocol::PlayerAllianceTreeInfoSC& tree) { OnGuildFruittreeResp(tree); })
      .OnDone(ProtocolId::E_RECHARGE_GUILD_MSG_9017, [this] { OnTended(); })
      .OnDone(ProtocolId::E_RECHARGE_GUILD_MSG_9018, [] {})
      .Listen(this);
  RestartCountDown();
  // Stopped by name first, so that enabling the window again does not leave two polling loops
  // running.
  StopCoroutine("ElfCenterRuning1");
  StartCoroutine("ElfCenterRuning1", ElfCenterRuning1());
}

// Asks for the tree at once, since the polling loop waits five seconds before its first request.
void QVGuildFruittreeRun::Start() { HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9019), 0, true); }

// Undoes OnEnable, so that a disabled window neither polls nor reacts to replies.
void QVGuildFruittreeRun::OnDisable() {
  StopCoroutine("ElfCenterRuning");
  StopCoroutine("ElfCenterRuning1");
  m_replies.Stop();
}

void QVGuildFruittreeRun::OnDestroy() {
  // The guild manager may already be gone when this window is destroyed, so it is tested first.
  if (QVGuildMgr* mgr = QVGuildMgr::Current()) mgr->SetActivityFreeUI(true);
}

// Starts the one-second beat afresh for a new m_AllTime. The old loop has to stop first: two of
// them would each take off a second and the clock would run at double speed.
void QVGuildFruittreeRun::RestartCountDown() {
  StopCoroutine("ElfCenterRuning");
  StartCoroutine("ElfCenterRuning", ElfCenterRuning());
}

void QVGuildFruittreeRun::SetLabel(int index, const std::string& text) {
  if (auto* label = m_Label[index] ? m_Label[index]->GetComponent<uikit::UILabel>() : nullptr) label->set_text(text);
}

// Shows zeros for a finished tree whatever time is left. Otherwise it takes a second off before
// drawing, so 10000 ms first reads 00:00:09. A rest of 500 ms goes to -500, which still draws as
// 00:00:00, and the next beat sets it to 0.
engine::Routine QVGuildFruittreeRun::ElfCenterRuning() {
  for (;;) {
    if (Guild()->guildTreeInfo().curTreeStatus == RESET_STYLE_XX) {
      SetLabel(3, "00:00:00");
    } else if (m_AllTime < 1) {
      SetLabel(3, "00:00:00");
      m_AllTime = 0;
    } else {
      m_AllTime -= 1000;
      SetLabel(3, CountDownText(m_AllTime));
    }
    co_await engine::WaitForSeconds(1);
  }
}

// Asks for the tree again every five seconds. Each reply sets m_AllTime anew, which also corrects
// any drift of the local countdown.
engine::Routine QVGuildFruittreeRun::ElfCenterRuning1() {
  for (;;) {
    co_await engine::WaitForSeconds(5);
    HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9019), 0, false);
  }
}

void QVGuildFruittreeRun::OnGuildFruittreeResp(const protocol::PlayerAllianceTreeInfoSC& tree) {
  // Stored first, because the countdown, SetUIData and the click handlers read this copy. The
  // change of status below goes into the copy as well; `tree` keeps what was sent.
  Guild()->guildTreeInfo() = tree;
  const auto* row = TreeRow(tree.treeLevel);
  // Without a table row the frequency is 0, so no maturing counts as left.
  const int32_t frequency = row ? row->m_fruitTreeMatureFrequency : 0;
  // Nothing left to pick and no maturing left: finished, whatever was sent.
  if (tree.pickedTimes < 1 && frequency - tree.maturityNum < 1) Guild()->guildTreeInfo().curTreeStatus = RESET_STYLE_XX;
  // In milliseconds: the countdown takes off 1000 a beat.
  m_AllTime = tree.nextStageTime;
  RestartCountDown();
  SetUIData();
}

// Tells the player what the tending brought. Both kinds are answered by 9017 and no content is
// passed in, so m_JgStyle, set when the request was made, decides which text is shown.
void QVGuildFruittreeRun::OnTended() {
  const auto* rules = Rules();
  if (!rules) return;
  if (m_JgStyle == 1)
    QVPopupWindow::ShowPopupWindow(Localization::Format("ACTIVITY_TITLE_445", rules->m_waterReduceTime, rules->m_waterContribution));
  else if (m_JgStyle == 2)
    QVPopupWindow::ShowPopupWindow(Localization::Format("ACTIVITY_TITLE_446", rules->m_fertilizerReduceTime, rules->m_fertilizerFertilizer));
}

// Draws the window from the stored tree. The first call also reads prices and limits from the
// rules and builds the reward icons; m_FirstData keeps later polls from building them again, and
// until it is cleared the two tending buttons ignore taps.
void QVGuildFruittreeRun::SetUIData() {
  const protocol::PlayerAllianceTreeInfoSC& tree = Guild()->guildTreeInfo();
  const auto* row = TreeRow(tree.treeLevel);
  auto show = [this](std::initializer_list<int> on, std::initializer_list<int> off) {
    for (int i : on)
      if (m_Obj[i]) m_Obj[i]->SetActive(true);
    for (int i : off)
      if (m_Obj[i]) m_Obj[i]->SetActive(false);
  };
  const int32_t stage = tree.curTreeStatus;
  if (stage == RESET_STYLE_MY) {
    // Slots 10 to 15 are the stage objects and 16 is the tree. Each stage names all seven in one
    // list or the other; a slot left out would keep what the stage before had set.
    show({10, 14, 15}, {11, 12, 13, 16});
  } else if (stage == RESET_STYLE_KH) {
    show({11, 13, 15, 16}, {10, 12, 14});
    SpritesBelow(m_Obj[16].Get(), row ? std::to_string(row->m_fruitTreeFlower) : std::string());
  } else if (stage == RESET_STYLE_CS || stage == RESET_STYLE_XX) {
    show({12, 13, 14, 16}, {10, 11, 15});
    SpritesBelow(m_Obj[16].Get(), row ? std::to_string(row->m_fruitTreeGains) : std::string());
  }
  SetLabel(0, Localization::Get("ACTIVITY_TITLE_377"));
  const bool bearing = stage == RESET_STYLE_CS;
  engine::GameObject* effect = m_Obj[4] ? m_Obj[4]->FindChild("TeXiao") : nullptr;
  // While the tree bears fruit, curhasPicked decides between the effect on the pick button and the
  // Picked mark; in the other stages both are off.
  if (effect) effect->SetActive(bearing && !tree.curhasPicked);
  if (m_Obj[9]) m_Obj[9]->SetActive(bearing && tree.curhasPicked);

  const int32_t fruits = row ? row->m_fruitTreeNumber : 0;
  const int32_t frequency = row ? row->m_fruitTreeMatureFrequency : 0;
  if (m_FirstData) {
    if (const auto* rules = Rules()) {
      SetLabel(5, std::to_string(rules->m_waterPropNumber));
      SetLabel(8, std::to_string(rules->m_fertilizerPropNumber));
      m_GoldNum = rules->m_waterPropNumber;
      m_Diamond = rules->m_fertilizerPropNumber;
      m_AllWatherTimes = rules->m_waterNumer;
      m_AllFeiTimes = rules->m_fertilizerNumber;
    }
    qvui::DestroyAllLater(m_DicObjIcon);
    engine::GameObject* body = gameObject()->FindChild("Body");
    QVUISystem::Instance()->AddScrollView(1, body, {365, -251, 0}, {0, 0, 220, 85}, {5, 16, 0}, 4, 50, 50, m_DicObjIcon);
    engine::GameObject* view = m_DicObjIcon.count(0) ? m_DicObjIcon[0].Get() : nullptr;
    engine::GameObject* grid = view ? view->FindChild("Grid") : nullptr;
    if (row && grid)
      for (const std::string& piece : Pieces(row->m_dorpShow)) {
        const int32_t id = QVUtils::ParseInt(piece);
        if (id == 0) continue;
        if (engine::GameObject* cell = QVUIItemRewardSlot::Create(id, 0, grid, false, 0, true))
          cell->transform().localScale = {0.5f, 0.5f, 0.5f};
      }
    m_FirstData = false;
  }
  // Despite its name, pickedTimes is what is left to pick: 3 with 10 fruits reads "3/10" while the
  // tree bears and "0/10" in the other stages.
  SetLabel(4, (bearing ? std::to_string(tree.pickedTimes) : std::string("0")) + "/" + std::to_string(fruits));
  m_GetNums = tree.pickedTimes;
  SetLabel(6, row ? row->m_fruitTreeName : std::string());
  // With a frequency of 5 and 2 maturings done, the text gets 3 and 5.
  SetLabel(7, Localization::Format("ACTIVITY_TITLE_381", frequency - tree.maturityNum, frequency));
  SetLabel(1, Localization::Format("ACTIVITY_TITLE_378", m_AllWatherTimes - tree.goldBuyTimes));
  SetLabel(2, Localization::Format("ACTIVITY_TITLE_379", m_AllFeiTimes - tree.diamondBuyTimes));
  // Kept for OnClickCZBtn, which refuses when this is below 1.
  m_CzTimes = frequency - tree.maturityNum;
  if (m_Obj[7]) m_Obj[7]->SetActive(bearing);
  if (m_Obj[8]) m_Obj[8]->SetActive(!bearing);
}

// Goes on to the question only with the rules read, a watering left and a stage before fruit. The
// request is sent from the confirmation, and SetShui does not repeat these checks.
void QVGuildFruittreeRun::OnClickShuiBtn() {
  if (m_FirstData) return;
  const protocol::PlayerAllianceTreeInfoSC& tree = Guild()->guildTreeInfo();
  if (m_AllWatherTimes - tree.goldBuyTimes < 1) return QVPopupWindow::ShowPopupWindow(Localization::Get("ACTIVITY_TITLE_386"));
  if (tree.curTreeStatus >= RESET_STYLE_CS) return QVPopupWindow::ShowPopupWindow(Localization::Get("ACTIVITY_TITLE_448"));
  qvguild::Confirm(Localization::Format("ACTIVITY_TITLE_388", m_GoldNum), [this] { SetShui(); });
}

void QVGuildFruittreeRun::OnClickFeiBtn() {
  if (m_FirstData) return;
  const protocol::PlayerAllianceTreeInfoSC& tree = Guild()->guildTreeInfo();
  if (m_AllFeiTimes - tree.diamondBuyTimes < 1) return QVPopupWindow::ShowPopupWindow(Localization::Get("ACTIVITY_TITLE_387"));
  // Comes before the stage check, so when this returns false the message about the stage is not
  // reached.
  if (!QVUISystem::Instance()->OpenRechargeDiamond(m_Diamond)) return;
  if (tree.curTreeStatus >= RESET_STYLE_CS) return QVPopupWindow::ShowPopupWindow(Localization::Get("ACTIVITY_TITLE_448"));
  qvguild::Confirm(Localization::Format("ACTIVITY_TITLE_389", m_Diamond), [this] { SetFei(); });
}

void QVGuildFruittreeRun::SetShui() {
  // Set before the request, so that OnTended finds the right kind when the reply comes. The
  // request differs from the one in SetFei only by its useType.
  m_JgStyle = 1;
  protocol::AllianceWateringCS msg;
  msg.useType = 1;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9017), msg, true);
}

void QVGuildFruittreeRun::SetFei() {
  m_JgStyle = 2;
  protocol::AllianceWateringCS msg;
  msg.useType = 2;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9017), msg, true);
}

void QVGuildFruittreeRun::OnClickGetBtn() {
  if (Guild()->guildTreeInfo().curTreeStatus != RESET_STYLE_CS) return QVPopupWindow::ShowPopupWindow(Localization::Get("ACTIVITY_TITLE_390"));
  if (m_GetNums < 1) return QVPopupWindow::ShowPopupWindow(Localization::Get("ACTIVITY_TITLE_391"));
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9018), 0, true);
  if (m_Obj[9] && !m_Obj[9]->activeSelf())
    if (engine::GameObject* effect = m_Obj[4] ? m_Obj[4]->FindChild("TeXiao1") : nullptr) {
      // Switched off and on again, so that an effect still active from an earlier tap starts anew.
      // It does not wait for the reply.
      effect->SetActive(false);
      effect->SetActive(true);
    }
}

// Open to position 2 only, the leader's. m_CzTimes is the count from the last redraw, and nothing
// is sent before the player confirms.
void QVGuildFruittreeRun::OnClickCZBtn() {
  if (Guild()->allianceInfo().postion != 2) return QVPopupWindow::ShowPopupWindow(Localization::Get("ACTIVITY_TITLE_403"));
  if (m_CzTimes < 1) return QVPopupWindow::ShowPopupWindow(Localization::Get("ACTIVITY_TITLE_404"));
  qvguild::Confirm(Localization::Get("ACTIVITY_TITLE_447"), [this] { SetCz(); });
}

// OnEnable registers no handler for 9020, so the outcome shows with the next 9019 reply.
void QVGuildFruittreeRun::SetCz() { HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9020), 0, true); }

void QVGuildFruittreeRun::OnClickRuleBtn() {
  if (m_Obj[5]) m_Obj[5]->SetActive(true);
}

void QVGuildFruittreeRun::OnClickCloseRuleBtn() {
  if (m_Obj[5]) m_Obj[5]->SetActive(false);
}

void QVGuildFruittreeRun::OnClickCloseBtn() { QVUISystem::Instance()->DelUI("QVGuildFruittree"); }
