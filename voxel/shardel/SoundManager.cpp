/*
 * Looks sounds up by name, gives each play a child object with its own audio source, and tracks
 * those sources in the sound's list. The Play overloads share one order: Find, Prune, a check for
 * live sources where the caller asks for it, then PlaySound. Pruning has to come before a test for
 * an empty list, because references to destroyed sources stay in it and would count as playing.
 */
#include "voxel/shardel/SoundManager.h"

#include <algorithm>

#include "engine/audio/AudioRolloffMode.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"

namespace Shardel {

void SoundManager::Awake() {
    if (!instance) {
        instance = this;
    } else if (instance.Get() != this) {
        // Leaves before DontDestroyOnLoad, so a second manager is not kept across scene loads
        // while it waits to be destroyed.
        engine::Destroy(&Owner());
        return;
    }
    engine::DontDestroyOnLoad(&Owner());
}

void SoundManager::OnDestroy() {
    // A duplicate that Awake removed must not clear the reference to the manager that stays.
    if (instance.Get() == this) instance.Reset();
}

// The first entry with the name wins. The pointer goes into the sounds vector, so it is valid only
// until that vector is resized.
Sound* SoundManager::Find(const std::string& name) {
    for (Sound& sound : sounds)
        if (sound.name == name) return &sound;
    engine::Log::Warning("Sound whit name " + name + " not found!");
    return nullptr;
}

void SoundManager::Prune(Sound& sound) {
    std::erase_if(sound.source, [](const engine::Ref<engine::AudioSource>& s) { return s.IsNone(); });
}

void SoundManager::Play(const std::string& name, const std::string& auth) {
    if (Sound* sound = Find(name)) {
        Prune(*sound);
        PlaySound(*sound, auth, {});
    }
}

void SoundManager::Play(const std::string& name, const std::string& auth, bool ignoreExisting) {
    Sound* sound = Find(name);
    if (!sound) return;
    Prune(*sound);
    // Returning here also leaves auth as the earlier play set it, so a later Stop with that
    // earlier auth still matches.
    if (!ignoreExisting && !sound->source.empty()) return;
    PlaySound(*sound, auth, {});
}

void SoundManager::Play(const std::string& name, const std::string& auth, bool ignoreExisting, engine::Vector3 pos,
                        bool pitchRandomize, float volumescale) {
    Sound* sound = Find(name);
    if (!sound) return;
    Prune(*sound);
    if (!ignoreExisting && !sound->source.empty()) return;
    PlaySound(*sound, auth, {true, pos, pitchRandomize, volumescale});
}

void SoundManager::PlaySound(Sound& sound, const std::string& auth, const Placement& placement) {
    engine::SceneObject* object = engine::SceneObject::Create(sound.name + " source", &Owner().transform);
    if (placement.positional)
        object->transform.SetPosition(placement.position);
    else
        object->transform.SetLocalPosition(engine::Vector3::zero);
    object->transform.SetLocalRotation(engine::Quaternion::identity);

    auto* source = object->AddComponent<engine::AudioSource>();
    // Leaves the start to the Play call below, once clip, volume, pitch and the rest are set.
    source->playOnAwake = false;
    sound.source.emplace_back(source);
    source->clip = sound.clip;
    source->SetVolume(placement.positional ? sound.volume * placement.volumeScale : sound.volume);
    // A pitch of 1 with a pitchRandomize of 0.1 draws from 0.9 to 1.1; plays without a position
    // use the plain pitch.
    source->SetPitch(placement.positional && placement.pitchRandomize
                         ? engine::Random::Range(sound.pitch - sound.pitchRandomize, sound.pitch + sound.pitchRandomize)
                         : sound.pitch);
    source->loop = sound.loop;
    sound.auth = auth;
    source->outputAudioMixerGroup = sound.group;
    source->rolloffMode = engine::AudioRolloffMode::Linear;
    source->maxDistance = sound.maxDis;
    if (placement.positional && sound.use3Daudio) source->spatialBlend = 1;
    source->Play();
    // A sound without a clip keeps its object for 0.1 s. A looping sound gets no timer and relies
    // on Stop to remove it.
    if (!sound.loop) engine::Destroy(object, (sound.clip ? sound.clip->Length() : 0.0f) + 0.1f);
}

// Works without pruning first, since references to destroyed sources give null and are skipped.
// Clearing the list makes IsPlaying answer false at once.
void SoundManager::StopSources(Sound& sound) {
    if (sound.source.empty()) return;
    for (const engine::Ref<engine::AudioSource>& ref : sound.source)
        if (engine::AudioSource* source = ref.Get()) {
            source->Stop();
            engine::Destroy(&source->Owner());
        }
    sound.source.clear();
}

void SoundManager::Stop(const std::string& name) {
    if (Sound* sound = Find(name)) StopSources(*sound);
}

void SoundManager::Stop(const std::string& name, const std::string& auth) {
    Sound* sound = Find(name);
    // The auth is kept per sound, not per source: when it matches the last play, sources started
    // with another auth are stopped too.
    if (!sound || sound->auth != auth) return;
    StopSources(*sound);
}

bool SoundManager::IsPlaying(const std::string& name) {
    Sound* sound = Find(name);
    if (!sound) return false;
    Prune(*sound);
    return !sound->source.empty();
}

bool SoundManager::IsPlayingArray(std::span<const std::string> names) {
    // A name the manager does not know says nothing about the others: it is skipped, not taken as the answer.
    for (const std::string& name : names) {
        Sound* sound = Find(name);
        if (!sound) continue;
        Prune(*sound);
        // The first live source settles the answer, so later names are neither looked up nor
        // pruned.
        if (!sound->source.empty()) return true;
    }
    return false;
}

}  // namespace Shardel
