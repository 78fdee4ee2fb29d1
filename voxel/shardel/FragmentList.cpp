/*
 * Names the list file that belongs to a model and parses its text. Parse cuts the text at each ';'
 * and every part at each ',', and keeps the indices that are whole numbers within the grid. Each
 * part adds exactly one entry, even when nothing in it is usable, because an entry's position is
 * its fragment number.
 */
#include "voxel/shardel/FragmentList.h"

#include <cctype>
#include <charconv>

#include "engine/core/Log.h"

namespace Shardel {

namespace {

// Returns a view into the same text, so the text must outlive it. The cast to unsigned char is
// needed because isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool EndsWithVox(std::string_view path) {
    if (path.size() < 4) return false;
    std::string_view ext = path.substr(path.size() - 4);
    return ext[0] == '.' && std::tolower(static_cast<unsigned char>(ext[1])) == 'v' &&
           std::tolower(static_cast<unsigned char>(ext[2])) == 'o' &&
           std::tolower(static_cast<unsigned char>(ext[3])) == 'x';
}

}  // namespace

// Only the last four characters are replaced, so folders stay in the result: "a/house.VOX" with
// model 2 gives "a/house_2.txt".
std::optional<std::string> FragmentList::PathFor(std::string_view path, int modelIndex) {
    if (!EndsWithVox(path)) return std::nullopt;
    return std::string(path.substr(0, path.size() - 4)) + "_" + std::to_string(modelIndex) + ".txt";
}

// For 10 cells, "3, 5;;7" gives {3, 5}, nullopt, {7}. An empty text gives a single nullopt, and a
// trailing ';' adds one more.
std::vector<std::optional<std::vector<int>>> FragmentList::Parse(std::string_view text, int cellCount,
                                                                 std::string_view nameForLog) {
    std::vector<std::optional<std::vector<int>>> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(';', start);
        const std::string_view part = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const int number = static_cast<int>(parts.size());
        std::vector<int> indices;
        if (!Trim(part).empty()) {
            size_t p = 0;
            for (;;) {
                const size_t comma = part.find(',', p);
                const std::string_view piece =
                    Trim(part.substr(p, comma == std::string_view::npos ? std::string_view::npos : comma - p));
                long long value = 0;
                const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
                // from_chars stops at the first character it cannot use, so the end check is what
                // rejects "12a". A number too large for long long fails through ec and is reported
                // the same way.
                if (piece.empty() || ec != std::errc() || ptr != piece.data() + piece.size()) {
                    engine::Log::Warning("Fragment list {0}: fragment {1}: '{2}' is not a number; left out", nameForLog,
                                         number, piece);
                } else if (value < 0 || value >= cellCount) {
                    engine::Log::Warning("Fragment list {0}: fragment {1}: index {2} is outside the model; left out",
                                         nameForLog, number, value);
                } else {
                    // The range check above makes this narrowing lossless.
                    indices.push_back(static_cast<int>(value));
                }
                if (comma == std::string_view::npos) break;
                p = comma + 1;
            }
        }
        if (indices.empty())
            parts.emplace_back(std::nullopt);
        else
            parts.emplace_back(std::move(indices));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

}  // namespace Shardel
