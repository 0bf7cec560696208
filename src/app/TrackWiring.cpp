#include "SubsystemWiring.h"

void SubsystemWiring::buildTrackBuilder() {}
