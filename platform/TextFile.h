#pragma once
// Text files as bytes. TTextReader delivers lines with the one line reading every file of the
// program uses; TTextWriter writes lines each followed by CR LF. Neither converts code pages.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class TTextReader {
public:
    // Opens the file for reading; throws EInOutError when it cannot be opened (missing, a
    // folder, no permission). The buffer size (at least 1) matters only to tests and fuzzing,
    // which make it small so that refills fall inside lines and line ends.
    static constexpr std::size_t kBufferSize = 256 * 1024;
    explicit TTextReader(std::string path, std::size_t bufferSize = kBufferSize);
    ~TTextReader();
    TTextReader(const TTextReader&) = delete;
    TTextReader& operator=(const TTextReader&) = delete;

    // The end-of-file test that skips white space: consumes every byte of code 0 to 32 and
    // answers whether the file has ended. The first byte above 32 stays unread.
    bool SeekEof();

    // Reads the rest of the current line (any length) into `line` and consumes its line end:
    // CR, LF or CR LF. Trailing bytes stay in the line.
    void ReadLine(std::string& line);

    // The loop of every reader: while the white-space-skipping end test says there is more,
    // read one line. Returns false at the end of the file.
    bool NextLine(std::string& line)
    {
        if (SeekEof())
            return false;
        ReadLine(line);
        return true;
    }

    // Closes the file; throws EInOutError when the close fails. The destructor closes quietly.
    void Close();

    const std::string& Path() const { return path_; }

private:
    bool Fill();   // refills the buffer; false at end of file; throws on a read error

    std::string path_;
    int fd_ = -1;
    std::unique_ptr<char[]> buffer_;   // not zeroed: a small file touches little of it
    std::size_t capacity_ = 0;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    // The first LF at or after some index up to pos_; searched again once pos_ has passed it.
    std::size_t nextLf_ = 0;
};

class TTextWriter {
public:
    // Creates the file, emptying an existing one; throws EInOutError when it cannot be created.
    explicit TTextWriter(std::string path);
    ~TTextWriter();
    TTextWriter(const TTextWriter&) = delete;
    TTextWriter& operator=(const TTextWriter&) = delete;

    // Writes the line's bytes followed by CR LF.
    void WriteLine(std::string_view line);

    // Writes what is buffered and closes the file; throws EInOutError when either fails. The
    // destructor of a writer not closed writes what is buffered and closes it quietly.
    void Close();

    const std::string& Path() const { return path_; }

private:
    void Append(std::string_view bytes);
    void Flush();

    std::string path_;
    int fd_ = -1;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
};
