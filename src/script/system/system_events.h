// System events and the extended-command table: the close events, pop-up
// menus and voices queued for the scripts, handled at the start of each
// logic frame. Until the table is built it is empty: no event is queued and
// no frame is held.
#pragma once

#include <cstdint>

// Handles the queued system events; bit 0 set when the logic frame is held
// (the interpreter, the menus and the particles then skip it).
int32_t EXCprocessEvents();
// Operation `op` on entry (group, n) of the extended-command table, reading
// or writing *value; its result (0 for the empty table).
int32_t EXCtable(int32_t op, int32_t group, int32_t n, int32_t* value);
