// Encode and decode of a realistic mix of replies (a player record, an error
// reply and a list of 100 nested records) with our codec and with
// libprotobuf's generated classes for the same schemas, side by side.

#include <benchmark/benchmark.h>

#include <string>

#include "client/protocol/codec.h"
#include "pbcheck/creature_item.pb.h"
#include "pbcheck/session.pb.h"

namespace {

// The same three replies in three forms: our structs, libprotobuf's messages and the encoded
// bytes. The encode benchmarks read the first two and the decode benchmarks read the bytes, so
// both codecs work on equal data.
struct Mix {
  protocol::PlayerSC player;
  protocol::ErrSC error;
  protocol::Abilities list;
  pbcheck::PlayerSC pb_player;
  pbcheck::ErrSC pb_error;
  pbcheck::Abilities pb_list;
  std::string player_bytes, error_bytes, list_bytes;

  Mix() {
    player.id = 123456;
    player.name = "Ashen Trainer";
    player.crystal = 5000;
    player.gold = 1234567;
    player.actionPower = 120;
    player.level = 45;
    player.exp = 98765;
    player.iconId = "icon_hero_017";
    player.iconFrameId = 3;
    player.createTime = 1718000000;
    player.allianceName = "Dragons of the North";
    error.msg = "Not enough gold to buy this item";
    error.code = -1000;
    for (int i = 0; i < 100; ++i) {
      protocol::Ability& a = list.ability.emplace_back();
      // The fields vary with i but stay the same between runs: i = 3 gives type 4, value 111 % 32
      // = 15 and baseStatId 0, while i = 4 gives type 5, value 20 and baseStatId 104.
      a.type = 1 + i % 6;
      a.value = (i * 37) % 32;
      a.baseStatId = i % 3 == 0 ? 0 : 100 + i;
    }
    player_bytes = protocol::Encode(player);
    error_bytes = protocol::Encode(error);
    list_bytes = protocol::Encode(list);
    // The libprotobuf messages are filled by parsing our bytes, not by hand, and must serialize
    // back to exactly those bytes.
    if (!pb_player.ParseFromString(player_bytes) || !pb_error.ParseFromString(error_bytes) ||
        !pb_list.ParseFromString(list_bytes) || pb_player.SerializeAsString() != player_bytes ||
        pb_error.SerializeAsString() != error_bytes || pb_list.SerializeAsString() != list_bytes) {
      std::abort();  // the two codecs must agree on the data before racing
    }
  }
};

const Mix& Data() {
  // Built on the first call. Each benchmark calls Data() before its loop, so the set-up is not
  // timed.
  static const Mix mix;
  return mix;
}

void BM_Encode_Ours(benchmark::State& state) {
  const Mix& m = Data();
  wire::Writer writer;
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Cleared before each reply so that it is encoded on its own, with one writer kept for the
    // whole run.
    writer.Clear();
    protocol::Write(m.player, writer);
    writer.Clear();
    protocol::Write(m.error, writer);
    writer.Clear();
    protocol::Write(m.list, writer);
    // Adds the list's size alone, since the writer was cleared after the other two replies.
    bytes += writer.size();
    benchmark::DoNotOptimize(writer.view().data());
  }
  state.counters["list_bytes"] = static_cast<double>(m.list_bytes.size());
  benchmark::DoNotOptimize(bytes);
}

void BM_Encode_Libprotobuf(benchmark::State& state) {
  const Mix& m = Data();
  std::string out;
  std::size_t bytes = 0;
  for (auto _ : state) {
    // SerializeToString replaces the string's contents, so one string serves all three replies,
    // much as the single writer does above.
    m.pb_player.SerializeToString(&out);
    m.pb_error.SerializeToString(&out);
    m.pb_list.SerializeToString(&out);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  benchmark::DoNotOptimize(bytes);
}

// A fresh record per reply, as the reply handlers do.
void BM_Decode_Ours(benchmark::State& state) {
  const Mix& m = Data();
  for (auto _ : state) {
    protocol::PlayerSC player;
    protocol::ErrSC error;
    protocol::Abilities list;
    wire::Reader r1(m.player_bytes);
    protocol::Read(player, r1);
    wire::Reader r2(m.error_bytes);
    protocol::Read(error, r2);
    wire::Reader r3(m.list_bytes);
    protocol::Read(list, r3);
    benchmark::DoNotOptimize(player.level);
    benchmark::DoNotOptimize(error.code);
    benchmark::DoNotOptimize(list.ability.data());
  }
}

void BM_Decode_Libprotobuf(benchmark::State& state) {
  const Mix& m = Data();
  for (auto _ : state) {
    pbcheck::PlayerSC player;
    pbcheck::ErrSC error;
    pbcheck::Abilities list;
    bool ok = player.ParseFromString(m.player_bytes);
    // The &= does not short-circuit, so all three replies are parsed even if an earlier one fails.
    ok &= error.ParseFromString(m.error_bytes);
    ok &= list.ParseFromString(m.list_bytes);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(player.level());
    benchmark::DoNotOptimize(list.ability_size());
  }
}

BENCHMARK(BM_Encode_Ours);
BENCHMARK(BM_Encode_Libprotobuf);
BENCHMARK(BM_Decode_Ours);
BENCHMARK(BM_Decode_Libprotobuf);

}  // namespace

BENCHMARK_MAIN();
