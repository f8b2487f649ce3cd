/*
 * Keeps the state shared across the process behind accessor functions. The sign-in record is a
 * function-local static. The database state and guide mode are atomics, so those two can be read
 * and set from any thread.
 */
#include "core/app/ProcessState.h"

namespace core {
namespace {

std::atomic<int> g_databaseState{0};
std::atomic<bool> g_guideMode{false};

} // namespace

SignInState& CurrentSignIn() {
    static SignInState state;
    return state;
}

void ResetSignIn() {
    CurrentSignIn() = SignInState{};
}

DatabaseState CurrentDatabaseState() {
    // The atomic holds the enumerator's int value, and the cast turns it back into the same
    // enumerator.
    return static_cast<DatabaseState>(g_databaseState.load());
}

void SetDatabaseState(DatabaseState state) {
    g_databaseState.store(static_cast<int>(state));
}

bool GuideMode() {
    return g_guideMode.load();
}

void SetGuideMode(bool on) {
    g_guideMode.store(on);
}

} // namespace core
