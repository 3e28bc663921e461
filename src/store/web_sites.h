#pragma once

#include <string_view>

// The web addresses the program leads to. Neither the makers nor the person
// who had the idea are named here, so both use names reserved for examples,
// which can never lead to someone else's site.

// The makers': the first link of every exported page.
inline constexpr std::string_view MakerSiteAddress = "https://discotario.example/";

// The person's who had the idea: the acknowledgements picture opens it and
// the second link of every exported page leads there.
inline constexpr std::string_view IdeaAuthorSiteAddress = "https://www.example.org/discotario/";
