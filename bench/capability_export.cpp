// The host's information call: the whole capability database built and every model offered under
// one OEM ID described into a ticket table of the stand-in host, per call. OEM -1 writes the whole
// printer list.
#include <benchmark/benchmark.h>

#include "printerdb/export/prn_info_xml.h"
#include "ticket_store.h"

namespace {

void BM_WholeExport(benchmark::State& state) {
    const int oem = static_cast<int>(state.range(0));
    int models = 0;
    for (auto _ : state) {
        prnhost::TicketStore store;
        models = GetPrnInfoXML(store.Table(), 12, oem, nullptr);
        benchmark::DoNotOptimize(models);
    }
    state.counters["models"] = models;
}
BENCHMARK(BM_WholeExport)->Arg(-1)->Arg(0)->Arg(5)->Arg(7)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
