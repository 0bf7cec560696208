#include "SubsystemWiring.h"

void SubsystemWiring::buildPairs() {}
