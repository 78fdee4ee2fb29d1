#pragma once
// Reading and writing WAV files: 8- and 16-bit integer PCM and 32-bit float PCM, mono or stereo, read as 16-bit
// samples; written as 16-bit PCM. Sizes in headers that run past the end of the file are clamped to what is
// there (streaming writers leave them unset).

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class WavFile {
public:
    /// The decoded contents.
    struct Data {
        int channels = 1;               ///< 1 or 2
        int sampleRate = 22050;         ///< frames per second
        std::vector<int16_t> samples;   ///< interleaved
    };

    /// Decodes a whole file held in memory. On failure `error` says why.
    [[nodiscard]] static bool Parse(const std::vector<uint8_t>& bytes, Data& out, std::string& error);
    /// Reads and decodes the file at `path`.
    [[nodiscard]] static bool Read(const std::string& path, Data& out, std::string& error);
    /// The bytes of a 16-bit PCM file.
    static std::vector<uint8_t> Encode(const Data& data);
    /// Writes a 16-bit PCM file.
    [[nodiscard]] static bool Write(const std::string& path, const Data& data, std::string& error);
};

}  // namespace engine
