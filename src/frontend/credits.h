// Credits and end text.
#pragma once
#include <string>
#include <vector>

extern std::vector<std::string> creditsLines;
extern std::vector<std::string> endLines;

// Reads Data\cred.crd and Data\end.end; throws IoError when one is missing.
void ReadCreditsAndEndText();
