#include "platform/TextFile.h"

#include "platform/EInOutError.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif



namespace {

// Chunk files are mostly small, and 64 KiB already makes the write calls a vanishing share of a
// large one; a buffer above 128 KiB would be mapped and unmapped for every chunk file in the
// sanitizer builds.
constexpr std::size_t kWriteBufferSize = 64 * 1024;

int OpenOrThrow(const std::string& path, int flags, const char* action)
{
    int fd;
    do
        fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw EInOutError::FromErrno(action, path, errno);
    return fd;
}

void CloseOrThrow(int& fd, const std::string& path)
{
    const int result = ::close(fd);
    fd = -1;
    if (result != 0 && errno != EINTR)
        throw EInOutError::FromErrno("close", path, errno);
}

// The reader works on blocks of 64 bytes: for each it finds which bytes are blanks (code 0 to 32)
// and which are line ends (CR or LF, themselves blanks), as one bit per byte.
constexpr std::size_t kBlock = 64;
// Blocks are indexed a chunk at a time, so that the index stays small and in the cache.
constexpr std::size_t kChunk = 64 * kBlock;
// The index takes one entry per byte at most, plus the pending start and the spare entry
// Flatten may write past the last one.
constexpr std::size_t kBoundsSize = kChunk + 2;

struct TBlockBits {
    std::uint64_t Blank;
    std::uint64_t LineEnd;
};

#ifdef __SSE2__
// The bytes above 32 and the line ends of one 16-byte part of the block, 16 bits each.
struct TPartBits {
    std::uint64_t Text;
    std::uint64_t LineEnd;
};

TPartBits ClassifyPart(const char* bytes)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    // Adding 95 with saturation sets the top bit of exactly the bytes above 32.
    const __m128i text = _mm_adds_epu8(v, _mm_set1_epi8(95));
    const __m128i lineEnd = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
    return {static_cast<std::uint64_t>(_mm_movemask_epi8(text)), static_cast<std::uint64_t>(_mm_movemask_epi8(lineEnd))};
}

TBlockBits ClassifyBlock(const char* bytes)
{
    const TPartBits a = ClassifyPart(bytes);
    const TPartBits b = ClassifyPart(bytes + 16);
    const TPartBits c = ClassifyPart(bytes + 32);
    const TPartBits d = ClassifyPart(bytes + 48);
    return {~(a.Text | b.Text << 16 | c.Text << 32 | d.Text << 48),
            a.LineEnd | b.LineEnd << 16 | c.LineEnd << 32 | d.LineEnd << 48};
}

bool HasLineEnd(const char* bytes)
{
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    __m128i any = _mm_setzero_si128();
    for (int part = 0; part < 4; ++part) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
        any = _mm_or_si128(any, _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
    }
    return _mm_movemask_epi8(any) != 0;
}
#else
TBlockBits ClassifyBlock(const char* bytes)
{
    TBlockBits bits{0, 0};
    for (std::size_t i = 0; i < kBlock; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        bits.Blank |= std::uint64_t{c <= 32} << i;
        bits.LineEnd |= std::uint64_t{c == '\r' || c == '\n'} << i;
    }
    return bits;
}

bool HasLineEnd(const char* bytes)
{
    return std::memchr(bytes, '\r', kBlock) || std::memchr(bytes, '\n', kBlock);
}
#endif

// The first block from `block` on, before `stop`, that holds a line end, or the first block
// at or past `stop`. Inside a line, the blocks before it add no bound and leave the line state
// as it is, so a long line is passed over with this cheaper test alone.
std::size_t SkipToLineEnd(const char* bytes, std::size_t block, std::size_t stop)
{
    while (block < stop && !HasLineEnd(bytes + block))
        block += kBlock;
    return block;
}

// Appends base + the position of every set bit of `bits`, lowest first. The first four are
// written whatever their number, so that the usual block, with up to two lines, costs no branch
// that depends on it; a spare entry written past the last real one is overwritten later or never
// read.
std::uint32_t* Flatten(std::uint32_t* out, std::uint64_t bits, std::uint32_t base)
{
    for (int i = 0; i < 4; ++i) {
        // The top bit keeps the count of zeros defined, and free of a test, when no bit is left.
        *out = base + static_cast<std::uint32_t>(std::countr_zero(bits | std::uint64_t{1} << 63));
        out += bits != 0;
        bits &= bits - 1;
    }
    while (bits != 0) [[unlikely]] {
        *out++ = base + static_cast<std::uint32_t>(std::countr_zero(bits));
        bits &= bits - 1;
    }
    return out;
}

} // namespace

TTextReader::TTextReader(std::string path, std::size_t bufferSize) : FPath(std::move(path))
{
    FFd = OpenOrThrow(FPath, O_RDONLY, "open");
    Start(bufferSize);
}

TTextReader::TTextReader(int folder, const std::string& name, std::string path) : FPath(std::move(path))
{
    // Not blocking on the open: a named pipe put in the file's place would wait for a writer.
    do
        FFd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (FFd < 0 && errno == EINTR);
    if (FFd < 0)
        throw EInOutError::FromErrno("open", FPath, errno);
    struct stat info {};
    const int got = ::fstat(FFd, &info);
    const int error = errno;
    if (got != 0 || !S_ISREG(info.st_mode)) {
        ::close(FFd);
        FFd = -1;
        if (got != 0)
            throw EInOutError::FromErrno("open", FPath, error);
        if (S_ISDIR(info.st_mode))
            throw EInOutError::FromErrno("open", FPath, EISDIR);
        throw EInOutError("Cannot open '" + FPath + "': it is not an ordinary file");
    }
    Start(kBufferSize, &info);
}

TTextReader::TTextReader(TFileDescriptor file, std::string path) : FPath(std::move(path))
{
    FFd = file.Release();
    Start(kBufferSize);
}

TTextReader::TTextReader(TTextBytes bytes, std::string path) : FPath(std::move(path)), FMemory(bytes.Bytes)
{
    FCapacity = std::clamp<std::size_t>(FMemory.size(), 1, kBufferSize);
    FBuffer = std::make_unique_for_overwrite<char[]>(FCapacity + kBlock);
    FBounds = std::make_unique_for_overwrite<std::uint32_t[]>(kBoundsSize);
}

// `known` is what an fstat of the file already found, when one was made.
void TTextReader::Start(std::size_t bufferSize, const struct stat* known)
{
    struct stat info {};
    if (!known && ::fstat(FFd, &info) == 0)
        known = &info;
    // open() succeeds on a folder; reading one is refused here with the system's own reason.
    if (known && S_ISDIR(known->st_mode)) {
        ::close(FFd);
        FFd = -1;
        throw EInOutError::FromErrno("open", FPath, EISDIR);
    }
    FCapacity = std::clamp<std::size_t>(bufferSize, 1, kMaxBufferSize);
    if (known && S_ISREG(known->st_mode)) {
        // One byte more than the file holds reads it whole and finds its end with the next read.
        constexpr std::size_t kLeastBuffer = 4096;
        const auto size = static_cast<std::uint64_t>(std::max<off_t>(known->st_size, 0));
        FCapacity = static_cast<std::size_t>(std::min<std::uint64_t>(FCapacity, std::max<std::uint64_t>(size + 1, kLeastBuffer)));
    }
    FBuffer = std::make_unique_for_overwrite<char[]>(FCapacity + kBlock);
    FBounds = std::make_unique_for_overwrite<std::uint32_t[]>(kBoundsSize);
}

void TTextReader::Seek(std::uint64_t offset)
{
    if (FFd >= 0 && ::lseek(FFd, static_cast<off_t>(offset), SEEK_SET) != static_cast<off_t>(offset))
        throw EInOutError::FromErrno("read", FPath, errno);
    FEnd = FScanned = 0;
    FCount = FNext = 0;
    FBetweenLines = 1;
    FSpill.clear();
    FInLine = false;
    FRead = offset;
}

TTextReader::~TTextReader()
{
    if (FFd >= 0)
        ::close(FFd);
}

std::size_t TTextReader::ReadSome(char* into, std::size_t wanted)
{
    if (FFd < 0) {
        const std::size_t given = std::min<std::uint64_t>(wanted, FMemory.size() - std::min<std::uint64_t>(FRead, FMemory.size()));
        std::memcpy(into, FMemory.data() + FRead, given);
        return given;
    }
    for (;;) {
        const ssize_t got = ::read(FFd, into, wanted);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            throw EInOutError::FromErrno("read", FPath, errno);
    }
}

bool TTextReader::Fill()
{
    FScanned = 0;
    FEnd = 0;
    if (FRead >= FSizeLimit) {
        // One byte more tells a file that goes on past its size.
        char probe;
        FOverran = ReadSome(&probe, 1) > 0;
        return false;
    }
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(FCapacity, FSizeLimit - FRead));
    FEnd = ReadSome(FBuffer.get(), wanted);
    if (FEnd == 0)
        return false;
    FRead += FEnd;
    // Spaces after the bytes read fill the last block: blanks that are no line end leave the
    // line state of the last real byte as it was and add no bound.
    std::memset(FBuffer.get() + FEnd, ' ', kBlock);
    return true;
}

// Adds the bounds of the next chunk of the buffer to the index, keeping a start whose end is
// still to come. A line starts at a byte above 32 whose preceding blanks (back to the last byte
// above 32 or the start of the file) hold a line end, and ends at the first line end after its
// start. Adding the line-end bits to the blank bits finds both at once: within a run of blanks,
// the carry starts at its first line end and runs to the run's end, so that first line end is
// left a 0 and the byte above 32 after the run receives a 1. The carry out of a block goes on
// into the next one, and from one buffer into the next.
void TTextReader::IndexChunk()
{
    std::uint32_t* out = FBounds.get();
    if (FNext < FCount)
        *out++ = FBounds[FNext];
    FNext = 0;
    const std::size_t stop = std::min(FScanned + kChunk, FEnd);
    const char* bytes = FBuffer.get();
    std::size_t block = FScanned;
    std::uint64_t betweenLines = FBetweenLines;
    for (; block < stop; block += kBlock) {
        const TBlockBits bits = ClassifyBlock(bytes + block);
        if (betweenLines == 0 && bits.LineEnd == 0) {
            block = SkipToLineEnd(bytes, block + kBlock, stop) - kBlock;
            continue;
        }
        const std::uint64_t partial = bits.Blank + bits.LineEnd;
        const std::uint64_t sum = partial + betweenLines;
        betweenLines = (partial < bits.Blank) | (sum < partial);
        const std::uint64_t starts = sum & ~bits.Blank;
        const std::uint64_t ends = bits.LineEnd & ~sum;
        out = Flatten(out, starts | ends, static_cast<std::uint32_t>(block));
    }
    FScanned = block;
    FBetweenLines = betweenLines;
    FCount = static_cast<std::uint32_t>(out - FBounds.get());
}

bool TTextReader::NextLineSlow(std::string_view& line)
{
    std::string_view rest;
    while (NextPiece(rest)) {
    }
    while (FCount - FNext < 2) {
        if (FScanned < FEnd)
            IndexChunk();
        else if (FNext < FCount)
            return LineAcrossRefills(line);
        else if (!Fill())
            return false;
    }
    return NextLine(line);
}

// The line that starts at the pending start runs on past the end of the buffer: it is gathered
// in FSpill up to its end in a later buffer, or to the end of the file, or until it holds one
// byte more than the line limit; the rest is left to NextPiece.
bool TTextReader::LineAcrossRefills(std::string_view& line)
{
    const std::size_t kept = FLineLimit == SIZE_MAX ? SIZE_MAX : FLineLimit + 1;
    FSpill.clear();
    // Room for all that is kept at once: growing by doubling would hold the old and the new
    // copy together, three times as much.
    if (kept != SIZE_MAX)
        FSpill.reserve(kept);
    FPieceAt = FBounds[FNext];
    FPieceStop = FEnd;
    FPieceLast = false;
    FCount = FNext = 0;
    FInLine = true;
    std::string_view piece;
    while (FSpill.size() < kept && NextPiece(piece)) {
        const std::size_t taken = std::min(piece.size(), kept - FSpill.size());
        FSpill.append(piece.data(), taken);
        FPieceAt -= piece.size() - taken;
    }
    line = FSpill;
    return true;
}

bool TTextReader::NextPiece(std::string_view& piece)
{
    while (FInLine) {
        if (FPieceAt < FPieceStop) {
            piece = {FBuffer.get() + FPieceAt, FPieceStop - FPieceAt};
            FPieceAt = FPieceStop;
            return true;
        }
        if (FPieceLast) {
            // Inside a line, the first bound is its end.
            FCount = FPieceCount;
            FNext = 1;
            FInLine = false;
        } else if (FScanned >= FEnd && !Fill()) {
            FInLine = false;   // the last line has no line end
        } else {
            FPieceAt = FScanned;
            IndexChunk();
            FPieceStop = std::min(FScanned, FEnd);
            if (FCount > 0) {
                FPieceStop = FBounds[0];
                FPieceLast = true;
                FPieceCount = FCount;
                FCount = 0;
            }
        }
    }
    return false;
}

void TTextReader::Close()
{
    if (FFd >= 0)
        CloseOrThrow(FFd, FPath);
}

TTextWriter::TTextWriter(std::string path) : FPath(std::move(path))
{
    // A symbolic link in the file's place is refused, not written through: emptying the file it
    // points to would destroy data outside the folder the file was meant for.
    FFd = OpenOrThrow(FPath, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, "create");
    FCapacity = kWriteBufferSize;
    FBuffer = std::make_unique_for_overwrite<char[]>(FCapacity);
}

TTextWriter::TTextWriter(int folder, const std::string& name, std::string path) : FPath(std::move(path))
{
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    do
        FFd = ::openat(folder, name.c_str(), kFlags, 0666);
    while (FFd < 0 && errno == EINTR);
    if (FFd < 0 && errno == EEXIST) {
        // What stands under the name goes, and the file is made anew in its place.
        if (::unlinkat(folder, name.c_str(), 0) != 0)
            throw EInOutError::FromErrno("create", FPath, errno);
        do
            FFd = ::openat(folder, name.c_str(), kFlags, 0666);
        while (FFd < 0 && errno == EINTR);
    }
    if (FFd < 0)
        throw EInOutError::FromErrno("create", FPath, errno);
    FCapacity = kWriteBufferSize;
    FBuffer = std::make_unique_for_overwrite<char[]>(FCapacity);
}

TTextWriter::~TTextWriter()
{
    // A writer dropped without Close (an exception is on its way out) still leaves every line
    // written so far in the file; a failure now has nobody left to report it to.
    if (FFd < 0)
        return;
    try {
        Flush();
    } catch (const EInOutError&) {
    }
    ::close(FFd);
}

void TTextWriter::WriteLine(std::string_view line)
{
    Append(line);
    Append(kLineEnd);
}

void TTextWriter::Append(std::string_view bytes)
{
    if (FUsed + bytes.size() > FCapacity) {
        Flush();
        if (bytes.size() > FCapacity) {
            // A line longer than the buffer goes out directly.
            WriteAll(bytes);
            return;
        }
    }
    std::memcpy(FBuffer.get() + FUsed, bytes.data(), bytes.size());
    FUsed += bytes.size();
}

void TTextWriter::Flush()
{
    const std::string_view held(FBuffer.get(), FUsed);
    // What was held is given up even when the write fails: the file is then bad anyway.
    FUsed = 0;
    WriteAll(held);
}

void TTextWriter::WriteAll(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t put = ::write(FFd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR)
                continue;
            throw EInOutError::FromErrno("write", FPath, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
}

void TTextWriter::Close()
{
    if (FFd < 0)
        return;
    try {
        Flush();
    } catch (...) {
        ::close(FFd);
        FFd = -1;
        throw;
    }
    CloseOrThrow(FFd, FPath);
}
