#pragma once

#include <QString>

#include <cstdint>

class Engine;

// Fills the Address table with count records of German and Swiss addresses:
// names with umlauts, companies, streets, phone numbers, e-mail addresses,
// dates, flags and memo notes. The same seed gives the same records.
void GenerateAddresses(Engine &engine, int count, std::uint64_t seed);
