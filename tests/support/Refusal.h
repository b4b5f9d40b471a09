#pragma once
// A check that a call is refused: it throws the error, and the error's message says what the
// user must know.

#include <gtest/gtest.h>

#include <string_view>

// Whether `call` throws an `Error` whose message holds `part`.
template <class Error, class Call>
testing::AssertionResult Refuses(Call call, std::string_view part)
{
    try {
        call();
    } catch (const Error& error) {
        if (std::string_view(error.what()).find(part) != std::string_view::npos)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the message \"" << error.what() << "\" does not say \"" << part << "\"";
    }
    return testing::AssertionFailure() << "accepted";
}
