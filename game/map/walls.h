// The wall probe: which sides of a 48 x 24 feet box touch a blocked cell. The princess, the
// damenzu and the walking enemies each carry such a box at their own place in their sprite and
// read it once per frame, before they move.
#pragma once

struct Blocked {
    bool up, down, left, right;
};

// The box's top-left corner is world pixel (left, top). Six probes run along the top and bottom
// edges from 4 pixels in, every 8 pixels; three along each side, likewise; cells off the map
// count as walls.
Blocked feetBlocked(int left, int top);
