#include "tools/render/Progress.h"

#include <QElapsedTimer>

#include <cstdio>

#include <unistd.h>

namespace {

// How often the line is written again, in milliseconds.
constexpr qint64 kUpdateInterval = 100;

class TTerminalProgress final : public TOpenProgress {
public:
    TTerminalProgress() { FClock.start(); }
    ~TTerminalProgress() override
    {
        if (FWritten)
            std::fputc('\n', stderr);
    }
    TTerminalProgress(const TTerminalProgress&) = delete;
    TTerminalProgress& operator=(const TTerminalProgress&) = delete;

    bool Made(int made, int count) override
    {
        const qint64 now = FClock.elapsed();
        if (made < count && now - FWrittenAt < kUpdateInterval)
            return true;
        FWrittenAt = now;
        FWritten = true;
        std::fprintf(stderr, "\rgridscribe-render: %d of %d chunks made", made, count);
        std::fflush(stderr);
        return true;
    }

private:
    QElapsedTimer FClock;
    qint64 FWrittenAt = 0;
    bool FWritten = false;
};

} // namespace

std::unique_ptr<TOpenProgress> TerminalProgress(bool quiet)
{
    if (quiet || !::isatty(STDERR_FILENO))
        return nullptr;
    return std::make_unique<TTerminalProgress>();
}
