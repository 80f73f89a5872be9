#include "client/protocol/cmd_serializer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "client/protocol/codec.h"
#include "generated/protocol/testdata.h"
#include "platform/wire/errors.h"

namespace protocol {
namespace {

// A record class outside the protocol.
class Foreign final : public Message {};

template <class... Ts, class F>
void ForEachType(testdata::TypeList<Ts...>, F&& f) {
  (f.template operator()<Ts>(), ...);
}

bool FoldedLess(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

class CmdSerializerTest : public ::testing::Test {
 protected:
  CmdSerializer model;
};

TEST_F(CmdSerializerTest, KeysFollowTheTableOrder) {
  EXPECT_EQ(model.GetKeyImpl(&typeid(Abilities)), 0);
  EXPECT_EQ(model.GetKeyImpl(&typeid(AccountInfo)), 3);
  EXPECT_EQ(model.GetKeyImpl(&typeid(AccPaGetEventSC)), 4);
  EXPECT_EQ(model.GetKeyImpl(&typeid(AllianceTecItem0)), 59);
  EXPECT_EQ(model.GetKeyImpl(&typeid(battleAttributeAdd)), 87);
  EXPECT_EQ(model.GetKeyImpl(&typeid(Card)), 145);
  EXPECT_EQ(model.GetKeyImpl(&typeid(Chest2)), 209);
  EXPECT_EQ(model.GetKeyImpl(&typeid(ErrSC)), 329);
  EXPECT_EQ(model.GetKeyImpl(&typeid(OpenChest2CS)), 590);
  EXPECT_EQ(model.GetKeyImpl(&typeid(TeamInviteInfo)), 916);
  EXPECT_EQ(model.GetKeyImpl(&typeid(ZSkillUpgradeCS)), 1015);
  EXPECT_EQ(CmdSerializer::KeyOf<ErrSC>(), 329);

  EXPECT_EQ(model.GetKeyImpl(nullptr), -1);
  EXPECT_EQ(model.GetKeyImpl(&typeid(Foreign)), -1);
  EXPECT_EQ(model.GetKeyImpl(&typeid(int)), -1);
  EXPECT_EQ(model.GetKeyImpl(&typeid(Message)), -1);

  ASSERT_EQ(model.knownTypes.size(), 1016u);
  for (std::int32_t k = 1; k < CmdSerializer::kTypeCount; ++k) {
    EXPECT_TRUE(FoldedLess(CmdSerializer::TypeName(k - 1), CmdSerializer::TypeName(k))) << k;
  }
}

TEST_F(CmdSerializerTest, KeysOutOfRangeDoNothing) {
  ErrSC err;
  err.code = 5;
  for (std::int32_t key : {-1, 1016, std::numeric_limits<std::int32_t>::min()}) {
    wire::Writer writer;
    EXPECT_NO_THROW(model.Serialize(writer, key, &err));
    EXPECT_NO_THROW(model.Serialize(writer, key, nullptr));
    EXPECT_EQ(writer.size(), 0u);
    wire::Reader reader("\x10\x05");
    EXPECT_EQ(model.Deserialize(reader, key), nullptr);
    EXPECT_EQ(model.Deserialize(reader, key, err), nullptr);
    EXPECT_EQ(reader.Position(), 0u);
  }
  EXPECT_STREQ(CmdSerializer::TypeName(1016), "");
}

TEST_F(CmdSerializerTest, ValueOfAnotherClassIsAnInvalidCast) {
  AbilityFix fix;
  fix.totalHpFix = 1.0f;
  wire::Writer writer;
  writer.WriteRaw("x");
  EXPECT_THROW(model.Serialize(writer, CmdSerializer::KeyOf<Ability>(), fix), InvalidCastError);
  EXPECT_EQ(writer.view(), "x");

  wire::Reader reader("\x08\x01");
  EXPECT_THROW(model.Deserialize(reader, CmdSerializer::KeyOf<Ability>(), fix), InvalidCastError);
  EXPECT_EQ(reader.Position(), 0u);
  Foreign foreign;
  EXPECT_THROW(model.Serialize(writer, 0, foreign), InvalidCastError);
}

TEST_F(CmdSerializerTest, AbsentValueFailsToEncodeAndDecodesIntoANewInstance) {
  wire::Writer writer;
  EXPECT_THROW(model.Serialize(writer, CmdSerializer::KeyOf<ErrSC>(), nullptr), wire::EncodeError);
  EXPECT_EQ(writer.size(), 0u);

  wire::Reader empty("");
  std::unique_ptr<Message> made = model.Deserialize(empty, CmdSerializer::KeyOf<ErrSC>());
  ASSERT_NE(made, nullptr);
  auto* err = dynamic_cast<ErrSC*>(made.get());
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(*err, ErrSC());

  ErrSC given;
  wire::Reader body("\x0A\x01q");
  EXPECT_EQ(model.Deserialize(body, CmdSerializer::KeyOf<ErrSC>(), given), &given);
  EXPECT_EQ(given.msg, "q");
}

TEST_F(CmdSerializerTest, ReaderFailuresPassThrough) {
  ErrSC err;
  wire::Reader reader("\x0A\x05q");
  EXPECT_THROW(model.Deserialize(reader, CmdSerializer::KeyOf<ErrSC>(), err), wire::DecodeError);
}

template <class... Ts>
constexpr std::size_t Count(testdata::TypeList<Ts...>) {
  return sizeof...(Ts);
}
static_assert(Count(testdata::AllMessageTypes{}) == 1016);

std::unique_ptr<Message> RandomRecord(std::int32_t key, testdata::Rng& rng) {
  std::unique_ptr<Message> value = generated::kCodecs[key].create();
  testdata::kTestOps[key].fill(*value, rng);
  return value;
}

std::string SerializeToBytes(const CmdSerializer& model, std::int32_t key, const Message& value) {
  wire::Writer writer;
  model.Serialize(writer, key, value);
  return std::string(writer.view());
}

// Every class: random records survive writing and reading by key, byte for
// byte and field for field.
TEST_F(CmdSerializerTest, EveryClassRoundTripsByKey) {
  testdata::Rng rng(20240611);
  for (std::int32_t key = 0; key < CmdSerializer::kTypeCount; ++key) {
    const char* name = CmdSerializer::TypeName(key);
    ASSERT_EQ(model.GetKeyImpl(model.knownTypes[static_cast<std::size_t>(key)]), key) << name;
    for (int i = 0; i < 6; ++i) {
      const std::unique_ptr<Message> original = RandomRecord(key, rng);
      const std::string bytes = SerializeToBytes(model, key, *original);
      wire::Reader reader(bytes);
      std::unique_ptr<Message> back;
      ASSERT_NO_THROW(back = model.Deserialize(reader, key)) << name;
      ASSERT_TRUE(typeid(*back) == *model.knownTypes[static_cast<std::size_t>(key)]) << name;
      EXPECT_TRUE(testdata::kTestOps[key].equal(*back, *original)) << name;
      EXPECT_EQ(SerializeToBytes(model, key, *back), bytes) << name;
    }
  }
}

// By key and by type give the same bytes and the same records.
TEST_F(CmdSerializerTest, KeyDispatchIsTheClassesOwnCodec) {
  testdata::Rng rng(5);
  ForEachType(testdata::TypeList<Abilities, Card, ErrSC, PlayerSC, AccPaGetEventSC, LoadGameDataCS>{},
              [&]<class T>() {
                for (int i = 0; i < 20; ++i) {
                  T value;
                  testdata::FillRandom(value, rng);
                  const std::string bytes = Encode(value);
                  EXPECT_EQ(SerializeToBytes(model, CmdSerializer::KeyOf<T>(), value), bytes);
                  T direct;
                  ASSERT_TRUE(Decode(bytes, direct));
                  T by_key;
                  wire::Reader reader(bytes);
                  EXPECT_EQ(model.Deserialize(reader, CmdSerializer::KeyOf<T>(), by_key), &by_key);
                  EXPECT_EQ(by_key, direct);
                  EXPECT_EQ(direct, value);
                }
              });
}

// Arbitrary and mutated bytes for every class: a clean DecodeError or a
// record that re-encodes stably; never a crash or a sanitizer report.
TEST_F(CmdSerializerTest, FuzzedBodiesFailCleanly) {
  testdata::Rng rng(7);
  int decoded = 0;
  int failed = 0;
  for (std::int32_t key = 0; key < CmdSerializer::kTypeCount; ++key) {
    const std::string valid = SerializeToBytes(model, key, *RandomRecord(key, rng));
    const int rounds = valid.empty() ? 8 : 60;
    for (int i = 0; i < rounds; ++i) {
      std::string input;
      switch (rng.Below(4)) {
        case 0:  // random bytes
          input.resize(rng.Below(48));
          for (char& c : input) c = static_cast<char>(rng.Below(256));
          break;
        case 1:  // truncated
          input = valid.substr(0, valid.empty() ? 0 : rng.Below(static_cast<std::uint32_t>(valid.size())));
          break;
        default: {  // a few bytes changed, inserted or removed
          input = valid;
          for (int m = 0, n = 1 + static_cast<int>(rng.Below(4)); m < n; ++m) {
            const auto at = rng.Below(static_cast<std::uint32_t>(input.size() + 1));
            switch (rng.Below(3)) {
              case 0:
                if (at < input.size()) input[at] = static_cast<char>(rng.Below(256));
                break;
              case 1: input.insert(input.begin() + at, static_cast<char>(rng.Below(256))); break;
              default:
                if (at < input.size()) input.erase(at, 1);
            }
          }
        }
      }
      try {
        wire::Reader reader(input);
        const std::unique_ptr<Message> once = model.Deserialize(reader, key);
        ++decoded;
        const std::string first = SerializeToBytes(model, key, *once);
        wire::Reader again(first);
        const std::unique_ptr<Message> twice = model.Deserialize(again, key);
        EXPECT_EQ(SerializeToBytes(model, key, *twice), first) << CmdSerializer::TypeName(key);
      } catch (const wire::DecodeError&) {
        ++failed;
      }
    }
  }
  EXPECT_GT(decoded, 0);
  EXPECT_GT(failed, 0);
}

}  // namespace
}  // namespace protocol
