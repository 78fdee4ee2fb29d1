#pragma once
// Fragment list files: the pre-computed fragments of one model of a VOX file, next to it in the package.
// The list of model i of "house.vox" is "house_i.txt". The text holds fragments separated by ";", each a list of
// grid indices (x + (y + z * Y) * X) separated by ","; part k is fragment k, and a part with no index leaves its
// fragment number unused.
// Threading: pure (apart from the log); any thread.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Shardel {

class FragmentList {
public:
    FragmentList() = delete;

    /// The list file of model `modelIndex` of the VOX file at `path`: the trailing ".vox" (any case) replaced by
    /// "_" + index + ".txt". A path that does not end in ".vox" has no list file (nullopt).
    [[nodiscard]] static std::optional<std::string> PathFor(std::string_view path, int modelIndex);

    /// The fragments of a list text for a grid of `cellCount` cells, one entry per part (nullopt: no fragment).
    /// Numbers may carry white space around them; a part that holds only white space is empty. A piece that is
    /// not a decimal integer, or an index outside the grid, is left out with a warning naming `nameForLog`.
    [[nodiscard]] static std::vector<std::optional<std::vector<int>>> Parse(std::string_view text, int cellCount,
                                                                          std::string_view nameForLog);
};

}  // namespace Shardel
