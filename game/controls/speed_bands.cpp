/*
 * Turns a knob offset into a speed factor in two steps: a rule picks a band from the distance and
 * the low and running flags, then band_speed looks that band up in one joystick's table. The rules
 * keep no state, and the order of their tests matters, since an earlier match hides the later
 * ones.
 */
#include "game/controls/speed_bands.h"

namespace triform::speed_bands {

KnobZone knob_zone(double distance, bool low) {
    if (distance < 0.03 || low) {
        return KnobZone::Back;
    }
    if (distance >= 0.04 && distance <= 0.07) {
        return KnobZone::Walk;
    }
    if (distance > 0.07) {
        return KnobZone::Far;
    }
    // A distance of 0.035 that is not low fails all three tests and lands here.
    return KnobZone::Gap;
}

SpeedBand stride_band(KnobZone zone, bool running) {
    if (zone == KnobZone::Back) {
        return SpeedBand::Back;
    }
    if (zone == KnobZone::Walk && !running) {
        return SpeedBand::Walk;
    }
    if (running) {
        return SpeedBand::Run;
    }
    if (zone == KnobZone::Far) {
        return SpeedBand::Far;
    }
    return SpeedBand::Keep;
}

SpeedBand armed_walk_band(double distance, bool low, bool running) {
    if (distance < 0.04 && low && !running) {
        return SpeedBand::Back;
    }
    if (distance >= 0.04 && !low && !running) {
        return SpeedBand::Walk;
    }
    if (running && !low) {
        return SpeedBand::Run;
    }
    // A low knob at 0.05 ends here, running or not.
    return SpeedBand::Keep;
}

float band_speed(SpeedBand band, const BandSpeeds& speeds, float current) {
    switch (band) {
        case SpeedBand::Back:
            return speeds.back;
        case SpeedBand::Walk:
            return speeds.walk;
        case SpeedBand::Run:
            return speeds.run;
        case SpeedBand::Far:
            return speeds.far;
        case SpeedBand::Keep:
            break;
    }
    return current;
}

}  // namespace triform::speed_bands
