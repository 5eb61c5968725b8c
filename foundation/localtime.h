#pragma once

// Pins the C library's local time zone to the system's zone file. Without
// TZ set, every local time conversion re-reads the zone file's status from
// disk, which makes reading dates from a large table several times slower.
// A TZ the user set is kept. Called once, before the first conversion.
void PinLocalTimeZone();
