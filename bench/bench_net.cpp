// What downloads and icon decodes cost a frame: a world with an installed HttpClient and
// PictureDecoder runs frames while nothing is in flight, while a download (1 MB) from
// a local server is always in flight, while a decode (a 256 x 256 PNG) is always in flight,
// and while both are; back to back, and paced at 60 Hz. Each frame's
// cost is what the main thread pays; the transfer and the decode themselves run elsewhere
// (curl's sockets, the decoder's worker). "p99_us" and "max_us" are the 99th percentile and
// the slowest frame seen on the wall clock (on a busy machine mostly the scheduler's); "cpu_*"
// the same on the main thread's own CPU clock. load: 0 idle, 1 download, 2 decode, 3 both,
// 5 a download without a Content-Length.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/net/http_client.h"
#include "platform/render/picture.h"
#include "platform/render/picture_decoder.h"
#include "platform/render/texture.h"
#include "platform/system/png_file.h"
#include "tests/support/local_http_server.h"

namespace {

namespace net = platform::net;

// A 256 x 256 icon with some detail, as PNG bytes.
std::vector<uint8_t> iconBytes() {
    platform::RgbaImage image;
    image.width = image.height = 256;
    image.pixels.resize(256 * 256 * 4);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            uint8_t* p = &image.pixels[(y * 256 + x) * 4];
            p[0] = static_cast<uint8_t>(x ^ y);
            p[1] = static_cast<uint8_t>(x * 3 + y);
            p[2] = static_cast<uint8_t>((x * y) >> 4);
            p[3] = 255;
        }
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "bench_net_icon.png";
    platform::savePng(file, image);
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(file);
    return bytes;
}

// The main thread's own CPU time: what a frame costs, whatever else the machine is doing.
double threadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Bits: a download, a decode; kChunked makes the download one without a Content-Length.
enum Load { kIdle = 0, kDownload = 1, kDecode = 2, kBoth = 3, kChunked = 5 };

void BM_FrameWithNetwork(benchmark::State& state) {
    platform::log::setStderrEnabled(false);
    const int load = static_cast<int>(state.range(0));
    // Paced: a 60 Hz frame's worth of real time passes between frames (untimed), so each frame
    // finds what a game's would: everything that arrived or finished since the last one.
    const bool paced = state.range(1) != 0;
    static const std::vector<uint8_t> icon = iconBytes();

    testsupport::LocalHttpServer server;
    // Bodies of a large icon (1 MB): several frames each at the poll budget.
    server.text("/big.bin", std::string(1024 * 1024, 'b'), "application/octet-stream");
    server.chunked("/big-chunked.bin", 1024 * 1024, 16 * 1024);
    server.start();
    const std::string address = server.url((load & 4) ? "/big-chunked.bin" : "/big.bin");

    platform::World world;
    net::HttpSettings settings;
    settings.maxBytes = 16 * 1024 * 1024;
    net::HttpClient& http = net::HttpClient::install(world, settings);
    platform::PictureDecoder& decoder = platform::PictureDecoder::install(world);

    // Each completion starts the next one, so there is always one in flight.
    long downloads = 0, decodes = 0;
    std::function<void()> download = [&] {
        http.get(address, [&](net::HttpResult& r) {
            if (r.ok()) ++downloads;
            download();
        });
    };
    std::function<void()> decode = [&] {
        decoder.decode(icon, "icon", [&](platform::DecodedPicture& p) {
            if (p.texture) ++decodes;
            decode();
        });
    };
    if (load & kDownload) download();
    if (load & kDecode) decode();

    std::vector<double> frameUs, frameCpuUs;
    frameUs.reserve(1 << 20);
    frameCpuUs.reserve(1 << 20);
    for (auto _ : state) {
        if (paced) std::this_thread::sleep_for(std::chrono::microseconds(16667));
        const double cpu0 = threadCpuUs();
        const auto t0 = std::chrono::steady_clock::now();
        world.runFrame(1.0 / 60);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - t0;
        frameCpuUs.push_back(threadCpuUs() - cpu0);
        frameUs.push_back(took.count() * 1e6);
        if (paced) state.SetIterationTime(took.count());
    }
    std::sort(frameUs.begin(), frameUs.end());
    std::sort(frameCpuUs.begin(), frameCpuUs.end());
    if (!frameUs.empty()) {
        state.counters["p99_us"] = frameUs[frameUs.size() * 99 / 100];
        state.counters["max_us"] = frameUs.back();
        double cpuSum = 0;
        for (double v : frameCpuUs) cpuSum += v;
        state.counters["cpu_mean_us"] = cpuSum / static_cast<double>(frameCpuUs.size());
        state.counters["cpu_p99_us"] = frameCpuUs[frameCpuUs.size() * 99 / 100];
        state.counters["cpu_max_us"] = frameCpuUs.back();
    }
    state.counters["downloads"] = static_cast<double>(downloads);
    state.counters["decodes"] = static_cast<double>(decodes);
    state.counters["in_flight"] = static_cast<double>(http.pending() + decoder.pending());
    // The world drops what is in flight without calling the completions.
    server.stop();
    platform::log::setStderrEnabled(true);
}
// Back to back: the cost of many small polls.
BENCHMARK(BM_FrameWithNetwork)
    ->ArgNames({"load", "paced"})
    ->ArgsProduct({{kIdle, kDownload, kDecode, kBoth, kChunked}, {0}})
    ->Unit(benchmark::kMicrosecond);
// At 60 Hz (the time column is the frames' own time).
BENCHMARK(BM_FrameWithNetwork)
    ->ArgNames({"load", "paced"})
    ->ArgsProduct({{kIdle, kDownload, kDecode, kBoth, kChunked}, {1}})
    ->UseManualTime()
    ->Iterations(240)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
