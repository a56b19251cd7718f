// Code shared by the command-line tools and the test suite: encoders and
// builders of the formats the runtime reads (archives, containers, scripts).
// Each builder has its own header beside this one.
#pragma once
