// What downloads and icon decodes cost a frame: a world with an installed HttpClient and
// PictureDecoder runs frames while nothing is in flight, while a download from a local server
// is always in flight, while a decode is always in flight, and while both are. Each frame's
// cost is what the main thread pays; the transfer and the decode themselves run elsewhere
// (curl's sockets, the decoder's worker). "p99_us" and "max_us" are the 99th percentile and
// the slowest frame seen (on a shared machine the slowest is mostly the scheduler's).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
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

enum Load { kIdle = 0, kDownload = 1, kDecode = 2, kBoth = 3 };

void BM_FrameWithNetwork(benchmark::State& state) {
    platform::log::setStderrEnabled(false);
    const int load = static_cast<int>(state.range(0));
    static const std::vector<uint8_t> icon = iconBytes();

    testsupport::LocalHttpServer server;
    // A 4 MB body: long enough that many frames see it in flight.
    server.chunked("/big.bin", 4 * 1024 * 1024, 16 * 1024);
    server.start();

    platform::World world;
    net::HttpSettings settings;
    settings.maxBytes = 16 * 1024 * 1024;
    net::HttpClient& http = net::HttpClient::install(world, settings);
    platform::PictureDecoder& decoder = platform::PictureDecoder::install(world);

    // Each completion starts the next one, so there is always one in flight.
    long downloads = 0, decodes = 0;
    std::function<void()> download = [&] {
        http.get(server.url("/big.bin"), [&](net::HttpResult& r) {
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

    std::vector<double> frameUs;
    frameUs.reserve(1 << 20);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        world.runFrame(1.0 / 60);
        frameUs.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(frameUs.begin(), frameUs.end());
    if (!frameUs.empty()) {
        state.counters["p99_us"] = frameUs[frameUs.size() * 99 / 100];
        state.counters["max_us"] = frameUs.back();
    }
    state.counters["downloads"] = static_cast<double>(downloads);
    state.counters["decodes"] = static_cast<double>(decodes);
    state.counters["in_flight"] = static_cast<double>(http.pending() + decoder.pending());
    // The world drops what is in flight without calling the completions.
    server.stop();
    platform::log::setStderrEnabled(true);
}
BENCHMARK(BM_FrameWithNetwork)->ArgName("load")->Arg(kIdle)->Arg(kDownload)->Arg(kDecode)->Arg(kBoth)->Unit(benchmark::kMicrosecond);

}  // namespace
