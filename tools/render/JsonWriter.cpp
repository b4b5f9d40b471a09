#include "tools/render/JsonWriter.h"

#include <QByteArray>
#include <QLocale>

#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Characters that Qt writes as they are: printable ASCII other than '"' and '\\'.
bool Plain(char16_t c)
{
    return c >= 0x20 && c < 0x7f && c != '"' && c != '\\';
}

} // namespace

TJsonWriter::TJsonWriter(QIODevice& device) : FDevice(device)
{
}

void TJsonWriter::Write(const TJsonValue& value)
{
    if (value.FKind == TJsonValue::TKind::Write) {
        value.FWrite(*this);
        return;
    }
    Separate();
    switch (value.FKind) {
    case TJsonValue::TKind::Null: Put("null", 4); break;
    case TJsonValue::TKind::Bool: value.FInteger ? Put("true", 4) : Put("false", 5); break;
    case TJsonValue::TKind::Integer: PutInteger(value.FInteger); break;
    case TJsonValue::TKind::Number: PutNumber(value.FNumber); break;
    case TJsonValue::TKind::String: PutString(value.FText); break;
    case TJsonValue::TKind::Wide: {
        const QByteArray digits = value.FText.toLatin1();
        Put(digits.constData(), static_cast<std::size_t>(digits.size()));
        break;
    }
    case TJsonValue::TKind::Write: break;
    }
}

void TJsonWriter::Integer(long long value)
{
    Separate();
    PutInteger(value);
}

void TJsonWriter::Object(std::initializer_list<TJsonMember> members)
{
    WriteObject(members.begin(), members.size());
}

void TJsonWriter::Object(const std::vector<TJsonMember>& members)
{
    WriteObject(members.data(), members.size());
}

void TJsonWriter::WriteObject(const TJsonMember* members, std::size_t count)
{
    Separate();
    std::vector<const TJsonMember*> sorted(count);
    for (std::size_t i = 0; i < count; ++i)
        sorted[i] = members + i;
    std::sort(sorted.begin(), sorted.end(),
              [](const TJsonMember* a, const TJsonMember* b) { return std::strcmp(a->Key, b->Key) < 0; });
    Put('{');
    for (std::size_t i = 0; i < count; ++i) {
        const char* key = sorted[i]->Key;
        Q_ASSERT(std::all_of(key, key + std::strlen(key), [](char c) { return Plain(static_cast<char16_t>(c)); }));
        Q_ASSERT(i == 0 || std::strcmp(sorted[i - 1]->Key, key) != 0);
        if (i > 0)
            Put(',');
        Put('"');
        Put(key, std::strlen(key));
        Put("\":", 2);
        // The value follows the colon without a comma.
        FCommaNext.push_back(false);
        Write(sorted[i]->Value);
        FCommaNext.pop_back();
    }
    Put('}');
}

void TJsonWriter::BeginArray()
{
    Separate();
    Put('[');
    FCommaNext.push_back(false);
}

void TJsonWriter::EndArray()
{
    FCommaNext.pop_back();
    Put(']');
}

void TJsonWriter::Separate()
{
    if (FCommaNext.empty())
        return;
    if (FCommaNext.back())
        Put(',');
    FCommaNext.back() = true;
}

void TJsonWriter::PutNumber(double value)
{
    if (!std::isfinite(value)) {
        Put("null", 4);
        return;
    }
    const QByteArray text = QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    Put(text.constData(), static_cast<std::size_t>(text.size()));
}

void TJsonWriter::PutInteger(long long value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    Put(digits, static_cast<std::size_t>(end - digits));
}

void TJsonWriter::PutString(const QString& text)
{
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return Plain(c.unicode()); })) {
        Put('"');
        for (const QChar c : text)
            Put(static_cast<char>(c.unicode()));
        Put('"');
        return;
    }
    // Anything else is escaped by Qt itself, in a one-element array, so that control characters,
    // non-ASCII text and unpaired surrogates come out exactly as QJsonDocument writes them.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    Put(array.constData() + 1, static_cast<std::size_t>(array.size()) - 2);
}

void TJsonWriter::Put(const char* bytes, std::size_t count)
{
    while (count > 0) {
        if (FUsed == sizeof FBuffer)
            Flush();
        const std::size_t part = std::min(count, sizeof FBuffer - FUsed);
        std::memcpy(FBuffer + FUsed, bytes, part);
        FUsed += part;
        bytes += part;
        count -= part;
    }
}

void TJsonWriter::Flush()
{
    const auto size = static_cast<qint64>(FUsed);
    FUsed = 0;
    if (FDevice.write(FBuffer, size) != size)
        throw EJsonWriteError(FDevice.errorString().toStdString());
}

void TJsonWriter::Finish()
{
    Put('\n');
    Flush();
}
