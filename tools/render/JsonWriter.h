#pragma once
// A JSON writer that hands its text to a device as it goes, so that its memory stays the same
// however large the document is. Its bytes are those that QJsonDocument::toJson(Compact) makes of
// the same document: no white space, an object's members sorted by key as QJsonObject keeps them,
// integers in decimal, numbers in their shortest form, strings escaped as Qt escapes them.
// Integers beyond 64 bits (which Qt's JSON would turn into doubles) are written as exact digits.

#include "life/Wide.h"

#include <QString>

#include <concepts>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <vector>

class QIODevice;
class TJsonWriter;

// A value to write: null, a boolean, an integer, a number, a string, or a function that writes
// one object or array through the writer.
class TJsonValue {
public:
    using TWrite = std::function<void(TJsonWriter&)>;

    TJsonValue(std::nullptr_t) {}
    TJsonValue(bool value) : FKind(TKind::Bool), FInteger(value) {}
    TJsonValue(int value) : FKind(TKind::Integer), FInteger(value) {}
    TJsonValue(long long value) : FKind(TKind::Integer), FInteger(value) {}
    // An integer of any size up to 2^128 - 1, in all its digits.
    static TJsonValue Wide(life::UInt128 value)
    {
        TJsonValue wide(nullptr);
        wide.FKind = TKind::Wide;
        wide.FText = QString::fromStdString(life::DecimalText(value));
        return wide;
    }
    // Written as Qt writes a double: its shortest exact form, null when not finite.
    TJsonValue(double value) : FKind(TKind::Number), FNumber(value) {}
    TJsonValue(const char* utf8) : FKind(TKind::String), FText(QString::fromUtf8(utf8)) {}
    TJsonValue(QString text) : FKind(TKind::String), FText(std::move(text)) {}
    template <class Write>
        requires std::invocable<Write&, TJsonWriter&>
    TJsonValue(Write write) : FKind(TKind::Write), FWrite(std::move(write))
    {
    }

private:
    friend class TJsonWriter;
    enum class TKind { Null, Bool, Integer, Number, String, Wide, Write };
    TKind FKind = TKind::Null;
    long long FInteger = 0;
    double FNumber = 0;
    QString FText;
    TWrite FWrite;
};

// One member of an object. Keys are printable ASCII without '"' or '\\', as every key of the
// exporter's documents is.
struct TJsonMember {
    const char* Key;
    TJsonValue Value;
};

// A write to the device failed; the device's error string says why.
struct EJsonWriteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class TJsonWriter {
public:
    // Writes to `device`, which is open for writing; a write it refuses raises EJsonWriteError.
    explicit TJsonWriter(QIODevice& device);
    TJsonWriter(const TJsonWriter&) = delete;
    TJsonWriter& operator=(const TJsonWriter&) = delete;

    void Write(const TJsonValue& value);
    void Integer(long long value);
    // An object of these members, given in any order; they are written sorted by key.
    void Object(std::initializer_list<TJsonMember> members);
    void Object(const std::vector<TJsonMember>& members);
    // An array whose elements `writeElements` writes, one value for each call it makes.
    template <class WriteElements>
    void Array(WriteElements&& writeElements)
    {
        BeginArray();
        writeElements(*this);
        EndArray();
    }

    // Ends the document with a line break and hands the device what is still held.
    void Finish();

private:
    void WriteObject(const TJsonMember* members, std::size_t count);
    void BeginArray();
    void EndArray();
    void Separate();
    void PutInteger(long long value);
    void PutNumber(double value);
    void PutString(const QString& text);
    void Put(char byte)
    {
        if (FUsed == sizeof FBuffer)
            Flush();
        FBuffer[FUsed++] = byte;
    }
    void Put(const char* bytes, std::size_t count);
    void Flush();

    QIODevice& FDevice;
    // For every array or member being written, whether the next value needs a comma before it.
    std::vector<bool> FCommaNext;
    char FBuffer[64 * 1024];
    std::size_t FUsed = 0;
};
