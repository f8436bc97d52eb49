/*
 * Keeps the books on which channel slots are in use and how far each sound has played, without
 * touching a device. A caller takes an index from free_index, passes it to open and keeps the
 * returned handle, which find turns back into a slot while that same sound holds it. Closing only
 * clears the used flag; the next open resets the rest.
 */
#include "platform/audio/audio_backend.h"

#include <cmath>

namespace triform {

int ChannelTable::free_index() const {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i].used) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

AudioChannel ChannelTable::open(int index, double length, bool loop) {
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    // A new serial makes handles to the slot's previous sound fail in find, although their index
    // still matches.
    slot.serial += 1;
    slot.used = true;
    slot.loop = loop;
    slot.paused = false;
    slot.length = length;
    slot.position = 0.0;
    return AudioChannel{index, slot.serial};
}

ChannelTable::Slot* ChannelTable::find(AudioChannel channel) {
    return const_cast<Slot*>(static_cast<const ChannelTable*>(this)->find(channel));
}

const ChannelTable::Slot* ChannelTable::find(AudioChannel channel) const {
    if (channel.index < 0 || static_cast<std::size_t>(channel.index) >= slots_.size()) {
        return nullptr;
    }
    const Slot& slot = slots_[static_cast<std::size_t>(channel.index)];
    return slot.used && slot.serial == channel.serial ? &slot : nullptr;
}

void ChannelTable::close(AudioChannel channel) {
    if (Slot* slot = find(channel)) {
        slot->used = false;
    }
}

void ChannelTable::advance(double seconds, bool all_paused, bool finish) {
    if (all_paused) {
        return;
    }
    for (Slot& slot : slots_) {
        if (!slot.used || slot.paused) {
            continue;
        }
        slot.position += seconds;
        if (slot.loop) {
            // With length 2.0 a position of 2.5 wraps to 0.5; a zero length is held at 0 because
            // fmod by zero gives NaN.
            slot.position = slot.length > 0.0 ? std::fmod(slot.position, slot.length) : 0.0;
        } else if (slot.position >= slot.length) {
            slot.position = slot.length;
            if (finish) {
                slot.used = false;
            }
        }
    }
}

}  // namespace triform
