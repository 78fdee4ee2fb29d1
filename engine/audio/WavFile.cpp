/*
 * Converts between WAV bytes and interleaved 16-bit samples. Parse walks the chunks after the
 * 12-byte header, remembers the format chunk, and decodes the first data chunk it meets. Read
 * loads a file and hands it to Parse; Write stores what Encode builds. Failures return false with
 * a message, and Parse leaves the output data untouched until all its checks have passed.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// The top byte is widened to unsigned before the shift, because shifting it as an int could reach
// the sign bit.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

/// Writes little-endian fields into a buffer sized up front.
class Writer {
public:
    // Keeps a reference and does no bounds checks, so the buffer must outlive the writer and
    // already have its final size.
    explicit Writer(std::vector<uint8_t>& bytes) : b(bytes) {}
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at++] = static_cast<uint8_t>(v >> (8 * i));
    }
    void U16(uint16_t v) {
        b[at++] = static_cast<uint8_t>(v);
        b[at++] = static_cast<uint8_t>(v >> 8);
    }
    void Tag(const char* tag) {
        std::memcpy(b.data() + at, tag, 4);
        at += 4;
    }

private:
    std::vector<uint8_t>& b;
    size_t at = 0;
};

}  // namespace

bool WavFile::Parse(const std::vector<uint8_t>& bytes, Data& out, std::string& error) {
    const size_t size = bytes.size();
    const uint8_t* b = bytes.data();
    if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    bool haveFormat = false;
    size_t pos = 12;
    // Requires room for a whole chunk header, which also keeps the subtraction in the length clamp
    // from wrapping below zero.
    while (pos + 8 <= size) {
        const uint8_t* chunk = b + pos;
        const size_t length = std::min<size_t>(U32(chunk + 4), size - pos - 8);
        const uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16) {
                error = "format chunk too short";
                return false;
            }
            format = U16(body);
            channels = U16(body + 2);
            rate = U32(body + 4);
            bits = U16(body + 14);
            // In the extensible layout the real format code is the first two bytes of the
            // sub-format field at offset 24, hence the minimum length of 26.
            if (format == kFormatExtensible && length >= 26) format = U16(body + 24);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The samples cannot be interpreted without the format fields, so the order of the two
            // chunks matters.
            if (!haveFormat) {
                error = "data before the format chunk";
                return false;
            }
            if (channels < 1 || channels > 2) {
                error = "only mono and stereo are supported";
                return false;
            }
            if (rate == 0) {
                error = "sample rate 0";
                return false;
            }
            const bool pcm8 = format == kFormatPcm && bits == 8;
            const bool pcm16 = format == kFormatPcm && bits == 16;
            const bool float32 = format == kFormatFloat && bits == 32;
            if (!pcm8 && !pcm16 && !float32) {
                error = "unsupported sample format (8- or 16-bit PCM or 32-bit float only)";
                return false;
            }
            const size_t width = bits / 8u;
            // Rounds down to whole frames. For 16-bit stereo, 11 bytes hold 5 samples, which
            // become 2 frames, so 4 samples are decoded.
            const size_t count = length / width / channels * channels;
            out.channels = channels;
            out.sampleRate = static_cast<int>(rate);
            out.samples.resize(count);
            for (size_t i = 0; i < count; ++i) {
                const uint8_t* s = body + i * width;
                if (pcm16) {
                    out.samples[i] = static_cast<int16_t>(U16(s));
                } else if (pcm8) {
                    // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128
                    // becomes 0 and 255 becomes 32512.
                    out.samples[i] = static_cast<int16_t>((s[0] - 128) * 256);
                } else {
                    float f;
                    // Assembling the bits from bytes and copying them into the float avoids
                    // misaligned reads and aliasing problems.
                    const uint32_t u = U32(s);
                    std::memcpy(&f, &u, 4);
                    // A NaN would pass through the clamp and has no defined rounding result, so
                    // non-finite samples become silence.
                    if (!std::isfinite(f)) f = 0;
                    // Scaling by 32767 keeps both ends in range: 1.0 becomes 32767 and -1.0
                    // becomes -32767.
                    out.samples[i] = static_cast<int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
                }
            }
            return true;
        }
        // A chunk of 5 bytes therefore advances by 14: 8 for its header, 5 for its body and 1 for
        // padding.
        pos += 8 + length + (length & 1);  // chunks are padded to an even size
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

bool WavFile::Read(const std::string& path, Data& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    // The extra parentheses around the first iterator stop this line from being parsed as a
    // function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!Parse(bytes, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

std::vector<uint8_t> WavFile::Encode(const Data& data) {
    const uint32_t dataBytes = static_cast<uint32_t>(data.samples.size() * 2);
    const uint16_t channels = static_cast<uint16_t>(data.channels);
    // The header is 44 bytes: 12 for RIFF/WAVE, 24 for the format chunk and 8 for the data chunk's
    // header.
    std::vector<uint8_t> bytes(44 + static_cast<size_t>(dataBytes));
    Writer w(bytes);
    w.Tag("RIFF");
    // The RIFF size leaves out its own tag and size field, so it is the 44 header bytes minus 8,
    // plus the samples.
    w.U32(36 + dataBytes);
    w.Tag("WAVE");
    w.Tag("fmt ");
    w.U32(16);
    w.U16(kFormatPcm);
    w.U16(channels);
    w.U32(static_cast<uint32_t>(data.sampleRate));
    // Bytes per second, followed by bytes per frame: 44100 Hz stereo gives 176400 and 4.
    w.U32(static_cast<uint32_t>(data.sampleRate) * channels * 2);
    w.U16(static_cast<uint16_t>(channels * 2));
    w.U16(16);
    w.Tag("data");
    w.U32(dataBytes);
    for (int16_t s : data.samples) w.U16(static_cast<uint16_t>(s));
    return bytes;
}

bool WavFile::Write(const std::string& path, const Data& data, std::string& error) {
    const std::vector<uint8_t> bytes = Encode(data);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        error = "write failed: " + path;
        return false;
    }
    return true;
}

}  // namespace engine
