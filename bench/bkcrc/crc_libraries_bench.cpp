// The CRC-32 implementations of the packaged libraries side by side, over the buffer sizes that
// message bodies have (128 bytes to 19,968), and the one bkcrc uses.

#include <benchmark/benchmark.h>
#include <isa-l/crc.h>
#include <libdeflate.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

#include "bkcrc/crc32.h"

namespace {

// The buffer is built once, on the first call, and shared by the benchmarks. The fixed seed gives
// each library the same bytes in every run.
const std::vector<std::uint8_t>& Data() {
  static const std::vector<std::uint8_t> data = [] {
    std::vector<std::uint8_t> bytes(20000);
    std::mt19937 random(1);
    for (auto& byte : bytes) {
      byte = static_cast<std::uint8_t>(random());
    }
    return bytes;
  }();
  return data;
}

// The CRC starts from 0 on each pass, and DoNotOptimize keeps the compiler from dropping a call
// whose result is unused.
void Zlib(benchmark::State& state) {
  const auto length = static_cast<uInt>(state.range(0));
  while (state.KeepRunning()) {
    benchmark::DoNotOptimize(crc32(0, Data().data(), length));
  }
  // Bytes are passes times length, from which the library derives throughput: 1,000 passes over
  // 2,048 bytes count as 2,048,000.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void Libdeflate(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  while (state.KeepRunning()) {
    benchmark::DoNotOptimize(libdeflate_crc32(0, Data().data(), length));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

// The gzip_refl variant computes the same reflected CRC-32 as zlib, so the work compared is equal.
void IsaL(benchmark::State& state) {
  const auto length = static_cast<std::uint64_t>(state.range(0));
  while (state.KeepRunning()) {
    benchmark::DoNotOptimize(crc32_gzip_refl(0, Data().data(), length));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void Bkcrc(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  while (state.KeepRunning()) {
    benchmark::DoNotOptimize(brmk::bkcrc::Crc32(Data().data(), length));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

// A length must not exceed the 20,000 bytes of Data(); the largest here, 19,968, is 156 blocks of
// 128.
BENCHMARK(Zlib)->Arg(128)->Arg(2048)->Arg(19968);
BENCHMARK(Libdeflate)->Arg(128)->Arg(2048)->Arg(19968);
BENCHMARK(IsaL)->Arg(128)->Arg(2048)->Arg(19968);
BENCHMARK(Bkcrc)->Arg(128)->Arg(2048)->Arg(19968);

}  // namespace

// Expands to main, so it must stand outside the unnamed namespace.
BENCHMARK_MAIN();
