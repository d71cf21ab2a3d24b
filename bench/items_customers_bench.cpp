// Speed of the item and customer pickers on a database made by
// scripts/gen-data (50 000 items, 20 000 customers by default): opening the
// list, opening it on a row far down, and narrowing it as the user types.
// The database: PENNAR_BENCH_DB (default "pennar_bench") on the server of
// PENNAR_DB_SOCKET, or PENNAR_DB_HOST and PENNAR_DB_PORT; user
// PENNAR_DB_USER (default root).
#include "bench/support/BenchDb.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/settings/Beall.h"
#include "master_data/CikkValaszt.h"
#include "master_data/UgyfelValaszt.h"

#include <benchmark/benchmark.h>

namespace {

// A code and a name about two thirds down the generated lists.
const QString kItemCode = QStringLiteral("G00033333");

void BM_ItemPickerOpen(benchmark::State& state) {
    if (!connectOnce(state))
        return;
    Beall.Cikktorzslatszik = true;
    for (auto _ : state) {
        Tfrm_CikkValaszt frm(1, QStringLiteral("EUR"));
        frm.open(QString());
        benchmark::DoNotOptimize(frm.statusText());
    }
}

void BM_ItemPickerOpenOnCode(benchmark::State& state) {
    if (!connectOnce(state))
        return;
    Beall.Cikktorzslatszik = true;
    for (auto _ : state) {
        Tfrm_CikkValaszt frm(1, QStringLiteral("EUR"));
        frm.open(kItemCode);
        if (frm.currentCode() != kItemCode)
            state.SkipWithError("item not found");
        benchmark::DoNotOptimize(frm.statusText());
    }
}

// Typing "kábel nagy 4" one character at a time, each keystroke a search.
void BM_ItemPickerTyping(benchmark::State& state) {
    if (!connectOnce(state))
        return;
    Beall.Cikktorzslatszik = false;
    const QString typed = QStringLiteral("kábel nagy 4");
    Tfrm_CikkValaszt frm(0, QStringLiteral("HUF"));
    frm.open(QString());
    for (auto _ : state) {
        for (int i = 1; i <= typed.size(); ++i)
            frm.search(typed.left(i));
        benchmark::DoNotOptimize(frm.model()->rowCount());
    }
    state.counters["keystrokes"] = typed.size();
}

void BM_ItemPickerScrollPage(benchmark::State& state) {
    if (!connectOnce(state))
        return;
    Beall.Cikktorzslatszik = true;
    Tfrm_CikkValaszt frm(0, QStringLiteral("HUF"));
    frm.open(QString());
    int page = 0;
    for (auto _ : state) {
        if ((page + 1) * TListPaging{}.pageSize >= frm.model()->rowCount()) {
            frm.open(QString());
            page = 0;
        }
        ++page;
        benchmark::DoNotOptimize(
            frm.model()->value(page * TListPaging{}.pageSize, QStringLiteral("cikkszam")));
    }
}

void BM_CustomerPickerOpen(benchmark::State& state) {
    if (!connectOnce(state))
        return;
    Beall.Ugyfeltorzslatszik = true;
    for (auto _ : state) {
        Tfrm_UgyfelValaszt frm(true);
        frm.open(-1);
        benchmark::DoNotOptimize(frm.statusText());
    }
}

void BM_CustomerPickerOpenOnKey(benchmark::State& state) {
    if (!connectOnce(state))
        return;
    Beall.Ugyfeltorzslatszik = true;
    const int key = sqlInt(QStringLiteral("SELECT MAX(ugyfel) - 5000 FROM ugyfel;"), 1);
    for (auto _ : state) {
        Tfrm_UgyfelValaszt frm(true);
        frm.open(key);
        if (frm.currentKey() != key)
            state.SkipWithError("customer not found");
        benchmark::DoNotOptimize(frm.statusText());
    }
}

// Typing "kappa informatikai 19" one character at a time.
void BM_CustomerPickerTyping(benchmark::State& state) {
    if (!connectOnce(state))
        return;
    Beall.Ugyfeltorzslatszik = false;
    const QString typed = QStringLiteral("kappa informatikai 19");
    Tfrm_UgyfelValaszt frm(true);
    frm.open(-1);
    for (auto _ : state) {
        for (int i = 1; i <= typed.size(); ++i)
            frm.search(typed.left(i));
        benchmark::DoNotOptimize(frm.model()->rowCount());
    }
    state.counters["keystrokes"] = typed.size();
}

} // namespace

BENCHMARK(BM_ItemPickerOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemPickerOpenOnCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemPickerTyping)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemPickerScrollPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CustomerPickerOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CustomerPickerOpenOnKey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CustomerPickerTyping)->Unit(benchmark::kMillisecond);
