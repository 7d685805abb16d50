#pragma once

#include <string>

// The two pages of the built-in manual, with CR LF line breaks, and the
// third, how it works on this system, whose engines' facts come from the
// engine table.
extern const char* const ManualText;
extern const char* const FineTuningText;
std::string thisSystemText();
