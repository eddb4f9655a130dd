// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

// A number of clockwise quarter turns, always kept in 0...3.
class Rotation {
public:
    Rotation() = default;
    // A C++ remainder keeps the sign of the dividend, so 4 is added before the second one: -1
    // stays -1, becomes 3 and remains 3, while 4 gives 0.
    explicit Rotation(qint64 quarterTurns) : quarterTurns_(((quarterTurns % 4) + 4) % 4) {}

    static Rotation none() { return Rotation(); }

    qint64 quarterTurns() const { return quarterTurns_; }
    bool isIdentity() const { return quarterTurns_ == 0; }
    bool swapsAxes() const { return quarterTurns_ % 2 == 1; }
    Rotation rotatedClockwise() const { return Rotation(quarterTurns_ + 1); }
    // From 0 this passes -1, which the constructor wraps to 3.
    Rotation rotatedCounterClockwise() const { return Rotation(quarterTurns_ - 1); }

    friend bool operator==(const Rotation &, const Rotation &) = default;

private:
    qint64 quarterTurns_ = 0;
};
