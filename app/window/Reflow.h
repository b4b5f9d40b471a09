#pragma once
// What the reflow keeps between its slices: the widths the stack is laid out for, and how far the
// re-wrapping of the prose boxes at a new width has come. The reflow itself is the main window's
// (Reflow, FinishReflow): the boxes in view are wrapped and the stack placed at once, the others
// a slice at a time from the event loop.

#include <QTimer>

#include <chrono>
#include <vector>

struct TReflow {
    // A resize has settled when the window has kept its size this long.
    static constexpr std::chrono::milliseconds kSettle{40};
    // A slice of the work holds the event loop up this long at most.
    static constexpr std::chrono::milliseconds kSlice{8};

    // The widths the stack is laid out (or being laid out) for: the prose boxes' and the
    // window's outer one, on which the boards are centred.
    int ProseWidth = 0;
    int FormWidth = 0;
    // For every chunk, its prose box's display lines at ProseWidth once wrapped there, else -1;
    // element 0 stays unused. Empty while no reflow is under way.
    std::vector<int> Lines;
    int Unwrapped = 0;
    // The next chunks to wrap: below the view downwards, then above it upwards.
    int Down = 0;
    int Up = 0;
    // Once every box is wrapped and the stack placed, the parked controls' widgets follow their
    // places from this index on.
    int ParkedFrom = 0;

    QTimer Settle;
    QTimer Slices;
};
