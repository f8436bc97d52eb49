/*
 * Keeps each started sound as a slot in a channel table and answers the queries from that table;
 * the volume given to play has no effect.
 */
#include "platform/audio/null_audio_backend.h"

namespace triform {

bool NullAudioBackend::load(AudioClip& clip, std::string&) {
    clip.backend_slot = 0;  // nothing to decode: the length from the header is all it needs
    return true;
}

AudioChannel NullAudioBackend::play(const AudioClip& clip, float, bool loop) {
    const int index = channels_.free_index();
    // A silent clip and a table without a free slot get the same answer: an empty channel.
    if (clip.silent || index < 0) {
        return {};
    }
    return channels_.open(index, clip.length_seconds, loop);
}

void NullAudioBackend::set_paused(AudioChannel channel, bool paused) {
    if (ChannelTable::Slot* slot = channels_.find(channel)) {
        slot->paused = paused;
    }
}

bool NullAudioBackend::is_playing(AudioChannel channel) const {
    return channels_.find(channel) != nullptr;
}

double NullAudioBackend::position(AudioChannel channel) const {
    // A channel that is no longer found reads as 0 instead of failing.
    const ChannelTable::Slot* slot = channels_.find(channel);
    return slot != nullptr ? slot->position : 0.0;
}

int NullAudioBackend::playing_count() const {
    int count = 0;
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        count += channels_.slot(static_cast<int>(i)).used ? 1 : 0;
    }
    return count;
}

}  // namespace triform
