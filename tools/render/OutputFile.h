#pragma once
// An output file of the exporter, or standard output for "-". Every write is checked and made
// whole, and so is the close; a file that was not written whole is removed, so that no partial
// output is ever left where a finished one is expected. A device or a pipe (/dev/null, a
// terminal) is written to like a file but never removed.

#include <QIODevice>

#include <string>

#include <sys/types.h>

class TOutputFile final : public QIODevice {
public:
    explicit TOutputFile(std::string fileName);
    // Removes the file unless Commit() succeeded: an output abandoned part-way, by a failure or
    // an exception passing through, is not left behind.
    ~TOutputFile() override;
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    // Creates the file, or empties the one there; false when it cannot be opened.
    bool Open();
    // Ends the output after its last write and closes the file; false when a write or the close
    // failed, and the file is then removed.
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
    void Fail(int error);
    void Remove();

    std::string FFileName;
    int FDescriptor = -1;
    // The file as it was opened, to be removed by this name only while the name still leads to
    // it; empty when it is not an ordinary file.
    std::string FOpenedPath;
    dev_t FDevice = 0;
    ino_t FInode = 0;
    int FError = 0;
    bool FCommitted = false;
};
