#include "tools/render/Progress.h"

#include <QElapsedTimer>

#include <cstdio>
#include <memory>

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

    bool Splitting(std::uint64_t read, std::uint64_t size) override
    {
        if (Due(false))
            Write("%llu of %llu bytes read into chunk files", static_cast<unsigned long long>(read),
                  static_cast<unsigned long long>(size));
        return true;
    }

    bool Made(int made, int count) override
    {
        if (Due(made >= count))
            Write("%d of %d chunks made", made, count);
        return true;
    }

private:
    // Whether the line is to be written again now: a few times a second, and at the end.
    bool Due(bool last)
    {
        const qint64 now = FClock.elapsed();
        if (!last && FWritten && now - FWrittenAt < kUpdateInterval)
            return false;
        FWrittenAt = now;
        return true;
    }

    template <class... Values>
    void Write(const char* format, Values... values)
    {
        // The line is cleared first: a shorter one would leave the end of the longer one before it.
        std::fputs("\r\033[Kgridscribe-render: ", stderr);
        std::fprintf(stderr, format, values...);
        std::fflush(stderr);
        FWritten = true;
    }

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

TRunProgress TerminalRunProgress(bool quiet)
{
    if (quiet || !::isatty(STDERR_FILENO))
        return {};
    // The line is ended when the last copy of the progress goes, after the running.
    struct TLine {
        QElapsedTimer Clock;
        qint64 WrittenAt = 0;
        bool Written = false;
        TLine() { Clock.start(); }
        ~TLine()
        {
            if (Written)
                std::fputc('\n', stderr);
        }
    };
    const auto line = std::make_shared<TLine>();
    return [line](int chunk, int chunks, std::uint64_t generation, std::uint64_t generations) {
        const qint64 now = line->Clock.elapsed();
        if (line->Written && now - line->WrittenAt < kUpdateInterval)
            return;
        line->WrittenAt = now;
        line->Written = true;
        std::fprintf(stderr, "\r\033[Kgridscribe-render: chunk %d of %d, generation %llu of %llu", chunk, chunks,
                     static_cast<unsigned long long>(generation), static_cast<unsigned long long>(generations));
        std::fflush(stderr);
    };
}
