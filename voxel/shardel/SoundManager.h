#pragma once
// Plays the named sounds of the Shardel engine (a removal plays its voxel object's destruction sound at the hit
// point). One manager lives from the first scene that holds one until the application ends; a later copy removes
// its own object. Every play makes a child object "<name> source" with an audio source, so that plays of one
// sound overlap; a non-looping one is destroyed when its clip has played (clip length + 0.1 s). Each sound keeps
// the list of its sources; destroyed ones stay in it until the next play or question about that sound prunes
// them.
// Threading: main thread only.

#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "voxel/shardel/Sound.h"

namespace Shardel {

/// The sound manager of the Shardel engine.
class SoundManager : public engine::Behaviour<SoundManager> {
public:
    /// The single live manager, or none.
    static inline engine::Ref<SoundManager> instance;

    std::vector<Sound> sounds;  ///< the known sounds (scene data)

    /// Becomes the instance (kept across scene loads), or removes its object when another manager is it.
    void Awake() override;
    void OnDestroy() override;

    /// Plays the sound once more at the manager's position, whatever plays already.
    void Play(const std::string& name, const std::string& auth);
    /// As above; with `ignoreExisting` false nothing plays while a source of the sound is alive.
    void Play(const std::string& name, const std::string& auth, bool ignoreExisting);
    /// Plays at world position `pos`, volume times `volumescale`, pitch drawn around `pitch` when `pitchRandomize`,
    /// fully spatial when the sound says use3Daudio.
    void Play(const std::string& name, const std::string& auth, bool ignoreExisting, engine::Vector3 pos,
              bool pitchRandomize, float volumescale);
    /// Stops and removes every live source of the sound.
    void Stop(const std::string& name);
    /// The same, only when the sound's last play came with this `auth`.
    void Stop(const std::string& name, const std::string& auth);
    /// True when a source of the sound is alive.
    bool IsPlaying(const std::string& name);
    /// True when a source of one of the sounds is alive; names the manager does not know are skipped (warned).
    bool IsPlayingArray(std::span<const std::string> names);

    /// The sound called `name`, or nullptr with the warning "Sound whit name <name> not found!".
    Sound* Find(const std::string& name);

private:
    struct Placement {
        bool positional = false;
        engine::Vector3 position;  ///< world, for the positional play
        bool pitchRandomize = false;
        float volumeScale = 1;
    };
    void PlaySound(Sound& sound, const std::string& auth, const Placement& placement);
    static void Prune(Sound& sound);
    static void StopSources(Sound& sound);
};

}  // namespace Shardel
