// The personality table's root against a byte string worked out by hand: one
// empty element in each of its ten lists, in field order.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "client/config/config_codec.h"
#include "client/config/config_record_test_support.h"
#include "generated/config/records.h"

namespace {

using namespace LocalDataProto;
using config_record_test::Bytes;
using config_record_test::Hex;

TEST(PersonalityRecords, RootEncodesToTheHandCheckedBytes) {
  QVPersonalityInfo root;
  root.m_TitleList.emplace_back();
  root.m_MountList.emplace_back();
  root.m_MountConditionList.emplace_back();
  root.m_badgeInfoList.emplace_back();
  root.m_badgeConditonList.emplace_back();
  root.m_championChestList.emplace_back();
  root.m_QVMountUpgradeConditionsInfo.emplace_back();
  root.m_mineList.emplace_back();
  root.m_mineItemList.emplace_back();
  root.m_mineralList.emplace_back();
  const std::string bytes = Bytes("0a00 1200 1a00 2200 2a00 3200 3a00 4200 4a00 5200");
  EXPECT_EQ(Hex(Encode(root)), Hex(bytes));
  QVPersonalityInfo back;
  ASSERT_TRUE(Decode(bytes, back));
  EXPECT_FALSE(back.extensionObject);
  EXPECT_EQ(back, root);
  EXPECT_EQ(Encode(QVPersonalityInfo{}), "");
}

}  // namespace
