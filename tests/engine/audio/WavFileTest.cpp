// WAV files: what we write reads back, the sample formats we accept, the files we refuse, and the game's
// sounds in the application package.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Paths.h"

namespace {

using namespace engine;

// Builds small WAV images in memory with the encoder, patches single header bytes and checks what
// the parser makes of them. Sample16 gives a valid 16-bit file and WithFormat relabels it, so a
// test can append raw bytes in another format and set the size field itself. The patches rely on
// the encoder's layout: format chunk id at byte 12, channels at 22, data chunk id at 36 and data
// size at 40. The last test loads the packaged sounds through AudioClip instead.
std::vector<uint8_t> Sample16(int channels, int rate, std::vector<int16_t> samples) {
    WavFile::Data d;
    d.channels = channels;
    d.sampleRate = rate;
    d.samples = std::move(samples);
    return WavFile::Encode(d);
}

/// Overwrites the format chunk's format tag and bit depth (the encoder writes them at bytes 20 and 34).
std::vector<uint8_t> WithFormat(std::vector<uint8_t> b, uint16_t tag, uint16_t bits) {
    b[20] = static_cast<uint8_t>(tag), b[21] = static_cast<uint8_t>(tag >> 8);
    // Only the low byte of the depth is written, which is enough for the depths used here, up to
    // 32.
    b[34] = static_cast<uint8_t>(bits), b[35] = 0;
    return b;
}

TEST(WavFileTest, WhatIsWrittenReadsBack) {
    // Both signs of one and both 16-bit extremes are included, so a sign or clamping slip shows
    // up.
    const std::vector<int16_t> samples{0, 1, -1, 32767, -32768, 1234, -4321, 7};
    WavFile::Data in;
    std::string error;
    ASSERT_TRUE(WavFile::Parse(Sample16(2, 44100, samples), in, error)) << error;
    EXPECT_EQ(in.channels, 2);
    EXPECT_EQ(in.sampleRate, 44100);
    EXPECT_EQ(in.samples, samples);

    const auto path = (std::filesystem::temp_directory_path() / "vs-wav-roundtrip.wav").string();
    // In mono these eight samples are eight frames; the stereo parse above held four.
    WavFile::Data mono{1, 22050, samples};
    ASSERT_TRUE(WavFile::Write(path, mono, error)) << error;
    auto clip = AudioClip::LoadWav(path);
    ASSERT_TRUE(clip) << clip.error;
    EXPECT_EQ(clip.clip->name, "vs-wav-roundtrip");
    EXPECT_EQ(clip.clip->FrameCount(), 8);
    EXPECT_FLOAT_EQ(clip.clip->Length(), 8.0f / 22050);
    // Sample 4 is -32768, the bottom of the 16-bit range, and maps to -1.0.
    EXPECT_FLOAT_EQ(clip.clip->Samples()[4], -1.0f);
    std::filesystem::remove(path);
}

TEST(WavFileTest, EightBitAndFloatSamplesBecomeSixteenBit) {
    // 8-bit: unsigned around 128. Float: [-1, 1], out-of-range values clamped.
    std::vector<uint8_t> eight = WithFormat(Sample16(1, 8000, {}), 1, 8);
    for (uint8_t v : {0, 128, 255, 64}) eight.push_back(v);
    // One byte per sample. The higher size bytes are already zero because the encoded clip was
    // empty.
    eight[40] = 4;  // data size
    WavFile::Data d;
    std::string error;
    ASSERT_TRUE(WavFile::Parse(eight, d, error)) << error;
    // Each byte becomes (v - 128) * 256: 255 gives 127 * 256 = 32512 and 64 gives -16384.
    EXPECT_EQ(d.samples, (std::vector<int16_t>{-32768, 0, 127 * 256, -64 * 256}));

    std::vector<uint8_t> flt = WithFormat(Sample16(1, 8000, {}), 3, 32);
    for (float f : {0.5f, -1.0f, 2.0f}) {
        uint8_t raw[4];
        // Copies the float in the machine's byte order, which matches the file's on little-endian
        // machines.
        std::memcpy(raw, &f, 4);
        flt.insert(flt.end(), raw, raw + 4);
    }
    flt[40] = 12;
    ASSERT_TRUE(WavFile::Parse(flt, d, error)) << error;
    // Floats scale by 32767 and round: 0.5 gives 16383.5, stored as 16384. That is also why -1.0
    // ends at -32767, not -32768.
    EXPECT_EQ(d.samples, (std::vector<int16_t>{16384, -32767, 32767}));
}

TEST(WavFileTest, BrokenOrUnsupportedFilesAreRefused) {
    const std::vector<uint8_t> good = Sample16(1, 22050, {1, 2, 3, 4});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    auto patched = [&](size_t at, const char* text) {
        auto b = good;
        // strlen leaves out the terminator, so just the id's own bytes change.
        std::memcpy(b.data() + at, text, std::strlen(text));
        return b;
    };
    auto threeChannels = good;
    threeChannels[22] = 3;
    // With the format chunk renamed, the parser meets the data chunk first; with the data chunk
    // renamed, it finds none.
    const Case cases[] = {
        {"empty", {}, "not a RIFF/WAVE file"},
        {"not RIFF", patched(0, "RIFX"), "not a RIFF/WAVE file"},
        {"not WAVE", patched(8, "AVI "), "not a RIFF/WAVE file"},
        {"no format chunk", patched(12, "junk"), "data before the format chunk"},
        {"no data chunk", patched(36, "LIST"), "no data chunk"},
        {"ADPCM", WithFormat(good, 2, 4), "unsupported sample format (8- or 16-bit PCM or 32-bit float only)"},
        {"24-bit", WithFormat(good, 1, 24), "unsupported sample format (8- or 16-bit PCM or 32-bit float only)"},
        {"three channels", threeChannels, "only mono and stereo are supported"},
    };
    for (const Case& c : cases) {
        WavFile::Data d;
        std::string error;
        EXPECT_FALSE(WavFile::Parse(c.bytes, d, error)) << c.what;
        // The exact text is compared, so rewording a parser message means changing this table too.
        EXPECT_EQ(error, c.error) << c.what;
    }
    auto missing = AudioClip::LoadWav("/nonexistent/x.wav");
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.error, "cannot open /nonexistent/x.wav");
}

TEST(WavFileTest, ADataSizePastTheEndIsClampedToTheFile) {
    auto b = Sample16(1, 22050, {5, 6, 7});
    // The header now claims about 4 GB, while six bytes of samples follow it.
    b[40] = 0xFF, b[41] = 0xFF, b[42] = 0xFF, b[43] = 0xFF;
    WavFile::Data d;
    std::string error;
    ASSERT_TRUE(WavFile::Parse(b, d, error)) << error;
    EXPECT_EQ(d.samples, (std::vector<int16_t>{5, 6, 7}));
}

TEST(GameSoundsTest, EveryNamedSoundIsInThePackage) {
    // Empties the cache so that the first load of each name does not return a clip from an earlier
    // test.
    AudioClip::ClearCache();
    for (const char* name : {"Destruction1", "Destruction2", "Destruction3", "Step1", "Step2", "Engine", "Jetpack",
                             "Shot", "Beep", "Explosion", "Click"}) {
        auto clip = AudioClip::FromAssets(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->Frequency(), 22050) << name;
        EXPECT_EQ(clip->Channels(), 1) << name;
        EXPECT_GT(clip->Length(), 0.02f) << name;
        EXPECT_LT(std::filesystem::file_size(Paths::Asset(std::string("sounds/") + name + ".wav")), 60u * 1024) << name;
        EXPECT_EQ(AudioClip::FromAssets(name), clip) << "loaded once and shared";
    }
}

}  // namespace
