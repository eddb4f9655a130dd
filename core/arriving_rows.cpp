// SPDX-License-Identifier: MIT
#include "arriving_rows.h"

const char *ArrivingRows::Failed::what() const noexcept {
    return "the picture's rows stopped arriving";
}

void ArrivingRows::arrive(int rows) {
    {
        // Setting the count under the mutex keeps a reader from missing it between its check and
        // its sleep.
        const std::lock_guard lock(mutex_);
        arrived_ = rows;
    }
    changed_.notify_all();
}

void ArrivingRows::fail() {
    {
        const std::lock_guard lock(mutex_);
        failed_ = true;
    }
    changed_.notify_all();
}

void ArrivingRows::await(int rows) const {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return arrived_ >= rows || failed_; });
    // The count decides, not failed_: rows that came in before the filler gave up can still be
    // read.
    if (arrived_ < rows)
        throw Failed();
}

bool ArrivingRows::awaitAll() const {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return arrived_ >= height_ || failed_; });
    return arrived_ >= height_;
}
