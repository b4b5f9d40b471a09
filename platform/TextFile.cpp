#include "platform/TextFile.h"

#include "platform/EInOutError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kWriteBufferSize = 256 * 1024;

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

// The index of the first `byte` in buffer[from, to), or `to`.
std::size_t Find(const char* buffer, char byte, std::size_t from, std::size_t to)
{
    const void* hit = std::memchr(buffer + from, byte, to - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - buffer) : to;
}

} // namespace

TTextReader::TTextReader(std::string path, std::size_t bufferSize) : path_(std::move(path))
{
    fd_ = OpenOrThrow(path_, O_RDONLY, "open");
    // open() succeeds on a folder; reading one is refused here with the system's own reason.
    struct stat info {};
    if (::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        throw EInOutError::FromErrno("open", path_, EISDIR);
    }
    capacity_ = bufferSize;
    buffer_ = std::make_unique_for_overwrite<char[]>(capacity_);
}

TTextReader::~TTextReader()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool TTextReader::Fill()
{
    for (;;) {
        const ssize_t got = ::read(fd_, buffer_.get(), capacity_);
        if (got > 0) {
            pos_ = 0;
            end_ = static_cast<std::size_t>(got);
            nextLf_ = Find(buffer_.get(), '\n', 0, end_);
            return true;
        }
        if (got == 0)
            return false;
        if (errno != EINTR)
            throw EInOutError::FromErrno("read", path_, errno);
    }
}

bool TTextReader::SeekEof()
{
    for (;;) {
        while (pos_ < end_) {
            if (static_cast<unsigned char>(buffer_[pos_]) > 32)
                return false;
            ++pos_;
        }
        if (!Fill())
            return true;
    }
}

void TTextReader::ReadLine(std::string& line)
{
    line.clear();
    for (;;) {
        // The line ends at the first CR before the next LF, else at that LF. The LF found is
        // kept, so a buffer of lines that end in CR alone is searched for LF only once.
        if (nextLf_ < pos_)
            nextLf_ = Find(buffer_.get(), '\n', pos_, end_);
        const std::size_t stop = Find(buffer_.get(), '\r', pos_, nextLf_);
        line.append(buffer_.get() + pos_, buffer_.get() + stop);
        pos_ = stop;
        if (stop != end_)
            break;
        if (!Fill())
            return;   // the last line has no line end
    }
    // Consume the line end: LF, CR, or CR LF (whose LF may lie in the next buffer).
    const bool cr = buffer_[pos_] == '\r';
    ++pos_;
    if (cr) {
        if (pos_ == end_ && !Fill())
            return;
        if (buffer_[pos_] == '\n')
            ++pos_;
    }
}

void TTextReader::Close()
{
    if (fd_ >= 0)
        CloseOrThrow(fd_, path_);
}

TTextWriter::TTextWriter(std::string path) : path_(std::move(path))
{
    fd_ = OpenOrThrow(path_, O_WRONLY | O_CREAT | O_TRUNC, "create");
    capacity_ = kWriteBufferSize;
    buffer_ = std::make_unique_for_overwrite<char[]>(capacity_);
}

TTextWriter::~TTextWriter()
{
    // A writer dropped without Close (an exception is on its way out) still leaves every line
    // written so far in the file; a failure now has nobody left to report it to.
    if (fd_ < 0)
        return;
    try {
        Flush();
    } catch (const EInOutError&) {
    }
    ::close(fd_);
}

void TTextWriter::WriteLine(std::string_view line)
{
    Append(line);
    Append("\r\n");
}

void TTextWriter::Append(std::string_view bytes)
{
    if (used_ + bytes.size() > capacity_) {
        Flush();
        if (bytes.size() > capacity_) {
            // A line longer than the buffer goes out directly.
            std::string_view rest = bytes;
            while (!rest.empty()) {
                const ssize_t put = ::write(fd_, rest.data(), rest.size());
                if (put < 0) {
                    if (errno == EINTR)
                        continue;
                    throw EInOutError::FromErrno("write", path_, errno);
                }
                rest.remove_prefix(static_cast<std::size_t>(put));
            }
            return;
        }
    }
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
}

void TTextWriter::Flush()
{
    std::size_t done = 0;
    while (done < used_) {
        const ssize_t put = ::write(fd_, buffer_.get() + done, used_ - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            used_ = 0;
            throw EInOutError::FromErrno("write", path_, errno);
        }
        done += static_cast<std::size_t>(put);
    }
    used_ = 0;
}

void TTextWriter::Close()
{
    if (fd_ < 0)
        return;
    try {
        Flush();
    } catch (...) {
        ::close(fd_);
        fd_ = -1;
        throw;
    }
    CloseOrThrow(fd_, path_);
}
