// Guards that put back, when they go, what a test changes in the process:
// an environment variable, and the current folder with the program folder
// and the executable path that start-up sets. A test binary run whole then
// gives each test the process as the one before it found it.
#pragma once

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <optional>
#include <string>

#include "host/files.h"
#include "host/process.h"

// An environment variable set (or, with a null value, unset) for the life of
// the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_.c_str(), old_->c_str(), 1);
        else unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// The current folder, the program folder and the executable path, as they
// were when the object was made.
class ScopedProcessPlace {
public:
    ScopedProcessPlace() : executable_(HOSTexecutablePath()), programDir_(HOSTprogramDir()) {
        char buffer[PATH_MAX];
        if (getcwd(buffer, sizeof buffer)) currentDir_ = buffer;
    }
    ~ScopedProcessPlace() {
        if (!currentDir_.empty()) (void)!chdir(currentDir_.c_str());
        HOSTsetExecutablePath(executable_);
        HOSTsetProgramDir(programDir_);
    }
    ScopedProcessPlace(const ScopedProcessPlace&) = delete;
    ScopedProcessPlace& operator=(const ScopedProcessPlace&) = delete;

private:
    std::string executable_, programDir_, currentDir_;
};
