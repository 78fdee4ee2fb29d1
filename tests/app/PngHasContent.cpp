// png_has_content FILE: exits 0 when FILE is a PNG picture that shows something: at least 16 distinct colours and
// no colour covering 90% of it. A blank or single-colour frame fails (and PNG size says nothing: a blank
// 1280x576 frame encodes to about as many bytes as a full one).
#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: png_has_content FILE\n");
        return 2;
    }
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load(argv[1], &w, &h, &n, 4);
    if (!px) {
        std::fprintf(stderr, "%s: not a readable picture\n", argv[1]);
        return 1;
    }
    std::unordered_map<uint32_t, long> counts;
    for (long i = 0; i < static_cast<long>(w) * h; ++i) {
        const stbi_uc* p = px + i * 4;
        ++counts[(uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]];
    }
    stbi_image_free(px);
    long most = 0;
    for (const auto& [colour, count] : counts) most = std::max(most, count);
    const double share = static_cast<double>(most) / (static_cast<double>(w) * h);
    std::printf("%s: %dx%d, %zu colours, the commonest covers %.1f%%\n", argv[1], w, h, counts.size(), share * 100);
    return counts.size() >= 16 && share < 0.9 ? 0 : 1;
}
