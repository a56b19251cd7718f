// The movie player: channels of movies played on their own threads, the
// state a display-mode switch pushes and pops, and the events the tick pumps.
// Until the player is built no movie is ever open: every entry point does
// what an empty player does.
#pragma once

#include <cstdint>

// Prepares the player; 1.
int32_t MOVIEinit();
// Pumps the movie events once per tick; 1 when the page must be redrawn (0: nothing plays).
int32_t MOVIEpollEvents();
// Closes every movie and forgets the player's state; 1.
int32_t MOVIEreset();
// Closes a movie channel (-1: all of them); 1.
int32_t MOVIEclose(int32_t channel);
// Keeps (push) and restores (pop) what plays across a display-mode switch; 1.
int32_t MOVIEpushState();
int32_t MOVIEpopState();
