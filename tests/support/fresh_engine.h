// The one engine fixture: for the length of a test every module is at its
// start values on the headless host, and is put back there afterwards, so no
// test sees what an earlier one left behind. Fixtures hold a FreshEngine (or
// derive from EngineTest) instead of resetting modules one by one.
#pragma once

#include <gtest/gtest.h>

#include "app/module_registry.h"
#include "host/backend.h"

class FreshEngine {
public:
    FreshEngine() {
        HOSTselectBackend(HostBackend::Headless);
        APPresetEngine();
    }
    ~FreshEngine() { APPresetEngine(); }
    FreshEngine(const FreshEngine&) = delete;
    FreshEngine& operator=(const FreshEngine&) = delete;
};

// A test with a fresh engine; restart() gives each case of a table a fresh
// engine and the fixture's set-up again.
class EngineTest : public ::testing::Test {
protected:
    void restart() {
        TearDown();
        APPresetEngine();
        SetUp();
    }

private:
    FreshEngine engine_;
};
