#include "tools/render/OutputFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    if (FFileName == "-") {
        FDescriptor = STDOUT_FILENO;
    } else {
        FDescriptor = ::open(FFileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (FDescriptor < 0) {
            Fail(errno);
            return false;
        }
        struct stat info {};
        char resolved[PATH_MAX];
        if (::fstat(FDescriptor, &info) == 0 && S_ISREG(info.st_mode) && ::realpath(FFileName.c_str(), resolved)) {
            FOpenedPath = resolved;
            FDevice = info.st_dev;
            FInode = info.st_ino;
        }
    }
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool TOutputFile::Commit()
{
    if (FDescriptor >= 0 && FDescriptor != STDOUT_FILENO) {
        if (::close(FDescriptor) != 0 && FError == 0)
            Fail(errno);
        FDescriptor = -1;
    }
    QIODevice::close();
    if (FError != 0) {
        Remove();
        return false;
    }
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
    struct stat info {};
    if (!FOpenedPath.empty() && ::stat(FOpenedPath.c_str(), &info) == 0 && info.st_dev == FDevice &&
        info.st_ino == FInode)
        ::unlink(FOpenedPath.c_str());
    FOpenedPath.clear();
}
