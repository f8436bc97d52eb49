#pragma once
// Which speed factor a knob offset selects. The joysticks compare the knob's distance from
// rest (a float) against their thresholds in double precision, so a distance of 0.04f
// (0.0399999991 as a double) still lies below 0.04 and 0.07f lies beyond 0.07.

namespace triform::speed_bands {

// Where the knob stands for the walking joysticks' rules.
enum class KnobZone {
    Back,  // closer than 0.03 to rest, or low (below 0.2 of the screen)
    Gap,   // from 0.03 to below 0.04: keeps the speed of the last step
    Walk,  // from 0.04 to 0.07
    Far,   // beyond 0.07, out of reach of the default radius 0.05
};
KnobZone knob_zone(double distance, bool low);

// The speed a rule chose, or Keep: the speed factor stays as it was.
enum class SpeedBand { Back, Walk, Run, Far, Keep };

// The Robot's and the Submarine's rule: backing wins, then the walk zone unless running,
// then running, then far.
SpeedBand stride_band(KnobZone zone, bool running);

// The armed walk's own rule, split at 0.04 alone: backing needs the knob close and low and
// not running, walking needs it off rest and not low and not running, running needs it not
// low; everything else keeps the speed.
SpeedBand armed_walk_band(double distance, bool low, bool running);

// One joystick's speed factor for each band.
struct BandSpeeds {
    float back;
    float walk;
    float run;
    float far;
};
// The factor of `band`; `current` for Keep.
float band_speed(SpeedBand band, const BandSpeeds& speeds, float current);

}  // namespace triform::speed_bands
