// Credits and end text: the lines of Data\cred.crd scrolling up with burning sweeps, and the
// lines of Data\end.end over the end picture after the last level.
#pragma once
#include <string>
#include <vector>

extern std::vector<std::string> creditsLines;
extern std::vector<std::string> endLines;
// One entry per credits line: x of the line's burn sweep (-200 or less: none), and whether the
// second sweep, at the top, has been started.
extern std::vector<double> creditsBurnX;
extern std::vector<bool> creditsBurnDone;
constexpr double creditsSpeed = 1.5;

// Reads Data\cred.crd and Data\end.end; throws IoError when one is missing.
void ReadCreditsAndEndText();

// One frame of the end text; advances endFade.
void DrawEndText();
// Credits music, burn state and scroll position from the start; the caller sets creditsActive.
void StartCredits();
// One frame of the credits, between the menu's clearing of the lights and its lens flares.
void RunCredits();
