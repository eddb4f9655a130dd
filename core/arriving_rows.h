// SPDX-License-Identifier: MIT
#pragma once

#include <condition_variable>
#include <exception>
#include <mutex>

// How far one thread has got in filling a picture from the top while other threads already read
// it: a reader waits until the rows it needs are in. The filler either brings every row or gives
// up part way, and then every reader still waiting, or waiting later, is told so.
class ArrivingRows {
public:
    // Thrown to a reader whose rows will not come.
    class Failed : public std::exception {
    public:
        const char *what() const noexcept override;
    };

    explicit ArrivingRows(int height) : height_(height) {}

    // Rows [0, rows) are final.
    void arrive(int rows);
    // No more rows will come.
    void fail();
    // Waits until rows [0, rows) are in; throws Failed when the filler gave up before that.
    void await(int rows) const;
    // Waits until the filler has brought every row or given up; whether it brought them all.
    bool awaitAll() const;

private:
    const int height_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    int arrived_ = 0;
    bool failed_ = false;
};
