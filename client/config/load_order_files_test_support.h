#pragma once
// Every file the load step reads, with the step that reads it: missing, it
// stops the pass there. Step 0: the file is skipped and the pass goes on (the
// localisation file is logged and skipped, the rune table's reader keeps an
// empty record).

#include <gtest/gtest.h>

#include "client/config/qv_config_load.h"

struct LoadOrderFile {
  const char* file;
  int step;
};

inline constexpr LoadOrderFile kLoadOrderFiles[] = {
    {"/Xml/RC2/AllLanguages.pb", 1},
    {"/Xml/RC2/items.pb", 2},
    {"/Xml/RC2/pets.pb", 3},
    {"/Xml/RC2/skill.pb", 5},
    {"/Xml/Characters/ProfilesPb/VX_Monster_Common.pb", 5},
    {"/Xml/RC2/riskerShop.rc2", 6},
    {"/Xml/RC2/systemActive.rc2", 7},
    {"/Xml/RC2/allQuest.pb", 8},
    {"/Xml/RC2/trainingSys.rc2", 9},
    {"/Xml/RC2/trainingUnitUnlockCondition.rc2", 9},
    {"/Xml/RC2/vxStore.rc2", 9},
    {"/Xml/RC2/unlockCondition.rc2", 9},
    {"/Xml/RC2/VxChoosen.rc2", 9},
    {"/Xml/RC2/signInSys.rc2", 9},
    {"/Xml/RC2/eliteFourRaid.rc2", 9},
    {"/Xml/RC2/ElfCenter.pb", 9},
    {"/Xml/RC2/Property.pb", 9},
    {"/Xml/RC2/SendTask.pb", 9},
    {"/Xml/RC2/vipExp.rc2", 10},
    {"/Xml/RC2/vipPrivilege.pb", 10},
    {"/Xml/RC2/guide.pb", 11},
    {"/Xml/RC2/userData.pb", 12},
    {"/Xml/RC2/Localization_en_US.rc2", 0},
    {"/Xml/Characters/Data/Lang.cfg", 13},
    {"/Xml/RC2/scene.pb", 14},
    {"/Xml/RC2/Personality.pb", 15},
    {"/Xml/RC2/activity.pb", 16},
    {"/Xml/RC2/RuneSys.pb", 0},
    {"/Xml/RC2/storyChat.pb", 18},
};

// The pass run with the row's file missing ended as the row says.
inline void ExpectPassEndedAsListed(const LoadOrderFile& row, const QVConfigLoadResult& result) {
  if (row.step == 0) {
    EXPECT_TRUE(result.ok) << row.file << ": " << result.error;
    return;
  }
  EXPECT_FALSE(result.ok) << row.file;
  EXPECT_EQ(result.failedStep, row.step) << row.file << ": " << result.loader;
  EXPECT_EQ(result.fileName, row.file) << result.error;
}
