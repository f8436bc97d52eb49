// The speed bands at their boundaries. The knob's distance is a float compared in double
// precision, so the float values at the thresholds fall on the side their double value lies.
#include "game/controls/speed_bands.h"

#include <gtest/gtest.h>

#include <cmath>

namespace triform {
namespace {

using speed_bands::KnobZone;
using speed_bands::SpeedBand;

struct ZoneCase {
    float distance;
    bool low;
    KnobZone zone;
};

TEST(SpeedBands, KnobZoneBoundaries) {
    const ZoneCase cases[] = {
        {0.0f, false, KnobZone::Back},
        {0.03f, false, KnobZone::Back},  // 0.0299999993 as a double
        {std::nextafter(0.03f, 1.0f), false, KnobZone::Gap},
        {0.035f, false, KnobZone::Gap},
        {0.04f, false, KnobZone::Gap},  // 0.0399999991 as a double
        {std::nextafter(0.04f, 1.0f), false, KnobZone::Walk},
        {0.05f, false, KnobZone::Walk},  // the default radius
        {std::nextafter(0.07f, 0.0f), false, KnobZone::Walk},
        {0.07f, false, KnobZone::Far},  // 0.0700000003 as a double
        {0.2f, false, KnobZone::Far},
        // A low knob backs up at any distance.
        {0.05f, true, KnobZone::Back},
        {0.2f, true, KnobZone::Back},
    };
    for (const ZoneCase& c : cases) {
        EXPECT_EQ(speed_bands::knob_zone(c.distance, c.low), c.zone)
            << "distance " << c.distance << (c.low ? " low" : "");
    }
}

struct StrideCase {
    KnobZone zone;
    bool running;
    SpeedBand band;
};

TEST(SpeedBands, StrideRuleBacksFirstAndRunsOverTheWalkZone) {
    const StrideCase cases[] = {
        {KnobZone::Back, false, SpeedBand::Back}, {KnobZone::Back, true, SpeedBand::Back},
        {KnobZone::Walk, false, SpeedBand::Walk}, {KnobZone::Walk, true, SpeedBand::Run},
        {KnobZone::Gap, false, SpeedBand::Keep},  {KnobZone::Gap, true, SpeedBand::Run},
        {KnobZone::Far, false, SpeedBand::Far},   {KnobZone::Far, true, SpeedBand::Run},
    };
    for (const StrideCase& c : cases) {
        EXPECT_EQ(speed_bands::stride_band(c.zone, c.running), c.band)
            << "zone " << static_cast<int>(c.zone) << (c.running ? " running" : "");
    }
}

struct ArmedCase {
    float distance;
    bool low;
    bool running;
    SpeedBand band;
};

TEST(SpeedBands, ArmedWalkSplitsAtOneThreshold) {
    const ArmedCase cases[] = {
        {0.0f, true, false, SpeedBand::Back},
        {0.04f, true, false, SpeedBand::Back},                        // 0.04f lies below 0.04
        {std::nextafter(0.04f, 1.0f), true, false, SpeedBand::Keep},  // low and far: no rule
        {0.01f, false, false, SpeedBand::Keep},                       // near rest but high: no rule
        {std::nextafter(0.04f, 1.0f), false, false, SpeedBand::Walk},
        {0.2f, false, false, SpeedBand::Walk},  // no upper bound
        {0.0f, false, true, SpeedBand::Run},
        {0.0f, true, true, SpeedBand::Keep},  // running does not back up
    };
    for (const ArmedCase& c : cases) {
        EXPECT_EQ(speed_bands::armed_walk_band(c.distance, c.low, c.running), c.band)
            << "distance " << c.distance << (c.low ? " low" : "") << (c.running ? " running" : "");
    }
}

}  // namespace
}  // namespace triform
