#pragma once
// An output file of the exporter, or standard output for "-". Every write is checked and made
// whole, and so is the close. A file is written under a temporary name beside its own and takes
// its own name only once it is whole, so that no partial output (a failure, a signal, a lack of
// memory part-way) is ever left where a finished one is expected, and an older file of that name
// stays until then. A device or a pipe (/dev/null, a terminal) is written to directly and never
// removed.

#include "platform/FileDescriptor.h"

#include <QIODevice>

#include <string>

class TOutputFile final : public QIODevice {
public:
    explicit TOutputFile(std::string fileName);
    // Removes the temporary file unless Commit() succeeded: an output abandoned part-way, by a
    // failure or an exception passing through, is not left behind.
    ~TOutputFile() override;
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    // Creates the temporary file (or opens the device); false when it cannot be made.
    bool Open();
    // Ends the output after its last write, closes it and gives it its name; false when a write,
    // the close or the renaming failed, and the temporary file is then removed.
    bool Commit();
    // Whether a write or the close has failed, and "cannot write NAME: REASON" for the first
    // failure.
    bool Failed() const { return FError != 0; }
    std::string Failure() const;

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool OpenDirectly(const std::string& path);
    bool OpenBeside(const std::string& path);
    void Fail(int error);
    void Remove();

    std::string FFileName;
    int FDescriptor = -1;
    // The folder the file goes to, its own name there and the temporary one it is written under;
    // no folder for standard output and for a device or a pipe.
    TFileDescriptor FFolder;
    std::string FName;
    std::string FTemporary;
    int FError = 0;
    bool FCommitted = false;
};
