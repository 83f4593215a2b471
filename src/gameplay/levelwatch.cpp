// The one level watch (set by replay/ before main runs).
#include "gameplay/levelwatch.h"

tlevelwatch levelWatch;
