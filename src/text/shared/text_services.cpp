// The text subsystem's shared tables.
#include "text/shared/text_services.h"

TextServicesState gTextServices;

void TXTresetServices() { gTextServices = {}; }
