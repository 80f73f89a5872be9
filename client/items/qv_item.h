/*
 * Gives names to the plain integers that item code compares and stores, and keeps no state. The
 * enums are unscoped with a fixed 32-bit type, so an enumerator converts to std::int32_t without a
 * cast, and an item row's type or quality can be tested against it directly. Some enums sit in a
 * nested struct and are reached through its name, while the others put their enumerators straight
 * into QVItem. The only logic is one range test, which depends on the numbering of the ids it
 * covers.
 */
#pragma once
// The item vocabulary: item type numbers, ids with a fixed meaning, qualities
// and equipment parts (each named through its own scope,
// QVItem::ItemType::E_RUNE, as their names repeat), held-item kinds, ball ids
// and the battle use of bag items.

#include <cstdint>

struct QVItem {
  // The numbers are sparse, so E_MAX (1201) is one past the largest type and not a count. A value
  // below it may still have no name, such as 11 or 13.
  struct ItemType {
    enum : std::int32_t {
      E_CURRENCY = 1,
      E_PETBALL = 2,
      E_STUDY_MACHINE = 3,
      E_BATTLE_EXPEND = 4,
      E_DEVELOP_EXPEND = 5,
      E_BATTLE_EQUIPMENT = 6,
      E_CHEST = 7,
      E_EXP_POTION = 8,
      E_TASK_PROP = 9,
      E_CARD = 10,
      E_CONTRACT = 12,
      E_FRUIT = 14,
      E_REIN = 15,
      E_EFFORT_VALUE = 20,
      E_CHARACTERISTIC_STONE = 22,
      E_ORG_STONE = 23,
      E_CHARACTERISTIC_PIECE = 24,
      E_PLAYER_EQUIPMENT = 30,
      E_MYTHICAL_BATTLE_ITEM = 32,
      E_RUNE = 39,
      E_RARE_STONE = 41,
      E_CHARACTER_STONE = 42,
      E_INDIVIDUAL_STONE = 43,
      E_TOP_GRADE_EXP = 51,
      E_EQUIPMENT = 100,
      E_CONSUMABLE_ITEM = 200,
      E_MATERIAL = 500,
      E_P_STONE = 501,
      E_SUPER_PSTONE = 502,
      E_TRADE = 600,
      E_LASTEVO_LV = 701,
      E_LIGHT_CRYSTAL = 800,
      E_PLAN = 900,
      E_PLAN_PIECE = 1000,
      E_CHARACTER_PIECE = 1100,
      E_DYNAMIC_CHEST = 1200,
      E_MAX = 1201,
    };
  };

  // Entries are not in numeric order, and some differ by a single digit: E_STAR_CLASTIC is
  // 100000015 but E_PHYSICAL_HERO_PIECE is 110000015. Compare by name, not by position.
  struct ID {
    enum : std::int32_t {
      E_GOLD = 100000001,
      E_PLAYER_EXP = 100000004,
      E_CHARACTER_EXP = 100000005,
      E_TIRED = 100000007,
      E_CRYSTAL = 100000002,
      E_CHARACTER_CAPACITY = 100000006,
      E_PVP_BOOK = 100000008,
      E_CITY_ORE = 110000005,
      E_ACTION_POWER = 110000006,
      E_PVP_TICKET = 110000007,
      E_BATTLE_BUGLE = 110000008,
      E_HONOR_ELEMENT = 110001008,
      E_FRINDSHIP = 100000009,
      E_GUILD_CERT = 100000011,
      E_LOST_KEY = 110000012,
      E_ACHIVEMENT = 110000013,
      E_STAR_CLASTIC = 100000015,
      E_PHYSICAL_HERO_PIECE = 110000015,
      E_MAGICAL_HERO_PIECE = 110000016,
      E_DEFENCE_HERO_PIECE = 110000017,
      E_ALMIGHTY_HERO_PIECE = 110000018,
      E_INTIMACY = 110000019,
      E_S_SKILL_BOOK = 110000021,
      E_SKILL_BOOK = 110000022,
      E_REAL_PVP_REWARD = 100000012,
      E_SHINNING_ROLL = 101600001,
      E_SUPPLICATION = 101700001,
      E_BLACK_IRON_BALL = -1,
      E_AIR_BALLON = -2,
      E_MAX = -1,
    };
  };

  struct Quality {
    // Only the first value is written out and the rest count up to E_RED = 6 and E_MAX = 7. An
    // entry inserted in the middle would renumber those after it, and stored qualities would then
    // change meaning.
    enum : std::int32_t { E_WHITE = 1, E_GREEN, E_BLUE, E_PURPLE, E_ORANGE, E_RED, E_MAX };
  };

  struct EquipmentPart {
    // Counts up from E_WEAPON = 1 to E_JEWELRY = 6, so an array indexed by part needs E_MAX (7)
    // slots or an offset of one.
    enum : std::int32_t { E_WEAPON = 1, E_HEAD, E_TORSO, E_LEG, E_FOOT, E_JEWELRY, E_MAX };
  };

  // Both ends are inclusive, and the test holds only while the four piece ids stay consecutive:
  // 110000015 to 110000018 pass, 110000019 (E_INTIMACY) does not. A piece id added elsewhere would
  // need its own check.
  static bool IsHeroPiece(std::int32_t id) {
    return id >= ID::E_PHYSICAL_HERO_PIECE && id <= ID::E_ALMIGHTY_HERO_PIECE;
  }

  // These enumerators belong to QVItem itself, so QVItem::E_NONE and QVItem::E_MAX mean this
  // enum's 0 and 56. Another enum declared directly in QVItem cannot reuse either name. The values
  // 5 and 6 have no entry.
  enum EquipmentType : std::int32_t {
    E_NONE = 0,
    E_INC_BASE_ABILITY = 1,
    E_INC_SKILL_ELEMENT = 2,
    E_BUFF_DEBUFF = 3,
    E_ATTACK_FIRST = 4,
    E_ESCAPE_MUST_SUCC = 7,
    E_FOCUS_BAND = 8,
    E_LUCKY_EGG = 9,
    E_EAT_LEFT_OVERS = 10,
    E_CONFUSED = 11,
    E_LIGHT_BALL = 12,
    E_ThickClub = 13,
    // Distinct from the 14 of the next entry, so the sign must survive storage and comparison. A
    // check for values from E_NONE up to E_MAX leaves this kind out.
    E_INC_SKILL_HIT_HEART_RATE = -14,
    E_INVALID_WEATHER_AND_KnockOff = 14,
    E_ADD_ATK_SATK_IN_TURN_START = 15,
    E_ADD_SPEED_AND_RAND_DODGE_WHEN_BE_HIT = 16,
    E_ADD_ATK_DEF_AND_THORNS_WHEN_BE_HIT = 17,
    E_ADD_AB_LV_TURN_BY_TURN = 18,
    E_THORNS_WHEN_HURT_BY_DIRECT_DMG = 19,
    E_SUCK_HP_TURN_BY_TURN = 20,
    E_DEC_AB_LV_WHEN_HIT = 21,
    E_ADD_ATK_SATK_AND_EMM_EQUIPMENT = 22,
    E_ADD_ATK_OR_SATK_WHEN_CRITICAL_HIT = 23,
    E_CONSUME_OPPONENT_PP = 24,
    E_ADD_DEF_SDEF_INVALID_WEATHER = 25,
    E_FIRE_BLADE = 26,
    E_LOCK_CRYSTAL = 27,
    E_COLORFUL_ARMAR = 28,
    E_GRAVITY_UP = 29,
    E_BLOOD_BADGE = 30,
    E_SILENCE_AMULET = 31,
    E_REFLECT_GUARD = 32,
    E_ABILITY_DOWN_SWAP = 33,
    E_POWER_DICE = 34,
    E_MAGIC_KETTLE = 35,
    E_DEEPDOWN_LAVA = 36,
    E_POSION_NEEDLE = 37,
    E_VENOM = 38,
    E_GRENADE = 39,
    E_WARNING_BLADE = 40,
    E_CLOAK_CLOCK = 41,
    E_BLAST_AIR = 42,
    E_HAND_SCROLL = 43,
    E_DISTURBED_GEM = 44,
    E_SPEED_BOOSTER = 45,
    E_COLORFUL_DEFENCE = 46,
    E_REBORN_AMULET = 47,
    E_SOUL_METRONOME = 48,
    E_ASSAULT_VEST = 49,
    E_SOUL_BELL = 50,
    DESTINY_JUDGE = 51,
    LIFE_CRYSTAL = 52,
    KILL_BACK_SHIELD = 53,
    FATAL_SIGHT = 54,
    INFINITY_LEECH = 55,
    E_MAX = 56,
  };
  // The E_INC_ prefix is shared with some EquipmentType entries: E_INC_BASE_ABILITY and
  // E_INC_PHYSICAL_ATK are both 1 but belong to different enums.
  enum EquipmentIncAbilityType : std::int32_t {
    E_INC_NONE = 0,
    E_INC_PHYSICAL_ATK = 1,
    E_INC_PHYSICAL_DEF = 2,
    E_INC_MAGICAL_ATK = 3,
    E_INC_MAGICAL_DEF = 4,
    E_INC_SPEED = 5,
    E_INC_HIT_HEART_RATE = 6,
    E_INC_DODGE_CHANCE = 7,
    E_INC_HIT_RATE = 8,
    E_INC_MAX = 9,
  };
  // Berry effects (medicine effect ids).
  enum BerriesType : std::int32_t {
    BERRIES_AddHp = 4012,
    BERRIES_CureParalysis = 4013,
    BERRIES_CureBurn = 4014,
    BERRIES_CureFreeze = 4015,
    BERRIES_CurePoision = 4016,
    BERRIES_CureSleep = 4017,
    BERRIES_CureEverything = 4018,
  };
  static constexpr std::int32_t kAllElements = 99;

  // Ball item ids. 100200005 has no name: it is thrown only at one species.
  enum PetBallId : std::int32_t {
    BabyBall = 100200001,
    UltraBall = 100200002,
    GreatBall = 100200003,
    MasterBall = 100200004,
    LureBall = 100200006,
    TimerBall = 100200007,
    QuickBall = 100200008,
    DreamBall = 100200009,
    FastBall = 100200010,
    LevelBall = 100200011,
    DuskBall = 100200012,
    MoonBall = 100200013,
    HeavyBall = 100200014,
    CherishBall = 100200015,
    DiveBall = 100200016,
    NestBall = 100200017,
    ParkBall = 100200018,
    HealBall = 100200019,
    PremierBall = 100200020,
    NetBall = 100200021,
    LuxuryBall = 100200022,
    LoveBall = 100200023,
    Max = 100200024,
  };
  // Lies inside the span from BabyBall to Max without being an enumerator, so a range test accepts
  // it while a switch over the PetBallId names misses it.
  static constexpr std::int32_t kUnnamedBall = 100200005;
  static constexpr std::int32_t kUnnamedBallTarget = 170100013;
  // What a medicine restores: HP by a count or a share of the full HP; PP of
  // one skill the player picks, or of all.
  struct HpCoverType {
    // The wrapping struct is required here, since E_NONE and E_MAX would otherwise clash with
    // those of EquipmentType.
    enum : std::int32_t { E_NONE = 0, E_STATIC = 1, E_PERCENT = 2, E_MAX = 3 };
  };
  struct PPRecoverType {
    enum : std::int32_t { E_NONE = 0, E_ONE_SKILL = 1, E_ALL_SKILL = 2, E_MAX = 3 };
  };
  // How a bag item is used in battle.
  enum BattleUseType : std::int32_t { E_HP_PP = 1, E_STATUS = 2, E_BATTLE = 3, E_PETBALL = 4 };
};
