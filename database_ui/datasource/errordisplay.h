#pragma once

#include <functional>

// Runs what a click or key of the database screens does and shows a
// DatabaseError it raises as an error message: no exception crosses the
// event loop.
void showingDatabaseErrors(const std::function<void()> &action);
