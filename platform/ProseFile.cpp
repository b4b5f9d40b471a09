#include "platform/ProseFile.h"

#include "platform/TextFile.h"
#include "platform/Windows1251.h"

#include <string_view>

namespace {

// The part of a line too long to show that is shown: its first kLongestShownLine bytes, less a
// UTF-8 character they would cut.
std::string_view ShownPart(std::string_view line, TTextEncoding encoding)
{
    std::size_t size = kLongestShownLine;
    if (encoding == TTextEncoding::Utf8)
        while (size > 0 && (static_cast<unsigned char>(line[size]) & 0xC0) == 0x80)
            --size;
    return line.substr(0, size);
}

QString Decoded(std::string_view bytes, TTextEncoding encoding)
{
    if (encoding == TTextEncoding::Utf8)
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return DecodeWindows1251(bytes);
}

} // namespace

TProse ReadProseFile(const std::string& fileName, TTextEncoding encoding)
{
    TTextReader reader(fileName);
    return ReadProse(reader, encoding);
}

TProse ReadProse(TTextReader& reader, TTextEncoding encoding)
{
    reader.SetLineLimit(kLongestShownLine);
    TProse prose;
    bool first = true;
    std::string_view line;
    while (reader.NextLine(line)) {
        if (!first)
            prose.Text += QChar('\n');
        first = false;
        if (line.size() <= kLongestShownLine) {
            prose.Text += Decoded(line, encoding);
        } else {
            prose.Text += Decoded(ShownPart(line, encoding), encoding) + QChar(0x2026);
            prose.Cut = true;
        }
    }
    reader.Close();
    prose.Text.squeeze();
    return prose;
}
