/*
 * Checks the name ordering and the two key table parsers, then parses the real config table. Sound
 * tables must give an empty text and the expected names; for most bad ones a fragment of the
 * message is matched, so that the right rule is seen to fire. Each parse clears `names`, so one
 * vector serves a whole test.
 */
#include "tools/protoc-gen-qv/key_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace qvgen {
namespace {

TEST(KeyTable, FoldsCaseDigitsFirstPrefixFirst) {
  EXPECT_LT(CompareKeyNames("AccountInfo", "AccPaGetEventSC"), 0);
  EXPECT_LT(CompareKeyNames("BannedPlayerWSC", "battleAttributeAdd"), 0);
  EXPECT_LT(CompareKeyNames("battleAttributeAdd", "BattlePassInfo"), 0);
  EXPECT_LT(CompareKeyNames("AllianceTecItem", "AllianceTecItem0"), 0);
  EXPECT_LT(CompareKeyNames("Chest2", "ChestListSC"), 0);
  EXPECT_LT(CompareKeyNames("OpenChest2CS", "OpenChestCS"), 0);
  // The names part after "TeamInvite", where 'd' sorts before 'i'. Without case folding, 'I' would
  // come before 'd' and reverse the result.
  EXPECT_LT(CompareKeyNames("TeamInvitedListSC", "TeamInviteInfo"), 0);
  EXPECT_EQ(CompareKeyNames("card", "Card"), 0);
}

TEST(KeyTable, RejectsDisorderDuplicatesAndBadNames) {
  std::vector<std::string> names;
  // The carriage return is trimmed as trailing space, and the blank line adds no name.
  EXPECT_EQ(ParseKeyTable("Abilities\nAbility\r\n\nAbilityFix\n", names), "");
  EXPECT_EQ(names, (std::vector<std::string>{"Abilities", "Ability", "AbilityFix"}));
  EXPECT_NE(ParseKeyTable("Ability\nAbilities\n", names).find("sorts before"), std::string::npos);
  EXPECT_NE(ParseKeyTable("Card\ncard\n", names).find("differ only in case"), std::string::npos);
  EXPECT_NE(ParseKeyTable("Card\n2Fast\n", names).find("not a class name"), std::string::npos);
  EXPECT_NE(ParseKeyTable("\n", names), "");
}

}  // namespace
}  // namespace qvgen

namespace qvgen {
namespace {

TEST(ConfigKeyTable, KeepsItsOwnOrderAndChecksNesting) {
  std::vector<std::string> names;
  // Zeta may precede Alpha because this table's order is its own; only duplicates, name form and
  // nesting are checked.
  EXPECT_EQ(ParseConfigKeyTable("# keys\nZeta\nAlpha\n\nAlpha.Inner\nqvtest\n", names), "");
  EXPECT_EQ(names, (std::vector<std::string>{"Zeta", "Alpha", "Alpha.Inner", "qvtest"}));
  EXPECT_NE(ParseConfigKeyTable("Alpha\nAlpha\n", names).find("twice"), std::string::npos);
  EXPECT_NE(ParseConfigKeyTable("Alpha\nBeta.Inner\n", names).find("not in the table"), std::string::npos);
  // An underscore is refused because the generator turns Outer.Inner into Outer_Inner, so the two
  // could collide.
  EXPECT_NE(ParseConfigKeyTable("Alpha_Inner\n", names).find("not a record name"), std::string::npos);
  // The trailing dot leaves an empty last part, which is no identifier.
  EXPECT_NE(ParseConfigKeyTable("Alpha.\n", names).find("not a record name"), std::string::npos);
  EXPECT_NE(ParseConfigKeyTable("# only a comment\n", names), "");
}

TEST(ConfigKeyTable, TheRecordKeyTableIsSound) {
  // If the file cannot be read, the text stays empty and the parser reports an empty table, so the
  // test fails.
  std::ifstream in(QV_CONFIG_KEY_TABLE);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> names;
  EXPECT_EQ(ParseConfigKeyTable(text.str(), names), "");
  // Adding or removing a table name means changing this count; a key is a position, so inserting
  // one also shifts later keys.
  EXPECT_EQ(names.size(), 252u);
}

}  // namespace
}  // namespace qvgen
