// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QSize>
#include <QtGlobal>
#include <thread>

// Whole pictures and files are asked to live in 2 MiB pages where the system allows it: a fresh
// process otherwise takes a page fault for every 4 KiB it first writes, which on a virtual machine
// costs more than the writing (12 ms for a 12 MB picture against 1 ms in huge pages).
namespace HugePages {

// Advises the kernel to back the whole 2 MiB pages inside [data, data + size) with huge pages.
// Pays only before the memory is first written, or for a file's mapping, before its pages are read
// from the disk; does nothing where transparent huge pages are off or the range holds none.
void advise(void *data, qsizetype size);

// Memory for a whole picture or file: from 1 MiB on aligned to huge pages, rounded up to whole ones
// and advised as above, so that every page of it can be a huge one. Freed with std::free; null
// when memory runs out.
void *allocate(qsizetype size);

// Faults in the pages of fresh memory on a thread of its own while the caller writes it, first
// [from, end) and then [start, from), so that the writer, starting at from, finds its pages ready
// instead of waiting for each to be cleared. The contents are never touched. Joined when destroyed.
class Populating {
public:
    Populating(void *data, qsizetype size, qsizetype from);
    ~Populating();
    Populating(const Populating &) = delete;
    Populating &operator=(const Populating &) = delete;

private:
    std::thread thread_;
};

// An image of that size and format whose pixels are allocated so; null when memory runs out. What
// QImage(size, format) gives, pixels uninitialised as there.
QImage image(QSize size, QImage::Format format);

} // namespace HugePages
