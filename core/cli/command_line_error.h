// SPDX-License-Identifier: MIT
#pragma once

#include "error.h"

// A command-line failure: usage (exit 2, with the help hint) or failure (exit 1).
class CommandLineError : public Error {
public:
    enum class Case { usage, failure };

    CommandLineError(Case errorCase, const QString &message) : Error(message), case_(errorCase) {}
    Case errorCase() const { return case_; }
    const QString &message() const { return description(); }

    friend bool operator==(const CommandLineError &a, const CommandLineError &b) {
        return a.case_ == b.case_ && a.message() == b.message();
    }

private:
    Case case_;
};
