// The model changes the battle makes through its services: Substitute's doll,
// Transform's and Imposter's copied model, Illusion's borrowed look, each put
// on the creature from the model bundles and taken off again.

#include <fstream>
#include <random>

#include "client/battle/characteristic_test_support.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_utils.h"
#include "platform/zip/zip_archive.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own data directory with small model bundles, and a hero, a foe and a reserve
// that already wear models of their own.
class ModelChangeTest : public AbilityHookTest {
 protected:
  void SetUp() override {
    AbilityHookTest::SetUp();
    // The random suffix keeps runs side by side out of each other's directory.
    data_ = fs::temp_directory_path() / ("qv-model-change-" + std::to_string(std::random_device{}()));
    fs::create_directories(data_);
    savedDataPath_ = QVAppManager::mStaDataPath;
    QVAppManager::mStaDataPath = data_.string();
    // Released here and again in TearDown, each time next to the switch of data path, so the
    // manager does not carry one test's models into another.
    QVAvatarMgr::Release();
    // No bundle for pet_hero: the hero's own model is built directly by Dress, and no test borrows
    // it.
    for (const char* model : {"VX_Pet", "pet_rival", "pet_reserve"}) WriteModel(model);
    reserve_ = AddCreature(me_, "reserve", 10, nullptr, false);
    Dress(hero_, "pet_hero");
    Dress(enemy_, "pet_rival");
    Dress(reserve_, "pet_reserve");
  }
  void TearDown() override {
    QVAvatarMgr::Release();
    QVAppManager::mStaDataPath = savedDataPath_;
    // With an error code the removal cannot throw, so a leftover file does not keep the base
    // TearDown from running.
    std::error_code ec;
    fs::remove_all(data_, ec);
    AbilityHookTest::TearDown();
  }

  // A model bundle as the avatar manager reads it: one layout asset.
  void WriteModel(const std::string& name) {
    // The file name is the MD5 of the lower-cased model name, so VX_Pet is stored under the hash
    // of vx_pet, while the entries inside keep the original case.
    std::string lower = name;
    // The cast to unsigned char is needed because tolower is undefined for negative values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const fs::path file = data_ / "AssetBundles/Characters" / (QVUtils::GetMD5(lower) + ".ab");
    fs::create_directories(file.parent_path());
    qvzip::ZipWriter zip;
    zip.Add("asset0", R"({"name": ")" + name + R"(", "components": [{"kind": "QVAnimation", "clips": ["idle"]}]})");
    zip.Add("bundle.json", R"({"assets": {")" + name + R"(": {"type": "layout", "file": "asset0"}}})");
    std::string error;
    ASSERT_TRUE(zip.WriteTo(file, &error)) << error;
  }
  // The creature's own model, as the battle scene builds it.
  static void Dress(QVCharacterEntity* c, const std::string& model) {
    c->m_localCharacter.m_modelName = model;
    engine::GameObject* own = engine::GameObject::Create(model, c->gameObject());
    // The real and the shown avatar start as the same object. The tests later compare these two
    // handles to tell that a creature is back in its own model.
    c->m_RealAvatar = own;
    c->m_avatar = own;
  }
  static std::string Shown(const QVCharacterEntity* c) { return c->m_avatar ? c->m_avatar->name() : "(none)"; }
  static bool Visible(const engine::Handle<engine::GameObject>& go) { return go && go->activeSelf(); }

  fs::path data_;
  std::string savedDataPath_;
  TestCombatant* reserve_ = nullptr;
};

TEST_F(ModelChangeTest, IllusionWearsTheReserveModelUntilHitAndThenShowsItsOwnAgain) {
  hero_->SetCurrCharacteristicId(Ch::Illusion);
  QVCharacteristicMgr::AppearCharacteristicProc(hero_);
  ASSERT_TRUE(hero_->m_isNewAvatarByIllusion);
  // With position 0, rfind is a prefix test: the name must start with the model's name, whatever
  // follows it.
  EXPECT_EQ(Shown(hero_).rfind("pet_reserve", 0), 0u) << Shown(hero_);
  ASSERT_TRUE(hero_->m_TransformAvater);
  // The borrowed model hangs under the creature itself, beside its own.
  EXPECT_EQ(hero_->m_TransformAvater->parent(), hero_->gameObject());

  const auto tackle = MakeSkill(1, 0, 40);
  // One hit from the foe is enough to end the illusion; the checks below look at the flag, the
  // shown model and the borrowed object in turn.
  QVCharacteristicMgr::DoBeHurtCharacteristicProc(Shot(enemy_, tackle.get()), hero_, 10, 1);
  EXPECT_FALSE(hero_->m_isNewAvatarByIllusion);
  EXPECT_EQ(hero_->m_avatar.Get(), hero_->m_RealAvatar.Get());
  EXPECT_TRUE(Visible(hero_->m_RealAvatar));
  EXPECT_FALSE(hero_->m_TransformAvater) << "the borrowed model is taken off";
}

TEST_F(ModelChangeTest, ImposterCopiesTheFoesModelAndSubstituteShowsTheDoll) {
  hero_->SetCurrCharacteristicId(Ch::Imposter);
  ASSERT_TRUE(QVCharacteristicMgr::ImposterProc(hero_));
  EXPECT_EQ(Shown(hero_).rfind("pet_rival", 0), 0u) << Shown(hero_);
  ASSERT_TRUE(hero_->m_TransformAvater);
  // Takes the copy off so that the doll part starts from the hero's own model.
  hero_->RecoverAvatar();
  EXPECT_EQ(hero_->m_avatar.Get(), hero_->m_RealAvatar.Get());
  EXPECT_FALSE(hero_->m_TransformAvater);

  // The doll: the substitute model on the creature, gone when the doll breaks.
  hero_->CreateNewAvatar("VX_Pet", 0);
  // The doll is kept in m_SubstituteAvatar, apart from the copied models in m_TransformAvater, and
  // has its own recover call.
  ASSERT_TRUE(hero_->m_SubstituteAvatar);
  EXPECT_EQ(Shown(hero_).rfind("VX_Pet", 0), 0u) << Shown(hero_);
  hero_->RecoverSubstituteAvatar();
  EXPECT_FALSE(hero_->m_SubstituteAvatar);
  EXPECT_EQ(hero_->m_avatar.Get(), hero_->m_RealAvatar.Get());
}

// A creature that faints behind its doll or in a copied form leaves the stage
// in its own model.
TEST_F(ModelChangeTest, AFaintBehindTheDollOrInACopiedFormShowsTheOwnModel) {
  hero_->CreateNewAvatar("VX_Pet", 0);
  // The model and the buffer are set separately, so the creature has both the look and the state
  // when it faints.
  GiveBuffer(hero_, QVCharacterBuffer::Substitute);
  ASSERT_TRUE(hero_->m_SubstituteAvatar);
  enemy_->CreateNewAvatar("pet_reserve", 0);
  GiveBuffer(enemy_, QVCharacterBuffer::Transform);
  // Confirms the foe really shows the copy first; otherwise the checks after the faint would pass
  // without proving anything.
  ASSERT_EQ(Shown(enemy_).rfind("pet_reserve", 0), 0u) << Shown(enemy_);

  // Both slots are checked on both creatures, so a faint must leave neither a doll nor a copy
  // behind.
  for (TestCombatant* c : {hero_, enemy_}) {
    c->ChangeToDeadState();
    EXPECT_EQ(c->m_avatar.Get(), c->m_RealAvatar.Get()) << c->m_characterName << " shows " << Shown(c);
    EXPECT_FALSE(c->m_SubstituteAvatar);
    EXPECT_FALSE(c->m_TransformAvater);
  }
}

}  // namespace
