// The cookie store at its limits: the Cookie header of a request when the store holds 3000 cookies
// of 60 sites, and one answer's cookie taken into that full store (an eviction every time).
#include <benchmark/benchmark.h>

#include <string>

#include "web/cookie_store.h"

namespace {

void FillStore(web::CookieStore& store) {
    const std::size_t sites = web::kMostCookies / web::kMostCookiesPerDomain;
    for (std::size_t site = 0; site < sites; ++site) {
        const std::string url = "https://www.site" + std::to_string(site) + ".com/";
        for (std::size_t i = 0; i < web::kMostCookiesPerDomain; ++i) {
            store.TakeSetCookie(url, "c" + std::to_string(i) + "=" + std::string(40, 'v') + "; Max-Age=3600");
        }
    }
}

void CookieHeaderOfAFullStore(benchmark::State& state) {
    web::CookieStore store;
    FillStore(store);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.CookieHeaderFor("https://www.site7.com/s?wd=kw"));
    }
}
BENCHMARK(CookieHeaderOfAFullStore);

void SetCookieIntoAFullStore(benchmark::State& state) {
    web::CookieStore store;
    FillStore(store);
    std::size_t n = 0;
    for (auto _ : state) {
        store.TakeSetCookie("https://www.new.com/", "n" + std::to_string(n++) + "=1; Max-Age=3600");
    }
}
BENCHMARK(SetCookieIntoAFullStore);

}  // namespace

BENCHMARK_MAIN();
