/*
 * Turns two pictures into a pass or fail with a message that says why. The environment decides
 * first whether the golden is rewritten or read. When it is read, the file, its decoding and its
 * size are checked in turn, so the pixel loop runs only on two pictures of equal size. That loop
 * fills the counters and the difference picture together, and the files are written only once the
 * tolerance is exceeded.
 */
#include "tests/engine/render/GoldenImage.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "engine/render/Graphics.h"

namespace vs::test {

namespace {

// Without VS_SOURCE_DIR the path is relative to the working directory, so the tests must then
// start in the source root.
std::filesystem::path GoldenDir() {
    const char* src = std::getenv("VS_SOURCE_DIR");
    return std::filesystem::path(src ? src : ".") / "tests/engine/render/golden";
}

// A file that cannot be opened leaves the stream failed, so the write does nothing and the result
// is false. An empty encoding counts as a failure too.
bool WritePng(const engine::Texture2D& t, const std::filesystem::path& path) {
    const auto png = t.EncodeToPNG();
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return !png.empty() && static_cast<bool>(f);
}

}  // namespace

GoldenResult CompareWithGolden(const engine::Texture2D& actual, const std::string& name, GoldenTolerance tol) {
    const std::filesystem::path golden = GoldenDir() / (name + ".png");
    const char* bless = std::getenv("VS_BLESS_GOLDENS");
    if (bless && std::string(bless) == "1") {
        if (engine::Graphics::RendererName().find("llvmpipe") == std::string::npos)
            return {false, "refusing to bless on " + engine::Graphics::RendererName() + " (llvmpipe is the reference)"};
        if (!WritePng(actual, golden)) return {false, "cannot write " + golden.string()};
        return {true, "blessed " + golden.string()};
    }
    std::ifstream f(golden, std::ios::binary);
    if (!f) return {false, "missing golden " + golden.string() + " (bless with VS_BLESS_GOLDENS=1)"};
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The 1x1 size is a placeholder; the size compared below is read after LoadImage.
    engine::Texture2D expected(1, 1);
    if (!expected.LoadImage(bytes)) return {false, "unreadable golden " + golden.string()};
    if (expected.Width() != actual.Width() || expected.Height() != actual.Height()) {
        std::ostringstream m;
        m << "size " << actual.Width() << "x" << actual.Height() << " differs from the golden's " << expected.Width()
          << "x" << expected.Height();
        return {false, m.str()};
    }
    engine::Texture2D diff(actual.Width(), actual.Height());
    int differing = 0, worst = 0;
    for (int y = 0; y < actual.Height(); ++y)
        for (int x = 0; x < actual.Width(); ++x) {
            const engine::Color32 a = actual.GetPixel32(x, y), e = expected.GetPixel32(x, y);
            // The worst channel decides, alpha included: (10, 20, 30, 255) against (10, 26, 30,
            // 255) gives 6, which is off at a threshold of 4 but not at 8.
            const int d = std::max({std::abs(a.r - e.r), std::abs(a.g - e.g), std::abs(a.b - e.b), std::abs(a.a - e.a)});
            worst = std::max(worst, d);
            const bool off = d > tol.channelThreshold;
            differing += off;
            diff.SetPixel32(x, y, off ? engine::Color32(255, 0, 0, 255)
                                      : engine::Color32(e.r / 3, e.g / 3, e.b / 3, 255));
        }
    // The cast keeps this from being an integer division, which would give 0 for anything short of
    // all pixels.
    const double fraction = static_cast<double>(differing) / (actual.Width() * actual.Height());
    std::ostringstream m;
    m << name << ": " << differing << " pixels (" << fraction * 100 << "%) differ by more than "
      << tol.channelThreshold << "; largest channel difference " << worst;
    if (fraction <= tol.maxDifferingFraction) return {true, m.str()};
    const std::filesystem::path out = std::filesystem::current_path();
    WritePng(actual, out / (name + ".actual.png"));
    WritePng(diff, out / (name + ".diff.png"));
    m << "; wrote " << (out / (name + ".actual.png")).string() << " and " << (out / (name + ".diff.png")).string();
    return {false, m.str()};
}

}  // namespace vs::test
