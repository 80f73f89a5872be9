#include "tools/protoc-gen-qv/key_table.h"

#include <gtest/gtest.h>

namespace qvgen {
namespace {

TEST(KeyTable, FoldsCaseDigitsFirstPrefixFirst) {
  EXPECT_LT(CompareKeyNames("AccountInfo", "AccPaGetEventSC"), 0);
  EXPECT_LT(CompareKeyNames("BannedPlayerWSC", "battleAttributeAdd"), 0);
  EXPECT_LT(CompareKeyNames("battleAttributeAdd", "BattlePassInfo"), 0);
  EXPECT_LT(CompareKeyNames("AllianceTecItem", "AllianceTecItem0"), 0);
  EXPECT_LT(CompareKeyNames("Chest2", "ChestListSC"), 0);
  EXPECT_LT(CompareKeyNames("OpenChest2CS", "OpenChestCS"), 0);
  EXPECT_LT(CompareKeyNames("TeamInvitedListSC", "TeamInviteInfo"), 0);
  EXPECT_EQ(CompareKeyNames("card", "Card"), 0);
}

TEST(KeyTable, RejectsDisorderDuplicatesAndBadNames) {
  std::vector<std::string> names;
  EXPECT_EQ(ParseKeyTable("Abilities\nAbility\r\n\nAbilityFix\n", names), "");
  EXPECT_EQ(names, (std::vector<std::string>{"Abilities", "Ability", "AbilityFix"}));
  EXPECT_NE(ParseKeyTable("Ability\nAbilities\n", names).find("sorts before"), std::string::npos);
  EXPECT_NE(ParseKeyTable("Card\ncard\n", names).find("differ only in case"), std::string::npos);
  EXPECT_NE(ParseKeyTable("Card\n2Fast\n", names).find("not a class name"), std::string::npos);
  EXPECT_NE(ParseKeyTable("\n", names), "");
}

}  // namespace
}  // namespace qvgen
