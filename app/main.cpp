// SPDX-License-Identifier: MIT
// Process entry: a trigger word runs the windowless command line, anything else opens the window.
#include "cli/command_line_parser.h"
#include "cli/headless_export.h"
#include "window_entry.h"

#include <QCoreApplication>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

// One write per line, so lines never interleave with anything else written to the stream.
void writeLine(std::FILE *stream, const QString &line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// Standard error is to carry only the program's own warnings and errors, but the image libraries
// write their own complaints about a damaged file there (libpng straight to the descriptor, Qt
// through its messages). The program's lines go to a copy of the stream, the descriptor itself to
// /dev/null. When any step fails, everything simply stays on standard error.
std::FILE *programErrorStream() {
    const int copy = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return stderr;
    std::FILE *const stream = ::fdopen(copy, "w");
    if (!stream) {
        ::close(copy);
        return stderr;
    }
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) {
        std::fclose(stream);
        return stderr;
    }
    ::dup2(null, STDERR_FILENO);
    ::close(null);
    return stream;
}

// Standard output in blocks of whole lines of at most PIPE_BUF bytes: a pipe takes a block that
// size in one piece, so a line still never mixes with what other processes write to the same pipe
// (xargs -P), while the 500 lines of a large library's listing take a few writes instead of 500.
class LineBlocks {
public:
    ~LineBlocks() { flush(); }
    void add(const QString &line) {
        const QByteArray bytes = line.toUtf8() + '\n';
        if (pending_.size() + bytes.size() > PIPE_BUF)
            flush();
        pending_ += bytes;
    }
    void flush() {
        if (pending_.isEmpty())
            return;
        std::fwrite(pending_.constData(), 1, size_t(pending_.size()), stdout);
        std::fflush(stdout);
        pending_.clear();
    }

private:
    QByteArray pending_;
};

[[noreturn]] void runCommandLine(int argc, char **argv, const QStringList &arguments) {
    std::FILE *const errors = programErrorStream();
    // A core application only, for the image plugins; no window system is touched.
    const QCoreApplication core(argc, argv);
    const BezelLibrary library;
    LineBlocks out;
    // What standard output holds goes first, so the two streams keep the order of their lines.
    const int code = HeadlessExport::runCommandLine(
        arguments, library, [&out](const QString &line) { out.add(line); },
        [&out, errors](const QString &line) {
            out.flush();
            writeLine(errors, line);
        });
    // The command is done: its file synced and in place, its threads joined. Taking down Qt's
    // objects and the libraries' statics would only keep the caller waiting, so the streams are
    // flushed and the process ends here.
    out.flush();
    std::fflush(nullptr);
    std::_Exit(code);
}

// The window's module lies where the build and the package put it relative to the executable,
// as the shipped bezels do; loading it is the only step that brings in Qt Widgets.
int runWindow(int argc, char **argv) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path module = (program.parent_path() / SHOTMOUNT_WINDOW_MODULE).lexically_normal();
    void *const handle = error ? nullptr : ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto entry =
        handle ? reinterpret_cast<decltype(&shotmountWindowMain)>(::dlsym(handle, "shotmountWindowMain"))
               : nullptr;
    if (!entry) {
        const QString reason =
            error ? QStringLiteral("/proc/self/exe: ") + QString::fromStdString(error.message())
                  : QString::fromLocal8Bit(::dlerror());
        writeLine(stderr, QStringLiteral("エラー: ウィンドウの部品を読み込めません（") + reason +
                              QStringLiteral("）。インストールし直してください"));
        return 1;
    }
    return entry(argc, argv);
}

} // namespace

int main(int argc, char **argv) {
    const QStringList arguments = HeadlessExport::argumentsFrom(argc, argv);
    if (HeadlessExport::isCommandLineInvocation(arguments))
        runCommandLine(argc, argv, arguments);
    return runWindow(argc, argv);
}
