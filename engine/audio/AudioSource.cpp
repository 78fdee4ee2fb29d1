/*
 * Plays one main clip plus overlapping one-shots and adds them to a stereo buffer. The control
 * methods only change the playback state; sound is made when Audio::Mix calls Mix. That runs
 * MixVoice for each voice, which gets its left and right gain from Gains and moves the voice's
 * position on.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {
constexpr size_t kMaxOneShots = 16;  // overlapping one-shots per source; the oldest gives way
}

void AudioSource::SetVolume(float value) { volume = std::clamp(value, 0.0f, 1.0f); }
void AudioSource::SetPitch(float value) { pitch = std::clamp(value, 0.0f, 3.0f); }

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource on '{0}': cannot play while disabled or inactive", Owner().name);
        return;
    }
    Playback& p = *playback;
    // The voice keeps its own reference, so assigning another clip takes effect at the next Play.
    p.main.clip = clip;
    p.main.position = 0;
    p.main.volumeScale = 1;
    // Playing a null or empty clip ends the current main sound.
    p.playing = clip != nullptr && clip->FrameCount() > 0;
    p.paused = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot || oneShot->FrameCount() == 0) return;
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource on '{0}': cannot play while disabled or inactive", Owner().name);
        return;
    }
    Playback& p = *playback;
    // New voices go to the back, so the front one is the oldest.
    if (p.oneShots.size() >= kMaxOneShots) p.oneShots.erase(p.oneShots.begin());
    p.oneShots.push_back({std::move(oneShot), 0, std::max(0.0f, volumeScale)});
}

void AudioSource::Stop() {
    Playback& p = *playback;
    p.playing = false;
    p.paused = false;
    p.main.position = 0;
    p.oneShots.clear();
}

// The flag holds the main voice and the one-shots together. A one-shot added while paused waits
// until UnPause or Play.
void AudioSource::Pause() { playback->paused = true; }
void AudioSource::UnPause() { playback->paused = false; }

bool AudioSource::IsPlaying() const {
    const Playback& p = *playback;
    return !p.paused && (p.playing || !p.oneShots.empty());
}

// Position counts clip frames, so 22050 at 44100 Hz is 0.5 seconds.
float AudioSource::Time() const {
    const Voice& v = playback->main;
    return v.clip ? static_cast<float>(v.position / v.clip->Frequency()) : 0.0f;
}

// Play resets the position to 0, so a seek has to come after it.
void AudioSource::SetTime(float seconds) {
    Voice& v = playback->main;
    if (!v.clip) v.clip = clip;
    if (!v.clip) return;
    v.position = std::clamp(static_cast<double>(seconds) * v.clip->Frequency(), 0.0,
                            static_cast<double>(v.clip->FrameCount()));
}

void AudioSource::OnEnable() {
    if (!registered) {
        registered = true;
        Audio::Add(*this);
    }
    // This runs on every enable, and registration comes first.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (registered) {
        registered = false;
        Audio::Remove(*this);
    }
}

AudioSource::~AudioSource() {
    if (registered) Audio::Remove(*this);
}

void AudioSource::Gains(const MixContext& ctx, float volumeScale, float& left, float& right) const {
    float g = mute ? 0.0f : volume * volumeScale * ctx.listenerVolume;
    if (outputAudioMixerGroup) g *= outputAudioMixerGroup->EffectiveVolume();
    float pan = 0;
    const float blend = Mathf::Clamp01(spatialBlend);
    if (blend > 0 && ctx.hasListener) {
        const Vector3 offset = GetTransform().Position() - ctx.listenerPosition;
        const float d = offset.Magnitude();
        const float lo = std::max(0.0f, minDistance);
        const float hi = std::max(lo, maxDistance);
        float fade = 1;
        if (d >= hi) {
            fade = 0;
        } else if (d > lo) {
            // With distances 1 and 5 and the source at 2, linear gives (5 - 2) / 4 = 0.75 and
            // logarithmic gives 1 / 2 = 0.5. The earlier test for d >= hi keeps hi - lo above 0
            // here.
            fade = rolloffMode == AudioRolloffMode::Linear ? (hi - d) / (hi - lo) : (lo > 0 ? lo / d : 0.0f);
        }
        // Only the 3-D share fades: blend 0.5 with fade 0.5 gives 0.75.
        g *= 1 - blend + blend * fade;
        if (d > 1e-6f) pan = blend * Mathf::Clamp(Vector3::Dot(offset / d, ctx.listenerRight), -1.0f, 1.0f);
    }
    // Constant power across the stereo field, gain 1 in the middle.
    const float angle = (pan + 1) * kPi / 4;
    // Pan 0 gives cos(45°) * sqrt(2) = 1 on both sides; pan 1 gives 0 left and about 1.41 right.
    left = g * std::cos(angle) * std::sqrt(2.0f);
    right = g * std::sin(angle) * std::sqrt(2.0f);
}

// Returns false once the voice has finished, which tells Mix to drop or reset it.
bool AudioSource::MixVoice(Voice& v, bool looping, float* out, int frames, const MixContext& ctx) const {
    const AudioClip* c = v.clip.get();
    if (!c || c->FrameCount() == 0) return false;
    const int64_t n = c->FrameCount();
    // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz device at pitch 1 advances by
    // 0.5.
    const double step = static_cast<double>(c->Frequency()) / ctx.sampleRate * pitch;
    if (step <= 0) return true;  // pitch 0 holds the sound where it is
    float gl = 0, gr = 0;
    Gains(ctx, v.volumeScale, gl, gr);
    const float* s = c->Samples().data();
    const int ch = c->Channels();
    const double end = static_cast<double>(n);
    for (int i = 0; i < frames; ++i) {
        if (v.position >= end) {
            if (!looping) return false;
            // The remainder keeps the fraction, so a loop stays in step: 10.5 in a 10-frame clip
            // becomes 0.5.
            v.position = std::fmod(v.position, end);
        }
        const int64_t i0 = static_cast<int64_t>(v.position);
        // The last frame blends into the first when looping and into itself otherwise, which
        // avoids reading past the samples.
        const int64_t i1 = i0 + 1 < n ? i0 + 1 : (looping ? 0 : i0);
        const float f = static_cast<float>(v.position - static_cast<double>(i0));
        const float* a = s + i0 * ch;
        const float* b = s + i1 * ch;
        const float l = a[0] + (b[0] - a[0]) * f;
        const float r = ch == 2 ? a[1] + (b[1] - a[1]) * f : l;
        out[2 * i] += l * gl;
        out[2 * i + 1] += r * gr;
        v.position += step;
    }
    // A sound that ends exactly with this buffer is reported as finished now, not one mix later.
    return looping || v.position < end;
}

void AudioSource::Mix(float* out, int frames, const MixContext& ctx) {
    Playback& p = *playback;
    if (p.paused) return;
    if (p.playing && !MixVoice(p.main, loop, out, frames, ctx)) {
        p.playing = false;
        p.main.position = 0;
    }
    // The predicate does the mixing as well. It runs once per voice, so no one-shot is mixed
    // twice.
    std::erase_if(p.oneShots, [&](Voice& v) { return !MixVoice(v, false, out, frames, ctx); });
}

}  // namespace engine
