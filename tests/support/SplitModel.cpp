#include "support/SplitModel.h"

#include "support/Utf8Model.h"

#include <QChar>
#include <QList>
#include <QString>

#include <regex>

namespace {

bool SizeLine(const std::string& line)
{
    static const std::regex size(R"([ \t]*x[ \t]*=[ \t]*[-+]?[0-9]+[ \t]*,[ \t]*y[ \t]*=[ \t]*[-+]?[0-9]+[ \t]*(,.*)?)");
    return std::regex_match(line, size);
}

bool BodyLine(const std::string& line)
{
    static const std::regex body(R"([0-9 \t$!bo.A-Xp-y]+)");
    return std::regex_match(line, body);
}

bool BlockLine(const std::string& line)
{
    static const std::regex block(R"(#P[ \t]+[-+]?[0-9]+[ \t]+[-+]?[0-9]+[ \t]*)");
    return std::regex_match(line, block);
}

bool PictureLine(const std::string& line)
{
    static const std::regex picture(R"([.*]+)");
    return std::regex_match(line, picture);
}

bool CoordinateLine(const std::string& line)
{
    static const std::regex coordinates(R"([ \t]*[-+]?[0-9]+[ \t]+[-+]?[0-9]+[ \t]*)");
    return std::regex_match(line, coordinates);
}

bool MacrocellLine(const std::string& line)
{
    static const std::regex macrocell(R"(#.*|[.*$]+|[0-9][0-9 \t]*)");
    return std::regex_match(line, macrocell);
}

bool HasMarker(std::string_view line)
{
    static constexpr std::string_view kMarkers[] = {"#L", "$", ".", "*", "o", "0", "b", "O"};
    for (const std::string_view m : kMarkers)
        if (line.find(m) != std::string_view::npos)
            return true;
    return false;
}

constexpr std::string_view kForbiddenAscii = "acdefghijklmnpqrstuvwxyz:/[];,(@\\";

} // namespace

bool ModelIsPatternLine(std::string_view line)
{
    static constexpr std::string_view kForbiddenCyrillic =
        "\xE9\xF6\xF3\xEA\xE5\xED\xE3\xF8\xF9\xE7\xF5\xBF"   // small Cyrillic, keyboard row 1
        "\xF4\xB3\xE2\xE0\xEF\xF0\xEE\xEB\xE4\xE6\xBA"       // row 2
        "\xFF\xF7\xF1\xEC\xE8\xF2\xFC\xE1\xFE";              // row 3
    return HasMarker(line) && line.find_first_of(kForbiddenAscii) == std::string_view::npos
        && line.find_first_of(kForbiddenCyrillic) == std::string_view::npos;
}

bool ModelIsPatternLineUtf8(std::string_view line)
{
    // Every character in turn: ASCII as it is, a longer sequence as its code point.
    const QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    for (const char32_t c : text.toUcs4())
        if (c >= 0x80 && QChar::isLetter(c))
            return false;
    return HasMarker(line) && line.find_first_of(kForbiddenAscii) == std::string_view::npos;
}

TModelSplit ModelSplit(const std::vector<std::string>& lines)
{
    TModelSplit split;
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    const TModelUtf8 utf8 = ModelUtf8(views);
    split.Encoding = utf8.Valid && utf8.MultiByte ? TTextEncoding::Utf8 : TTextEncoding::Windows1251;
    const auto classify = [&](const std::string& line) {
        return split.Encoding == TTextEncoding::Utf8 ? ModelIsPatternLineUtf8(line) : ModelIsPatternLine(line);
    };
    const std::size_t n = lines.size();
    split.Pattern.assign(n, false);
    split.Run.assign(n, TPatternRun::Classified);
    const auto take = [&](std::size_t i, TPatternRun run) {
        split.Pattern[i] = true;
        split.Run[i] = run;
    };
    std::size_t i = 0;
    while (i < n) {
        const std::string& line = lines[i];
        const auto comment = [](const std::string& l) {
            return l.starts_with("#C") || l.starts_with("#c") || l.starts_with("#N") || l.starts_with("#O");
        };
        if (comment(line) && classify(line)) {
            // Comment lines above a size line are prose.
            std::size_t k = i;
            while (k < n && comment(lines[k]))
                ++k;
            const bool named = k < n && SizeLine(lines[k]);
            for (; i < k; ++i)
                split.Pattern[i] = !named && classify(lines[i]);
            continue;
        }
        if (BlockLine(line)) {
            // "#P" lines go with a picture line right below them.
            std::size_t k = i;
            while (k < n && BlockLine(lines[k]))
                ++k;
            const bool picture = k < n && PictureLine(lines[k]);
            for (; i < k; ++i)
                split.Pattern[i] = picture || classify(lines[i]);
            continue;
        }
        split.Pattern[i] = classify(line);
        ++i;
        if (SizeLine(line)) {
            std::size_t j = i;
            while (j < n && BodyLine(lines[j]) && lines[j].find('!') == std::string::npos)
                ++j;
            if (j < n && BodyLine(lines[j]))
                for (; i <= j; ++i)
                    take(i, TPatternRun::HeadedRle);
        } else if (line.starts_with("#Life 1.06")) {
            for (; i < n && CoordinateLine(lines[i]); ++i)
                take(i, TPatternRun::Life106);
        } else if (line.starts_with("[M2]")) {
            for (; i < n && MacrocellLine(lines[i]); ++i)
                take(i, TPatternRun::Macrocell);
        }
    }
    return split;
}
