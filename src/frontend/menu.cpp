// Menu system.
#include "frontend/menu.h"

void BuildMenu() {}
void RunMenu() {}
