#pragma once

#include <functional>
#include <utility>

// Qt's widgets are built without exception support: an exception thrown
// through QAbstractButton or QMenu is undefined. Every slot of a button,
// action or menu entry that can fail runs guarded, so that what it raises is
// shown as an error message and the window goes on working.

// Shows the exception in flight as an error message; call only from a
// catch block.
void ShowCurrentException();

// Runs action and shows whatever it raises.
void RunGuarded(const std::function<void()> &action);

// A slot that runs handler guarded. Args are the signal's arguments the
// handler takes: Guarded<bool>([](bool on) { ... }).
template <typename... Args, typename Handler>
auto Guarded(Handler handler)
{
    return [handler = std::move(handler)](Args... args) {
        RunGuarded([&] { handler(args...); });
    };
}
