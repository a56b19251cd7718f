// Formatted text before there are fonts to draw it with: nothing is drawn.
#include "text/formatted_text.h"

void TEXTprintf(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const VmEntry*) {}
