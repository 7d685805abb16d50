#pragma once

// The two pages of the built-in manual, with CR LF line breaks.
extern const char* const ManualText;
extern const char* const FineTuningText;
extern const char* const ThisSystemText;
