// Runner query {"sounds": true}: every play a sound source was asked for since the last sounds
// query, in order: [{"source": path, "clip": name, "one_shot": bool}, ...].
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/runner/runner_args.h"
#include "platform/runner/runner_table.h"

namespace triform {

void add_audio_commands(RunnerTable& table) {
    table.add_query("sounds", [](RunnerArgs& a, nlohmann::json& value) {
        Scene* scene = a.engine().scene();
        AudioSystem* audio = scene != nullptr ? scene->system<AudioSystem>() : nullptr;
        if (audio == nullptr) {
            return a.fail("the running scene has no AudioSystem (install_audio was not called)");
        }
        value = nlohmann::json::array();
        for (const AudioRuntime::Play& play : audio->runtime().take_plays()) {
            value.push_back(
                {{"source", play.source}, {"clip", play.clip}, {"one_shot", play.one_shot}});
        }
        return true;
    });
}

}  // namespace triform
