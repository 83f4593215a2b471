// The main menu and the front end's per-frame dispatcher.
#pragma once

void BuildMenu();
void RunMenu();
