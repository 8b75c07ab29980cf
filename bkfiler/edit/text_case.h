#pragma once
// The case keys of the DIR file editor, as pure functions over text.

#include <string>

namespace brmk::bkfiler {

// Proper case (Alt-C): every letter a to z that begins the text or follows a blank is raised;
// nothing else changes.
std::string ProperCase(std::string text);

// Case toggle (Ctrl-C) of a description's 46 columns: when any of the first 30 is a capital A
// to Z, every A to Z is lowered, otherwise every a to z is raised.
std::string ToggledCase(std::string text);

}  // namespace brmk::bkfiler
