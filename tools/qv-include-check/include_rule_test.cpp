/*
 * Builds small source trees on disk under the temp folder, describes their targets in manifest
 * text, and compares the checker's findings with exact lists. The fixture lays down a tree and
 * manifest that keep the rule; a test then overwrites or adds files, appends manifest lines, and
 * sends both through ParseManifest and Check. ElementsAre fixes the number and order of the
 * findings, so an extra report fails a test just as a missing one does. Files must be written
 * before Check runs, since it works on the tree on disk.
 */
#include "tools/qv-include-check/include_rule.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using qv::include_rule::Check;
using qv::include_rule::ParseManifest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// A two-area tree: "high" links "low"; each has one source and one header.
class IncludeRuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests of this fixture running side by side in
    // separate processes do not share a folder.
    root_ = fs::temp_directory_path() / ("qv_include_rule_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was cut short never reached TearDown, and the same seed and name give the same
    // path again, so leftovers are cleared before the first file is written.
    fs::remove_all(root_);
    Write("src/low/low.h", "#pragma once\n");
    Write("src/low/low.cpp", "#include \"low/low.h\"\n");
    Write("src/high/high.h", "#pragma once\n#include \"low/low.h\"\n");
    Write("src/high/high.cpp", "#include \"high/high.h\"\n#include <vector>\n");
    Write("src/high/high_test.cpp", "#include \"high/high.h\"\n");
    Write("src/high/high_test_support.h", "#include \"high/high.h\"\n");
    // Fields are separated by tabs: T gives target, type and test-only flag; L a target and one it
    // links; S a target and a source it owns; D a target, a folder and whether subfolders count.
    // The sources carry full paths because ownership is looked up by path. The link to fmt::fmt
    // has no T line on purpose: a target the manifest does not declare must not cause a finding.
    manifest_ = "T\tqv_low\tSTATIC_LIBRARY\t0\nT\tqv_high\tSTATIC_LIBRARY\t0\nT\thigh_tests\tEXECUTABLE\t0\n"
                "T\tqv_kit\tSTATIC_LIBRARY\t1\nL\thigh_tests\tqv_kit\n"
                "S\tqv_low\t" + Src("low/low.cpp") + "\nS\tqv_high\t" + Src("high/high.cpp") +
                "\nS\thigh_tests\t" + Src("high/high_test.cpp") +
                "\nL\tqv_high\tqv_low\nL\tqv_high\tfmt::fmt\nL\thigh_tests\tqv_high\n"
                "D\tqv_low\t" + Src("low") + "\t0\nD\tqv_high\t" + Src("high") + "\t0\n";
  }
  void TearDown() override { fs::remove_all(root_); }

  // Takes a path below src, for manifest lines, while Write takes one below the root and so needs
  // the src/ prefix.
  std::string Src(const std::string& rel) const { return (root_ / "src" / rel).string(); }
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((root_ / rel).parent_path());
    // Opening the stream truncates, so a second Write to a path replaces the file; tests use this
    // to break one file of the base tree. The temporary stream is closed at the end of the
    // statement, so the text is on disk before the checker reads it.
    std::ofstream(root_ / rel) << text;
  }
  // Extra lines are appended, so a test can add targets, links and owners but not take away those
  // of the base manifest. A bad line in either part fails here, rather than showing up as a
  // puzzling finding.
  std::vector<std::string> Run(const std::string& extraManifest = "") {
    std::istringstream in(manifest_ + extraManifest);
    std::vector<std::string> errors;
    auto m = ParseManifest(in, errors);
    EXPECT_THAT(errors, IsEmpty());
    // Scans just the two base areas; a test with files elsewhere calls Check itself with a longer
    // folder list. Findings name files relative to the first path, as in low/low.cpp.
    return Check(m, {root_ / "src", root_ / "bin", {"low", "high"}});
  }

  fs::path root_;
  std::string manifest_;
};

// The baseline for the other tests: with no findings here, whatever they report comes from their
// own change. It also covers a system header, which belongs to no target.
TEST_F(IncludeRuleTest, DownwardIncludesAndTestsOfTheAreaPass) { EXPECT_THAT(Run(), IsEmpty()); }

TEST_F(IncludeRuleTest, UpwardIncludeIsReportedWithFileLineAndTargets) {
  Write("src/low/low.cpp", "#include \"low/low.h\"\n  #  include \"high/high.h\"\n");
  EXPECT_THAT(Run(), ElementsAre("low/low.cpp:2: includes high/high.h of qv_high, which qv_low does not link"));
}

TEST_F(IncludeRuleTest, HeaderOfAnAreaIsCheckedAgainstItsOwnTarget) {
  Write("src/low/low.h", "#pragma once\n#include \"high/high_test_support.h\"\n");
  // The included header is reported as belonging to high_tests, although the D line gives its
  // folder to qv_high, so test support headers do not pass as part of the shipped library.
  EXPECT_THAT(Run(), ElementsAre(HasSubstr("low/low.h:2: includes high/high_test_support.h of high_tests")));
}

// A target that takes one source of a module's folder (the low area's log)
// owns that source's header; the folder's other headers stay the module's.
TEST_F(IncludeRuleTest, ATargetTakingOneSourceOfAFolderOwnsOnlyItsHeader) {
  // No manifest line names log.h or whole.h. The first follows log.cpp to qv_low_log, while the
  // second has no source of its own and falls to qv_low through the folder's D line.
  Write("src/low/log.h", "#pragma once\n");
  Write("src/low/log.cpp", "#include \"low/log.h\"\n");
  Write("src/low/whole.h", "#pragma once\n#include \"low/low.h\"\n#include \"low/log.h\"\n");
  const std::string logTarget = "T\tqv_low_log\tSTATIC_LIBRARY\t0\nS\tqv_low_log\t" + Src("low/log.cpp") +
                                "\nL\tqv_low\tqv_low_log\n";
  // whole.h, in qv_low, may include log.h because qv_low links qv_low_log; without that link the
  // split would turn an include within one folder into a finding.
  EXPECT_THAT(Run(logTarget), IsEmpty());
  // The log may not reach back into its module.
  Write("src/low/log.cpp", "#include \"low/log.h\"\n#include \"low/whole.h\"\n");
  EXPECT_THAT(Run(logTarget), ElementsAre("low/log.cpp:2: includes low/whole.h of qv_low, which qv_low_log does not link"));
}

TEST_F(IncludeRuleTest, LinkCircleIsReported) {
  // The base manifest already links qv_high to qv_low, so this one line closes the circle. It is
  // reported once, with its members in sorted order.
  EXPECT_THAT(Run("L\tqv_low\tqv_high\n"),
              ElementsAre("link circle among qv_high, qv_low: a lower library links a higher one"));
}

TEST_F(IncludeRuleTest, ShippedLibraryLinkingTheTestKitIsReported) {
  // One added link gives two findings, because qv_high reaches the kit through qv_low. The
  // executable high_tests links the kit as well and is not reported.
  EXPECT_THAT(Run("L\tqv_low\tqv_kit\n"),
              ElementsAre("qv_high links the test-only qv_kit: a shipped library may not",
                          "qv_low links the test-only qv_kit: a shipped library may not"));
}

// Test support may stand on the area, on test-only kits and on harnesses
// that stand on the area's floor; one reaching a higher area, directly or
// through a kit or harness, is reported, and so is its header's include of
// that area.
TEST_F(IncludeRuleTest, TestSupportReachingAboveItsAreaIsReported) {
  // The S line names a header, which gives it to qv_low_testing even though its folder belongs to
  // qv_low.
  const std::string support = "T\tqv_low_testing\tINTERFACE_LIBRARY\t1\nL\tqv_low_testing\tqv_low\n"
                              "S\tqv_low_testing\t" + Src("low/low_test_support.h") + "\n";
  Write("src/low/low_test_support.h", "#pragma once\n#include \"low/low.h\"\n");
  EXPECT_THAT(Run(support + "L\tqv_low_testing\tqv_kit\n"), IsEmpty());

  // The support header still includes just low/low.h, so this finding comes from the link graph
  // alone.
  EXPECT_THAT(Run(support + "L\tqv_low_testing\tqv_high\n"),
              ElementsAre("qv_low_testing reaches qv_high, which qv_low does not link: an area's test support sees "
                          "only what the area sees and harnesses beside it"));
  // A harness that stands on what the area links is beside it; one that links
  // the area itself, or a higher one, is above.
  const std::string harness = "T\tqv_run\tSTATIC_LIBRARY\t0\nL\tqv_high_testing\tqv_run\n"
                              "T\tqv_high_testing\tINTERFACE_LIBRARY\t1\nL\tqv_high_testing\tqv_high\n";
  // qv_run is not flagged test-only and qv_high does not link it, yet it passes: it stands on
  // qv_low, which qv_high links too. Moving it onto qv_high in the next case makes the same link a
  // finding.
  EXPECT_THAT(Run(support + harness + "L\tqv_run\tqv_low\n"), IsEmpty());
  EXPECT_THAT(Run(support + harness + "L\tqv_run\tqv_high\n"),
              ElementsAre(HasSubstr("qv_high_testing reaches qv_run, which qv_high does not link")));
  // The kit itself is allowed, so the finding names qv_high, the target reached through it.
  EXPECT_THAT(Run(support + "L\tqv_low_testing\tqv_kit\nL\tqv_kit\tqv_high\n"),
              ElementsAre(HasSubstr("qv_low_testing reaches qv_high, which qv_low does not link")));

  Write("src/low/low_test_support.h", "#pragma once\n#include \"high/high.h\"\n");
  EXPECT_THAT(Run(support),
              ElementsAre("low/low_test_support.h:2: includes high/high.h of qv_high, which qv_low_testing does not link"));
}

TEST_F(IncludeRuleTest, ATapSetOutsideTheUiKitIsReportedAndTheKitsOwnIsNot) {
  const std::string set = std::string("->") + "onClick = ";  // split, so these lines are not one
  const std::string buttonSet = std::string("onClick") + ".Set(";
  Write("src/high/high.cpp", "#include \"high/high.h\"\nvoid Bind(L* l, B* b) {\n  l" + set + "[](G*) {};\n  b->" +
                                 buttonSet + "[] {});\n}\n");
  Write("src/platform/uikit/touch.cpp", "void Set(L* l, F fn) { l" + set + "fn; }\n");
  std::istringstream in(manifest_);
  std::vector<std::string> errors;
  const auto m = ParseManifest(in, errors);
  // The platform folder has to be in the list, or touch.cpp would go unread and its exemption
  // would pass untested.
  EXPECT_THAT(Check(m, {root_ / "src", root_ / "bin", {"low", "high", "platform"}}),
              ElementsAre("high/high.cpp:3: sets a listener's onClick itself; bind the tap with qvui::OnClick",
                          "high/high.cpp:4: sets a button's onClick itself; bind the tap with qvui::OnClick"));
}

// The battle's plain rules: even where their target links the engine and the
// UI, they include neither a scene object nor a UI header, and no circle.
TEST_F(IncludeRuleTest, PlainRulesIncludeNoSceneObjectNoBarredAreaAndNoCircle) {
  Write("src/platform/engine/game_object.h", "#pragma once\n");
  Write("src/platform/engine/log.h", "#pragma once\n");
  Write("src/platform/engine/engine.cpp", "\n");
  Write("src/ui/ui.h", "#pragma once\n");
  Write("src/ui/ui.cpp", "\n");
  // clock.h and flight.h include each other to form the circle, and flight.h also takes log.h, an
  // engine header the rules may use.
  Write("src/client/battle/rules/clock.h", "#pragma once\n#include \"client/battle/rules/flight.h\"\n");
  Write("src/client/battle/rules/flight.h",
        "#pragma once\n#include \"client/battle/rules/clock.h\"\n#include \"platform/engine/log.h\"\n");
  Write("src/client/battle/rules/clock.cpp",
        "#include \"client/battle/rules/clock.h\"\n#include \"platform/engine/game_object.h\"\n"
        "#include \"ui/ui.h\"\n");
  Write("src/client/battle/rules/clock_test.cpp", "#include \"platform/engine/game_object.h\"\n");
  // The links let qv_battle_rules reach both the engine and the UI, so the general link rule has
  // nothing to report and the findings come from the stricter rule for this folder.
  const std::string extra = "T\tqv_engine\tSTATIC_LIBRARY\t0\nT\tqv_ui\tSTATIC_LIBRARY\t0\n"
                            "T\tqv_battle_rules\tSTATIC_LIBRARY\t0\nT\tbattle_rules_tests\tEXECUTABLE\t0\n"
                            "S\tqv_engine\t" + Src("platform/engine/engine.cpp") + "\nS\tqv_ui\t" + Src("ui/ui.cpp") +
                            "\nS\tqv_battle_rules\t" + Src("client/battle/rules/clock.cpp") +
                            "\nS\tbattle_rules_tests\t" + Src("client/battle/rules/clock_test.cpp") +
                            "\nL\tqv_ui\tqv_engine\nL\tqv_battle_rules\tqv_ui\nL\tbattle_rules_tests\tqv_battle_rules\n";
  std::istringstream in(manifest_ + extra);
  std::vector<std::string> errors;
  const auto m = ParseManifest(in, errors);
  // clock_test.cpp includes the same game_object.h as clock.cpp without a finding, so tests are
  // exempt. The circle is listed once, though two files take part in it.
  EXPECT_THAT(Check(m, {root_ / "src", root_ / "bin", {"low", "high", "client", "platform", "ui"}}),
              ElementsAre(HasSubstr("client/battle/rules/clock.cpp:2: includes platform/engine/game_object.h: the "
                                    "plain rules of client/battle/rules/ take from the engine only its plain helpers"),
                          "client/battle/rules/clock.cpp:3: includes ui/ui.h of qv_ui: the plain rules of "
                          "client/battle/rules/ may not",
                          "include circle client/battle/rules/clock.h -> client/battle/rules/flight.h -> "
                          "client/battle/rules/clock.h: the plain rules' files may not include in a circle"));
}

// The battle's layers, rules under state under flow under presentation: a file
// includes its own floor and those below, never one above nor the battle's
// entry; tests may reach anywhere.
TEST_F(IncludeRuleTest, ABattleLayerIncludesNoHigherLayerNorTheEntry) {
  Write("src/client/battle/rules/damage.h", "#pragma once\n");
  Write("src/client/battle/state/side.h", "#pragma once\n#include \"client/battle/rules/damage.h\"\n");
  Write("src/client/battle/state/side.cpp",
        "#include \"client/battle/state/side.h\"\n#include \"client/battle/flow/turns.h\"\n"
        "#include \"client/battle/presentation/avatar.h\"\n");
  Write("src/client/battle/state/side_test.cpp", "#include \"client/battle/flow/turns.h\"\n");
  Write("src/client/battle/flow/turns.h", "#pragma once\n#include \"client/battle/state/side.h\"\n");
  Write("src/client/battle/flow/turns.cpp",
        "#include \"client/battle/flow/turns.h\"\n#include \"client/battle/presentation/avatar.h\"\n"
        "#include \"client/battle/battle_entry.h\"\n");
  Write("src/client/battle/presentation/avatar.h", "#pragma once\n#include \"client/battle/flow/turns.h\"\n");
  Write("src/client/battle/battle_entry.h", "#pragma once\n#include \"client/battle/flow/turns.h\"\n");
  Write("src/client/battle/battle_entry.cpp", "#include \"client/battle/battle_entry.h\"\n");
  // The layers all sit in one target, so the link rule cannot tell them apart and the folder alone
  // decides. The D line ends in 1, which hands the headers in the subfolders to qv_battle as well.
  const std::string extra = "T\tqv_battle\tSTATIC_LIBRARY\t0\nT\tbattle_tests\tEXECUTABLE\t0\n"
                            "S\tqv_battle\t" + Src("client/battle/state/side.cpp") + "\nS\tqv_battle\t" +
                            Src("client/battle/flow/turns.cpp") + "\nS\tqv_battle\t" +
                            Src("client/battle/battle_entry.cpp") + "\nS\tbattle_tests\t" +
                            Src("client/battle/state/side_test.cpp") + "\nL\tbattle_tests\tqv_battle\n"
                            "D\tqv_battle\t" + Src("client/battle") + "\t1\n";
  std::istringstream in(manifest_ + extra);
  std::vector<std::string> errors;
  const auto m = ParseManifest(in, errors);
  // Stops the test here, since findings from a half-read manifest would say nothing about the
  // layers.
  ASSERT_THAT(errors, IsEmpty());
  // The downward includes and side_test.cpp's reach into flow/ stay unreported. state/ is checked
  // against both layers above it, not just the next one.
  EXPECT_THAT(Check(m, {root_ / "src", root_ / "bin", {"low", "high", "client"}}),
              ElementsAre("client/battle/flow/turns.cpp:2: includes client/battle/presentation/avatar.h: the "
                          "flow/ layer of client/battle/ may not include the presentation/ layer above it",
                          "client/battle/flow/turns.cpp:3: includes client/battle/battle_entry.h: the flow/ layer "
                          "of client/battle/ may not include its entry above every layer",
                          "client/battle/state/side.cpp:2: includes client/battle/flow/turns.h: the state/ layer of "
                          "client/battle/ may not include the flow/ layer above it",
                          "client/battle/state/side.cpp:3: includes client/battle/presentation/avatar.h: the state/ "
                          "layer of client/battle/ may not include the presentation/ layer above it"));
}

TEST(IncludeRuleManifest, MalformedLinesAreErrors) {
  // A T line needs a type and a flag after the name; this one ends at the name. The error carries
  // the line number, counted from 1.
  std::istringstream in("T\tqv_a\n");
  std::vector<std::string> errors;
  ParseManifest(in, errors);
  EXPECT_THAT(errors, ElementsAre(HasSubstr("manifest line 1 is malformed")));
}

}  // namespace
