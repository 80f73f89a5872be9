/*
 * Tests the key model from four sides: the key table and type lookup, the refusal of bad keys and
 * wrong types, the enumeration, and round trips of the record types. The refusal tests also look
 * at the writer's size or the reader's position, to prove that nothing was consumed or produced.
 * The last test drives the generated codecs with filled records and then with damaged copies of
 * their bytes. All tests share one model, which holds no state that a call changes.
 */
#include "client/config/local_data_proto_serializer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "generated/config/records.h"
#include "generated/config/testdata.h"
#include "platform/wire/errors.h"

namespace LocalDataProto {
namespace {

using Model = LocalDataProtoSerializer;

std::string Encode(std::int32_t key, const Record& value) {
  wire::Writer w;
  Model::Shared().Serialize(w, key, value);
  return w.Take();
}

TEST(LocalDataProtoSerializer, KeysFollowTheKeyTable) {
  std::ifstream in(QV_CONFIG_KEY_TABLE);
  ASSERT_TRUE(in) << QV_CONFIG_KEY_TABLE;
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);) {
    // Blank lines and lines starting with # do not count, so a name's position among the remaining
    // lines is its key.
    if (!line.empty() && line[0] != '#') names.push_back(line);
  }
  // The loop below indexes names by key, so a shorter table must end the test here.
  ASSERT_EQ(names.size(), static_cast<std::size_t>(Model::kTypeCount));
  for (std::int32_t k = 0; k < Model::kTypeCount; ++k) EXPECT_EQ(Model::TypeName(k), names[static_cast<std::size_t>(k)]);
  EXPECT_STREQ(Model::TypeName(0), "CostMet");
  EXPECT_STREQ(Model::TypeName(57), "QVLocalBuffContext.Buff");
  EXPECT_STREQ(Model::TypeName(Model::kTestKey), "qvtest");
  EXPECT_STREQ(Model::TypeName(251), "VxMapPortalInfo");
}

TEST(LocalDataProtoSerializer, TypeToKey) {
  const Model& model = Model::Shared();
  EXPECT_EQ(model.GetKeyImpl(&typeid(CostMet)), 0);
  EXPECT_EQ(model.GetKeyImpl(&typeid(QVLocalBuffContext::Buff)), 57);
  EXPECT_EQ(model.GetKeyImpl(&typeid(qvtest)), 226);
  EXPECT_EQ(model.GetKeyImpl(&typeid(VxMapPortalInfo)), 251);
  // The lookup is exact: the common base class has no key of its own.
  EXPECT_EQ(model.GetKeyImpl(&typeid(Record)), -1);
  EXPECT_EQ(model.GetKeyImpl(&typeid(int)), -1);
  EXPECT_EQ(model.GetKeyImpl(nullptr), -1);
  // Also proves that no type is listed twice. With one type at two keys, the map would keep the
  // lower one and the higher key would fail here.
  for (std::int32_t k = 0; k < Model::kTypeCount; ++k) EXPECT_EQ(model.GetKeyImpl(model.knownTypes[k]), k);
}

TEST(LocalDataProtoSerializer, KeysOutOfRangeDoNothing) {
  const Model& model = Model::Shared();
  QVLocalSkillList list;
  // These are the values just outside 0..251. The range check compares as unsigned, so -1 becomes
  // 4294967295 and fails the same single test as 252.
  for (std::int32_t key : {-1, 252}) {
    wire::Writer w;
    model.Serialize(w, key, list);
    // Null is accepted here because the range check comes before the null check; with key 0 the
    // same call throws, as the next test shows.
    model.Serialize(w, key, nullptr);
    model.Serialize(w, key, qvtest::Test1);
    EXPECT_EQ(w.size(), 0u);
    wire::Reader r("\x08\x01", wire::Mode::kConfig);
    EXPECT_EQ(model.Deserialize(r, key, list), nullptr);
    EXPECT_EQ(model.Deserialize(r, key), nullptr);
    EXPECT_FALSE(model.DeserializeEnum(r, key));
    EXPECT_EQ(r.Position(), 0u);
  }
}

TEST(LocalDataProtoSerializer, WrongTypesAreCastErrors) {
  const Model& model = Model::Shared();
  QVLocalSkillList list;
  wire::Writer w;
  EXPECT_THROW(model.Serialize(w, 0, list), InvalidCastError);
  EXPECT_THROW(model.Serialize(w, Model::kTestKey, list), InvalidCastError);
  EXPECT_THROW(model.Serialize(w, 0, qvtest::Test1), InvalidCastError);
  EXPECT_THROW(model.Serialize(w, 0, nullptr), wire::EncodeError);
  EXPECT_EQ(w.size(), 0u);
  // Even an empty body gives the cast error, because types are checked before reading.
  wire::Reader r("", wire::Mode::kConfig);
  EXPECT_THROW(model.Deserialize(r, 0, list), InvalidCastError);
  EXPECT_THROW(model.Deserialize(r, Model::kTestKey), InvalidCastError);
  EXPECT_THROW(model.DeserializeEnum(r, 0), InvalidCastError);
}

TEST(LocalDataProtoSerializer, TheTestEnumeration) {
  const Model& model = Model::Shared();
  wire::Writer w;
  model.Serialize(w, Model::kTestKey, qvtest::Test2);
  // 08 is field 1 as a varint, and 1501 = 93 + 11 * 128 gives DD 0B.
  EXPECT_EQ(w.view(), std::string("\x08\xDD\x0B"));  // 1501
  EXPECT_THROW(model.Serialize(w, Model::kTestKey, static_cast<qvtest>(1502)), EnumValueError);
  // Still the three bytes of the first call: the bad value was refused before its key was written.
  EXPECT_EQ(w.size(), 3u);

  wire::Reader ok("\x08\xDC\x0B", wire::Mode::kConfig);
  EXPECT_EQ(model.DeserializeEnum(ok, Model::kTestKey), qvtest::Test1);
  wire::Reader bad("\x08\xDE\x0B", wire::Mode::kConfig);  // 1502
  EXPECT_THROW(model.DeserializeEnum(bad, Model::kTestKey), EnumValueError);
  // The length is given because the text holds a zero byte, at which a plain C string would end.
  // Zero is rejected like any other undefined value, not taken as a default.
  wire::Reader zero(std::string_view("\x08\x00", 2), wire::Mode::kConfig);
  EXPECT_THROW(model.DeserializeEnum(zero, Model::kTestKey), EnumValueError);
}

TEST(LocalDataProtoSerializer, EveryTypeRoundTripsAndSurvivesRandomBytes) {
  const Model& model = Model::Shared();
  // The fixed seed keeps the inputs the same from run to run, so a failure can be repeated.
  testdata::Rng rng(12);
  for (std::int32_t k = 0; k < Model::kTypeCount; ++k) {
    if (k == Model::kTestKey) continue;
    SCOPED_TRACE(Model::TypeName(k));
    const testdata::TestOps& ops = testdata::kTestOps[k];
    for (int round = 0; round < 8; ++round) {
      std::unique_ptr<Record> value = generated::kCodecs[k].create();
      ops.fill(*value, rng);
      const std::string bytes = Encode(k, *value);
      wire::Reader r(bytes, wire::Mode::kConfig);
      std::unique_ptr<Record> back = model.Deserialize(r, k);
      ASSERT_TRUE(back);
      ASSERT_TRUE(ops.equal(*value, *back));
      // Equal bytes as well as equal values: reading and writing again must give the same
      // encoding.
      ASSERT_EQ(Encode(k, *back), bytes);

      // Damaged bytes: each read either fails cleanly or gives a record that
      // encodes and reads back the same.
      for (int damage = 0; damage < 6; ++damage) {
        std::string broken = bytes;
        // A record can encode to no bytes at all. Such a round takes this branch, since the other
        // two need at least one byte to cut or overwrite.
        if (broken.empty() || damage == 0) {
          broken.resize(rng.Below(24));
          for (char& c : broken) c = static_cast<char>(rng.Next());
        } else if (damage == 1) {
          broken.resize(rng.Below(static_cast<std::uint32_t>(broken.size())));
        } else {
          broken[rng.Below(static_cast<std::uint32_t>(broken.size()))] = static_cast<char>(rng.Next());
        }
        // Only a DecodeError is an accepted refusal; another exception type escapes and fails the
        // test.
        try {
          wire::Reader br(broken, wire::Mode::kConfig);
          std::unique_ptr<Record> got = model.Deserialize(br, k);
          const std::string again = Encode(k, *got);
          wire::Reader ar(again, wire::Mode::kConfig);
          std::unique_ptr<Record> twice = model.Deserialize(ar, k);
          // Compared with the re-encoded bytes, not the damaged ones, because a readable input may
          // be in a form the writer does not produce, such as a packed list.
          EXPECT_EQ(Encode(k, *twice), again);
        } catch (const wire::DecodeError&) {
        }
      }
    }
  }
}

}  // namespace
}  // namespace LocalDataProto
