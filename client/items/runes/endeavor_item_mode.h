#pragma once
// The rune model: a server rune (or a rune kind alone) joined with its rows
// of the rune tables and its item record, and the property texts the rune
// screens show. Models are plain objects made whenever a list arrives; lists
// find and remove them by identity, so they are held by shared pointer.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/game_object.h"

enum class enEndeavorPosType : int32_t { Top = 0, TopRight = 1, BottomRight = 2, Bottom = 3, BottomLeft = 4, TopLeft = 5, Max = 6 };

enum class enEndeavorType : int32_t {
  HP = 1,
  Physics_Attack = 2,
  Physics_Defense = 3,
  Special_Attack = 4,
  Special_Defense = 5,
  Speed = 6,
  Skill_Power = 7,
  Max = 8,
};

const char* ToString(enEndeavorPosType pos);

class EndeavorItemMode;
using EndeavorItemModePtr = std::shared_ptr<EndeavorItemMode>;
using EndeavorList = std::vector<EndeavorItemModePtr>;

class EndeavorItemMode {
 public:
  using RuneSys = LocalDataProto::QVLocalRuneSys;

  // A rune instance; a null rune leaves every field at its default.
  explicit EndeavorItemMode(std::shared_ptr<const protocol::Rune> rune);
  // A rune kind at level 10, without an instance.
  explicit EndeavorItemMode(int32_t runeId);
  EndeavorItemMode() = default;
  virtual ~EndeavorItemMode() = default;

  std::string v_Icon;
  int32_t v_Level = 0;
  int32_t v_StarNum = 0;
  std::string v_Property;  // the set's title
  enEndeavorPosType v_Pos = enEndeavorPosType::Top;
  int32_t v_Type = 0;
  const LocalDataProto::QVLocalSuitType* v_SuitType = nullptr;
  const LocalDataProto::QVLocalRunesTrengtheningSys* v_TrengtheningSys = nullptr;
  const LocalDataProto::QVLocalRuneConfig* v_LocalRune = nullptr;
  int32_t v_MaxExp = 0;
  int32_t v_TopExp = 0;
  std::shared_ptr<const protocol::Rune> v_Rune;
  bool v_SelectStrength = false;
  const LocalDataProto::QVLocalItemInfo* v_LocalItem = nullptr;
  bool v_IsNeedEffect = false;
  bool v_IsSuitEff = false;
  engine::Handle<engine::GameObject> v_uiItem;  // the acquisition list's cell

  // The rune's instance id; 0 for a kind or a placeholder.
  int64_t RuneUid() const { return v_Rune ? v_Rune->id : 0; }
  // The item record's quality; 0 without a record.
  int32_t Quality() const;

  EndeavorItemModePtr F_Clone() const;
  virtual std::string ToString() const;

  static std::string F_GetAttributeTypeName(int32_t attributeType);
  static std::string F_GetPropertyNum(const LocalDataProto::QVLocalRunesProperty& property);
  static std::string F_GetPorperty(const LocalDataProto::QVLocalRunesProperty& property);
  static std::string F_GetSuitName(const LocalDataProto::QVLocalRunesProperty& property, int32_t index);

 private:
  // Keeps the rows pointed at alive while the tables are replaced.
  std::shared_ptr<const RuneSys> m_tables;
  // Steps shared by both constructors once the config row is found.
  bool FillFromConfig(int32_t runeId, bool logMissingSuit);
};

class EndeavorData {
 public:
  static EndeavorList F_GetWaarData(const protocol::Card& card);
  static EndeavorList F_TransformData(const std::vector<protocol::Rune>& runes);
};
