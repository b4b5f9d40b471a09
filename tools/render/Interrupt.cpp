#include "tools/render/Interrupt.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// All that the handler uses is made before it can run: it may only make system calls.
int Folder = -1;
char* FolderPath = nullptr;
bool RemoveFolder = false;
pid_t MainThread = 0;
// The output being written; its name is complete whenever OutputFolder is set.
volatile sig_atomic_t OutputFolder = -1;
char OutputName[NAME_MAX + 1];

// Removes every entry of the folder that is a file, a link or an empty folder; the chunk files
// are all of them. Entries are read and removed with system calls alone.
void EmptyFolder()
{
    alignas(dirent64) char buffer[8192];
    ::lseek(Folder, 0, SEEK_SET);
    for (;;) {
        const ssize_t got = ::getdents64(Folder, buffer, sizeof buffer);
        if (got <= 0)
            return;
        for (ssize_t offset = 0; offset < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
            offset += entry->d_reclen;
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                continue;
            if (::unlinkat(Folder, name, 0) != 0 && errno == EISDIR)
                ::unlinkat(Folder, name, AT_REMOVEDIR);
        }
    }
}

// Runs on the main thread, which then stands still, so no chunk file is made after the folder
// was emptied; another thread that takes the signal hands it on.
void LeaveFolder()
{
    if (OutputFolder >= 0)
        ::unlinkat(OutputFolder, OutputName, 0);
    if (Folder < 0)
        return;
    EmptyFolder();
    if (RemoveFolder)
        ::rmdir(FolderPath);
}

void OnInterrupt(int signal)
{
    if (static_cast<pid_t>(::syscall(SYS_gettid)) != MainThread) {
        ::syscall(SYS_tgkill, ::getpid(), MainThread, signal);
        return;
    }
    LeaveFolder();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace

void EmptyOnInterrupt(const std::string& folder, bool removeFolder)
{
    Folder = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (Folder < 0)
        return;
    FolderPath = ::strdup(folder.c_str());
    RemoveFolder = removeFolder;
    MainThread = static_cast<pid_t>(::syscall(SYS_gettid));

    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    ::sigemptyset(&action.sa_mask);
    for (const int signal : kSignals)
        ::sigaddset(&action.sa_mask, signal);
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

void WritingOutput(int folder, const std::string& name)
{
    OutputFolder = -1;
    if (name.size() >= sizeof OutputName)
        return;
    std::memcpy(OutputName, name.c_str(), name.size() + 1);
    // The name is whole before a handler can see the folder.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    OutputFolder = folder;
}

void OutputDone()
{
    OutputFolder = -1;
}

void EmptyAndExit(int status)
{
    LeaveFolder();
    ::_exit(status);
}
