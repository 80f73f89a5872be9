#pragma once
// Small holders that windows and managers fill from server replies or keep
// as counters; only their defaults are behaviour. Texts without a stated
// default start empty; records and scene objects without one start none.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_atlas.h"

struct MailboxPlay {
  int m_id = 1;
  std::string m_name;
  int m_lv = 3;
  int m_vipLv = 4;
  std::string m_iconUrl;
  int m_iconFrame = 6;
  int m_fightingCapacity = 7;
};

struct MailboxDate {
  int msgId = 1;
  int64_t msgTime = 2;
  std::string msgStr;
  int sendID = 4;
  int recvID = 5;
  MailboxPlay m_playData;
  int mailType = 9;
  int liveTime = 10;
  int award_state = 11;
  std::map<int, int> award_listId;
  std::map<int, int> award_listNum;
  std::optional<protocol::Card> m_Card;
};

struct MailboxDate1 {
  int m_id = 1;
  std::string m_name;
  int m_level = 4;
  std::string m_iconUrl;
  int m_iconFrame = 6;
  int m_fightingCapacity = 7;
  protocol::Formation m_formation;
  std::map<int, protocol::Card> m_defCards;
  int lightid = 0;
};

struct MallExpendModel {
  int operationId = 0;
  std::string operationDescription;
  int expendType = 0;
  int expendCount = 0;
  int totalFreeTimes = 0;
  int cooldownTime = 0;
  int freeCount = 0;
  int64_t prevTime = 0;
  int lastCount = 0;
};

struct MallPageModel {
  int mallGoodsId = 0;
  int orderId = 0;
  int displayPage = 0;
  std::string titleContent;
  std::string bgPic;
  int costType = 0;
  int costCount = 0;
  int dropId = 0;
  bool isSecoundPanel = false;
  bool isdouble = false;
};

// One running activity of the server's list; the ongoing-activities
// window's manager and the UI system's reply handler both fill it.
struct ActivityIngXml_1 {
  int activityId = 0;
  int activityType = 0;
  int tabOrder = 0;  // from 1 within its tab, in list order
  std::string activityName, activityIcon, activityDateDescription, activityStartDate, activityEndDate;
  std::string timeInDay_1, timeInDay_2, timeInDay_3;  // "0.0": unset
  std::string activityIntro, activityTips;
  int activityCondition = 0;
  int activitySpeArgs = 0;
  std::array<std::optional<protocol::DropItems>, 20> rewardDrops{};
  std::array<int, 20> XnlDate_17{};  // the reply's rewardRequire: a tier exists where it is not 0
  int XnlDate_18 = 0;                // activityClass, the tab: 0 ongoing, 1 recharge
  int XnlDate_19 = 1;                // the panel layout, 1 to 3
  std::array<std::string, 20> XnlDate_20{};  // requireText
  std::array<std::string, 20> XnlDate_21{};  // requireStr
};

// One activity's state for the player.
struct ActivityIngXml_3 {
  int activityId = 0;
  int progress = 0;
  bool isOpen = false;
  std::array<int, 20> XmlDate{};  // the award states; all 0 while closed
  std::vector<int> maxTimes;         // per tier; a missing entry counts as 0
  std::vector<int> getTimes;
  int ext = 0;
};

struct DragonDate2 {
  int id = 1;
  int difficultyLevel = 1;
};

struct DragonDate1 {
  int remainingBattleNum = 1;
  std::array<int, 6> openingIds{10, 10, 10, 10, 10, 10};  // 10: an empty slot
  std::map<int, DragonDate2> m_DragonDate2;
};

struct LightTemple {
  int remainingExchangeNum = 0;
  int remainingTime = 0;
};

struct LightTower {
  int lightId = 0;
  int remainTime = 0;
  float buildingRepairSpeed = 0;
};

struct Rengn {
  int loginCount = 0;
  int getState = 0;
};

struct StarLvData {
  int m_FreeTimes = 0;
  int m_PayTimes = 0;
  int m_StarBuyValue = 0;
  int m_StarAllBuyValue = 0;
};

// The atlas is a component of a loaded bundle; it starts as none here.
struct ArenaData {
  int m_ArenaIntegral = 0;
  int m_Dan = 0;
  engine::Handle<uikit::UIAtlas> m_ArenaDanAtlas;
  std::string m_NowDanName;
  std::string m_NextDanName;
  std::string m_FrontDanName;
};

struct ArenaXmlData {
  std::array<int, 9> XmlData{};
};

struct ArenaFormationXmlData {
  int XmlData_1 = 0;
  std::string XmlData_2;
};

struct ArenaPeopleXmlData {
  int XmlData_1 = 0;
  std::string XmlData_2;
  int XmlData_3 = 0;
  std::string XmlData_4;
  int XmlData_5 = 0, XmlData_6 = 0, XmlData_7 = 0, XmlData_8 = 0, XmlData_9 = 0;
  ArenaFormationXmlData m_ArenaFormationXmlData;
  std::map<int, protocol::Card> m_ArenaCard;
  int XmlData_10 = 0, XmlData_11 = 0, XmlData_12 = 0;
};

struct ArenaRecord {
  std::array<int, 9> m_XmlData_1{};
  std::array<std::string, 4> m_XmlData_2{};
  std::array<bool, 1> m_XmlData_3{};
};

struct ArenaChartData {
  int XnlDate_1 = 0;
  int XnlDate_2 = 0;
  std::string XnlDate_3;
  int XnlDate_4 = 0, XnlDate_5 = 0, XnlDate_6 = 0, XnlDate_7 = 0;
  std::string XnlDate_8;
  int XnlDate_9 = 0, XnlDate_10 = 0, XnlDate_11 = 0, XnlDate_12 = 0, XnlDate_13 = 0;
  std::string XnlDate_14;
  int XnlDate_15 = 0, XnlDate_16 = 0;
  int ServerId = 0;
};

struct CharacterPropertyItemdata {
  std::string m_propertyName;
  std::string m_propertyBg;
};

// `Part` is the value of the world map's equipment-part enumeration.
struct AppearencePartInfo {
  AppearencePartInfo(int part, std::string modelName, std::string bindingPoint, int isFlash)
      : Part(part), ModleName(std::move(modelName)), BindingPoint(std::move(bindingPoint)), m_isFlash(isFlash) {}
  int Part;
  std::string ModleName;
  std::string BindingPoint;
  int m_isFlash;
  engine::Handle<engine::GameObject> PartGo;
};

// Placed on creature model assets; the values come with the asset.
class SmrBoneInfo : public engine::Component {
 public:
  ENGINE_CLONEABLE(SmrBoneInfo)
  std::vector<std::string> BoneInfo;
  std::string MountBone;
};

struct PositionInfo {
  int v_Index = 0;
  int64_t v_CardID = 0;
  std::optional<protocol::Card> v_Card;
  engine::Handle<engine::GameObject> v_VXObj;
  engine::Handle<engine::GameObject> v_EquipmentObj;
  engine::Handle<engine::GameObject> v_SelectObj;
};
