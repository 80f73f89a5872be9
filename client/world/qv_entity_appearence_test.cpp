// The trainer avatar builder: skeleton, body and eyes with their bones
// bound by name in the part's order, the model itself in review mode, parts
// moved or replaced in place, the fishing rod by hero name, seated children.
#include "client/world/qv_entity_appearence.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "client/app/qv_app_manager.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_model_parts.h"
#include "client/core/qv_test_bundles.h"
#include "client/core/qv_utils.h"
#include "client/core/resource_mgr.h"
#include "platform/engine/engine.h"
#include "platform/events/messenger.h"
#include "testkit/dev_champion.h"
#include "testkit/dev_pvp.h"
#include "testkit/fake_providers.h"

namespace {

constexpr const char* kHero = "VX_Hero_Male_003";

// Writes small layout bundles into the data folder, so the tests load models through the real
// avatar manager instead of a stub.
class Appearence : public qvtest::BundleFolders {
 protected:
  void SetUp() override {
    // The base goes first because Model writes its bundles below the folder it prepares.
    BundleFolders::SetUp();
    events::Messenger::Reset();
    ResourceMgr::ResetForTests();
    // Drops the avatar manager left by an earlier test, so models come from the bundles written
    // below.
    QVAvatarMgr::Release();
    QVEntityAppearence::RegisterLayoutKinds();
    // The skeleton: root animation, a bone chain and the rider's seat.
    Model(std::string(kHero) + "_Bones",
          R"([{"kind": "QVAnimation", "clips": ["idle", "run"]}])",
          R"([{"name": "Bip001", "children": [{"name": "Spine", "children": [{"name": "Head"}]},
                                              {"name": "Mounts_point"}]}])");
    // The body names a bone the skeleton lacks ("Tail").
    Model(kHero, "[]", R"([{"name": "Skin", "components": [
        {"kind": "QVRenderer", "type": "SkinnedMesh"},
        {"kind": "SmrBoneInfo", "BoneInfo": ["Head", "Tail", "Bip001", "Spine"]}]}])");
    // The eyes list a single bone, which shows that each part is bound by its own list and not by
    // the body's.
    Model(std::string(kHero) + "_Eye", "[]", R"([{"name": "EyeSkin", "components": [
        {"kind": "QVRenderer", "type": "SkinnedMesh"}, {"kind": "SmrBoneInfo", "BoneInfo": ["Head"]}]}])");
    // The rod's name is the fixed prefix plus "003", the hero name cut from kHero. It has no
    // renderer or bone list, so BindBones leaves it alone.
    Model("VX_Other_Fishing_1_003", "[]", "[]");
    // The mount has no QVAnimation, so its Awake logs an error, but the model is still created.
    Model("Mount_Glider", "[]", R"([{"name": "Mounts_point"}])");
  }
  void TearDown() override {
    // The flag is static and would otherwise carry over into the next test, where trainers would
    // be built as single models.
    QVAppManager::m_staIsApCheck = false;
    QVAvatarMgr::Release();
    BundleFolders::TearDown();
  }
  void Model(const std::string& name, const std::string& components, const std::string& children) {
    // The avatar manager's own file name, in the downloaded folder.
    WriteBundle(data_ / "AssetBundles/Characters" / std::filesystem::path(QVAvatarMgr::ModelBundlePath(name)).filename(),
                {{name, "layout", Layout(name, components, children)}});
  }
  // Expects a part with a QVRenderer and live bone handles, as neither is checked. The order is
  // kept, so the tests can compare whole lists.
  static std::vector<std::string> BoneNames(const engine::GameObject* part) {
    std::vector<std::string> names;
    for (const auto& bone : part->GetComponentInChildren<QVRenderer>()->bones) names.push_back(bone.Get()->name());
    return names;
  }
  // Null can mean either no entry or an entry whose model did not load; a test that cares about
  // the difference also looks at Parts().
  static engine::GameObject* PartGo(QVEntityAppearence* a, EquipMentPart part) {
    auto it = a->Parts().find(part);
    return it == a->Parts().end() ? nullptr : it->second.PartGo.Get();
  }
};

// Covers the full trainer path: skeleton, body and eyes, then the rod put on and taken off, then a
// clip played on the skeleton's animation.
TEST_F(Appearence, ATrainerIsItsSkeletonDressedWithBodyAndEyesBoundByName) {
  QVEntityAppearence* a = QVEntityAppearence::CreateAppearence(kHero);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->gameObject()->name().starts_with(std::string(kHero) + "_Bones"));
  EXPECT_EQ(a->heroMainName(), "003");
  engine::GameObject* body = PartGo(a, EquipMentPart::EquipMent_Body);
  engine::GameObject* eye = PartGo(a, EquipMentPart::EquipMent_Eye);
  ASSERT_NE(body, nullptr);
  ASSERT_NE(eye, nullptr);
  EXPECT_EQ(body->parent(), a->gameObject());
  // The body lists Head, Tail, Bip001 and Spine. Tail is not in the skeleton, so three bones
  // remain in the listed order.
  EXPECT_EQ(BoneNames(body), (std::vector<std::string>{"Head", "Bip001", "Spine"})) << "the missing bone is skipped";
  EXPECT_EQ(BoneNames(eye), (std::vector<std::string>{"Head"}));

  a->AddFishModle();
  engine::GameObject* rod = PartGo(a, EquipMentPart::EquipMent_Fish);
  ASSERT_NE(rod, nullptr);
  EXPECT_EQ(a->Parts().at(EquipMentPart::EquipMent_Fish).ModleName, "VX_Other_Fishing_1_003");
  a->RemoveFishModle();
  EXPECT_FALSE(a->Parts().contains(EquipMentPart::EquipMent_Fish));
  EXPECT_EQ(a->Parts().size(), 2u) << "body and eyes stay";

  // "run" is one of the two clips that the skeleton's layout declares.
  a->PlayAnimation("run", true);
  EXPECT_TRUE(a->IsPlayingAnimation("run"));
}

// With ApCheck on, the model is loaded under its plain name and gets one body entry and no eyes.
TEST_F(Appearence, InReviewModeTheModelItselfIsTheBody) {
  testkit::FakePlatformView review;
  review.resNeedSwitch = true;
  QVAppManager::SetForApCheck(true);
  QVEntityAppearence* a = QVEntityAppearence::CreateAppearence(kHero);
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->gameObject()->name().starts_with(std::string(kHero) + "_Bones"));
  ASSERT_EQ(a->Parts().size(), 1u);
  // The body entry refers to the root object itself, not to a child.
  EXPECT_EQ(PartGo(a, EquipMentPart::EquipMent_Body), a->gameObject());
  // No bundle was written for this name, so the load fails and no component is created.
  EXPECT_EQ(QVEntityAppearence::CreateAppearence("VX_Missing_Model"), nullptr);
}

TEST_F(Appearence, PartsMoveOrAreReplacedInPlaceAndChildrenSitAtPoints) {
  QVEntityAppearence* a = QVEntityAppearence::CreateAppearence(kHero);
  ASSERT_NE(a, nullptr);
  engine::GameObject* body = PartGo(a, EquipMentPart::EquipMent_Body);
  // Same model name with a new binding point: UpdatePart takes its move branch and keeps the
  // object.
  a->UpdatePart(EquipMentPart::EquipMent_Body, kHero, "Spine");
  EXPECT_EQ(PartGo(a, EquipMentPart::EquipMent_Body), body) << "the same model moves, no new object";
  EXPECT_EQ(body->parent()->name(), "Spine");
  // A different model name forces a replacement. The rod model serves here as any loadable model,
  // and the unknown bone exercises the fallback to the root.
  a->UpdatePart(EquipMentPart::EquipMent_Body, "VX_Other_Fishing_1_003", "NoSuchBone");
  engine::GameObject* other = PartGo(a, EquipMentPart::EquipMent_Body);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, body);
  EXPECT_EQ(other->parent(), a->gameObject()) << "an unknown bone puts the part on the root";
  // The old eyes are removed before the new model fails to load, so the entry remains but has no
  // object.
  a->UpdatePart(EquipMentPart::EquipMent_Eye, "VX_Missing_Part", "");
  EXPECT_TRUE(a->Parts().contains(EquipMentPart::EquipMent_Eye));
  EXPECT_EQ(PartGo(a, EquipMentPart::EquipMent_Eye), nullptr);

  QVEntityAppearence* mount = QVEntityAppearence::CreateAppearence("Mount_Glider", 0, false);
  ASSERT_NE(mount, nullptr);
  // The trainer's skeleton has a "Mounts_point" too, but the search starts at the mount, to which
  // the trainer is not attached yet.
  mount->AddChildAtPoint(a->gameObject(), {0, 1, 0}, engine::Vector3::one(), engine::Quaternion{}, "Mounts_point");
  EXPECT_EQ(a->gameObject()->parent()->name(), "Mounts_point");
  engine::GameObject* loose = engine::GameObject::Create("Loose");
  // The point does not exist, so the object stays without a parent while its position and scale
  // still change.
  QVEntityAppearence::SetChildParent(loose, mount->gameObject(), {2, 0, 0}, {3, 3, 3}, engine::Quaternion{}, "Nowhere");
  EXPECT_EQ(loose->parent(), nullptr) << "an unknown point leaves the child where it was";
  EXPECT_FLOAT_EQ(loose->transform().localPosition.x, 2.0f);
  EXPECT_FLOAT_EQ(loose->transform().localScale.y, 3.0f);
}

// Uses the packed sample models instead of the handwritten layouts, so it catches names or bone
// lists that do not fit together in the real data.
TEST_F(Appearence, TheSampleTrainerBuildsFromThePackedBundles) {
  // Copies over the bundles from SetUp; files with the same name are replaced and the others stay.
  std::filesystem::copy(std::string(QV_SAMPLE_DATA_DIR) + "/AssetBundles/Characters", data_ / "AssetBundles/Characters",
                        std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
  QVEntityAppearence* a = QVEntityAppearence::CreateAppearence("VX_Hero_Male_001");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(PartGo(a, EquipMentPart::EquipMent_Body), nullptr);
  // Missing bones are skipped without an error, so the count is what shows that the body's bones
  // were found in the skeleton.
  EXPECT_EQ(BoneNames(PartGo(a, EquipMentPart::EquipMent_Body)).size(), 5u);
  a->AddFishModle();
  EXPECT_NE(PartGo(a, EquipMentPart::EquipMent_Fish), nullptr);
}

// The looks the dev server's players wear (a PvP opponent, a champion-road
// rival) are packed as trainers, with no bundle missing from the log.
TEST_F(Appearence, TheDevPlayersLooksBuildFromThePackedBundles) {
  std::filesystem::copy(std::string(QV_SAMPLE_DATA_DIR) + "/AssetBundles/Characters", data_ / "AssetBundles/Characters",
                        std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
  // The looks are read from the dev server's own state, so changing a look there without packing
  // its model fails this test. An absent modelUrl becomes an empty name and goes through the same
  // checks.
  const std::vector<std::string> looks{testkit::DevPvpState{}.modelName,
                                       testkit::DevChampionTarget(1, "Rival", 1, 1001).modelUrl.value_or("")};
  for (const std::string& look : looks) {
    QVEntityAppearence* a = QVEntityAppearence::CreateAppearence(look);
    ASSERT_NE(a, nullptr) << look;
    // A skeleton alone is not enough: the root can load while the body's model is missing, which
    // leaves an entry without an object.
    EXPECT_NE(PartGo(a, EquipMentPart::EquipMent_Body), nullptr) << look;
  }
}

}  // namespace
