// Blits of a full 800 x 480 screen on the runtime's GDI (memory DCs), beside a plain memcpy of
// the same pixels; and the pixels one home-screen repaint moves, copied with memcpy, as the
// yardstick of the repaint measured on the unit.
#include "PaintArea.h"

#include <ce/windows.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr std::size_t kScreenBytes = std::size_t{kWidth} * kHeight * 4;

struct Surface {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, kWidth, kHeight);
    HGDIOBJ previous = SelectObject(dc, bitmap);

    explicit Surface(COLORREF fill)
    {
        HBRUSH brush = CreateSolidBrush(fill);
        const RECT all{0, 0, kWidth, kHeight};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        // A few key-coloured stripes, so the transparent blit has real work to skip.
        HBRUSH key = CreateSolidBrush(RGB(255, 0, 255));
        for (int y = 0; y < kHeight; y += 16) {
            const RECT stripe{0, y, kWidth, y + 4};
            FillRect(dc, &stripe, key);
        }
        DeleteObject(key);
    }
    ~Surface()
    {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

void BM_BitBltSrcCopy(benchmark::State& state)
{
    Surface src(RGB(10, 20, 30)), dst(RGB(0, 0, 0));
    for (auto _ : state) {
        BitBlt(dst.dc, 0, 0, kWidth, kHeight, src.dc, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kScreenBytes));
}
BENCHMARK(BM_BitBltSrcCopy);

void BM_TransparentBlt(benchmark::State& state)
{
    Surface src(RGB(10, 20, 30)), dst(RGB(0, 0, 0));
    for (auto _ : state) {
        TransparentBlt(dst.dc, 0, 0, kWidth, kHeight, src.dc, 0, 0, kWidth, kHeight, RGB(255, 0, 255));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kScreenBytes));
}
BENCHMARK(BM_TransparentBlt);

void copyBytes(benchmark::State& state, std::size_t bytes)
{
    std::vector<unsigned char> src(bytes, 7), dst(bytes, 0);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), bytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_MemcpyScreen(benchmark::State& state) { copyBytes(state, kScreenBytes); }
BENCHMARK(BM_MemcpyScreen);

void BM_MemcpyHomeScreenPaint(benchmark::State& state)
{
    const std::size_t pixels = bench::homeScreenPaintPixels();
    state.counters["pixels"] = static_cast<double>(pixels);
    copyBytes(state, pixels * 4);
}
BENCHMARK(BM_MemcpyHomeScreenPaint);

}  // namespace

BENCHMARK_MAIN();
