#include "SubsystemWiring.h"

void SubsystemWiring::buildPreview() {}
