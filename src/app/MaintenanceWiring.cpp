#include "SubsystemWiring.h"

void SubsystemWiring::buildMaintenance() {}
