// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bracket_sequence.h"
#include "run_report.h"

namespace {

// One string as the report makes it, drawing from the platform's rand.
void generate_sequence_100(benchmark::State& state) {
    for (auto _ : state) {
        generated_sequence sequence = generate_sequence(sequence_length);
        benchmark::DoNotOptimize(sequence);
    }
}
BENCHMARK(generate_sequence_100);

// The floor under it: the same 100 draws reduced to residues, with nothing built.
void draw_residues_100(benchmark::State& state) {
    for (auto _ : state) {
        for (std::int32_t step = 0; step < sequence_length; ++step) {
            std::size_t residue = draw_residue(std::rand());
            benchmark::DoNotOptimize(residue);
        }
    }
}
BENCHMARK(draw_residues_100);

}  // namespace

BENCHMARK_MAIN();
