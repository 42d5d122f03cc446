#include "maps/geo/root_classes.h"

void RegisterGeoObjectClasses() {}
