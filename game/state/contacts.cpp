// The contact tables, filled by the damenzu and the enemy kinds at start-up.
#include "game/state/contacts.h"

ContactTables contacts;
