#pragma once

#include "database/letters/serialletter.h"

class Engine;

// The sender as the database holds it: the first Company record (name,
// description, the Header picture as letterhead) and the Ini entries
// "Briefort" and "Briefland". A database without them gives an empty sender
// in Switzerland.
LetterSender ReadLetterSender(Engine &engine);
