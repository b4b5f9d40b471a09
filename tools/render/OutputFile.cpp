#include "tools/render/OutputFile.h"

#include "tools/render/Interrupt.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How many random temporary names are tried before giving up.
constexpr int kNameTries = 100;

// A name beside `name` that nobody else uses: ".NAME.XXXXXX" with six random letters.
std::string TemporaryName(const std::string& name, std::mt19937& random)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string temporary = "." + name + ".";
    for (int i = 0; i < 6; ++i)
        temporary += kLetters[random() % (sizeof kLetters - 1)];
    return temporary;
}

} // namespace

TOutputFile::TOutputFile(std::string fileName) : FFileName(std::move(fileName))
{
}

TOutputFile::~TOutputFile()
{
    if (!FCommitted)
        Remove();
}

bool TOutputFile::Open()
{
    bool opened;
    if (FFileName == "-") {
        FDescriptor = STDOUT_FILENO;
        opened = true;
    } else {
        // A link to a file is written as the file it leads to; what is not a file, or not there
        // yet, is written where it is.
        std::string target = FFileName;
        struct stat info {};
        if (::lstat(FFileName.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
            char resolved[PATH_MAX];
            if (::realpath(FFileName.c_str(), resolved))
                target = resolved;
        }
        const bool exists = ::stat(target.c_str(), &info) == 0;
        opened = exists && !S_ISREG(info.st_mode) ? OpenDirectly(target) : OpenBeside(target);
    }
    return opened && QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool TOutputFile::OpenDirectly(const std::string& path)
{
    FDescriptor = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (FDescriptor < 0)
        Fail(errno);
    return FDescriptor >= 0;
}

bool TOutputFile::OpenBeside(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    FName = slash == std::string::npos ? path : path.substr(slash + 1);
    FFolder = TFileDescriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!FFolder) {
        Fail(errno);
        return false;
    }
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        const std::string temporary = TemporaryName(FName, random);
        FDescriptor = ::openat(FFolder.Get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (FDescriptor >= 0) {
            FTemporary = temporary;
            WritingOutput(FFolder.Get(), FTemporary);
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    Fail(errno);
    return false;
}

bool TOutputFile::Commit()
{
    if (FDescriptor >= 0 && FDescriptor != STDOUT_FILENO) {
        if (::close(FDescriptor) != 0 && FError == 0)
            Fail(errno);
        FDescriptor = -1;
    }
    QIODevice::close();
    if (FError == 0 && !FTemporary.empty() &&
        ::renameat(FFolder.Get(), FTemporary.c_str(), FFolder.Get(), FName.c_str()) != 0)
        Fail(errno);
    if (FError != 0) {
        Remove();
        return false;
    }
    OutputDone();
    FCommitted = true;
    return true;
}

std::string TOutputFile::Failure() const
{
    return "cannot write " + FFileName + ": " + std::strerror(FError);
}

qint64 TOutputFile::readData(char*, qint64)
{
    return -1;
}

qint64 TOutputFile::writeData(const char* data, qint64 size)
{
    if (FError != 0)
        return -1;
    for (qint64 done = 0; done < size;) {
        const ssize_t written = ::write(FDescriptor, data + done, static_cast<std::size_t>(size - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            Fail(written < 0 ? errno : EIO);
            return -1;
        }
        done += written;
    }
    return size;
}

void TOutputFile::Fail(int error)
{
    if (FError == 0)
        FError = error;
    setErrorString(QString::fromLocal8Bit(Failure().c_str()));
}

void TOutputFile::Remove()
{
    if (FDescriptor >= 0 && FDescriptor != STDOUT_FILENO)
        ::close(FDescriptor);
    FDescriptor = -1;
    if (!FTemporary.empty()) {
        ::unlinkat(FFolder.Get(), FTemporary.c_str(), 0);
        FTemporary.clear();
        OutputDone();
    }
}
